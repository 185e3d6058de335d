#pragma once

#include <tarn/utils/math/BoundingBox3D.h>

namespace Tarn {

/// The smallest axis-parallel rectangle around some points. The default region is empty and reads as zeros.
class Region {
 public:
  constexpr Region() = default;
  constexpr explicit Region(const Vector2D& point) : Region(point, point) {}
  /// From any two opposite corners.
  constexpr Region(const Vector2D& a, const Vector2D& b)
      : m_box(Vector3D::getFromVector(a), Vector3D::getFromVector(b)) {}

  constexpr bool isEmpty() const { return m_box.isEmpty(); }
  /// Whether it has no extent either way: it is empty or a single point.
  constexpr bool isZero() const { return getDimension() == Vector2D(); }

  constexpr Vector2D getLower() const { return m_box.getLower().getXY(); }
  constexpr Vector2D getUpper() const { return m_box.getUpper().getXY(); }
  constexpr Vector2D getDimension() const { return m_box.getDimension().getXY(); }

  constexpr double getArea() const { return getDimension().x * getDimension().y; }

  /// The point in coordinates that run from -1 to 1 across the region, which must have an area.
  constexpr Vector2D getNormalized(const Vector2D& point) const {
    const Vector2D offset = point - getLower();
    return {2 * offset.x / getDimension().x - 1, 2 * offset.y / getDimension().y - 1};
  }

  /// Corner 0 to 3, counter-clockwise from the lower left one.
  constexpr Vector2D getCornerCCW(unsigned i) const {
    constexpr unsigned BOX_CORNERS[] = {0, 1, 3, 2};
    return m_box.getCorner(BOX_CORNERS[i % 4]).getXY();
  }

  constexpr void expandTo(const Vector2D& point) { m_box.expandTo(Vector3D::getFromVector(point)); }
  /// An empty region adds nothing.
  constexpr void expandTo(const Region& region) { m_box.expandTo(region.m_box); }

  constexpr bool operator==(const Region&) const = default;

 private:
  BoundingBox3D m_box;
};

}  // namespace Tarn
