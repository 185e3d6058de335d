/*
 * Multiplies the arc length by k to get an angle in radians, and divides the angle by k to return.
 */
#include <tarn/nc/values/WrappingUtil.h>

namespace Tarn::WrappingUtil {

std::pair<Vector3D, Vector3D> cylindricalToRectangular(const Vector3D& cylindricalPosition, double k) {
  const Vector2D radial = Vector2D::getPolar(k * cylindricalPosition.y);
  return {Vector3D::getFromVector(radial * cylindricalPosition.z, cylindricalPosition.x),
          Vector3D::getFromVector(radial)};
}

// With k = 0.1, (0, 10, 7) lies a quarter turn round and gives (7, 15.708, 10).
Vector3D rectangularToCylindrical(const Vector3D& position, double k) {
  return {position.z, std::atan2(position.y, position.x) / k, position.getXY().getModulus()};
}

}  // namespace Tarn::WrappingUtil
