#pragma once

#include <tarn/nc/messages/NCMessageListener.h>

#include <mutex>

namespace Tarn {

/// Holds the messages of simulation threads until a consumer takes them. Any thread may make any call at any time.
class TARN_API NCMessageBuffer : public NCMessageListener {
 public:
  void addMessage(std::unique_ptr<NCMessage> message) override;

  /// Hands over all messages, in the order of their arrival, and leaves the buffer empty.
  [[nodiscard]] std::vector<std::unique_ptr<NCMessage>> messages();

  void clear();

 private:
  std::vector<std::unique_ptr<NCMessage>> m_messages;
  std::mutex m_mutex;
};

}  // namespace Tarn
