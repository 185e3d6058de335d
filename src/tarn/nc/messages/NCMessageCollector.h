#pragma once

#include <tarn/nc/messages/NCMessageListener.h>
#include <tarn/nc/messages/SimulationLocationRange.h>

namespace Tarn {

/// Turns what a simulation step reports into ranged messages for a listener.
///
/// One thread at a time may use a collector. Several collectors may share an NCMessageBuffer.
class TARN_API NCMessageCollector {
 public:
  /// The listener is not owned and must outlive the collector. With null, reports are dropped.
  explicit NCMessageCollector(NCMessageListener* listener) : m_listener(listener) {}
  NCMessageCollector(const NCMessageCollector&) = default;
  NCMessageCollector& operator=(const NCMessageCollector&) = default;
  virtual ~NCMessageCollector();

  void addMessage(std::unique_ptr<NCMessageCategory> category, SimulationLocationRange range);

 private:
  NCMessageListener* m_listener;
};

}  // namespace Tarn
