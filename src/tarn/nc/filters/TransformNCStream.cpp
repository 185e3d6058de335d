/*
 * Applies the whole transform to the origin of each context but only its rotation to the plane,
 * whose axes are directions and must not be shifted.
 */
#include <tarn/nc/filters/TransformNCStream.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {
namespace {

bool isRotation(const Matrix3x3& m) {
  const auto isUnit = [](const Vector3D& axis) { return Math::isZero(axis.getModulus() - 1); };
  // The cross product exposes mirrors and skewed axes. X, Y and -Z are all of unit length, yet -Z
  // less X × Y leaves (0, 0, -2).
  return isUnit(m.getRight()) && isUnit(m.getUp()) && isUnit(m.getForward()) &&
         (m.getForward() - Vector3D::cross(m.getRight(), m.getUp())).isImproper();
}

}  // namespace

void TransformNCStream::setTransform(const Matrix4x4& transform) {
  TARN_CHECK(isRotation(transform.getRotation()), "newRightHanded");
  m_transform = transform;
}

bool TransformNCStream::onContext(const NCContext& context) {
  NCContext moved = context;
  moved.setOrigin(m_transform * context.getOrigin());
  moved.setPlane(m_transform.getRotation() * context.getPlane());
  return next().onContext(moved);
}

}  // namespace Tarn
