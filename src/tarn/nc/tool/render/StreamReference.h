#pragma once

#include <tarn/utils/diagnostics/Contract.h>

#include <memory>

namespace Tarn {

/// Lends a stream that is held by reference to a consumer that asks for a shared pointer. The pointer never deletes
/// the stream, which has to outlive the consumer.
template <typename T>
class StreamReference {
 public:
  explicit StreamReference(T& stream) {
    TARN_ASSERT(m_lifetime.use_count() == 1);
    m_reference = std::shared_ptr<T>(m_lifetime, &stream);
  }

  const std::shared_ptr<T>& get() const { return m_reference; }

 private:
  static constexpr int TOKEN = 12345;

  std::shared_ptr<int> m_lifetime = std::make_shared<int>(TOKEN);
  std::shared_ptr<T> m_reference;
};

}  // namespace Tarn
