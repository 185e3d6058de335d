#pragma once

#include <tarn/utils/math/BoundingBox3D.h>
#include <tarn/utils/math/Helix.h>

#include <cmath>

namespace Tarn {

/// Widens the box to where the helix, at its larger radius, reaches furthest along X, Y and Z, in any plane. Its ends
/// are not added.
///
/// Along an axis a point at angle a is c + h a / s + r A cos(a - p): the circle's part of amplitude A and phase p, and
/// the rise h over the sweep s. It is furthest where the two slopes cancel, at sin(a - p) = h / (s r A); where no angle
/// does that, the ends are the extremes. Of whole turns, the first and the last of each extreme count.
inline void expandToHelixExtremes(BoundingBox3D& box, const Helix& helix) {
  const double sweep = helix.getSweep();
  const double radius = helix.getMaximumRadius();
  const Vector3D rise = helix.getC(1) - helix.getC(0);
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const double amplitude = std::hypot(helix.getU()[axis], helix.getV()[axis]);
    if (!(sweep > 0 && radius * amplitude > 0)) {
      continue;
    }
    const double phase = std::atan2(helix.getV()[axis], helix.getU()[axis]);
    const double balance = std::isfinite(sweep) ? rise[axis] / (sweep * radius * amplitude) : 0;
    if (!(std::abs(balance) <= 1)) {
      continue;
    }
    const double shift = std::asin(balance);
    for (const double extreme : {phase + shift, phase + Math::PI - shift}) {
      const double first = Math::wrapAngle(extreme);
      const double last =
          std::isfinite(sweep) ? first + Math::TWO_PI * std::floor((sweep - first) / Math::TWO_PI) : first;
      for (const double angle : {first, last}) {
        if (angle >= 0 && angle < sweep) {
          const Vector2D polar = Vector2D::getPolar(radius, angle);
          const double along = std::isfinite(sweep) ? angle / sweep : 0;
          box.expandTo(helix.getC(along) + helix.getU() * polar.x + helix.getV() * polar.y);
        }
      }
    }
  }
}

}  // namespace Tarn
