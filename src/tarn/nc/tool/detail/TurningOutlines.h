#pragma once

#include <tarn/nc/tool/ToolGeometry.h>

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

}  // namespace Tarn
