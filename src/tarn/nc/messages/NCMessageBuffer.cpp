/*
 * Guards one list with one mutex, so that threads can append while a consumer takes the contents.
 */
#include <tarn/nc/messages/NCMessageBuffer.h>

#include <utility>

namespace Tarn {

void NCMessageBuffer::addMessage(std::unique_ptr<NCMessage> message) {
  const std::lock_guard lock(m_mutex);
  m_messages.push_back(std::move(message));
}

std::vector<std::unique_ptr<NCMessage>> NCMessageBuffer::messages() {
  const std::lock_guard lock(m_mutex);
  // Taking and emptying happen under one lock, so no message can arrive in between and be lost.
  return std::exchange(m_messages, {});
}

void NCMessageBuffer::clear() {
  const std::lock_guard lock(m_mutex);
  m_messages.clear();
}

}  // namespace Tarn
