#pragma once

#include <tarn/utils/math/BoundingBox3D.h>

namespace Tarn {

/// An upright cylinder: its axis runs from the centre of the lower face in +Z.
class TARN_API BoundingCylinder {
 public:
  BoundingCylinder() = default;
  BoundingCylinder(double radius, double height) : m_radius(radius), m_height(height) {}
  BoundingCylinder(const Vector3D& lowerCenter, double radius, double height)
      : m_lowerCenter(lowerCenter), m_radius(radius), m_height(height) {}

  /// Stands on the middle of the box's floor and is as high as the box. Its radius is the WHOLE smaller width of the
  /// floor with `useSmallerWidth`, and otherwise the floor's whole diagonal.
  BoundingCylinder(const BoundingBox3D& box, bool useSmallerWidth);

  const Vector3D& getLowerCenter() const { return m_lowerCenter; }
  Vector3D getCenter() const { return getAxisPoint(m_height * 0.5); }
  Vector3D getUpperCenter() const { return getAxisPoint(m_height); }

  double getRadius() const { return m_radius; }
  void setRadius(double radius) { m_radius = radius; }
  double getHeight() const { return m_height; }
  void setHeight(double height) { m_height = height; }

  /// (radius, radius, height).
  Vector3D getDimension() const { return {m_radius, m_radius, m_height}; }

  void addOffset(const Vector3D& offset) { m_lowerCenter += offset; }
  BoundingCylinder getOffset(const Vector3D& offset) const { return {m_lowerCenter + offset, m_radius, m_height}; }

  /// Doubles the radius and the height, whatever the arguments.
  void grow(double, double);

  /// Widens and lengthens the cylinder until it holds the point. The axis stays where it is.
  void expandTo(const Vector3D& point);

  /// The surface counts as inside.
  bool isInside(const Vector3D& point) const;
  bool isOutside(const Vector3D& point) const { return !isInside(point); }

  /// Whether radius and height both exceed 1e-9.
  bool isProper() const { return m_radius > Math::EPSILON && m_height > Math::EPSILON; }

  /// A copy without rounding noise: a radius or height below 1e-9 is 0.
  BoundingCylinder getNiceBoundingBox() const;

 private:
  Vector3D getAxisPoint(double height) const { return {m_lowerCenter.x, m_lowerCenter.y, m_lowerCenter.z + height}; }

  Vector3D m_lowerCenter;
  double m_radius = 0;
  double m_height = 0;
};

}  // namespace Tarn
