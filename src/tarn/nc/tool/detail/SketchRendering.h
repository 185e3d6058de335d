#pragma once

#include <tarn/nc/tool/render/StreamReference.h>
#include <tarn/nc/tool/render/TurningToolRenderSketchAdapter.h>

#include <algorithm>

namespace Tarn {

/// Passes on the segments whose points are all finite. A dimension that is not a number, or one too large to draw,
/// leaves a part that no writer could store; such a part is left out.
class FiniteSegmentStream : public ToolSegmentStream {
 public:
  explicit FiniteSegmentStream(ToolSegmentStream& next) : m_next(next) {}

  void receiveSegment(const ToolRenderSegment& segment) override {
    const auto finite = [](const Facet& facet) {
      return std::ranges::all_of(facet.vertices, [](const FacetVertex& vertex) {
        return vertex.position.getAsVector().isFinite() && vertex.normal.getAsVector().isFinite();
      });
    };
    if (std::ranges::all_of(segment.geometry(), finite)) {
      m_next.receiveSegment(segment);
    }
  }

 private:
  ToolSegmentStream& m_next;
};

/// Lets `draw` render outlines as they lie, and delivers all facets before it returns, so that the caller hears of
/// whatever the stream throws.
void renderSketch(ToolSegmentStream& stream, double tolerance, const auto& draw) {
  FiniteSegmentStream finite(stream);
  const StreamReference<ToolSegmentStream> lent(finite);
  TurningToolRenderSketchAdapter sketch(std::make_shared<ToolRenderStreamAdapter>(lent.get()), tolerance, true, true);
  draw(sketch);
  sketch.flush();
}

}  // namespace Tarn
