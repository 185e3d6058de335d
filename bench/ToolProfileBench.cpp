#include <tarn/nc/tool/profile/ToolProfile3D.h>

#include "support/Bench.h"

namespace Tarn::Bench {
namespace {

// Each chord is checked against the plane of those before it.
const Benchmark linearize("tool/linearize", [](const Row& row) {
  row.growth(2000, [](std::size_t chords) -> Work {
    constexpr double RADIUS = 10;
    ToolProfile3D circle;
    circle.appendLineTo({RADIUS, 0, 0});
    circle.appendArcTo({RADIUS, 0, 0}, {}, Vector3D::Z);
    return [=] { circle.linearize(Math::PI * RADIUS / static_cast<double>(chords)); };
  });
});

}  // namespace
}  // namespace Tarn::Bench
