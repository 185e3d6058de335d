#pragma once

#include <tarn/utils/io/Architecture.h>

#include <string>

namespace Tarn::Testing {

/// Hand-made bytes: each number little-endian and as wide as its type, each std::string as it stands.
template <typename... T>
std::string packed(const T&... fields) {
  std::string bytes;
  const auto append = [&]<typename Field>(const Field& field) {
    if constexpr (Architecture::Scalar<Field>) {
      std::byte stored[sizeof field];
      Architecture::storeLE(stored, field);
      bytes.append(reinterpret_cast<const char*>(stored), sizeof stored);
    } else {
      bytes += field;
    }
  };
  (append(fields), ...);
  return bytes;
}

}  // namespace Tarn::Testing
