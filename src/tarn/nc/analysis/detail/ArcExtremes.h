#pragma once

#include <tarn/utils/math/BoundingBox3D.h>
#include <tarn/utils/math/Helix.h>

namespace Tarn {

/// How high along its axis the extremes of a helix are taken. For a flat arc there is no difference.
enum class ExtremeHeight { OF_START, OF_PATH };

/// Widens the box to where the arc, at its larger radius, reaches furthest along X, Y and Z. Its ends are not added.
inline void expandToArcExtremes(BoundingBox3D& box, const Helix& arc, ExtremeHeight height) {
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const double furthest = std::atan2(arc.getV()[axis], arc.getU()[axis]);
    for (const double angle : {Math::wrapAngle(furthest), Math::wrapAngle(furthest + Math::PI)}) {
      if (angle < arc.getSweep()) {
        const Vector2D polar = Vector2D::getPolar(arc.getMaximumRadius(), angle);
        const Vector3D center = arc.getC(height == ExtremeHeight::OF_PATH ? angle / arc.getSweep() : 0);
        box.expandTo(center + arc.getU() * polar.x + arc.getV() * polar.y);
      }
    }
  }
}

}  // namespace Tarn
