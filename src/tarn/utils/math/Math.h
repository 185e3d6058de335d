#pragma once

#include <cmath>
#include <limits>
#include <numbers>

namespace Tarn::Math {

inline constexpr double PI = std::numbers::pi;
inline constexpr double TWO_PI = 2 * PI;
inline constexpr double HALF_PI = PI / 2;
inline constexpr double INFINITE_VALUE = std::numeric_limits<double>::infinity();
inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

/// Below this a length, a time or an angle counts as zero.
inline constexpr double EPSILON = 1e-9;
inline constexpr double EPSILON2 = 1e-18;

constexpr double square(double value) { return value * value; }
constexpr double toRadians(double degrees) { return degrees * 0.017453292519943295; }
constexpr double toDegrees(double radians) { return radians * 57.29577951308232; }

/// Strictly between -EPSILON and EPSILON. NaN is not zero.
constexpr bool isZero(double value) { return value > -EPSILON && value < EPSILON; }

/// The same direction as an angle in [0, 2π). An angle that is not finite gives 0.
inline double wrapAngle(double radians) {
  const double rest = radians > -TWO_PI && radians < TWO_PI ? radians : std::fmod(radians, TWO_PI);
  const double wrapped = rest < 0 ? rest + TWO_PI : rest;
  return wrapped < TWO_PI ? wrapped : 0;
}

}  // namespace Tarn::Math
