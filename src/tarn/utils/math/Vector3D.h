#pragma once

#include <tarn/utils/math/Vector2D.h>

#include <cstddef>

namespace Tarn {

/// A position or direction in space. `==` is exact; angles are radians, and rotations are right-handed.
struct Vector3D {
  /// The zero vector and the unit axes.
  static const Vector3D O, X, Y, Z;

  double x = 0;
  double y = 0;
  double z = 0;

  constexpr Vector3D() = default;
  constexpr Vector3D(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

  static constexpr Vector3D getRight() { return {1, 0, 0}; }
  static constexpr Vector3D getUp() { return {0, 1, 0}; }
  static constexpr Vector3D getForward() { return {0, 0, 1}; }
  static constexpr Vector3D getNaN() { return {Math::NOT_A_NUMBER, Math::NOT_A_NUMBER, Math::NOT_A_NUMBER}; }
  static constexpr Vector3D getInfinity() { return {Math::INFINITE_VALUE, Math::INFINITE_VALUE, Math::INFINITE_VALUE}; }
  static constexpr Vector3D getFromVector(const Vector2D& v, double z = 0) { return {v.x, v.y, z}; }

  constexpr Vector2D getXY() const { return {x, y}; }

  /// An index above 2 acts as 2.
  constexpr double& operator[](std::size_t i) { return i == 0 ? x : i == 1 ? y : z; }
  constexpr double operator[](std::size_t i) const { return i == 0 ? x : i == 1 ? y : z; }

  constexpr bool operator==(const Vector3D&) const = default;
  constexpr Vector3D operator-() const { return {-x, -y, -z}; }
  constexpr Vector3D operator+(const Vector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr Vector3D operator-(const Vector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr Vector3D operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
  constexpr Vector3D operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
  friend constexpr Vector3D operator*(double factor, const Vector3D& v) { return v * factor; }
  constexpr Vector3D& operator+=(const Vector3D& v) { return *this = *this + v; }
  constexpr Vector3D& operator-=(const Vector3D& v) { return *this = *this - v; }
  constexpr Vector3D& operator*=(double factor) { return *this = *this * factor; }

  static constexpr double dot(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3D cross(const Vector3D& a, const Vector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  /// The angle between two directions, in [0, π].
  static double getAngle(const Vector3D& a, const Vector3D& b) {
    return std::atan2(cross(a, b).getModulus(), dot(a, b));
  }
  /// The signed angle, at most a half turn, that turns `from` onto `to` when both are seen along `axis`.
  TARN_API static double getAngleAround(const Vector3D& from, const Vector3D& to, const Vector3D& axis);
  /// Whether the sine of the angle between the two is at most `tolerance`. Zero is parallel to everything.
  static bool areParallel(const Vector3D& a, const Vector3D& b, double tolerance = Math::EPSILON) {
    return cross(a.getNormalized(), b.getNormalized()).getSquareModulus() <= tolerance * tolerance;
  }
  /// Whether the two are at most `tolerance` apart.
  static constexpr bool approximatelyEqual(const Vector3D& a, const Vector3D& b, double tolerance) {
    return (a - b).getSquareModulus() <= tolerance * tolerance;
  }

  constexpr double getSquareModulus() const { return dot(*this, *this); }
  double getModulus() const { return std::sqrt(getSquareModulus()); }

  /// A zero vector gives zero, never NaN.
  Vector3D getNormalized() const {
    const double length = getModulus();
    return length == 0 ? Vector3D() : *this / length;
  }
  void normalize() { *this = getNormalized(); }

  /// What is left without the component along a unit axis.
  constexpr Vector3D getAcross(const Vector3D& unitAxis) const { return *this - unitAxis * dot(*this, unitAxis); }

  /// Some unit vector square to this one: +X for +Z and for zero.
  TARN_API Vector3D getPerpendicular() const;

  /// Without rounding noise: a component within 1e-9 of a whole number becomes that number, and -0 becomes 0.
  TARN_API Vector3D getNiceVector() const;

  bool isNaN() const { return std::isnan(x) || std::isnan(y) || std::isnan(z); }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
  /// Usable as a direction: finite and at least 1e-9 long.
  bool isProper() const { return isFinite() && getSquareModulus() >= Math::EPSILON2; }
  bool isImproper() const { return !isProper(); }

  /// "(x, y, z)", each number in its shortest exact form.
  TARN_API std::wstring getAsString() const;
};

inline constexpr Vector3D Vector3D::O{0, 0, 0};
inline constexpr Vector3D Vector3D::X{1, 0, 0};
inline constexpr Vector3D Vector3D::Y{0, 1, 0};
inline constexpr Vector3D Vector3D::Z{0, 0, 1};

/// A place in space, where it matters that it is no direction: a transform moves it as well as turning it.
struct Point3D {
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr Point3D() = default;
  constexpr Point3D(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}
  constexpr explicit Point3D(const Vector3D& v) : x(v.x), y(v.y), z(v.z) {}

  constexpr Vector3D getAsVector() const { return {x, y, z}; }

  constexpr bool operator==(const Point3D&) const = default;
  constexpr Point3D operator+(const Vector3D& v) const { return Point3D(getAsVector() + v); }
  constexpr Vector3D operator-(const Point3D& p) const { return getAsVector() - p.getAsVector(); }

  /// Whether the two are at most `tolerance` apart.
  static constexpr bool coincident(const Point3D& a, const Point3D& b, double tolerance = Math::EPSILON) {
    return Vector3D::approximatelyEqual(a.getAsVector(), b.getAsVector(), tolerance);
  }
};

}  // namespace Tarn
