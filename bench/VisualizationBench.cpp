/*
 * Measures building a toolpath model from points, sorting its fragments along an axis, and looking
 * up positions in it. The sort and position rows build their model while the work is prepared and
 * share it with the work by pointer, so copying the work does not copy the model.
 */
#include <tarn/nc/visualization/NCToolpath.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

NCToolpath buildModel(std::span<const Vector3D> points) {
  NCToolpath model;
  model.sections.emplace_back();
  NCToolpath::Fragment fragment;
  for (const Vector3D& point : points) {
    model.append(point, ROSETTE_FEED, fragment, NCStream::MOVEMENT_CUTTING);
  }
  // What the fragment still holds must be in the model before the two build calls below, or they
  // would miss it.
  model.append(fragment);
  model.buildLOT();
  model.buildTimeLOT();
  return model;
}

/// Values in [0, 1) that spread evenly and follow no order.
double scatter(std::size_t i) { return std::fmod(static_cast<double>(i) * std::numbers::phi, 1); }

const Benchmark build("visualization/build", [](const Row& row) {
  const Work work = [] { benchmark::DoNotOptimize(buildModel(rosette()).length); };
  const std::size_t points = rosette().size();
  row.cost(points, 5, work);
  row.atMost(static_cast<double>(allocations(work).bytes) / static_cast<double>(points), 40, "bytes", "bytes");
});

const Benchmark sort("visualization/sort", [](const Row& row) {
  row.growth(10000, [](std::size_t count) {
    const auto model = std::make_shared<NCToolpath>();
    model->sections.emplace_back();
    NCToolpath::Fragment fragment;
    for (std::size_t i = 0; i < count; ++i) {
      // The first point's Z follows no order, 0, 0.618, 0.236 and so on, and never exceeds the
      // second's, so the fragments arrive unsorted by their lowest Z.
      fragment.append({0, 0, scatter(i)});
      fragment.append({1, 0, 1});
      require(model->append(fragment));
    }
    return [model] { model->reorderFragmentsAlongAxis(Vector3D::Z); };
  });
});

const Benchmark position("visualization/position", [](const Row& row) {
  const auto prepare = [](std::size_t points) {
    const auto model = std::make_shared<NCToolpath>(buildModel(std::span(rosette()).first(points)));
    return [model] {
      // The number of lookups is fixed, so growth comes from the size of the model alone.
      for (std::size_t i = 0; i < 1000; ++i) {
        benchmark::DoNotOptimize(model->getPositionContext(scatter(i) * model->length));
      }
    };
  };
  row.growth(100000, prepare, 2);
});

}  // namespace
}  // namespace Tarn::Bench
