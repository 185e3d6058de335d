/*
 * Folds each report into one pending message while that can absorb it; otherwise the pending one
 * goes to the collector and the report takes its place.
 */
#include <tarn/nc/messages/NCMessageAccumulator.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

NCMessageAccumulator::~NCMessageAccumulator() {
  // An exception that left a destructor would terminate the program.
  try {
    dispatch();
  } catch (...) {
    TARN_INTERNAL_ERROR("A simulation message was lost because it could not be dispatched.");
  }
}

void NCMessageAccumulator::addMessage(std::unique_ptr<NCMessageCategory> category, SimulationLocationRange range) {
  TARN_EXPECTS(category);
  auto message = std::make_unique<NCMessageForSimulationRange>(std::move(category), range);
  if (!m_pending || !m_pending->merge(*message)) {
    dispatch();
    m_pending = std::move(message);
  }
}

void NCMessageAccumulator::dispatch() {
  if (m_pending) {
    m_collector.addMessage(m_pending->category().clone(), m_pending->range());
    // Reset comes last, so the message stays pending if the collector throws.
    m_pending.reset();
  }
}

}  // namespace Tarn
