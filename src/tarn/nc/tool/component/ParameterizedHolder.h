#pragma once

#include <tarn/nc/tool/component/ParameterizedTurningComponent.h>
#include <tarn/nc/tool/component/ToolingComponent.h>

namespace Tarn {

/// The holder that the parameters of a turning tool describe. ParameterizedHolderFactory makes one.
///
/// It lies along the XZ plane: the point (x, y) of its outline is (x, 0, y), and the insert sits on the face at the
/// height of the head's thickness. Its reference frame is the identity.
class TARN_API ParameterizedHolder : public Holder, public ParameterizedTurningComponent {
 public:
  /// A turn about Y, whatever the flag.
  Transform3D calculateTransformFromAssemblyToEngagementOrientation(bool use3DOrientation) const override;

  /// From the face that carries the insert into the holder.
  Vector3D getExtrusionDirection() const override { return -Vector3D::Y; }
  double getThickness() const override { return m_parameters.holderThickness; }

  ToolGeometry::Hand getHand() const { return m_parameters.getHand(); }
  ToolGeometry::HolderType getHolderType() const { return m_parameters.holderType; }
  Angle getToolAngle() const { return Angle::fromDegrees(m_parameters.toolAngle); }
  Frame getHeadLeft() const { return m_frames.at(ToolFrame::HEAD_LEFT); }
  Frame getHeadRight() const { return m_frames.at(ToolFrame::HEAD_RIGHT); }
  Frame getMachiningOrientation() const { return m_frames.at(ToolFrame::MACHINING_ORIENTATION); }

 protected:
  ParameterizedHolder() = default;

  /// Places the frames. To be called once, when the three members below are set.
  void initialiseFrames(const ToolGeometry& tool);

  NCUnit::Unit m_unit = NCUnit::UNIT_MILLIMETERS;
  /// With its points as the tool is drawn in the default position.
  ToolGeometry::TurningParameterization m_parameters;
  /// By how much the insert is turned about Y in its seat.
  Angle m_attachFrameRotationAngle;

 private:
  void initialiseGeneralFrames();
  void initialiseReferenceAndAttachFrames(ToolGeometry::Type type);
  Frame toFrame(const Point2D& point, const Vector3D& xAxis) const;
};

/// Stands in for the holder of a tool that has none: it has frames, in millimetres, but no outline and no solid.
class TARN_API NullParameterizedHolder : public ParameterizedHolder {
 public:
  /// For a turning type, and parameters with HOLDER_NONE.
  NullParameterizedHolder(ToolGeometry::Type type, const ToolGeometry::TurningParameterization& p);

  void writeSegments(ToolSegmentStream&) const override {}
  ToolProfile getProfile() const override { return {}; }
  ToolProfile3D get3DProfile() const override { return {}; }

 private:
  Angle getAttachFrameRotationAngle() const;
};

}  // namespace Tarn
