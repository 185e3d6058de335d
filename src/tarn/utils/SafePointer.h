#pragma once

#include <tarn/Export.h>

namespace Tarn {

/// Reports the contract "object" and throws NullPointerException.
[[noreturn]] TARN_API void throwNullPointer();

/// A pointer that owns nothing and throws NullPointerException when it is used while null.
template <typename T>
class SafePointer {
 public:
  constexpr SafePointer() = default;
  constexpr SafePointer(T* object) : m_object(object) {}

  T& operator*() const {
    if (!m_object) [[unlikely]] {
      throwNullPointer();
    }
    return *m_object;
  }
  T* operator->() const { return &**this; }

  /// The pointer as it is, null included.
  constexpr T* get() const { return m_object; }
  constexpr explicit operator bool() const { return m_object != nullptr; }
  constexpr bool operator==(const SafePointer&) const = default;

 private:
  T* m_object = nullptr;
};

}  // namespace Tarn
