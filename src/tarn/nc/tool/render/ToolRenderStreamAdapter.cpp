/*
 * Turns facets into tagged segments for a ToolSegmentStream, which both adapters share ownership
 * of. One sends a segment from within each onFacets call, while the other gathers facets over many
 * calls and waits for onClose.
 */
#include <tarn/nc/tool/render/ToolRenderStreamAdapter.h>

namespace Tarn {

ToolRenderStreamAdapter::ToolRenderStreamAdapter(std::shared_ptr<ToolSegmentStream> stream)
    : m_stream(std::move(stream)) {
  TARN_ASSERT(m_stream != nullptr);
}

bool ToolRenderStreamAdapter::onFacets(const Facet* facets, std::size_t count) {
  SafePointer(m_stream.get())->receiveSegment({m_type, std::vector(facets, facets + count)});
  return true;
}

Tool3DRenderStreamAdapter::Tool3DRenderStreamAdapter(ToolRenderSegmentType type,
                                                     std::shared_ptr<ToolSegmentStream> stream)
    : m_stream(std::move(stream)), m_type(type) {
  TARN_ASSERT(m_stream != nullptr);
}

bool Tool3DRenderStreamAdapter::onFacets(const ColorFacet* facets, std::size_t count) {
  for (const ColorFacet& colored : std::span(facets, count)) {
    m_facets.push_back(colored.facet);
  }
  return true;
}

bool Tool3DRenderStreamAdapter::onClose() {
  if (!m_facets.empty()) {
    SafePointer(m_stream.get())->receiveSegment({m_type, m_facets});
    // Cleared only after the stream has returned, so a second close sends nothing unless new
    // facets have come in between.
    m_facets.clear();
  }
  return true;
}

}  // namespace Tarn
