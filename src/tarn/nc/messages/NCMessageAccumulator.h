#pragma once

#include <tarn/nc/messages/NCMessageCollector.h>
#include <tarn/nc/messages/NCMessageForSimulationRange.h>

namespace Tarn {

/// Joins consecutive reports of one finding, so that a collision that lasts a thousand steps is one message.
///
/// The latest message is held back until a report arrives that it cannot absorb. One thread at a time may use it.
class TARN_API NCMessageAccumulator {
 public:
  explicit NCMessageAccumulator(NCMessageCollector collector) : m_collector(collector) {}
  NCMessageAccumulator(NCMessageAccumulator&&) = default;
  /// Discards the message that this accumulator holds back, without dispatching it. Call `dispatch` first to keep it.
  NCMessageAccumulator& operator=(NCMessageAccumulator&&) = default;
  /// Dispatches. If that throws, the message is lost; call `dispatch` first to learn of it.
  ~NCMessageAccumulator();

  /// Throws NullPointerException without a category.
  void addMessage(std::unique_ptr<NCMessageCategory> category, SimulationLocationRange range);

  /// Passes on the message that is held back, if there is one.
  void dispatch();

 private:
  NCMessageCollector m_collector;
  std::unique_ptr<NCMessageForSimulationRange> m_pending;
};

}  // namespace Tarn
