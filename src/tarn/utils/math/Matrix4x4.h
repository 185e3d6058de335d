#pragma once

#include <tarn/utils/math/Transform3D.h>

#include <optional>

namespace Tarn {

/// A map of space in homogeneous form. It is stored by rows and acts on the column (p, 1); the default is the identity.
class Matrix4x4 {
 public:
  using Row = std::array<double, 4>;

  constexpr Matrix4x4() = default;
  /// A linear map, then a translation.
  constexpr explicit Matrix4x4(const Matrix3x3& m, const Vector3D& t = {})
      : m_rows{{{m[0].x, m[0].y, m[0].z, t.x},
                {m[1].x, m[1].y, m[1].z, t.y},
                {m[2].x, m[2].y, m[2].z, t.z},
                {0, 0, 0, 1}}} {}
  constexpr explicit Matrix4x4(const Vector3D& translation) : Matrix4x4(Matrix3x3(), translation) {}
  /// A uniform scale.
  constexpr explicit Matrix4x4(double scale) : Matrix4x4(Matrix3x3::getScale(scale, scale, scale)) {}
  constexpr explicit Matrix4x4(const Transform3D& t) : Matrix4x4(t.getLinear(), t.getTranslation()) {}

  static constexpr Matrix4x4 getIdentity() { return {}; }
  /// Right-handed, in radians.
  static Matrix4x4 getXRotation(double angle) { return Matrix4x4(Matrix3x3::getAxisRotation(Vector3D::X, angle)); }
  static Matrix4x4 getYRotation(double angle) { return Matrix4x4(Matrix3x3::getAxisRotation(Vector3D::Y, angle)); }

  /// A row, so that `m[row][column]` is an element. Both indices must be below 4.
  constexpr Row& operator[](std::size_t row) { return m_rows[row]; }
  constexpr const Row& operator[](std::size_t row) const { return m_rows[row]; }

  /// The upper left 3 x 3 elements, whether or not they are a rotation.
  constexpr Matrix3x3 getRotation() const { return Matrix3x3::fromRows(linearRow(0), linearRow(1), linearRow(2)); }
  constexpr Vector3D getTranslation() const { return {m_rows[0][3], m_rows[1][3], m_rows[2][3]}; }
  constexpr Transform3D toTransform3D() const { return Transform3D(getRotation(), getTranslation()); }

  /// Maps a direction: the translation is left out.
  constexpr Vector3D rotate(const Vector3D& v) const { return getRotation() * v; }
  /// Maps a position. The fourth row is not used.
  constexpr Vector3D operator*(const Vector3D& p) const { return rotate(p) + getTranslation(); }
  /// The map that applies `m` first.
  TARN_API Matrix4x4 operator*(const Matrix4x4& m) const;
  constexpr bool operator==(const Matrix4x4&) const = default;

  /// Empty when the matrix is singular or not finite.
  TARN_API std::optional<Matrix4x4> getInverseCramer() const;

  /// The four rows in brackets: "[[1, 0, 0, 0], [0, 1, 0, 0], ...]".
  TARN_API std::wstring getAsString() const;

 private:
  constexpr Vector3D linearRow(std::size_t i) const { return {m_rows[i][0], m_rows[i][1], m_rows[i][2]}; }

  std::array<Row, 4> m_rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

}  // namespace Tarn
