#pragma once

#include <tarn/nc/tool/ToolGeometry.h>

#include <algorithm>
#include <initializer_list>

namespace Tarn {

/// Draws the holder of a turning tool around its freshly drawn insert, which it turns and mirrors into its seat, and
/// sets the parameters that are derived from the holder. Without `holderFlag` a round shank is left out.
void createTurningHolderProfile(ToolGeometry& tool, bool holderFlag);

inline void appendLines(ToolProfile& profile, std::initializer_list<Vector2D> points) {
  for (const Vector2D& point : points) {
    profile.appendLineTo(point);
  }
}

/// Clears an outline that a dimension which is not a number, or too large to draw, has left without finite points.
inline void clearIfNotFinite(ToolProfile& profile) {
  if (!std::ranges::all_of(profile,
                           [](const ToolProfileEntity& e) { return e.end.isFinite() && e.center.isFinite(); })) {
    profile.clear();
  }
}

}  // namespace Tarn
