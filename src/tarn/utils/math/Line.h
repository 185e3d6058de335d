#pragma once

#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// The straight line in space through two points, and the segment between them.
class Line {
 public:
  constexpr Line(const Vector3D& begin, const Vector3D& end) : m_begin(begin), m_end(end) {}

  constexpr const Vector3D& getBegin() const { return m_begin; }
  constexpr const Vector3D& getEnd() const { return m_end; }

  /// Whether it has a direction: its ends differ.
  constexpr bool isProper() const { return m_begin != m_end; }

  /// Exactly 0 for a point on an axis-parallel line. When the ends coincide, the square distance to that point.
  constexpr double getSquareInfiniteLineDistance(const Vector3D& point) const {
    const Vector3D direction = m_end - m_begin;
    const double length2 = direction.getSquareModulus();
    return length2 == 0 ? (point - m_begin).getSquareModulus()
                        : Vector3D::cross(direction, point - m_begin).getSquareModulus() / length2;
  }

  /// The square distance to the nearest point between the ends.
  constexpr double getSquareSegmentDistance(const Vector3D& point) const {
    const Vector3D direction = m_end - m_begin;
    if (Vector3D::dot(point - m_begin, direction) <= 0) {
      return (point - m_begin).getSquareModulus();
    }
    if (Vector3D::dot(point - m_end, direction) >= 0) {
      return (point - m_end).getSquareModulus();
    }
    return getSquareInfiniteLineDistance(point);
  }

 private:
  Vector3D m_begin;
  Vector3D m_end;
};

}  // namespace Tarn
