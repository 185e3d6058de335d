/*
 * Wraps a category and its range in a message and gives it to the listener, if there is one.
 */
#include <tarn/nc/messages/NCMessageCollector.h>
#include <tarn/nc/messages/NCMessageForSimulationRange.h>

namespace Tarn {

NCMessageCollector::~NCMessageCollector() = default;

void NCMessageCollector::addMessage(std::unique_ptr<NCMessageCategory> category, SimulationLocationRange range) {
  if (m_listener) {
    m_listener->addMessage(std::make_unique<NCMessageForSimulationRange>(std::move(category), range));
  }
}

}  // namespace Tarn
