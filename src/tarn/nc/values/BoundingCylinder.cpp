/*
 * Fits an upright cylinder to a box, grows it around points and tests points against it, measuring
 * each point from the centre of the lower face.
 */
#include <tarn/nc/values/BoundingCylinder.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

BoundingCylinder::BoundingCylinder(const BoundingBox3D& box, bool useSmallerWidth) {
  const Vector3D size = box.getDimension();
  m_lowerCenter = Vector3D::getFromVector((box.getLower() + box.getUpper()).getXY() * 0.5, box.getLower().z);
  m_radius = useSmallerWidth ? std::min(size.x, size.y) : size.getXY().getModulus();
  m_height = size.z;
}

void BoundingCylinder::grow(double, double) {
  m_radius *= 2;
  m_height *= 2;
}

void BoundingCylinder::expandTo(const Vector3D& point) {
  const Vector3D offset = point - m_lowerCenter;
  m_radius = std::max(m_radius, offset.getXY().getModulus());
  if (offset.z < 0) {
    // The floor drops and the height grows by the same amount, so the top stays where it was:
    // floor 0 and height 5 become -2 and 7 for a point at z = -2.
    m_lowerCenter.z = point.z;
    m_height -= offset.z;
  } else {
    m_height = std::max(m_height, offset.z);
  }
}

bool BoundingCylinder::isInside(const Vector3D& point) const {
  // With a negative height no point is inside, since no offset is both at least 0 and at most that
  // height.
  TARN_CHECK(0 <= m_height, "minimum <= maximum");
  const Vector3D offset = point - m_lowerCenter;
  // The distance is rounded as expandTo rounds it, so that a point that set the radius is inside.
  return offset.z >= 0 && offset.z <= m_height && offset.getXY().getModulus() <= std::abs(m_radius);
}

BoundingCylinder BoundingCylinder::getNiceBoundingBox() const {
  const auto nice = [](double length) { return length >= Math::EPSILON ? length : 0; };
  return {m_lowerCenter.getNiceVector(), nice(m_radius), nice(m_height)};
}

}  // namespace Tarn
