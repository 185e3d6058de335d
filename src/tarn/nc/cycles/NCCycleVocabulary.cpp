/*
 * Finds the cycle for a group's URI by comparing its stripped name with the names and aliases in
 * `CYCLE_NAMES`.
 */
#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/cycles/detail/CycleNames.h>

namespace Tarn {

NCCycle::Cycle NCCycle::getWellKnownCycle(const char* uri) {
  const Message name = Messages::orEmpty(NCStream::stripNamespace(uri));
  // Otherwise an empty name would match a row with an empty alias.
  if (name.empty()) {
    return CYCLE_NONE;
  }
  for (std::size_t cycle = CYCLE_DRILLING; cycle < std::size(CYCLE_NAMES); ++cycle) {
    if (name == CYCLE_NAMES[cycle].name || name == CYCLE_NAMES[cycle].alias) {
      return static_cast<Cycle>(cycle);
    }
  }
  return CYCLE_NONE;
}

bool NCCycle::isDrillingCycle(Cycle cycle) {
  // Both ranges follow the enum's order.
  return (cycle >= CYCLE_DRILLING && cycle <= CYCLE_CIRCULAR_POCKET_MILLING) ||
         (cycle >= CYCLE_BORE_MILLING && cycle <= CYCLE_LEFT_THREAD_MILLING);
}

}  // namespace Tarn
