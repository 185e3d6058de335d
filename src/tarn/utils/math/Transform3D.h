#pragma once

#include <tarn/utils/math/Matrix3x3.h>

namespace Tarn {

/// An affine map of space: a linear part, then a translation. The default is the identity.
class Transform3D {
 public:
  constexpr Transform3D() = default;
  constexpr explicit Transform3D(const Matrix3x3& linear, const Vector3D& translation = {})
      : m_linear(linear), m_translation(translation) {}
  constexpr explicit Transform3D(const Vector3D& translation) : m_translation(translation) {}

  /// The right-handed rotation about the line through `center` along `axis`, which need not be a unit vector.
  TARN_API static Transform3D getRotation(const Point3D& center, const Vector3D& axis, const Angle& angle);

  constexpr const Matrix3x3& getLinear() const { return m_linear; }
  constexpr const Vector3D& getTranslation() const { return m_translation; }

  constexpr Vector3D transformPoint(const Vector3D& position) const { return m_linear * position + m_translation; }
  constexpr Point3D transformPoint(const Point3D& point) const { return Point3D(transformPoint(point.getAsVector())); }
  constexpr Vector3D transformDirection(const Vector3D& direction) const { return m_linear * direction; }

  /// Whether it mirrors.
  constexpr bool isOrientationReversing() const { return m_linear.getDeterminant() < 0; }

  /// Not finite when the linear part is singular.
  TARN_API Transform3D inverse() const;

  constexpr bool operator==(const Transform3D&) const = default;

 private:
  Matrix3x3 m_linear;
  Vector3D m_translation;
};

/// The transform that applies `b` first, then `a`.
constexpr Transform3D compose(const Transform3D& a, const Transform3D& b) {
  return Transform3D(a.getLinear() * b.getLinear(), a.transformPoint(b.getTranslation()));
}

}  // namespace Tarn
