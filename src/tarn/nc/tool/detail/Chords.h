#pragma once

#include <tarn/utils/math/Math.h>

/// Limits that keep the chords of a linearised arc countable, whatever tolerance is asked for.
namespace Tarn::Chords {

inline constexpr unsigned MAXIMUM_COUNT = 1u << 16;

/// Never below 1e-9, and never NaN.
constexpr double limitTolerance(double tolerance) { return tolerance > Math::EPSILON ? tolerance : Math::EPSILON; }

/// Rounded down, into [1, MAXIMUM_COUNT]. NaN gives 1.
constexpr unsigned limitCount(double count) {
  return count >= MAXIMUM_COUNT ? MAXIMUM_COUNT : count >= 1 ? static_cast<unsigned>(count) : 1;
}

}  // namespace Tarn::Chords
