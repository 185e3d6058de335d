/*
 * Intersects a segment with a triangle by solving for the position along the segment and the two
 * edge weights together.
 */
#include <tarn/utils/math/Triangle.h>

namespace Tarn {

Validified<double> Triangle::getSegmentIntersection(const Point3D& begin, const Point3D& end) const {
  // Cramer's rule for begin + t * way = corner + u * m_u + v * m_v.
  const Vector3D way = end - begin;
  const Vector3D normal = Vector3D::cross(m_u, m_v);
  const double determinant = -Vector3D::dot(way, normal);
  // Relative to the lengths, so the triangle's size does not matter. A segment without length, a
  // triangle without area and NaN all fail it.
  if (!(std::abs(determinant) > Math::EPSILON * way.getModulus() * normal.getModulus())) {
    return {};
  }
  const Vector3D offset = begin - m_corner;
  const Vector3D moment = Vector3D::cross(offset, way);
  const double t = Vector3D::dot(offset, normal) / determinant;
  const double u = Vector3D::dot(m_v, moment) / determinant;
  const double v = -Vector3D::dot(m_u, moment) / determinant;
  // The inclusive limits let the rim and both segment ends count as hits.
  return t >= 0 && t <= 1 && u >= 0 && v >= 0 && u + v <= 1 ? Validified<double>(t) : Validified<double>();
}

}  // namespace Tarn
