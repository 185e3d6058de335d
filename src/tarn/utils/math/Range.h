#pragma once

#include <algorithm>

namespace Tarn {

/// The values from a minimum to a maximum, both included. The two are kept as given.
template <typename T>
class Range {
 public:
  constexpr Range() = default;
  constexpr Range(T minimum, T maximum) : m_minimum(minimum), m_maximum(maximum) {}

  constexpr T getMinimum() const { return m_minimum; }
  constexpr T getMaximum() const { return m_maximum; }
  constexpr bool contains(T value) const { return m_minimum <= value && value <= m_maximum; }

  constexpr void expandTo(T value) {
    m_minimum = std::min(m_minimum, value);
    m_maximum = std::max(m_maximum, value);
  }

  constexpr bool operator==(const Range&) const = default;

 private:
  T m_minimum{};
  T m_maximum{};
};

}  // namespace Tarn
