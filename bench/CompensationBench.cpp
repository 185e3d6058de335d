#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark compensation("compensation/rosette", [](const Row& row) {
  NCStreamDefaultImpl sink;
  NCRadiusCompensationStream filter(&sink);
  const Work work = [&] { sendProgram(filter, rosette(), NCStream::FLAG_COMPENSATION_LEFT); };
  row.cost(rosette().size(), 16, work);
  row.noAllocationPerItem(rosette().size(), work);
});

/// A circle of `count` moves, each as long as one of the rosette's, closed where it began.
std::vector<Vector3D> closedLap(std::size_t count) {
  const double radius = static_cast<double>(count) * 0.125 / Math::TWO_PI;
  std::vector<Vector3D> points;
  for (std::size_t i = 0; i <= count; ++i) {
    const double t = Math::TWO_PI * static_cast<double>(i % count) / static_cast<double>(count);
    points.push_back({radius * std::cos(t), radius * std::sin(t), 0});
  }
  return points;
}

const Benchmark closedContour("compensation/closed-contour", [](const Row& row) {
  // The whole contour is checked for each move: a lap a hundred times as long costs no more for each of its moves.
  constexpr std::size_t SHORT = 1000;
  const std::vector<Vector3D> shortLap = closedLap(SHORT), longLap = closedLap(100 * SHORT);
  NCStreamDefaultImpl sink;
  NCRadiusCompensationStream filter(&sink);
  const Work longOne = [&] { sendProgramCopy<1>(filter, longLap, NCStream::FLAG_COMPENSATION_LEFT); };
  const Work shortOnes = [&] {
    for (int lap = 0; lap < 100; ++lap) {
      sendProgramCopy<2>(filter, shortLap, NCStream::FLAG_COMPENSATION_LEFT);
    }
  };
  row.atMost(ratio(longOne, shortOnes), 1.2, "x 1000", "100000 moves");
  row.noAllocationPerItem(longLap.size(), longOne);
});

}  // namespace
}  // namespace Tarn::Bench
