#pragma once

#include <tarn/utils/math/Vector3D.h>

#include <cstdint>

namespace Tarn {

/// Decides which rapids may stay rapids, on a machine whose axes do not arrive together and so cut corners of their
/// own.
class TARN_API NCMapRapidMoves {
 public:
  /// Any other value preserves none.
  enum FilteringPolicy : std::uint32_t {
    POLICY_PRESERVE_ALL = 0,
    POLICY_PRESERVE_AXIAL_OR_PLANAR = 1,
    POLICY_PRESERVE_AXIAL = 2,           ///< along the tool axis
    POLICY_PRESERVE_PLANAR = 3,          ///< square to the tool axis
    POLICY_PRESERVE_AXIS_ALIGNED = 4,    ///< along X, Y or Z; of five-axis rapids, along the tool axis
    POLICY_PRESERVE_NOT_DESCENDING = 5,  ///< level or rising; of five-axis rapids, none
    POLICY_PRESERVE_NONE = 6,
  };

  NCMapRapidMoves() = delete;

  /// For a tool along Z.
  static bool preserveRapid(FilteringPolicy policy, const Vector3D& displacement);
  /// A zero displacement or tool axis counts as planar.
  static bool preserveRapid5D(FilteringPolicy policy, const Vector3D& displacement, const Vector3D& toolAxis);
};

}  // namespace Tarn
