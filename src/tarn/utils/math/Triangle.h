#pragma once

#include <tarn/utils/Validified.h>
#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// A triangle in space. Its normal points to the side from which the corners run counter-clockwise.
class Triangle {
 public:
  constexpr Triangle(const Point3D& a, const Point3D& b, const Point3D& c) : m_corner(a), m_u(b - a), m_v(c - a) {}

  double getArea() const { return Vector3D::cross(m_u, m_v).getModulus() / 2; }
  /// A unit vector, or zero for a triangle without area.
  Vector3D getNormal() const { return Vector3D::cross(m_u, m_v).getNormalized(); }

  /// Where a segment meets the triangle or its rim: 0 at `begin`, 1 at `end`. One parallel to its plane never does.
  TARN_API Validified<double> getSegmentIntersection(const Point3D& begin, const Point3D& end) const;

 private:
  Point3D m_corner;
  Vector3D m_u;
  Vector3D m_v;
};

}  // namespace Tarn
