#pragma once

#include <tarn/utils/math/Math.h>

#include <algorithm>

namespace Tarn {

/// A direction in the plane, held as sine and cosine. Whole turns are forgotten.
class Angle {
 public:
  constexpr Angle() = default;

  static Angle fromRadians(double radians) { return {std::sin(radians), std::cos(radians)}; }
  static Angle fromDegrees(double degrees) { return fromRadians(Math::toRadians(degrees)); }

  constexpr double getSin() const { return m_sin; }
  constexpr double getCos() const { return m_cos; }

  /// At most a half turn either way.
  double getRadians() const { return std::atan2(m_sin, m_cos); }
  double getDegrees() const { return Math::toDegrees(getRadians()); }

  constexpr Angle operator-() const { return {-m_sin, m_cos}; }
  constexpr Angle operator+(const Angle& other) const {
    return {std::clamp(m_sin * other.m_cos + m_cos * other.m_sin, -1.0, 1.0),
            std::clamp(m_cos * other.m_cos - m_sin * other.m_sin, -1.0, 1.0)};
  }
  constexpr Angle operator-(const Angle& other) const { return *this + -other; }
  constexpr bool operator==(const Angle&) const = default;

 private:
  constexpr Angle(double sin, double cos) : m_sin(sin), m_cos(cos) {}

  double m_sin = 0;
  double m_cos = 1;
};

}  // namespace Tarn
