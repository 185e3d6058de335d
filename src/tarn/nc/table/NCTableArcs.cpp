// The recording and merging of arcs.

#include <tarn/nc/cycles/detail/ArcSplitting.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/table/detail/Records.h>
#include <tarn/utils/math/Helix.h>

#include <algorithm>

namespace Tarn {
namespace {

using Arc = NCTable::CircularData;
using Records::getEventFlags;
using Records::isClockwise;

constexpr double SAME_NORMAL_COSINE = 0.999999;
/// Radii that differ by no more than this are those of a circle with rounded coordinates, not of a spiral.
constexpr double RADIUS_NOISE = 0.0005;
/// A record that holds this many joints takes no further arc, which keeps each merge test short.
constexpr std::size_t MAXIMUM_JOINTS = 64;

unsigned clockwise(unsigned flags) { return getEventFlags(flags) | NCTable::FLAG_CLOCKWISE; }

unsigned getContent(const Arc& arc, NCTable::Type type) {
  const unsigned compensation = Records::getCompensationContent(arc.flags);
  if (type == NCTable::TYPE_CIRCULAR) {
    return compensation | (isClockwise(arc) ? NCTable::CONTENT_CW_CIRCULAR : NCTable::CONTENT_CCW_CIRCULAR);
  }
  return compensation |
         (isClockwise(arc) ? NCTable::CONTENT_CW_CIRCULAR_EXTRUDE : NCTable::CONTENT_CCW_CIRCULAR_EXTRUDE);
}

/// The path that the ends describe, which is less than a turn.
Helix getPathFrom(const Vector3D& start, const Arc& arc) {
  return {arc.center, start, arc.end, arc.normal, isClockwise(arc) ? Helix::ARC_CW : Helix::ARC_CCW};
}

/// Whether two arcs are cut alike and turn the same way about the same axis.
bool checkCloseCircular(const Arc& previous, const Arc& next, double tolerance) {
  constexpr unsigned MUST_AGREE = NCTable::FLAG_CLOCKWISE | NCStream::COMPENSATION_FLAGS;
  const Vector3D axis = Vector3D(next.normal).getNormalized();
  return (previous.flags & MUST_AGREE) == (next.flags & MUST_AGREE) &&
         std::abs(previous.feedrate - next.feedrate) <= Math::EPSILON &&
         Vector3D::dot(Vector3D(previous.normal).getNormalized(), axis) > SAME_NORMAL_COSINE &&
         (Vector3D(previous.center) - next.center).getAcross(axis).getSquareModulus() < Math::square(tolerance);
}

/// Whether `next` carries on with the radius, the pitch and the spiral of `previous`. A path without sweep has no pitch
/// and fails the comparison.
bool continues(const Helix& previous, const Helix& next, double tolerance) {
  const auto rise = [](const Helix& path) { return path.getHeight() / path.getSweep(); };
  const auto widening = [](const Helix& path) { return path.getEndRadius() - path.getStartRadius(); };
  const auto isRound = [&](const Helix& path) { return std::abs(widening(path)) <= RADIUS_NOISE; };
  const bool sameSpiral =
      std::abs(widening(next) / next.getSweep() - widening(previous) / previous.getSweep()) < tolerance;
  return std::abs(previous.getEndRadius() - next.getStartRadius()) < tolerance &&
         std::abs(rise(previous) - rise(next)) < tolerance / next.getSweep() &&
         (sameSpiral || (isRound(previous) && isRound(next)));
}

/// Whether `path` passes within `tolerance` of every joint: it is tested at the joint's own share of the sweep, which
/// can only overstate the distance. Along a piece about the same axis, radius and height stray from the path's at a
/// steady rate, so the piece strays no further than at its ends.
template <typename Joints>
bool passesNear(const Helix& path, const Joints& joints, double tolerance) {
  const double sweep = path.getSweep();
  return std::all_of(joints.begin(), joints.end(), [&](const auto& joint) {
    return (path.getP(joint.sweep / sweep) - joint.point).getSquareModulus() <= Math::square(tolerance);
  });
}

}  // namespace

bool NCTable::onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      unsigned flags) {
  return addArc({end, center, normal, 0, feedrate, clockwise(flags), 0}, TYPE_CIRCULAR);
}

bool NCTable::onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       unsigned flags) {
  return addArc({end, center, normal, 0, feedrate, getEventFlags(flags), 0}, TYPE_CIRCULAR);
}

bool NCTable::onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                         double feedrate, unsigned flags) {
  return addSweep({end, center, normal, sweep, feedrate, getEventFlags(flags), 0}, TYPE_CIRCULAR);
}

bool NCTable::onCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                             double extrusion, unsigned flags) {
  return addArc({end, center, normal, 0, feedrate, clockwise(flags), extrusion}, TYPE_CIRCULAR_EXTRUDE);
}

bool NCTable::onCCWArcExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                              double extrusion, unsigned flags) {
  return addArc({end, center, normal, 0, feedrate, getEventFlags(flags), extrusion}, TYPE_CIRCULAR_EXTRUDE);
}

bool NCTable::onCircularExtrude(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                                double feedrate, double extrusion, unsigned flags) {
  return addSweep({end, center, normal, sweep, feedrate, getEventFlags(flags), extrusion}, TYPE_CIRCULAR_EXTRUDE);
}

bool NCTable::onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                         unsigned flags) {
  return addCircularRecord({end, center, normal, -Math::TWO_PI, feedrate, clockwise(flags) | FLAG_CIRCLE, 0},
                           TYPE_CIRCULAR);
}

bool NCTable::onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                          unsigned flags) {
  return addCircularRecord({end, center, normal, Math::TWO_PI, feedrate, getEventFlags(flags) | FLAG_CIRCLE, 0},
                           TYPE_CIRCULAR);
}

/// For an arc that brings its direction: the angle follows from where the tool stands.
bool NCTable::addArc(CircularData arc, Type type) {
  // An extruder position that is none could be given back only as that.
  if (!std::isfinite(arc.extrusion)) {
    return false;
  }
  const double sweep = getPathFrom(getPosition(getNumberOfRecords()), arc).getSweep();
  arc.angle = isClockwise(arc) ? -sweep : sweep;
  return mergeToLastCircularRecord(arc, type) || addCircularRecord(arc, type);
}

/// For an arc that brings its angle.
bool NCTable::addSweep(CircularData arc, Type type) {
  arc.flags |= arc.angle >= 0 ? 0 : FLAG_CLOCKWISE;
  // The table takes only what it can give back: a sweep that no replay could cut into arcs is refused.
  const bool cutOnReplay = std::abs(arc.angle) > LIMIT_ANGLE && !m_settings.allowBigArcs;
  if (!std::isfinite(arc.angle) || !std::isfinite(arc.extrusion) ||
      (cutOnReplay && !ArcSplitting::canWriteHelical(getPosition(getNumberOfRecords()),
                                                     {arc.center, arc.end, arc.normal, arc.angle, 0, 0}))) {
    return false;
  }
  return mergeToLastCircularRecord(arc, type) || addCircularRecord(arc, type);
}

bool NCTable::addCircularRecord(const CircularData& arc, Type type) {
  if (!isInsideSection()) {
    return false;
  }
  append(type, getContent(arc, type)).circular = arc;
  m_feedrate = arc.feedrate;
  return true;
}

bool NCTable::mergeToLastCircularRecord(const CircularData& arc, Type type) {
  const double tolerance = m_settings.tolerance;
  const unsigned lastId = getNumberOfRecords() - 1;
  if (!(tolerance > 0) || !isInsideSection() || m_records[lastId].type != type) {
    return false;
  }
  CircularData& last = m_records[lastId].circular;
  if (!checkCloseCircular(last, arc, tolerance)) {
    return false;
  }

  const Helix previous(arc.center, getPosition(lastId - 1), last.end, last.angle, arc.normal);
  const Helix next = getPathFrom(last.end, arc);
  // Whole turns do not show in the ends, and would be lost.
  const bool sweepShowsInEnds = std::abs(std::abs(arc.angle) - next.getSweep()) < Math::PI;
  if (!sweepShowsInEnds || !continues(previous, next, tolerance)) {
    return false;
  }

  const double sweep = previous.getSweep() + next.getSweep();
  const bool fullCircle = std::abs(sweep - Math::TWO_PI) <= Math::EPSILON;
  // An extrusion stays one that a single event replays.
  if (type == TYPE_CIRCULAR_EXTRUDE && (fullCircle || (sweep > LIMIT_ANGLE && !m_settings.allowBigArcs))) {
    return false;
  }

  // Each test compares the new arc with the record alone, so small changes of pitch or of widening could add up
  // beyond the tolerance: the record, as it would replay, must still pass by every joint.
  MergedArc& merged = m_mergedArc;
  if (merged.record != lastId || merged.end != last.end) {
    merged = {lastId, last.end, {}};
  }
  if (merged.joints.size() >= MAXIMUM_JOINTS) {
    return false;
  }
  merged.joints.push_back({last.end, std::abs(last.angle)});
  const double angle = isClockwise(arc) ? -sweep : sweep;
  if (!passesNear(Helix(last.center, getPosition(lastId - 1), arc.end, angle, last.normal), merged.joints, tolerance)) {
    merged.joints.pop_back();
    return false;
  }
  merged.end = arc.end;

  last.end = arc.end;
  last.angle = angle;
  last.extrusion = arc.extrusion;
  last.flags = (last.flags & ~FLAG_CIRCLE) | (fullCircle ? FLAG_CIRCLE : 0) | (arc.flags & FLAG_END_CUTTING);
  return true;
}

}  // namespace Tarn
