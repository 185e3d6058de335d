#pragma once

#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// A plane in which arcs are fitted. Its axes are right-handed: counter-clockwise in it is so about its normal.
struct ArcPlane {
  static const ArcPlane XY, XZ, YZ;

  /// The upright plane along a horizontal direction.
  static ArcPlane getArbitraryPlane(const Vector2D& direction) {
    const Vector3D along = Vector3D::getFromVector(direction.getNormalized());
    return {along, Vector3D::Z, Vector3D::cross(along, Vector3D::Z)};
  }

  Vector2D project(const Vector3D& point) const { return {Vector3D::dot(point, u), Vector3D::dot(point, v)}; }
  double getHeight(const Vector3D& point) const { return Vector3D::dot(point, normal); }
  Vector3D lift(const Vector2D& point, double height) const { return u * point.x + v * point.y + normal * height; }

  Vector3D u;
  Vector3D v;
  Vector3D normal;
};

inline constexpr ArcPlane ArcPlane::XY{Vector3D::X, Vector3D::Y, Vector3D::Z};
inline constexpr ArcPlane ArcPlane::XZ{Vector3D::Z, Vector3D::X, Vector3D::Y};
inline constexpr ArcPlane ArcPlane::YZ{Vector3D::Y, Vector3D::Z, Vector3D::X};

}  // namespace Tarn
