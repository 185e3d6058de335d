/*
 * Measures signed angles, finds perpendiculars, strips rounding noise and writes vectors as text,
 * on top of the header's inline products.
 */
#include <tarn/utils/math/Vector3D.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {
namespace {

double snapToWhole(double value) {
  // From 2^52 on every double is whole. Below that a cast rounds several times faster than std::round.
  if (!(std::abs(value) < 0x1p52)) {
    return value;
  }
  // Half a unit away from zero, then truncation: -2.7 becomes -3.2, then -3.
  const auto whole = static_cast<double>(static_cast<std::int64_t>(value + std::copysign(0.5, value)));
  return Math::isZero(value - whole) ? whole : value;
}

}  // namespace

double Vector3D::getAngleAround(const Vector3D& from, const Vector3D& to, const Vector3D& axis) {
  const Vector3D unitAxis = axis.getNormalized();
  const Vector3D a = from.getAcross(unitAxis);
  const Vector3D b = to.getAcross(unitAxis);
  return std::atan2(dot(cross(a, b), unitAxis), dot(a, b));
}

Vector3D Vector3D::getPerpendicular() const {
  const Vector3D unit = getNormalized();
  // With |x| of 0.9 or more, |y| is at most 0.44, so Y is far from parallel.
  return (std::abs(unit.x) < 0.9 ? X : Y).getAcross(unit).getNormalized();
}

Vector3D Vector3D::getNiceVector() const { return {snapToWhole(x), snapToWhole(y), snapToWhole(z)}; }

std::wstring Vector3D::getAsString() const { return Variant::getSubstitution(L"(%1, %2, %3)", {x, y, z}); }

}  // namespace Tarn
