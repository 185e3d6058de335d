#pragma once

#include <tarn/utils/math/Angle.h>
#include <tarn/utils/math/Vector3D.h>

#include <array>

namespace Tarn {

/// A linear map of space. It is stored by rows and acts on column vectors; the default is the identity.
///
/// As the orientation of a frame it holds that frame's X, Y and Z axes as its COLUMNS: right, up and forward.
class Matrix3x3 {
 public:
  constexpr Matrix3x3() = default;

  /// From three columns.
  constexpr Matrix3x3(const Vector3D& right, const Vector3D& up, const Vector3D& forward)
      : m_rows{{{right.x, up.x, forward.x}, {right.y, up.y, forward.y}, {right.z, up.z, forward.z}}} {}

  static constexpr Matrix3x3 fromRows(const Vector3D& first, const Vector3D& second, const Vector3D& third) {
    Matrix3x3 matrix;
    matrix.m_rows = {first, second, third};
    return matrix;
  }

  static constexpr Matrix3x3 getIdentity() { return {}; }
  static constexpr Matrix3x3 getScale(double x, double y, double z) { return {{x, 0, 0}, {0, y, 0}, {0, 0, z}}; }
  /// The orientation with these unit X and Y axes.
  static constexpr Matrix3x3 getByXY(const Vector3D& x, const Vector3D& y) { return {x, y, Vector3D::cross(x, y)}; }

  /// The right-handed rotation about a unit axis.
  TARN_API static Matrix3x3 getAxisRotation(const Vector3D& axis, const Angle& angle);
  static Matrix3x3 getAxisRotation(const Vector3D& axis, double radians) {
    return getAxisRotation(axis, Angle::fromRadians(radians));
  }

  /// A row, so that `m[row][column]` is an element. An index above 2 acts as 2.
  constexpr Vector3D& operator[](std::size_t row) { return m_rows[row < 2 ? row : 2]; }
  constexpr const Vector3D& operator[](std::size_t row) const { return m_rows[row < 2 ? row : 2]; }

  /// Takes the column first, unlike `[]`.
  constexpr void setValue(std::size_t column, std::size_t row, double value) { (*this)[row][column] = value; }

  constexpr Vector3D getColumn(std::size_t i) const { return {m_rows[0][i], m_rows[1][i], m_rows[2][i]}; }
  constexpr Vector3D getRight() const { return getColumn(0); }
  constexpr Vector3D getUp() const { return getColumn(1); }
  constexpr Vector3D getForward() const { return getColumn(2); }
  constexpr void setRight(const Vector3D& v) { *this = {v, getUp(), getForward()}; }
  constexpr void setUp(const Vector3D& v) { *this = {getRight(), v, getForward()}; }
  constexpr void setForward(const Vector3D& v) { *this = {getRight(), getUp(), v}; }

  constexpr bool operator==(const Matrix3x3&) const = default;
  constexpr Vector3D operator*(const Vector3D& v) const {
    return {Vector3D::dot(m_rows[0], v), Vector3D::dot(m_rows[1], v), Vector3D::dot(m_rows[2], v)};
  }
  /// The map that applies `m` first.
  constexpr Matrix3x3 operator*(const Matrix3x3& m) const {
    return {*this * m.getRight(), *this * m.getUp(), *this * m.getForward()};
  }
  constexpr Matrix3x3 operator-(const Matrix3x3& m) const {
    return fromRows(m_rows[0] - m[0], m_rows[1] - m[1], m_rows[2] - m[2]);
  }

  constexpr Matrix3x3 getTranspose() const { return {m_rows[0], m_rows[1], m_rows[2]}; }
  constexpr void transpose() { *this = getTranspose(); }

  constexpr double getDeterminant() const { return Vector3D::dot(m_rows[0], Vector3D::cross(m_rows[1], m_rows[2])); }

  /// The sum of the squares of all elements.
  constexpr double getN2() const {
    return m_rows[0].getSquareModulus() + m_rows[1].getSquareModulus() + m_rows[2].getSquareModulus();
  }

  /// The angle by which a rotation turns, in [0, π].
  TARN_API double getAngleRotation() const;

  /// The angles about the fixed X, Y and Z axes that make up a rotation, turning in that order. y is at most a quarter
  /// turn either way, and where it is one, z is 0.
  TARN_API Vector3D getEulerXYZAngles() const;

  /// Makes the axes unit and square to each other. Forward keeps its direction, and a left-handed frame stays
  /// left-handed. Axes that span no space are only scaled to unit length.
  TARN_API void normalize();

 private:
  std::array<Vector3D, 3> m_rows{Vector3D::X, Vector3D::Y, Vector3D::Z};
};

}  // namespace Tarn
