#pragma once

#include <tarn/nc/tool/render/StreamReference.h>
#include <tarn/nc/tool/render/TurningToolRenderSketchAdapter.h>

namespace Tarn {

/// Lets `draw` render outlines as they lie, and delivers all facets before it returns, so that the caller hears of
/// whatever the stream throws.
void renderSketch(ToolSegmentStream& stream, double tolerance, const auto& draw) {
  const StreamReference lent(stream);
  TurningToolRenderSketchAdapter sketch(std::make_shared<ToolRenderStreamAdapter>(lent.get()), tolerance, true, true);
  draw(sketch);
  sketch.flush();
}

}  // namespace Tarn
