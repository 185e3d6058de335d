#include <tarn/nc/messages/NCMessageManager.h>
#include <tarn/nc/messages/SimulationCollision.h>

#include "support/Bench.h"

namespace Tarn::Bench {
namespace {

// Collisions with four bodies in turn, each reported twice. The second report absorbs the first, and each collision
// overlaps the one before, so groups are merged, split and appended.
void addAscending(std::size_t count) {
  constexpr const wchar_t* BODIES[] = {L"Stock", L"Vise", L"Table", L"Clamp"};
  NCMessageManager manager;
  for (std::size_t i = 0; i < count; ++i) {
    const auto start = static_cast<double>(i);
    manager.addMessage(std::make_unique<NCMessageForSimulationRange>(
        std::make_unique<SimulationCollision>(L"Tool", BODIES[i / 2 % std::size(BODIES)], false, false),
        SimulationLocationRange(SimulationLocation::fromDouble(start), SimulationLocation::fromDouble(start + 1.5))));
  }
}

const Benchmark ascending("messages/ascending", [](const Row& row) {
  row.growth(10'000, [](std::size_t count) { return [count] { addAscending(count); }; });
});

}  // namespace
}  // namespace Tarn::Bench
