/*
 * Feeds point sequences of different shapes to the optimization filter and measures its time, and
 * for the rosette and the raster also how many points go in for each move that comes out. Every
 * run goes through one helper with a filter and a counting sink of its own, so nothing carries
 * over between runs. Circle, zig-zag and spiral are measured by growth, the others by cost per
 * point.
 */
#include <tarn/nc/optimization/NCOptimizationFilter.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <cmath>
#include <random>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

using Points = std::vector<Vector3D>;

struct MoveCounter : NCMoveStream<NCStreamDefaultImpl> {
  bool onMove(const NCMove&) override {
    ++moves;
    return true;
  }
  std::size_t moves = 0;
};

/// Cuts along the points at a tolerance of 0.01, and returns the number of moves that come out.
std::size_t optimize(const Points& points) {
  MoveCounter counter;
  NCOptimizationFilter filter(&counter);
  filter.setMaximumError(0.01);
  sendProgram(filter, points);
  return counter.moves;
}

Points generate(std::size_t size, const std::function<Vector3D(double)>& point) {
  Points points(size);
  for (std::size_t i = 0; i < size; ++i) {
    points[i] = point(static_cast<double>(i));
  }
  return points;
}

// The points are generated when the work is made and kept in it, so a run is the filter's work
// alone. A lambda converts to this function pointer only if it captures nothing.
void measureGrowth(const Row& row, Vector3D (*point)(double)) {
  row.growth(20000, [&](std::size_t size) { return [points = generate(size, point)] { optimize(points); }; });
}

const Benchmark rosetteArcs("optimization/rosette", [](const Row& row) {
  const Work work = [] { optimize(rosette()); };
  row.cost(rosette().size(), 15, work);
  row.noAllocationPerItem(rosette().size(), work);
  row.note(static_cast<double>(rosette().size()) / static_cast<double>(optimize(rosette())), "in per out", "moves");
});

/// A finishing pass over a gently curved surface: rows of moves 0.05 long along X, each row in its own upright plane,
/// one way and back, 0.5 apart. Nearly flat curves make long candidates of huge circles.
const Points& raster() {
  static const Points points = [] {
    constexpr int ROWS = 25, STEPS = 800;
    constexpr double STEP = 0.05;
    Points result;
    for (int row = 0; row < ROWS; ++row) {
      const double y = 0.5 * row;
      for (int step = 0; step <= STEPS; ++step) {
        // Odd rows run backwards: row 0 ends at x = 800 * 0.05 = 40, and row 1 starts there, 0.5
        // further along Y.
        const double x = STEP * (row % 2 == 0 ? step : STEPS - step);
        result.emplace_back(x, y, 0.3 * std::sin(x / 7) * std::cos(y / 11) + 0.002 * x * x);
      }
    }
    return result;
  }();
  return points;
}

const Benchmark rasterArcs("optimization/raster", [](const Row& row) {
  const Work work = [] { optimize(raster()); };
  row.cost(raster().size(), 40, work);
  row.note(static_cast<double>(raster().size()) / static_cast<double>(optimize(raster())), "in per out", "moves");
});

const Benchmark noisyLine("optimization/noisy-line", [](const Row& row) {
  for (const auto& [name, step] : {std::pair("fine", 0.005), std::pair("", 0.1), std::pair("coarse", 1.0)}) {
    // Seeded anew for each step, so the three lines carry the same noise and differ in their
    // spacing alone.
    std::mt19937 engine(1);
    // The engine yields 0 to 2^32 - 1, which the factor and the subtraction map to [-1, 1); the
    // noise stays within 0.002, inside the tolerance of 0.01.
    const auto noise = [&] { return 0.002 * (static_cast<double>(engine()) * 0x1p-31 - 1); };
    const Points points = generate(50000, [&, step = step](double i) {
      return Vector3D{step * i + noise(), noise(), 0};
    });
    row.cost(
        points.size(), 300, [&] { optimize(points); }, name);
  }
});

const Benchmark circle("optimization/circle", [](const Row& row) {
  measureGrowth(row, [](double i) { return Vector3D::getFromVector(Vector2D::getPolar(40, i / 500)); });
});

const Benchmark zigZag("optimization/zig-zag", [](const Row& row) {
  // Y alternates between 0 and 1 while X advances by 0.1, so no straight line comes within the
  // tolerance of three points in a row.
  measureGrowth(row, [](double i) { return Vector3D(0.1 * i, std::fmod(i, 2), 0); });
});

const Benchmark spiral("optimization/spiral", [](const Row& row) {
  measureGrowth(row,
                [](double i) { return Vector3D::getFromVector(Vector2D::getPolar(40 + i / 1e4, i / 300), -i / 100); });
});

}  // namespace
}  // namespace Tarn::Bench
