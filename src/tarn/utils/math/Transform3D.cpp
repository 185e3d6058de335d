/*
 * Builds rotations about an arbitrary line and inverts affine maps, each time finding the linear
 * part first because the translation depends on it.
 */
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Transform3D.h>

namespace Tarn {

Transform3D Transform3D::getRotation(const Point3D& center, const Vector3D& axis, const Angle& angle) {
  TARN_CHECK(!axis.isNaN(), "!vector.isNaN()");
  TARN_CHECK(axis.isProper(), "vector.isProper()");
  const Matrix3x3 rotation = Matrix3x3::getAxisRotation(axis.getNormalized(), angle);
  // This translation keeps the center fixed: for (1, 0, 0) and a quarter turn about Z it is (1,
  // -1, 0).
  return Transform3D(rotation, center.getAsVector() - rotation * center.getAsVector());
}

Transform3D Transform3D::inverse() const {
  const Matrix3x3& m = m_linear;
  const double determinant = m.getDeterminant();
  // Each cross product of two rows is square to both, so these serve as the columns of the
  // inverse.
  const Matrix3x3 linear(Vector3D::cross(m[1], m[2]) / determinant, Vector3D::cross(m[2], m[0]) / determinant,
                         Vector3D::cross(m[0], m[1]) / determinant);
  return Transform3D(linear, -(linear * m_translation));
}

}  // namespace Tarn
