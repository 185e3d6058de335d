/*
 * Moves are judged in program coordinates and mapped only when they are sent. A replaced rapid, a
 * degenerate arc or a chord goes back in through this filter's own line events, so it must be
 * passed unmapped, and it is counted and noted as a line there. The previous position and the
 * cutting state link one move to the next, so each path has to keep them up to date.
 */
#include <tarn/nc/filters/NCMappingStream.h>
#include <tarn/nc/filters/detail/Moves.h>

#include <functional>

namespace Tarn {
namespace {

using Stats = NCMappingStream::Stats;

/// By the index of the axis about which the arcs turn.
constexpr unsigned Stats::*PLANE_COUNTERS[] = {&Stats::numberOfYZArcs, &Stats::numberOfXZArcs, &Stats::numberOfXYArcs};

/// These say how to read a move's vectors, so they hold at any feed.
constexpr unsigned VECTOR_FLAGS = NCStream::FLAG_MACHINE_COORDINATES | NCStream::FLAG_ABSOLUTE_DIRECTION;

/// Not one that is not finite, either.
bool isWorthAnArc(double radius, double sweep) { return sweep * radius > Math::EPSILON && sweep < Math::TWO_PI; }

}  // namespace

bool NCMappingStream::onParameter(const char* name, const Point3D& value) {
  return next().onParameter(name, Point3D(mapPointToNCI(value.getAsVector())));
}

bool NCMappingStream::onToolChange() {
  ++m_stats.numberOfToolChanges;
  m_cutting = false;
  return next().onToolChange();
}

bool NCMappingStream::onSection() {
  // Without a known start, an arc that opens the section is refused in mapArc.
  m_previousPosition.reset();
  m_cutting = false;
  return next().onSection();
}

bool NCMappingStream::onMove(const NCMove& move) {
  // Checks the whole move before any counter or state changes. The mapped copy is dropped, since
  // the handlers need the original.
  if (!Moves::isFinite(getMapped(move))) {
    return false;
  }
  switch (move.kind) {
    case NCMove::RAPID:
    case NCMove::RAPID_5D: return mapRapid(move);
    case NCMove::LINEAR:
    case NCMove::LINEAR_5D: return mapLine(move);
    case NCMove::CCW_ARC: return mapArc(move);
    case NCMove::CW_ARC: return false;
    default:
      // The end is noted although the move is not judged, because the next arc or displacement
      // starts there.
      if (move.hasEnd()) {
        m_previousPosition = move.end;
      }
      return sendMapped(move);
  }
}

NCMove NCMappingStream::getMapped(const NCMove& move) {
  const auto mapPoint = [&](const Vector3D& point) { return mapPointToNCI(point); };
  return Moves::map(move, m_controlPoints, mapPoint, std::identity());
}

bool NCMappingStream::sendMapped(const NCMove& move) { return getMapped(move).sendTo(next()); }

bool NCMappingStream::mapRapid(const NCMove& rapid) {
  const Vector3D way = getDisplacement(rapid);
  if (rapid.isFiveAxis() ? NCMapRapidMoves::preserveRapid5D(m_rapidFilteringPolicy, way, rapid.direction)
                         : NCMapRapidMoves::preserveRapid(m_rapidFilteringPolicy, way)) {
    ++m_stats.numberOfRapidMoves;
    m_cutting = false;
    m_previousPosition = rapid.end;
    return sendMapped(rapid);
  }
  // Only the flags that tell how to read the vectors survive; the movement type becomes high feed.
  const unsigned flags = getMovementFlags(MOVEMENT_HIGH_FEED) | (rapid.flags & VECTOR_FLAGS);
  return rapid.isFiveAxis() ? onLinear5D(rapid.end, rapid.direction, m_highFeedrate, flags)
                            : onLinear(rapid.end, m_highFeedrate, flags);
}

bool NCMappingStream::mapLine(const NCMove& line) {
  // The start flag acts before the move is counted and the end flag after, so a line carrying
  // either one counts as cutting.
  m_cutting = m_cutting || (line.flags & FLAG_START_CUTTING);
  if (const Vector3D way = getDisplacement(line); !m_cutting && way.z < 0) {
    // NaN across a way that is not finite, which leaves the maximum as it was.
    const double slope = Math::toDegrees(std::atan2(-way.z, way.getXY().getModulus()));
    m_stats.maximumSlope = std::max(m_stats.maximumSlope, slope);
  }
  ++m_stats.numberOfLinearMoves;
  finishFeedMove(line);
  return sendMapped(line);
}

void NCMappingStream::finishFeedMove(const NCMove& move) {
  // Must run before the end flag is applied on the next line.
  m_stats.numberOfNonCuttingMoves += !m_cutting;
  m_cutting = m_cutting && !(move.flags & FLAG_END_CUTTING);
  m_previousPosition = move.end;
}

bool NCMappingStream::mapArc(const NCMove& arc) {
  m_cutting = m_cutting || (arc.flags & FLAG_START_CUTTING);
  if (!m_previousPosition) {
    return false;
  }
  const double chordLength = getDisplacement(arc).getModulus();
  const Helix helix = arc.getHelix(*m_previousPosition);
  const double scale = std::abs(m_scale);
  // Sizes are compared with limits of the target, so they are scaled, by the absolute value to
  // stay positive under a negative scale. At scale 2, a quarter arc from (5, 0) to (0, 5) about
  // the origin has radius 10 and a chord of about 14.14.
  const ArcSize size{scale * helix.getMaximumRadius(), helix.getSweep(), scale * chordLength};
  if (Math::isZero(chordLength) || m_tolerance >= 2 * size.radius || !isWorthAnArc(size.radius, size.sweep)) {
    return onLinear(arc.end, arc.feedrate, arc.flags);
  }

  // With arcs preserved no axis is looked up, so sendArc neither reverses the arc nor counts it by
  // plane.
  const std::optional<std::size_t> axis = m_preserveArcs ? std::nullopt : getAcceptedAxis(arc, size);
  const bool staysAnArc = axis || m_preserveArcs || m_allowArbitraryArcs;
  if (!(staysAnArc ? sendArc(arc, size, axis) : sendChords(arc, helix))) {
    return false;
  }
  finishFeedMove(arc);
  return true;
}

// Empty when the normal lies along no main axis, the radius or chord is outside the limits, or
// that plane is filtered. The caller then chooses between an arbitrary arc and chords.
std::optional<std::size_t> NCMappingStream::getAcceptedAxis(const NCMove& arc, const ArcSize& size) const {
  const std::optional<std::size_t> axis = Moves::getMainAxis(arc.normal);
  const bool fits = m_arcRadiusRange.contains(size.radius) && size.chordLength >= m_minimumArcChordLength;
  return fits && axis && !m_filterArcsAbout[*axis] ? axis : std::nullopt;
}

bool NCMappingStream::sendArc(NCMove arc, const ArcSize& size, std::optional<std::size_t> axis) {
  // Counter-clockwise about (0, 0, -1) is the same path as clockwise about (0, 0, 1), so flipping
  // both keeps the geometry and makes the normal positive.
  if (axis && arc.normal[*axis] < 0) {
    arc.kind = NCMove::CW_ARC;
    arc.normal = -arc.normal;
  }
  // An arc that the next stream refuses is left out of the arc figures.
  if (!sendMapped(arc)) {
    return false;
  }
  ++(arc.kind == NCMove::CW_ARC ? m_stats.numberOfCWArcs : m_stats.numberOfCCWArcs);
  if (axis) {
    ++(m_stats.*PLANE_COUNTERS[*axis]);
  }
  countArc(size);
  return true;
}

void NCMappingStream::countArc(const ArcSize& size) {
  // The minima start at 0 and would stay there, so the first arc sets them outright. The maxima
  // can grow from 0.
  const bool first = m_stats.numberOfArcs++ == 0;
  const auto lower = [first](double& minimum, double value) { minimum = first ? value : std::min(minimum, value); };
  lower(m_stats.minimumRadius, size.radius);
  lower(m_stats.minimumSweep, size.sweep);
  lower(m_stats.minimumChordLength, size.chordLength);
  m_stats.maximumRadius = std::max(m_stats.maximumRadius, size.radius);
  m_stats.maximumSweep = std::max(m_stats.maximumSweep, size.sweep);
}

bool NCMappingStream::sendChords(const NCMove& arc, const Helix& helix) {
  return Moves::forEachChord(helix, arc.end, m_tolerance, [&](const Vector3D& end, bool first, bool last) {
    // The chord ends are in program coordinates, as onLinear maps them. Each one moves the
    // previous position, which is why the helix was built beforehand.
    return onLinear(end, arc.feedrate, getPieceFlags(arc.flags, first, last));
  });
}

}  // namespace Tarn
