/*
 * Adapts a predicate on ranged messages to the base class; the static_cast relies on add accepting
 * only those.
 */
#include <tarn/nc/messages/NCMessageGroupForSimulationRange.h>

namespace Tarn {

void NCMessageGroupForSimulationRange::removeIf(const Predicate& predicate) {
  NCMessageGroup::removeIf(
      [&](const NCMessage& message) { return predicate(static_cast<const NCMessageForSimulationRange&>(message)); });
}

}  // namespace Tarn
