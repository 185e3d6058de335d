#pragma once

#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/BufferedOutputStream.h>
#include <tarn/utils/math/Vector3D.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

/// What the binary and the JSON writer share.
namespace Tarn::KernelWriting {

/// Whether a field of the type `Stored` keeps the value as itself. It never keeps NaN or infinity, which a host cannot
/// work with, nor, in a float, a finite value beyond its range, which would become infinity.
template <typename Stored>
bool holds(double value) {
  return std::abs(value) <= std::numeric_limits<Stored>::max();
}

template <typename Stored>
bool holds(const Vector3D& v) {
  return holds<Stored>(v.x) && holds<Stored>(v.y) && holds<Stored>(v.z);
}

/// Throws IOException unless fields of the type `Stored` keep every value. A writer asks before anything of the call is
/// written, so that a refused call leaves the stream as it was.
template <typename Stored, typename... Values>
void requireHeld(const Values&... values) {
  if (!(holds<Stored>(values) && ...)) {
    throw IOException("Number that the CAM kernel stream cannot hold.");
  }
}

/// Throws IOException for a movement that the reader does not know, at which it would stop.
inline void requireMovement(NCStream::Movement movement) {
  if (!NCStream::isMovement(movement)) {
    throw IOException("Movement that the CAM kernel stream cannot hold.");
  }
}

/// A tool axis or an arc's normal as a float field keeps its direction. One so short that a float would lose it, as
/// (0, 0, 1e-50) would become zero, is written as its unit vector; any other as it is. Throws IOException for a zero
/// one, which points nowhere and at which the reader would stop.
inline Vector3D getHeldDirection(const Vector3D& direction) {
  if (direction == Vector3D()) {
    throw IOException("Direction of no length for the CAM kernel stream.");
  }
  const double largest = std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
  return largest < std::numeric_limits<float>::min() ? (direction / largest).getNormalized() : direction;
}

/// Controls know arcs in the three main planes best, so rounding must not tilt an arc out of one. A normal whose
/// direction lies that close to an axis, whatever its length, becomes the unit vector of the axis. A normal that is not
/// finite is no direction, and stays as it is.
inline Vector3D snapToAxis(const Vector3D& normal) {
  constexpr double ALMOST_ONE = 0.999999999;
  if (!normal.isFinite()) {
    return normal;
  }
  const double length = normal.getModulus();
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(normal[i]) > ALMOST_ONE * length) {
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

/// Saves what it can from a writer that is destroyed before it was closed. That is misuse, unless an exception is
/// leaving the writer's scope, as the writer's own refusal of a call does: then nobody had the chance to close it.
inline void flushIfLeftOpen(BufferedOutputStream& writer) noexcept {
  ignoringFailure([&] {
    const bool leftOpen = writer.isOpen();
    TARN_CHECK(!leftOpen || std::uncaught_exceptions() > 0, "!outStream->isOpen()");
    if (leftOpen) {
      writer.flush();
    }
  });
}

}  // namespace Tarn::KernelWriting
