#include <tarn/nc/tool/render/ToolRenderStreamAdapter.h>

#include "support/Bench.h"

namespace Tarn::Bench {
namespace {

struct Sink : ToolSegmentStream {
  void receiveSegment(const ToolRenderSegment&) override {}
};

// Many small batches are collected into one segment. It stays small, or the figure would be that of page faults.
const Benchmark render("tool/render", [](const Row& row) {
  row.growth(50, [](std::size_t batches) -> Work {
    return [=] {
      const ColorFacet facet;
      Tool3DRenderStreamAdapter adapter(ToolGeometry::TOOL_FLUTE, std::make_shared<Sink>());
      for (std::size_t i = 0; i < batches; ++i) {
        adapter.onFacets(&facet, 1);
      }
      adapter.onClose();
    };
  });
});

}  // namespace
}  // namespace Tarn::Bench
