/*
 * Sorts a displacement by its direction and looks the answer up by policy, keeping no state
 * between calls. The three-axis test looks at the components, the five-axis one at the angle to
 * the tool axis, whatever the length.
 */
#include <tarn/nc/filters/NCMapRapidMoves.h>
#include <tarn/nc/filters/detail/Moves.h>

namespace Tarn {

bool NCMapRapidMoves::preserveRapid(FilteringPolicy policy, const Vector3D& displacement) {
  // A zero displacement is both axial and planar.
  const bool axial = Math::isZero(displacement.x) && Math::isZero(displacement.y);
  const bool planar = Math::isZero(displacement.z);
  switch (policy) {
    case POLICY_PRESERVE_ALL: return true;
    case POLICY_PRESERVE_AXIAL_OR_PLANAR: return axial || planar;
    case POLICY_PRESERVE_AXIAL: return axial;
    case POLICY_PRESERVE_PLANAR: return planar;
    case POLICY_PRESERVE_AXIS_ALIGNED: return Moves::getMainAxis(displacement).has_value();
    case POLICY_PRESERVE_NOT_DESCENDING: return displacement.z >= 0;
    default: return false;
  }
}

bool NCMapRapidMoves::preserveRapid5D(FilteringPolicy policy, const Vector3D& displacement, const Vector3D& toolAxis) {
  const double cosine = Vector3D::dot(displacement.getNormalized(), toolAxis.getNormalized());
  // The absolute value lets moves both ways along the tool count: (0, 0, -10) with the axis (0, 0,
  // 1) gives -1 and is axial, while (3, 0, 4) gives 0.8 and is neither axial nor planar.
  const bool axial = std::abs(cosine) > 1 - Math::EPSILON;
  const bool planar = Math::isZero(cosine);
  switch (policy) {
    case POLICY_PRESERVE_ALL: return true;
    case POLICY_PRESERVE_AXIAL_OR_PLANAR: return axial || planar;
    case POLICY_PRESERVE_AXIAL:
    case POLICY_PRESERVE_AXIS_ALIGNED: return axial;
    case POLICY_PRESERVE_PLANAR: return planar;
    default: return false;
  }
}

}  // namespace Tarn
