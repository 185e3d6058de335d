#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <cmath>
#include <span>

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
  // The whole contour is checked for each move: a lap a thousand times as long costs no more for each of its moves.
  constexpr std::size_t SHORT = 1000;
  constexpr int TIMES = 1000;
  const std::vector<Vector3D> shortLap = closedLap(SHORT), longLap = closedLap(TIMES * SHORT);
  NCStreamDefaultImpl sink;
  NCRadiusCompensationStream filter(&sink);
  const Work longOne = [&] { sendProgramCopy<1>(filter, longLap, NCStream::FLAG_COMPENSATION_LEFT); };
  const Work shortOnes = [&] {
    for (int lap = 0; lap < TIMES; ++lap) {
      sendProgramCopy<2>(filter, shortLap, NCStream::FLAG_COMPENSATION_LEFT);
    }
  };
  row.atMost(ratio(longOne, shortOnes), 1.2, "x 1000", "1000000 moves");
  row.noAllocationPerItem(longLap.size(), longOne);
});

const Benchmark lap("compensation/lap", [](const Row& row) {
  // One lap of the rosette as a run of its own: no move repeats, as in every real contour.
  const std::span<const Vector3D> lap(rosette().data(), ROSETTE_LAP + 1);
  NCStreamDefaultImpl sink;
  NCRadiusCompensationStream filter(&sink);
  row.cost(ROSETTE_LAP, 16, [&] { sendProgram(filter, lap, NCStream::FLAG_COMPENSATION_LEFT); });
});

/// An outward spiral of `count` moves, each as long as one of the rosette's, its laps three radii of the cutter apart,
/// so that the run is taken, and never closed.
std::vector<Vector3D> spiral(std::size_t count) {
  constexpr double STEP = 6;
  constexpr double MOVE = 0.125;
  std::vector<Vector3D> points;
  double angle = 0;
  for (std::size_t i = 0; i <= count; ++i) {
    const double radius = 20 + STEP * angle / Math::TWO_PI;
    points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
    angle += MOVE / radius;
  }
  return points;
}

const Benchmark memory("compensation/memory", [](const Row& row) {
  // A run keeps what it needs of each move until it ends, whether it never closes or closes at its end.
  constexpr std::size_t MOVES = 1'000'000;
  NCStreamDefaultImpl sink;
  const auto bytesPerMove = [&](const std::vector<Vector3D>& points) {
    const Allocations held = allocations([&] {
      NCRadiusCompensationStream filter(&sink);
      sendProgram(filter, points, NCStream::FLAG_COMPENSATION_LEFT);
    });
    return static_cast<double>(held.peak) / static_cast<double>(points.size() - 1);
  };
  row.atMost(bytesPerMove(spiral(MOVES)), 128, "bytes", "a move at a million");
  row.atMost(bytesPerMove(closedLap(MOVES)), 128, "bytes", "a move of a closed contour at a million");
});

}  // namespace
}  // namespace Tarn::Bench
