#pragma once

#include <tarn/nc/tool/render/ToolSegmentStream.h>

namespace Tarn {

/// Makes each batch of facets, even an empty one, a segment under the current tag.
class TARN_API ToolRenderStreamAdapter : public FacetStream {
 public:
  /// The stream must not be null.
  explicit ToolRenderStreamAdapter(std::shared_ptr<ToolSegmentStream> stream);

  /// The tag of the batches that follow. At first it is TOOL_FLUTE.
  void setSegment(ToolRenderSegmentType type) { m_type = type; }

  bool onFacets(const Facet* facets, std::size_t count) override;

 private:
  std::shared_ptr<ToolSegmentStream> m_stream;
  ToolRenderSegmentType m_type = ToolGeometry::TOOL_FLUTE;
};

/// Collects a surface of coloured facets and makes it one segment, without the colours.
class TARN_API Tool3DRenderStreamAdapter : public ColorFacetStream {
 public:
  /// The stream must not be null.
  Tool3DRenderStreamAdapter(ToolRenderSegmentType type, std::shared_ptr<ToolSegmentStream> stream);

  bool onFacets(const ColorFacet* facets, std::size_t count) override;
  /// Sends what has been collected, if anything, and keeps it if the stream throws. Nothing else sends it.
  bool onClose() override;

 private:
  std::shared_ptr<ToolSegmentStream> m_stream;
  std::vector<Facet> m_facets;
  const ToolRenderSegmentType m_type;
};

}  // namespace Tarn
