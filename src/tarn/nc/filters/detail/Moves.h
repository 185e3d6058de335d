#pragma once

#include <tarn/nc/stream/NCMove.h>

#include <algorithm>
#include <optional>
#include <vector>

/// What the filters do to moves of any kind.
namespace Tarn::Moves {

/// A line, an arc or a circle, with at most a tool axis. The filters that reshape moves leave the others as they are.
inline bool isPlain(const NCMove& move) { return !move.isFourVector() && !move.isExtrusion() && !move.isCurve(); }

/// Whether every point and direction of the move is finite, the control points of a NURBS included.
inline bool isFinite(const NCMove& move) {
  const auto finite = [](const Vector3D& v) { return v.isFinite(); };
  return finite(move.end) && finite(move.center) && finite(move.normal) && finite(move.direction) &&
         finite(move.xAxis) && finite(move.contactNormal) && finite(move.first) && finite(move.second) &&
         std::all_of(move.points.begin(), move.points.end(), finite);
}

/// The move with each of its points and directions mapped. The control points of a NURBS are kept in `controlPoints`.
template <typename MapPoint, typename MapDirection>
NCMove map(const NCMove& move, std::vector<Vector3D>& controlPoints, MapPoint mapPoint, MapDirection mapDirection) {
  NCMove mapped = move;
  mapped.end = mapPoint(move.end);
  if (move.isCircular()) {
    mapped.center = mapPoint(move.center);
    mapped.normal = mapDirection(move.normal);
  } else if (move.isFiveAxis()) {
    mapped.direction = mapDirection(move.direction);
    if (move.isFourVector()) {
      mapped.xAxis = mapDirection(move.xAxis);
      mapped.contactNormal = mapDirection(move.contactNormal);
    }
  } else if (move.kind == NCMove::NURBS) {
    controlPoints.resize(move.points.size());
    std::transform(move.points.begin(), move.points.end(), controlPoints.begin(), mapPoint);
    mapped.points = controlPoints;
  } else if (move.isCurve()) {
    mapped.first = mapPoint(move.first);
    mapped.second = mapPoint(move.second);
  }
  return mapped;
}

/// Clockwise for counter-clockwise and the other way round. A kind that names no sense is its own opposite.
constexpr NCMove::Kind getOpposite(NCMove::Kind kind) {
  switch (kind) {
    case NCMove::CW_ARC: return NCMove::CCW_ARC;
    case NCMove::CCW_ARC: return NCMove::CW_ARC;
    case NCMove::CW_CIRCLE: return NCMove::CCW_CIRCLE;
    case NCMove::CCW_CIRCLE: return NCMove::CW_CIRCLE;
    case NCMove::CW_ARC_EXTRUDE: return NCMove::CCW_ARC_EXTRUDE;
    case NCMove::CCW_ARC_EXTRUDE: return NCMove::CW_ARC_EXTRUDE;
    default: return kind;
  }
}

/// The index of the main axis along which `v` lies, either way. Zero lies along Z.
inline std::optional<std::size_t> getMainAxis(const Vector3D& v) {
  for (const std::size_t axis : {2, 1, 0}) {
    if (Math::isZero(v[(axis + 1) % 3]) && Math::isZero(v[(axis + 2) % 3])) {
      return axis;
    }
  }
  return std::nullopt;
}

/// The flags of one piece of a move. Every piece but the last ends at a point that the program did not name.
constexpr unsigned getInterpolatedFlags(unsigned flags, bool first, bool last) {
  return NCStream::getPieceFlags(flags, first, last) | (last ? 0 : NCStream::FLAG_INTERPOLATED);
}

/// Calls `lineTo(point, first, last)` for each chord until it answers false. The last point is exactly `end`.
/// A helix that is not finite, or that would need more than `Helix::MAXIMUM_SEGMENTS` chords to keep the tolerance,
/// has no chords, and the answer is false.
template <typename LineTo>
bool forEachChord(const Helix& helix, const Vector3D& end, double tolerance, LineTo lineTo) {
  if (!std::isfinite(helix.getSweep() + helix.getStartRadius() + helix.getEndRadius()) ||
      !helix.hasEnoughSegments(tolerance)) {
    return false;
  }
  const unsigned count = helix.getNumberOfSegments(tolerance);
  for (unsigned i = 1; i < count; ++i) {
    if (!lineTo(helix.getP(static_cast<double>(i) / count), i == 1, false)) {
      return false;
    }
  }
  return lineTo(end, count == 1, true);
}

}  // namespace Tarn::Moves
