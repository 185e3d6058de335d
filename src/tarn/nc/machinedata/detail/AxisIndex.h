/*
 * Bridges the signed ints used for axes and the unsigned sizes of a list: counts are clamped,
 * while a bad index is refused.
 */
#pragma once

#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

/// Hosts count and index axes with an int.
namespace Tarn::detail {

// A count of -1 becomes 0; converted directly it would be the largest size_t.
inline std::size_t toAxisCount(int count) { return static_cast<std::size_t>(std::max(count, 0)); }

template <typename List>
auto& atAxis(List& list, int index) {
  const bool exists = 0 <= index && index < std::ssize(list);
  TARN_CHECK(exists, "0 <= index && index < size()");
  // Keeps the subscript in range even if TARN_CHECK lets execution go on.
  if (!exists) {
    throw std::out_of_range("There is no axis at index " + std::to_string(index) + ".");
  }
  return list[static_cast<std::size_t>(index)];
}

}  // namespace Tarn::detail
