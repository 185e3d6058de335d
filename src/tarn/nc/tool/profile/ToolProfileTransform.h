#pragma once

#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Transform2D.h>
#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// A transform of a profile's plane that knows whether it turns the plane over.
class ToolProfileTransform {
 public:
  /// Takes a mirror as turning the plane over.
  explicit ToolProfileTransform(const Transform2D& transform)
      : m_transform(transform), m_zAxis(transform.isOrientationReversing() ? -Vector3D::Z : Vector3D::Z) {}

  /// `zAxis` is +Z or -Z.
  ToolProfileTransform(const Transform2D& transform, const Vector3D& zAxis) : m_transform(transform), m_zAxis(zAxis) {
    TARN_CHECK(Vector3D::approximatelyEqual({zAxis.x, zAxis.y, std::abs(zAxis.z)}, Vector3D::Z, Math::EPSILON),
               "EXPECTS:m_zAxis.isEqual(Vector3D::Z) || m_zAxis.isEqual(-Vector3D::Z)");
  }

  const Transform2D& getTransform() const { return m_transform; }
  /// -Z when the profile is then seen from the other side.
  const Vector3D& getZAxis() const { return m_zAxis; }

 private:
  Transform2D m_transform;
  Vector3D m_zAxis;
};

/// The transform that applies `b` first, then `a`.
inline ToolProfileTransform compose(const ToolProfileTransform& a, const ToolProfileTransform& b) {
  return {compose(a.getTransform(), b.getTransform()), {0, 0, a.getZAxis().z * b.getZAxis().z}};
}

}  // namespace Tarn
