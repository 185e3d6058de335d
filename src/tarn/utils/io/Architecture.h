#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

/// Byte order. Every binary format of the library is little-endian and packed.
namespace Tarn::Architecture {

constexpr bool isLE() { return std::endian::native == std::endian::little; }

/// A number of which every bit pattern is a value, and which can therefore be read from a file unchecked.
template <typename T>
concept Scalar = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool> &&
                 !std::is_same_v<T, wchar_t>;

template <Scalar T>
void storeLE(std::byte* bytes, T value) {
  std::memcpy(bytes, &value, sizeof value);
  if constexpr (!isLE()) {
    std::reverse(bytes, bytes + sizeof value);
  }
}

template <Scalar T>
T loadLE(const std::byte* bytes) {
  std::array<std::byte, sizeof(T)> ordered;
  std::memcpy(ordered.data(), bytes, sizeof(T));
  if constexpr (!isLE()) {
    std::reverse(ordered.begin(), ordered.end());
  }
  return std::bit_cast<T>(ordered);
}

}  // namespace Tarn::Architecture
