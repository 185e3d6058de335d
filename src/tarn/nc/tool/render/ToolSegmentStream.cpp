/*
 * Hands tool segments on to further receivers, as bare facets, with mapped geometry, or sorted by
 * tag. Each segment is passed on within receiveSegment and none is stored. Only the facet stream
 * has an order to keep: it opens its output on construction, and no segment may follow its close.
 */
#include <tarn/nc/tool/render/ToolSegmentStream.h>

namespace Tarn {

// Derived destructors call this one, so it needs a body although it is pure virtual.
ToolSegmentStream::~ToolSegmentStream() = default;

ToolSegmentFacetStream::ToolSegmentFacetStream(std::shared_ptr<FacetStream> output) : m_output(std::move(output)) {
  TARN_ASSERT(!!m_output);
  SafePointer(m_output.get())->onOpen();
}

void ToolSegmentFacetStream::receiveSegment(const ToolRenderSegment& segment) {
  SafePointer(m_output.get())->onFacets(segment.geometry().data(), segment.geometry().size());
}

ToolSegmentFacetStream::~ToolSegmentFacetStream() {
  try {
    close();
  } catch (...) {
    // Whoever needs to know calls close.
  }
}

void ToolSegmentFacetStream::close() {
  // The move empties m_output before onClose runs, so the destructor does not close again, even
  // after onClose has thrown.
  if (const std::shared_ptr<FacetStream> output = std::move(m_output)) {
    output->onClose();
  }
}

ToolSegmentTransformStream::ToolSegmentTransformStream(std::shared_ptr<ToolSegmentStream> output,
                                                       const Matrix4x4& matrix)
    : m_output(std::move(output)), m_transform(matrix) {
  TARN_ASSERT(!!m_output);
}

void ToolSegmentTransformStream::receiveSegment(const ToolRenderSegment& segment) {
  SafePointer(m_output.get())->receiveSegment({segment.segmentType(), m_transform(segment.geometry())});
}

ToolSegmentStreamSplitByType::ToolSegmentStreamSplitByType(Callback callback) : m_callback(callback) {
  TARN_EXPECTS(!!callback);
}

void ToolSegmentStreamSplitByType::receiveSegment(const ToolRenderSegment& segment) {
  if (ToolSegmentStream* stream = getStreamForType(segment.segmentType())) {
    stream->receiveSegment(segment);
  }
}

ToolSegmentStream* ToolSegmentStreamSplitByType::getStreamForType(ToolRenderSegmentType type) {
  // A new tag gets a null entry here, which stays null if the callback throws.
  std::shared_ptr<ToolSegmentStream>& stream = m_streams[type];
  if (!stream) {
    stream = m_callback(type);
  }
  return stream.get();
}

}  // namespace Tarn
