/*
 * Turns each move of the stream into counts, sums, ranges and boxes of the section in progress.
 * `onMove` converts the end to the analyser's unit, picks the measuring method for the kind of
 * move and advances `m_position` only afterwards, so those methods still find the start of the
 * move there. They work out length and time first, ask `canCount`, and only then touch the
 * section, so a refused move leaves no trace in it. `m_state` carries over from move to move and
 * decides where a new fragment begins.
 */
#include <tarn/nc/analysis/NCAnalyze.h>
#include <tarn/nc/analysis/detail/ArcExtremes.h>
#include <tarn/nc/filters/detail/Moves.h>

#include <utility>

namespace Tarn {
namespace {

double getSlope(const Vector3D& travel) {
  // Signed: 3 along X with 3 down gives -pi/4, and a move straight up pi/2, as its XY length is 0.
  return travel.z != 0 && travel.isProper() ? std::atan2(travel.z, travel.getXY().getModulus()) : 0;
}

}  // namespace

bool NCAnalyze::onMove(const NCMove& move) {
  if (move.isFourVector()) {
    return move.isRapid() ? onRapid5D(move.end, move.direction, move.flags)
                          : onLinear5D(move.end, move.direction, move.feedrate, move.flags);
  }
  if (!move.hasEnd()) {
    return true;
  }
  const Vector3D end = getInUnit(move.end);
  const bool measured = !move.isExtrusion() && !move.isCurve();
  if (measured && !end.isFinite()) {
    return false;
  }
  // Kept for undoing, because an unknown start is filled in below before the move is known to
  // count.
  const Vector3D previous = m_position;
  const bool previousKnown = m_positionKnown;
  // With no known start the move starts at its own end: its length is 0, but it still counts as a
  // move.
  if (!m_positionKnown) {
    m_position = end;
    m_positionKnown = true;
  }

  bool answer = true;
  if (!measured) {
    answer = getDefaultAnswer(move);
  } else if (move.isRapid()) {
    answer = measureRapid(end);
  } else if (!move.isCircular()) {
    answer = measureLine(move, end);
  } else {
    // `m_position` is in the analyser's unit already, so the centre and end must be too before a
    // helix is built from them. The measuring methods get the unconverted move as well, since
    // `getFeedrate` is given the end as programmed.
    NCMove converted = move;
    converted.center = getInUnit(move.center);
    converted.end = end;
    const Helix helix = converted.getHelix(m_position);
    if (move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CCW_CIRCLE) {
      // An arc without a radius at either end is passed on as a line. The position is put back
      // first and the unconverted end given, so that the line begins from the state in which the
      // arc came.
      answer = measureCircle(move, helix);
    } else if (helix.getStartRadius() == 0 || helix.getEndRadius() == 0) {
      m_position = previous;
      m_positionKnown = previousKnown;
      return onLinear(move.end, move.feedrate, move.flags);
    } else {
      answer = measureArc(move, helix);
    }
  }
  if (measured && !answer) {
    // Not counted, so the tool stays where it was.
    m_position = previous;
    m_positionKnown = previousKnown;
    return false;
  }
  // An extrusion or a curve moves the tool even if its default answer is false; a measured move
  // gets here only when counted.
  m_position = end;
  return answer;
}

// Tries the sums without storing them. The squares overflow first: a length of 1e200 is finite,
// but its square is not, so the move is refused. Linear and circular distance are tested together
// because `getTotalDistance` adds them.
bool NCAnalyze::canCount(double length, double minutes) const {
  const auto total = [&](Stats::Sum sum) {
    // The program's totals take in the section's when it ends, unless it is the program's first.
    return m_section.m_sums[sum] + (m_numberOfSections > 1 ? m_stats.m_sums[sum] : 0);
  };
  return std::isfinite(total(Stats::LINEAR_DISTANCE) + total(Stats::CIRCULAR_DISTANCE) + length) &&
         std::isfinite(total(Stats::SQUARED_LENGTHS) + length * length) &&
         std::isfinite(total(Stats::FEED_TIME) + minutes);
}

bool NCAnalyze::measureRapid(const Vector3D& end) {
  // With axis times of 0.2, 0.3 and 0.1 minutes, a rapid takes 0.3 when all axes run together and
  // 0.4 when Z moves on its own.
  const Vector3D times = getAxisTimes(end);
  const double across = std::max(times.x, times.y);
  const double minutes = m_partialAxisSynchronization ? across + times.z : std::max(across, times.z);
  const double length = (end - m_position).getModulus();
  if (!canCount(length, minutes)) {
    return false;
  }
  // `m_state` starts as RAPID before any rapid has come, so the pending flag is what makes the
  // first run count.
  if (m_firstRapidPending || m_state != MotionState::RAPID) {
    ++m_section.m_counts[Stats::RAPID_FRAGMENTS];
  }
  m_state = MotionState::RAPID;
  m_firstRapidPending = false;
  m_section.m_rapidBox.expandTo(m_position);
  m_section.m_rapidBox.expandTo(end);
  m_section.addMove(Stats::LINEAR_DISTANCE, length, getSlope(end - m_position), minutes);
  m_section.m_sums[Stats::RAPID_DISTANCE] += length;
  ++m_section.m_counts[Stats::RAPID_MOVES];
  ++m_section.m_counts[Stats::LINEAR_MOVES];
  return true;
}

bool NCAnalyze::measureLine(const NCMove& move, const Vector3D& end) {
  const double length = (end - m_position).getModulus();
  const double feedrate = getFeedrate(move.end, move.feedrate);
  double minutes = 0;
  // An inverse time feed of 4 means a quarter of a minute, whatever the length. At constant
  // surface speed the feed per minute varies with the turning diameter, so the time needs the
  // start as well as the end. Five-axis moves use plain length over feedrate in either mode.
  if (m_inverseTime && !move.isFiveAxis()) {
    minutes = getInverseTime(end, move.feedrate);
  } else if (isTimedBySurfaceSpeed() && !move.isFiveAxis()) {
    minutes = getConstantFeedTime(m_position, end, move.feedrate);
  } else {
    minutes = limitByAxes(feedrate >= Math::EPSILON ? length / feedrate : 0, end);
  }
  if (!canCount(length, minutes)) {
    return false;
  }
  addFeedMove(move, end, length, feedrate);
  m_section.addMove(Stats::LINEAR_DISTANCE, length, getSlope(end - m_position), minutes);
  ++m_section.m_counts[Stats::LINEAR_MOVES];
  return true;
}

bool NCAnalyze::measureArc(const NCMove& move, const Helix& helix) {
  if (!addCircularMove(move, helix, helix)) {
    return false;
  }
  // `addCircularMove` has entered the end radius, so a spiral from 5 to 8 widens the range to
  // both.
  m_section.enter(Stats::RADIUS, helix.getStartRadius());
  m_section.enter(Stats::CHORD, (helix.getEnd() - helix.getStart()).getModulus());
  ++m_section.m_counts[Stats::ARC_MOVES];
  return true;
}

bool NCAnalyze::measureCircle(const NCMove& move, const Helix& helix) {
  // A full turn has the radius of its end, wherever in the plane the move before it stopped.
  const Vector3D start = helix.getEnd() - helix.getNormal() * helix.getHeight();
  // The length, sweep and extremes come from exactly one turn, while the timing by surface speed
  // and the end points in the box follow the real path.
  return addCircularMove(move, helix, Helix(helix.getC(0), start, helix.getEnd(), Math::TWO_PI, helix.getNormal()));
}

/// `path` is what the tool travels, and `shape` what counts for the length and the box.
bool NCAnalyze::addCircularMove(const NCMove& move, const Helix& path, const Helix& shape) {
  const Vector3D& end = path.getEnd();
  const double length = shape.getLength();
  const double feedrate = getFeedrate(move.end, move.feedrate);
  double minutes = 0;
  if (m_inverseTime) {
    minutes = getInverseTime(end, move.feedrate);
  } else if (isTimedBySurfaceSpeed()) {
    minutes = getConstantFeedTime(path, move.feedrate);
  } else if (feedrate >= Math::EPSILON) {
    minutes = limitByAxes(length / feedrate, end);
  }
  // The extremes are checked before anything is counted, because the box is widened last and
  // nothing here could be undone by then.
  if (!canCount(length, minutes) || !hasFiniteExtremes(shape)) {
    return false;
  }
  addFeedMove(move, end, length, feedrate);
  // A helix going down has the same slope as one going up, unlike a line, whose slope is negative
  // downwards.
  m_section.addMove(Stats::CIRCULAR_DISTANCE, length, std::atan2(std::abs(shape.getHeight()), length), minutes);
  m_section.enter(Stats::RADIUS, shape.getEndRadius());
  m_section.enter(Stats::SWEEP, shape.getSweep());

  const bool clockwise = move.kind == NCMove::CW_ARC || move.kind == NCMove::CW_CIRCLE;
  ++m_section.m_counts[clockwise ? Stats::CW_MOVES : Stats::CCW_MOVES];
  if (const std::optional<std::size_t> axis = Moves::getMainAxis(move.normal)) {
    // Indexed by the axis of the normal: X stands for the YZ plane, Y for XZ and Z for XY. Without
    // a main axis no plane is counted, so the three counts can add up to less than the circular
    // moves.
    constexpr Stats::Count PLANES[] = {Stats::YZ_MOVES, Stats::XZ_MOVES, Stats::XY_MOVES};
    ++m_section.m_counts[PLANES[*axis]];
  }
  expandToHelixExtremes(m_section.m_cuttingBox, shape);
  return true;
}

/// Counts a feed move as a lead or a cut, at its effective feedrate.
void NCAnalyze::addFeedMove(const NCMove& move, const Vector3D& end, double length, double feedrate) {
  const bool cuts = m_state == MotionState::CUTTING || (move.flags & FLAG_START_CUTTING);
  const MotionState state = cuts ? MotionState::CUTTING : MotionState::LEAD;
  if (state != m_state) {
    ++m_section.m_counts[cuts ? Stats::CUTTING_FRAGMENTS : Stats::LEAD_FRAGMENTS];
  }
  // The move that carries the end flag is still a cut; only the next one is affected. CUT_ENDED
  // differs from both LEAD and CUTTING, so whatever feed move follows opens a new fragment, even
  // another cut.
  m_state = move.flags & FLAG_END_CUTTING ? MotionState::CUT_ENDED : state;
  ++m_section.m_counts[cuts ? Stats::CUTTING_MOVES : Stats::LEAD_MOVES];
  m_section.m_sums[cuts ? Stats::CUTTING_DISTANCE : Stats::LEAD_DISTANCE] += length;

  m_section.m_cuttingBox.expandTo(m_position);
  m_section.m_cuttingBox.expandTo(end);
  m_section.enter(Stats::FEEDRATE, feedrate);
}

}  // namespace Tarn
