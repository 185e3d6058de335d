/*
 * Holds the settings and the default answers that concrete kinematics build on. Each setter stores
 * its value before it calls `update`, so an override already reads the new one through the
 * getters.
 */
#include <tarn/nc/filters/NCTransform5D.h>

namespace Tarn {

void NCTransform5D::setToolLength(double length) {
  m_toolLength = length;
  update();
}

void NCTransform5D::setMachineOrigin(const Vector3D& origin) {
  m_machineOrigin = origin;
  update();
}

void NCTransform5D::setWCS(const Vector3D& offset) {
  m_wcs = offset;
  update();
}

bool NCTransform5D::isValid(const Vector3D& position, const Vector3D& angles) const {
  for (std::size_t i = 0; i < 3; ++i) {
    if (!m_linearRanges[i].contains(position[i]) || !m_rotaryRanges[i].contains(angles[i])) {
      return false;
    }
  }
  return true;
}

NCTransform5D::State NCTransform5D::transform(const Vector3D& position, const Vector3D& angles, const State&) const {
  return transform(position, angles);
}

// Asked at the origin, so the answer suits other positions only if `transform` takes the direction
// from the angles alone.
Vector3D NCTransform5D::getDirection(const Vector3D& angles) const { return transform(Vector3D::O, angles).direction; }

}  // namespace Tarn
