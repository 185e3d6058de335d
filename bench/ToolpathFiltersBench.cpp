#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

struct Sink : ToolpathMoveStream<ToolpathStream> {
  bool onOpen() override { return true; }
  bool onToolChange() override { return true; }
  bool onBreak() override { return true; }
  bool onDwell(double) override { return true; }
  bool onMove(const ToolpathMove&) override { return true; }
  bool onClose() override { return true; }
};

// The whole path is one run, and the angle is so small that every tip of a leaf counts as a corner.
const Benchmark feedOptimization("toolpath/feed-optimization", [](const Row& row) {
  row.growth(rosette().size() / 10, [](std::size_t size) -> Work {
    return [size] {
      Sink sink;
      ToolpathStreamFeedOptimization filter(&sink);
      filter.setResolution(0.01);
      filter.setMaximumAngularChange(0.02);
      filter.setSlowdownDistance(2);
      require(filter.onOpen());
      for (const Vector3D& point : std::span(rosette()).first(size)) {
        require(filter.onLinearMove(point, ROSETTE_FEED, NCStream::MOVEMENT_CUTTING));
      }
      require(filter.onClose());
    };
  });
});

}  // namespace
}  // namespace Tarn::Bench
