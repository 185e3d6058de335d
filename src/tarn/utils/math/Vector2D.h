#pragma once

#include <tarn/Export.h>
#include <tarn/utils/math/Math.h>

#include <string>

namespace Tarn {

/// A position or direction in a plane. `==` is exact; angles are radians, positive counter-clockwise.
struct Vector2D {
  /// A counter-clockwise rotation, as the first row of its matrix.
  struct M2 {
    explicit M2(double angle) : m0(std::cos(angle)), m1(-std::sin(angle)) {}
    constexpr M2(double first, double second) : m0(first), m1(second) {}

    double m0;
    double m1;
  };

  double x = 0;
  double y = 0;

  constexpr Vector2D() = default;
  constexpr Vector2D(double xValue, double yValue) : x(xValue), y(yValue) {}

  static constexpr Vector2D getNaN() { return {Math::NOT_A_NUMBER, Math::NOT_A_NUMBER}; }
  static Vector2D getPolar(double angle) { return {std::cos(angle), std::sin(angle)}; }
  static Vector2D getPolar(double radius, double angle) { return getPolar(angle) * radius; }

  constexpr bool operator==(const Vector2D&) const = default;
  constexpr Vector2D operator-() const { return {-x, -y}; }
  constexpr Vector2D operator+(const Vector2D& v) const { return {x + v.x, y + v.y}; }
  constexpr Vector2D operator-(const Vector2D& v) const { return {x - v.x, y - v.y}; }
  constexpr Vector2D operator*(double factor) const { return {x * factor, y * factor}; }
  constexpr Vector2D operator/(double divisor) const { return {x / divisor, y / divisor}; }
  friend constexpr Vector2D operator*(double factor, const Vector2D& v) { return v * factor; }
  constexpr Vector2D& operator+=(const Vector2D& v) { return *this = *this + v; }
  constexpr Vector2D& operator-=(const Vector2D& v) { return *this = *this - v; }
  constexpr Vector2D& operator*=(double factor) { return *this = *this * factor; }

  static constexpr double dot(const Vector2D& a, const Vector2D& b) { return a.x * b.x + a.y * b.y; }
  /// Positive when `b` points to the left of `a`.
  static constexpr double cross(const Vector2D& a, const Vector2D& b) { return a.x * b.y - a.y * b.x; }
  /// The signed angle that turns `from` onto `to`, at most a half turn.
  static double getAngle(const Vector2D& from, const Vector2D& to) {
    return std::atan2(cross(from, to), dot(from, to));
  }
  /// Whether the two are at most `tolerance` apart.
  static constexpr bool approximatelyEqual(const Vector2D& a, const Vector2D& b, double tolerance) {
    return (a - b).getSquareModulus() <= tolerance * tolerance;
  }

  constexpr double getSquareModulus() const { return dot(*this, *this); }
  double getModulus() const { return std::sqrt(getSquareModulus()); }

  /// A zero vector gives zero, never NaN.
  Vector2D getNormalized() const {
    const double length = getModulus();
    return length == 0 ? Vector2D() : *this / length;
  }

  /// Turned by a quarter turn counter-clockwise.
  constexpr Vector2D getLeftNormal() const { return {-y, x}; }
  constexpr Vector2D getRotation(const M2& m) const { return {m.m0 * x + m.m1 * y, m.m0 * y - m.m1 * x}; }
  Vector2D getRotation(double angle) const { return getRotation(M2(angle)); }

  bool isNaN() const { return std::isnan(x) || std::isnan(y); }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
  /// Usable as a direction: finite and at least 1e-9 long.
  bool isProper() const { return isFinite() && getSquareModulus() >= Math::EPSILON2; }
  bool isImproper() const { return !isProper(); }

  /// "(x, y)", each number in its shortest exact form.
  TARN_API std::wstring getAsString() const;
};

/// A place in a plane.
using Point2D = Vector2D;

/// A point of an outline, and the unit direction in which the outline passes it.
struct PointTangent2D {
  Vector2D point;
  Vector2D tangent;
};

}  // namespace Tarn
