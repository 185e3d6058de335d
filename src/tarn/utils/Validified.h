#pragma once

#include <tarn/utils/diagnostics/Contract.h>

#include <utility>

namespace Tarn {

/// The result of a parse or a look-up that may fail: a value and whether it is valid.
template <typename T>
class Validified {
 public:
  constexpr Validified() = default;
  constexpr Validified(T value) : m_value(std::move(value)), m_valid(true) {}

  constexpr bool isValid() const { return m_valid; }
  constexpr explicit operator bool() const { return m_valid; }

  /// Expects a valid result; an invalid one holds a default value.
  const T& get() const {
    TARN_ASSERT(m_valid);
    return m_value;
  }

  constexpr T getOr(T fallback) const { return m_valid ? m_value : fallback; }

 private:
  T m_value{};
  bool m_valid = false;
};

}  // namespace Tarn
