#pragma once

#include <tarn/nc/tool/ToolGeometry.h>

#include <array>

namespace Tarn {

/// Draws threading inserts.
class TARN_API TurningThreadingCutterProfile {
 public:
  /// Appends the outline of an insert with two or three teeth to an empty profile, centred on the origin, and sets the
  /// reference points and the corner radius of `p`. Thread data that is missing is first derived from `p.pitch`, and a
  /// profile angle of 0 counts as 60.
  static void createTurningThreadingCutterProfile(ToolGeometry::TurningParameterization& p, ToolProfile& profile);

 private:
  /// One tooth that points up: its sharp apex at the origin, then right tip, right base, left base and left tip.
  static std::array<Vector2D, 5> createTipProfile(ToolGeometry::TurningParameterization& p);
  static void migrateMissingParameters(ToolGeometry::TurningParameterization& p);
};

}  // namespace Tarn
