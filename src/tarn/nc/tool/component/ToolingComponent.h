#pragma once

#include <tarn/nc/tool/component/ToolFrame.h>
#include <tarn/nc/tool/render/ToolSegmentStream.h>

#include <filesystem>

#include <gsl/pointers>

namespace Tarn {

/// A shared component that has to be there. Making one from null ends the process.
template <typename T>
using NeverNull = gsl::not_null<std::shared_ptr<T>>;

/// Receives the state and the frames of a component. The host implements it.
class TARN_API ToolMetadataStream {
 public:
  ToolMetadataStream() = default;
  ToolMetadataStream(const ToolMetadataStream&) = default;
  ToolMetadataStream& operator=(const ToolMetadataStream&) = default;

  virtual void receiveOrientation(ToolOrientationState) {}
  virtual void receiveFrame(ToolFrame, const Frame&) {}

  virtual ~ToolMetadataStream() = 0;
};

/// A rigid part of a turning tool, or several assembled: a solid and some named frames. It does not change once built.
///
/// Asking for a frame that it lacks throws std::out_of_range. What a stream throws reaches the caller.
class TARN_API ToolingComponent {
 public:
  ToolingComponent() = default;
  ToolingComponent(const ToolingComponent&) = default;
  ToolingComponent& operator=(const ToolingComponent&) = default;

  /// Sends the solid.
  virtual void writeSegments(ToolSegmentStream& stream) const = 0;
  /// Only the host's solid models have workplanes.
  virtual void writeWorkplaneSegments(ToolSegmentStream&) const {}
  virtual ToolOrientationState getOrientation() const = 0;
  virtual ReferenceFrame getReferenceFrame() const = 0;
  virtual std::vector<AttachFrame> getAttachFrames() const = 0;
  virtual ToolFrameMap getFrames() const = 0;
  virtual ~ToolingComponent();

  /// Sends the state, then the frames in the order of their keys.
  void writeMetadata(ToolMetadataStream& out) const;
  /// These send the segments as one surface, without their tags.
  void writeTriangles(FacetStream& facets) const;
  void writeWorkplanes(FacetStream& facets) const;

  /// Writes STL files, as ToolDebugWriter describes them.
  static void dumpDebugGeometry(const ToolingComponent& component, const std::filesystem::path& path);
};

/// A component whose type tells its state, so that parts in different coordinates cannot be mixed.
template <ToolOrientationState STATE>
class OrientedToolingComponent : public ToolingComponent {
 public:
  ToolOrientationState getOrientation() const override { return STATE; }
};

/// A component in its own coordinates.
using UnplacedToolingComponent = OrientedToolingComponent<ToolOrientationState::COMPONENT>;

/// Carries an insert.
class TARN_API Holder : public UnplacedToolingComponent {
 public:
  ReferenceFrame getReferenceFrame() const override { return ReferenceFrame(m_frames.at(ToolFrame::HOLDER_REFERENCE)); }
  std::vector<AttachFrame> getAttachFrames() const override { return {getInsertAttachFrame(true)}; }
  ToolFrameMap getFrames() const override { return m_frames; }

  /// Turns the assembled tool so that the insert lies as this holder presents it.
  virtual Transform3D calculateTransformFromAssemblyToEngagementOrientation(bool use3DOrientation) const = 0;
  Transform3D getRakeAngleTransformation() const { return calculateTransformFromAssemblyToEngagementOrientation(true); }

  /// Without `use3DOrientation` any tilt out of the turning plane is dropped: the frame's Z axis is +Y.
  AttachFrame getInsertAttachFrame(bool use3DOrientation) const;

 protected:
  ToolFrameMap m_frames;
};

/// The cutting plate.
class TARN_API Insert : public UnplacedToolingComponent {
 public:
  ReferenceFrame getReferenceFrame() const override { return ReferenceFrame(m_frames.at(ToolFrame::INSERT_REFERENCE)); }
  std::vector<AttachFrame> getAttachFrames() const override { return {getCompensationFrame()}; }
  ToolFrameMap getFrames() const override { return m_frames; }

  AttachFrame getCompensationFrame() const { return AttachFrame(m_frames.at(ToolFrame::INSERT_COMPENSATION)); }
  Frame getInsertCenter() const { return m_frames.at(ToolFrame::INSERT_CENTER); }
  Frame getTip() const { return m_frames.at(ToolFrame::TIP); }
  Frame getReferenceTip() const { return m_frames.at(ToolFrame::REFERENCE_TIP); }
  Frame getTipCenter() const { return m_frames.at(ToolFrame::TIP_CENTER); }
  Frame getReferenceTipCenter() const { return m_frames.at(ToolFrame::REFERENCE_TIP_CENTER); }

 protected:
  ToolFrameMap m_frames;
};

/// Carries a holder.
class TARN_API ToolBlock : public UnplacedToolingComponent {
 public:
  ReferenceFrame getReferenceFrame() const override {
    return ReferenceFrame(m_frames.at(ToolFrame::TOOL_BLOCK_REFERENCE));
  }
  std::vector<AttachFrame> getAttachFrames() const override { return {getToolBlockAttachFrame(true)}; }
  ToolFrameMap getFrames() const override { return m_frames; }

  /// Without `use3DOrientation` any tilt out of the turning plane is dropped: the frame's Z axis is +Y.
  AttachFrame getToolBlockAttachFrame(bool use3DOrientation) const;

 protected:
  ToolFrameMap m_frames;
};

}  // namespace Tarn
