#pragma once

#include <tarn/utils/math/Line.h>

#include <optional>

namespace Tarn {

/// The plane through a point, square to a normal of any length.
class Plane {
 public:
  Plane(const Vector3D& normal, const Vector3D& point) : m_normal(normal.getNormalized()), m_point(point) {}

  /// A unit vector, or zero if zero was given.
  const Vector3D& getNormal() const { return m_normal; }
  const Vector3D& getPoint() const { return m_point; }

  /// Where the infinite line pierces the plane. Empty when it runs parallel to it, within 1e-9.
  std::optional<Point3D> getIntersectionPoint(const Line& line) const {
    const Vector3D direction = (line.getEnd() - line.getBegin()).getNormalized();
    const double approach = Vector3D::dot(direction, m_normal);
    if (Math::isZero(approach)) {
      return std::nullopt;
    }
    return Point3D(line.getBegin() + direction * (Vector3D::dot(m_point - line.getBegin(), m_normal) / approach));
  }

 private:
  Vector3D m_normal;
  Vector3D m_point;
};

}  // namespace Tarn
