/*
 * Builds rotations, reads angles back out of them and squares up axes that have drifted. The angle
 * readers assume a pure rotation and do not check for it.
 */
#include <tarn/utils/math/Matrix3x3.h>

namespace Tarn {

Matrix3x3 Matrix3x3::getAxisRotation(const Vector3D& axis, const Angle& angle) {
  const auto turn = [&](const Vector3D& v) {
    // The part along the axis stays put and only the rest turns. This split holds only for a unit
    // axis.
    const Vector3D along = axis * Vector3D::dot(axis, v);
    return along + (v - along) * angle.getCos() + Vector3D::cross(axis, v) * angle.getSin();
  };
  return {turn(Vector3D::X), turn(Vector3D::Y), turn(Vector3D::Z)};
}

double Matrix3x3::getAngleRotation() const {
  const Matrix3x3& m = *this;
  // The arc cosine of the trace alone would lose half the digits near 0 and π.
  const double twiceSine = Vector3D(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]).getModulus();
  // For a rotation the arguments are twice the sine and twice the cosine, and atan2 cancels the
  // common factor. A quarter turn about Z gives atan2(2, 0) = π/2.
  return std::atan2(twiceSine, m[0][0] + m[1][1] + m[2][2] - 1);
}

Vector3D Matrix3x3::getEulerXYZAngles() const {
  const Matrix3x3& m = *this;
  const double cosY = std::hypot(m[0][0], m[1][0]);
  const double y = std::atan2(-m[2][0], cosY);
  // With y at a quarter turn, X and Z turn about the same line, so only their combination is
  // known; X takes it all.
  if (cosY < Math::EPSILON) {
    return {std::atan2(-m[1][2], m[1][1]), y, 0};
  }
  return {std::atan2(m[2][1], m[2][2]), y, std::atan2(m[1][0], m[0][0])};
}

void Matrix3x3::normalize() {
  *this = {getRight().getNormalized(), getUp().getNormalized(), getForward().getNormalized()};
  const double determinant = getDeterminant();
  if (std::abs(determinant) >= Math::EPSILON) {
    const Vector3D forward = getForward();
    // Right gives way to forward, and up is rebuilt from both. The sign taken before the change
    // picks the cross product order that keeps the handedness.
    const Vector3D right = getRight().getAcross(forward).getNormalized();
    *this = {right, determinant > 0 ? Vector3D::cross(forward, right) : Vector3D::cross(right, forward), forward};
  }
}

}  // namespace Tarn
