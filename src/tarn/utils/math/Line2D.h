#pragma once

#include <tarn/utils/Validified.h>
#include <tarn/utils/math/Vector2D.h>

namespace Tarn {

/// The straight line in a plane through two points. Its parameter u is 0 at the first and 1 at the second.
class Line2D {
 public:
  constexpr Line2D(const Vector2D& begin, const Vector2D& end) : m_begin(begin), m_end(end) {}

  constexpr const Vector2D& getBegin() const { return m_begin; }
  constexpr const Vector2D& getEnd() const { return m_end; }
  constexpr Vector2D getDirection() const { return m_end - m_begin; }
  constexpr Vector2D getPosition(double u) const { return m_begin + getDirection() * u; }

  /// The parameter of the foot of the perpendicular from `point`; 0 when the ends coincide.
  constexpr double getProjectionU(const Vector2D& point) const {
    const double length2 = getDirection().getSquareModulus();
    return length2 == 0 ? 0 : Vector2D::dot(point - m_begin, getDirection()) / length2;
  }
  constexpr Vector2D getProjection(const Vector2D& point) const { return getPosition(getProjectionU(point)); }

  /// The y at `x`; for a vertical line, that of its first point.
  constexpr double getY(double x) const {
    return m_begin.x == m_end.x ? m_begin.y : getPosition((x - m_begin.x) / getDirection().x).y;
  }

  /// Whether the two cross or touch between their ends. Parallel segments never do.
  TARN_API static bool areSegmentsIntersecting(const Line2D& a, const Line2D& b);

  /// Where the two infinite lines cross. Invalid when they are parallel or one has no length.
  TARN_API static Validified<Vector2D> getIntersection(const Line2D& a, const Line2D& b);

 private:
  Vector2D m_begin;
  Vector2D m_end;
};

}  // namespace Tarn
