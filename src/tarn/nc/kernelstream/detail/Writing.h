#pragma once

#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/io/BufferedOutputStream.h>
#include <tarn/utils/math/Vector3D.h>

/// What the binary and the JSON writer share.
namespace Tarn::KernelWriting {

/// Controls know arcs in the three main planes best, so rounding must not tilt an arc out of one.
inline Vector3D snapToAxis(const Vector3D& normal) {
  constexpr double ALMOST_ONE = 0.999999999;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(normal[i]) > ALMOST_ONE) {
      Vector3D axis;
      axis[i] = std::copysign(1.0, normal[i]);
      return axis;
    }
  }
  return normal;
}

/// For a destructor, which has nobody to tell of a failure.
template <typename Action>
void ignoringFailure(Action action) noexcept {
  try {
    action();
  } catch (...) {
  }
}

/// Saves what it can from a writer that is destroyed before it was closed.
inline void flushIfLeftOpen(BufferedOutputStream& writer) noexcept {
  ignoringFailure([&] {
    const bool leftOpen = writer.isOpen();
    TARN_CHECK(!leftOpen, "!outStream->isOpen()");
    if (leftOpen) {
      writer.flush();
    }
  });
}

}  // namespace Tarn::KernelWriting
