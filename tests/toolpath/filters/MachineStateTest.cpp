#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamOptimizationFilter.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

/// Each event that acts on the machine, with the point that the tool has reached when it comes.
std::vector<std::pair<std::string, Vector3D>> getMachineEvents(const ToolpathRecorder& path) {
  std::vector<std::pair<std::string, Vector3D>> found;
  Vector3D position = Vector3D::getInfinity();
  for (const ToolpathEvent& event : path.events) {
    if (event.move) {
      position = event.move->end;
    } else if (event.name == "onSpindleSpeed" || event.name.starts_with("onMachineAxis")) {
      found.emplace_back(event.text, position);
    }
  }
  return found;
}

/// Cutting moves along a wavy line, dense enough to be fitted and with sharp corners to be slowed, and among them
/// spindle speeds and machine axes.
ToolpathRecorder getPathWithMachineEvents(Random& random) {
  ToolpathRecorder path;
  path.onOpen();
  path.onLinearMove(O, RAPID);
  for (int i = 1; i < 400; ++i) {
    const double x = i * 0.25;
    const Vector3D point(x, i % 50 < 25 ? 4 * std::sin(x / 2) : 0, 0);
    path.onLinearMove(point, CUTTING);
    if (random.chance(0.05)) {
      path.onSpindleSpeed(1000 + i);
    } else if (random.chance(0.03)) {
      path.onMachineAxisValues(AxisValues({AxisValue(static_cast<double>(i))}));
    } else if (random.chance(0.02)) {
      AxisOrdering ordering;
      ordering.append(AxisInfo("table", i % 2 ? "A" : "C"));
      path.onMachineAxisOrdering(ordering);
    }
  }
  path.onClose();
  return path;
}

TEST(HeldMoves, GoOutBeforeTheSpindleSpeedsAndAxesAfterThem) {
  Random random(5);
  for (int path = 0; path < 10; ++path) {
    const ToolpathRecorder in = getPathWithMachineEvents(random);
    ASSERT_FALSE(getMachineEvents(in).empty());

    Recorded<ToolpathStreamFeedOptimization> slowing;
    slowing.setResolution(0.01);
    slowing.setMaximumAngularChange(0.3);
    slowing.setSlowdownDistance(1);
    Recorded<ToolpathStreamOptimizationFilter> fitting;
    fitting.setMaximumError(0.01);
    for (ToolpathStream* filter : std::initializer_list<ToolpathStream*>{&slowing, &fitting}) {
      for (const ToolpathEvent& event : in.events) {
        ASSERT_TRUE(event.sendTo(*filter)) << event;
      }
    }
    for (const ToolpathRecorder* out : {&slowing.out, &fitting.out}) {
      const auto expected = getMachineEvents(in);
      const auto actual = getMachineEvents(*out);
      ASSERT_EQ(actual.size(), expected.size());
      for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].first, expected[i].first);
        // Fitted arcs end within the error of the points they replace; held moves lie at least 0.25 apart.
        EXPECT_THAT(actual[i].second, IsNear(expected[i].second, 0.011)) << actual[i].first;
      }
    }
    EXPECT_LT(fitting.out.moves().size(), in.moves().size());
    EXPECT_TRUE(std::ranges::any_of(
        slowing.out.moves(), [](const ToolpathMove& move) { return move.movement == NCStream::MOVEMENT_REDUCED; }));
  }
}

}  // namespace
}  // namespace Tarn::Testing
