/*
 * Gives geometry tests their printing, comparison and random input. IsNear hands over to IsWithin,
 * which picks a distance overload by the type of the value, so a new type needs its own overload
 * there and a stream operator to print readably. Random draws everything from one engine, so a
 * result depends on the seed and on all the draws before it.
 */
#pragma once

#include <tarn/utils/math/Matrix4x4.h>

#include <ostream>
#include <random>

#include <gmock/gmock.h>

namespace Tarn {

inline std::ostream& operator<<(std::ostream& out, const Vector2D& v) {
  return out << '(' << v.x << ", " << v.y << ')';
}
inline std::ostream& operator<<(std::ostream& out, const Vector3D& v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
inline std::ostream& operator<<(std::ostream& out, const Point3D& p) { return out << p.getAsVector(); }
inline std::ostream& operator<<(std::ostream& out, const Matrix3x3& m) {
  return out << "rows " << m[0] << ' ' << m[1] << ' ' << m[2];
}

namespace Testing {

inline double distance(const Vector2D& a, const Vector2D& b) { return (a - b).getModulus(); }
inline double distance(const Vector3D& a, const Vector3D& b) { return (a - b).getModulus(); }
inline double distance(const Point3D& a, const Point3D& b) { return (a - b).getModulus(); }
inline double distance(const Matrix3x3& a, const Matrix3x3& b) { return std::sqrt((a - b).getN2()); }

// A NaN distance makes the comparison false, so it never matches.
MATCHER_P2(IsWithin, expected, tolerance, "") { return Testing::distance(arg, expected) <= tolerance; }

/// Matches a vector, point or 3 x 3 matrix: EXPECT_THAT(end, IsNear(Vector3D(1, 0, 0))).
template <typename T>
auto IsNear(const T& expected, double tolerance = 1e-9) {
  return IsWithin(expected, tolerance);
}

/// Random values that are the same in every run and on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : m_engine(seed) {}

  /// In [minimum, maximum).
  double real(double minimum, double maximum) {
    // The shift leaves 53 of the 64 bits, as many as a double holds exactly, and 0x1p-53 scales
    // them to [0, 1).
    return minimum + (maximum - minimum) * static_cast<double>(m_engine() >> 11) * 0x1p-53;
  }
  /// In [0, count).
  unsigned below(std::size_t count) { return static_cast<unsigned>(m_engine() % count); }
  bool chance(double probability) { return real(0, 1) < probability; }

  // Braces fix the order of the draws as x, y, z, which the arguments of a parenthesized call
  // would not.
  Vector3D position(double reach = 100) { return {real(-reach, reach), real(-reach, reach), real(-reach, reach)}; }
  Vector3D direction() { return position().getNormalized(); }
  Matrix3x3 rotation() {
    // Drawn in its own statement, so that it comes before the angle on every compiler.
    const Vector3D axis = direction();
    return Matrix3x3::getAxisRotation(axis, real(0, Math::TWO_PI));
  }

 private:
  std::mt19937_64 m_engine;
};

}  // namespace Testing
}  // namespace Tarn
