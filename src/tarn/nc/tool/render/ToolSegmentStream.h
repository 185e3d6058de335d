#pragma once

#include <tarn/geometry/FacetTransform.h>
#include <tarn/nc/tool/render/ToolRenderSegment.h>

#include <functional>
#include <map>

namespace Tarn {

/// Receives a rendered tool. The host implements it; what it throws reaches whoever asked for the rendering.
class TARN_API ToolSegmentStream {
 public:
  ToolSegmentStream() = default;
  ToolSegmentStream(const ToolSegmentStream&) = default;
  ToolSegmentStream& operator=(const ToolSegmentStream&) = default;

  /// The segment lives only during the call.
  virtual void receiveSegment(const ToolRenderSegment& segment) = 0;

  virtual ~ToolSegmentStream() = 0;
};

/// Sends the facets of all segments to a facet stream as one surface, whatever that stream answers.
class TARN_API ToolSegmentFacetStream : public ToolSegmentStream {
 public:
  /// Opens the output, which must not be null. A copy does not open it again, but closes it too.
  explicit ToolSegmentFacetStream(std::shared_ptr<FacetStream> output);
  ToolSegmentFacetStream(const ToolSegmentFacetStream&) = default;
  ToolSegmentFacetStream& operator=(const ToolSegmentFacetStream&) = default;

  void receiveSegment(const ToolRenderSegment& segment) override;

  /// Closes the output unless `close` has, and ignores what that throws.
  ~ToolSegmentFacetStream() override;

  /// Closes and releases the output, and lets through what that throws.
  void close();

 private:
  std::shared_ptr<FacetStream> m_output;
};

/// Passes segments on with their facets mapped as by TransformFacet.
class TARN_API ToolSegmentTransformStream : public ToolSegmentStream {
 public:
  /// The output must not be null.
  ToolSegmentTransformStream(std::shared_ptr<ToolSegmentStream> output, const Matrix4x4& matrix);

  void receiveSegment(const ToolRenderSegment& segment) override;

 private:
  std::shared_ptr<ToolSegmentStream> m_output;
  TransformFacet m_transform;
};

/// Gives each tag a stream of its own, which it asks for when the first segment with that tag arrives.
class TARN_API ToolSegmentStreamSplitByType : public ToolSegmentStream {
 public:
  /// If it answers null, the segment is dropped and it is asked again for the next one.
  using Callback = std::function<std::shared_ptr<ToolSegmentStream>(ToolRenderSegmentType)>;

  explicit ToolSegmentStreamSplitByType(Callback callback);

  void receiveSegment(const ToolRenderSegment& segment) override;

 private:
  ToolSegmentStream* getStreamForType(ToolRenderSegmentType type);

  Callback m_callback;
  std::map<ToolRenderSegmentType, std::shared_ptr<ToolSegmentStream>> m_streams;
};

}  // namespace Tarn
