#pragma once

#include <tarn/nc/stream/NCStream.h>

#include <optional>

/// Writes circular moves as arcs of bounded sweep, for targets that cannot take a sweep.
///
/// Each function starts from `position` and leaves in it the end of the last arc that `target` accepted. A caller's
/// movement is kept, and a move without one is marked as cutting. Cutting starts only on the first arc and ends only on
/// the last. Nothing is written, and the answer is false, for a position or a sweep that is not finite, for more than a
/// million arcs, and for several arcs that would end on the axis.
namespace Tarn::ArcSplitting {

/// Where the extruder stands at the start of a move and at its end.
struct Extrusion {
  double start;
  double end;
};

struct Move {
  Vector3D center;
  Vector3D end;
  Vector3D normal;
  /// In radians, counter-clockwise about the normal when positive.
  double sweep;
  double feedrate;
  unsigned flags;
  /// Of a move that extrudes: its arcs extrude too, and the extruder moves evenly with the sweep. The last arc ends
  /// exactly at the end.
  std::optional<Extrusion> extrusion = std::nullopt;
};

/// A flat move: one arc below 179°, else arcs of less than 120°. All keep the centre and carry FLAG_INTERPOLATED.
bool writeCircular(NCStream& target, Vector3D& position, const Move& move);

/// A helix: up to 355° one arc, centred at the height of its start. Else arcs of less than 270°, each centred at the
/// height of its end, and all but the last with FLAG_INTERPOLATED.
bool writeHelical(NCStream& target, Vector3D& position, const Move& move);

/// Whether `writeHelical` can cut the move, as far as the move itself decides.
bool canWriteHelical(const Vector3D& position, const Move& move);

}  // namespace Tarn::ArcSplitting
