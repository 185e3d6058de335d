#pragma once

#include <tarn/utils/math/Vector2D.h>

namespace Tarn {

/// An affine map of the plane: a linear part, then a translation. The default is the identity.
class Transform2D {
 public:
  constexpr Transform2D() = default;
  /// From the images of the two unit axes and of the origin.
  constexpr Transform2D(const Vector2D& xAxis, const Vector2D& yAxis, const Vector2D& translation = {})
      : m_xAxis(xAxis), m_yAxis(yAxis), m_translation(translation) {}

  constexpr Vector2D transformDirection(const Vector2D& v) const { return m_xAxis * v.x + m_yAxis * v.y; }
  constexpr Point2D transformPoint(const Point2D& p) const { return transformDirection(p) + m_translation; }

  /// Whether it mirrors.
  constexpr bool isOrientationReversing() const { return Vector2D::cross(m_xAxis, m_yAxis) < 0; }

  constexpr bool operator==(const Transform2D&) const = default;

 private:
  Vector2D m_xAxis{1, 0};
  Vector2D m_yAxis{0, 1};
  Vector2D m_translation;
};

/// The transform that applies `b` first, then `a`.
constexpr Transform2D compose(const Transform2D& a, const Transform2D& b) {
  return {a.transformDirection(b.transformDirection({1, 0})), a.transformDirection(b.transformDirection({0, 1})),
          a.transformPoint(b.transformPoint({}))};
}

}  // namespace Tarn
