// The way of an entity through the engine: the input stage, the buffer and the output stage.

#include <tarn/nc/optimization/CommonOptimizationFilter.h>
#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Line.h>

#include <algorithm>

namespace Tarn {
namespace {

using Core = CommonOptimizationFilter;
using Entity = Core::Entity;

/// An input arc that fewer chords can follow is as good as straight.
constexpr unsigned FEWEST_CHORDS_OF_AN_ARC = 4;

/// An arc whose ends coincide reads as having no sweep.
constexpr double LONGEST_ARC = Math::TWO_PI - 1e-6;

// Relies on the numeric order of EntityType: each range below is a pair of end values, so a type
// inserted or renumbered there silently changes what these tests accept.
bool isBetween(const Entity& entity, Core::EntityType first, Core::EntityType last) {
  return first <= entity.type && entity.type <= last;
}
bool isFiveAxis(const Entity& entity) { return isBetween(entity, Core::MOTION_RAPID_5D, Core::MOTION_LINEAR_ZXN); }
bool isPlainArc(const Entity& entity) { return isBetween(entity, Core::MOTION_ARC_CCW, Core::MOTION_ARC_CW); }
bool isCircle(const Entity& entity) { return isBetween(entity, Core::MOTION_CIRCLE_CCW, Core::MOTION_CIRCLE_CW); }
// Two ranges, because the full circles are numbered between the plain arcs and the extruding ones
// and must stay out.
bool isArc(const Entity& entity) {
  return isPlainArc(entity) || isBetween(entity, Core::MOTION_ARC_EXTRUDE_CCW, Core::MOTION_ARC_EXTRUDE_CW);
}
bool isLineLike(const Entity& entity) {
  return isBetween(entity, Core::MOTION_RAPID, Core::MOTION_LINEAR_ZXN) || entity.type == Core::MOTION_LINEAR_EXTRUDE;
}
bool isExtrusion(const Entity& entity) {
  return isBetween(entity, Core::MOTION_LINEAR_EXTRUDE, Core::MOTION_ARC_EXTRUDE_CW);
}

/// A joint may be off by this much of what was laid up to it.
constexpr double DEPOSIT_TOLERANCE = 0.1;

// Gives 1, 0 or -1. The comparison is exact, so even the smallest change of extrusion counts as
// laying or drawing back.
int getSense(double change) { return (change > 0) - (change < 0); }

/// Whether one move can stand for both, as far as anything but their ends goes: lines of one kind that turn no tool.
bool areAlike(const Vector3D& toolAxisBefore, const Entity& first, const Entity& second) {
  if (first.type != second.type || !isLineLike(first)) {
    return false;
  }
  // A five-axis pair qualifies only if the axis before, the first axis and the second are all
  // equal; otherwise dropping the joint would change how the tool turns on the way.
  return !isFiveAxis(first) ||
         (first.toolAxis == toolAxisBefore && second.toolAxis == toolAxisBefore && first.xAxis == second.xAxis);
}

}  // namespace

// Each joint allows the whole a range of rates. For joints within a move that itself begins at a joint these ranges
// are taken as they are: the rate from the whole's start lies between the two, so each range counts at least as
// strictly as it would from there.

CommonOptimizationFilter::Deposit CommonOptimizationFilter::Deposit::of(double before, double extrusion) {
  // The rates keep their infinite defaults, so a single move accepts any rate until a joint
  // narrows the range.
  return {before, getSense(extrusion - before)};
}

bool CommonOptimizationFilter::Deposit::continuesWith(double previous, double extrusion) const {
  return getSense(extrusion - previous) == sense;
}

// The length and the extrusion are those reached at the joint. Starting at 10, a joint at length 5
// with extrusion 12 has laid 2, a rate of 0.4, so the whole must stay between 0.36 and 0.44.
void CommonOptimizationFilter::Deposit::addJoint(double length, double extrusion) {
  const double laid = extrusion - before;
  if (!(length > 0)) {
    // What is laid on the spot is laid by no part of a move.
    if (laid != 0) {
      // No finite rate reaches this bound, so a whole of positive length is refused from here on.
      lowestRate = Math::INFINITE_VALUE;
    }
    return;
  }
  const double low = laid / length * (1 - DEPOSIT_TOLERANCE);
  const double high = laid / length * (1 + DEPOSIT_TOLERANCE);
  // When material is drawn back the rate is negative and the two bounds change places: -0.4 gives
  // a low of -0.36 and a high of -0.44. Hence the min and max.
  lowestRate = std::max(lowestRate, std::min(low, high));
  highestRate = std::min(highestRate, std::max(low, high));
}

bool CommonOptimizationFilter::Deposit::admits(double length, double extrusion) const {
  const double laid = extrusion - before;
  if (getSense(laid) != sense) {
    return false;
  }
  // Without length the rate is 0 if nothing was laid and infinite otherwise, which avoids a
  // division by zero.
  const double rate = length > 0 ? laid / length : laid == 0 ? 0 : Math::INFINITE_VALUE;
  return lowestRate <= rate && rate <= highestRate;
}

// Intersects the ranges: 0.36 to 0.44 with 0.40 to 0.50 leaves 0.40 to 0.44. Ranges that do not
// meet leave the lowest above the highest, and `admits` then refuses every rate. The start and the
// sense remain those of this deposit.
void CommonOptimizationFilter::Deposit::join(const Deposit& other) {
  lowestRate = std::max(lowestRate, other.lowestRate);
  highestRate = std::min(highestRate, other.highestRate);
}

// Measures from the extruder position before the entity, so call it before m_currentExtrusionInput
// moves on. A move that is no extrusion gets the sense 0.
CommonOptimizationFilter::Deposit CommonOptimizationFilter::getDeposit(const Entity& entity) const {
  return Deposit::of(m_currentExtrusionInput, isExtrusion(entity) ? entity.extrusion : m_currentExtrusionInput);
}

void CommonOptimizationFilter::initialize() {
  // One slot more than the look-ahead, so a full look-ahead still leaves one free: 4096 moves need
  // 4097 slots. A capacity of 0 makes `push` refuse.
  m_capacity = m_lookAhead <= MAXIMUM_LOOK_AHEAD ? m_lookAhead + 1 : 0;
  m_buffer.resize(m_capacity);
  m_head = m_count = m_arcSearchPause = 0;
  m_firstEntity = true;
  m_currentPositionInput = {};
  m_currentExtrusionInput = 0;
  m_pendingOutputEntity = {};
  m_pendingDeposit = {};
  setRun(NO_MOVEMENT, NO_FEED);
  clearMergePoint();
  invalidateState();
}

void CommonOptimizationFilter::release() {
  TARN_ASSERT(getNumberOfEntities() == 0);
  // Assigning a new vector gives the storage back; `clear` would keep it allocated.
  m_buffer = std::vector<BufferedEntity>();
  m_capacity = m_head = m_count = 0;
  setRun(NO_MOVEMENT, NO_FEED);
}

// `plane` refers to one of the three members tested below, so it must be stored first. Since
// m_createArcs can only fall, order matters to callers: to change from XY alone to XZ alone,
// switch XZ on before XY off.
void CommonOptimizationFilter::switchPlane(bool& plane, bool create) {
  plane = create;
  m_createArcs = m_createArcs && (m_createXYArcs || m_createXZArcs || m_createYZArcs);
}

void CommonOptimizationFilter::setRun(std::uint32_t movement, double feed) {
  m_runMovement = movement;
  m_runFeed = feed;
}

// Lowering the look-ahead works at once, while raising it is capped by the slots allocated. After
// initialising with 4096, a setting of 100 gives 100 and one of 10000 still gives 4096.
unsigned CommonOptimizationFilter::getBufferLimit() const {
  return m_capacity == 0 ? 0 : std::min<unsigned>(m_lookAhead, m_capacity - 1);
}

bool CommonOptimizationFilter::push(const Entity& entity) {
  if (getBufferLimit() == 0) {
    return false;
  }
  // The first move after `initialize` or `reset` skips the buffer, so no fitted arc or line can
  // cover it.
  if (m_firstEntity) {
    m_firstEntity = false;
    return pushOutputEntity(entity);
  }
  // A change of movement or feed empties the buffer, which keeps it to one run. The output stage
  // goes on holding its pending entity.
  const bool continuesRun = entity.movement == m_runMovement && Math::isZero(m_runFeed - entity.feed);
  if (!continuesRun && !flush(false)) {
    return false;
  }
  if (m_preserveArcs && (isPlainArc(entity) || isCircle(entity))) {
    return pushPreservedArc(entity);
  }
  // A buffer that still holds something here belongs to the same run, as any other was just
  // flushed. So the run needs setting only when the buffer is empty.
  if (isEmpty()) {
    setRun(entity.movement, entity.feed);
  } else if (joinLastEntity(entity)) {
    // The input position advances even for a dropped move, so that the next entity records its
    // true start. The extrusion needs no update, since joined extrusion moves end at the same
    // value.
    m_currentPositionInput = entity.end;
    return true;
  }
  return append(entity);
}

// An arc that a few chords follow within a hundredth of the maximum error joins the buffered run
// as lines, so it does not interrupt a fit. Any other arc, or one that meets an empty buffer, goes
// out whole.
bool CommonOptimizationFilter::pushPreservedArc(const Entity& arc) {
  if (!isEmpty() && isPlainArc(arc)) {
    const Helix helix = getHelix(arc, m_currentPositionInput);
    const unsigned chords = helix.getNumberOfSegments(m_maximumError / 100);
    if (chords < FEWEST_CHORDS_OF_AN_ARC) {
      // The copy keeps the feed and movement of the arc, so the chords belong to the current run.
      Entity chord = arc;
      chord.type = MOTION_LINEAR;
      for (unsigned i = 1; i <= chords; ++i) {
        chord.end = helix.getP(static_cast<double>(i) / chords);
        chord.flags = getFlagsOfPiece(arc.flags, i, chords);
        if (!append(chord)) {
          return false;
        }
      }
      return true;
    }
  }
  // The buffered moves come before the arc and must reach the output stage first.
  return flush(false) && pushOutputEntity(arc);
}

/// Drops a tiny move, or lets a long one replace the last buffered move when it continues it.
bool CommonOptimizationFilter::joinLastEntity(const Entity& entity) {
  BufferedEntity& last = at(m_count - 1);
  const Entity* previous = m_count > 1 ? &at(m_count - 2) : nullptr;
  // The axis before the last buffered move is that of the entity before it, or that of the output
  // if it is alone in the buffer.
  if (!areAlike(previous ? previous->toolAxis : m_currentToolAxis, last, entity)) {
    return false;
  }
  const double length2 = (entity.end - last.end).getSquareModulus();
  // The joints of a move in the buffer are not kept, so extrusions are joined there only where they lay nothing.
  const bool laysNothing = entity.extrusion == last.extrusion;
  if (isExtrusion(entity) && !laysNothing) {
    return false;
  }
  // Compares squares: a move shorter than a hundredth of the maximum error is dropped, and the
  // buffered end stays where it was. With an error of 0.01 the limit is 0.0001.
  if (length2 < getMaximumError2() / 10000) {
    return true;
  }
  // Short moves stay apart, since they may be the points of an arc.
  const double shortLength2 = 5 * m_maximumError;
  if (previous && length2 > shortLength2 && (last.end - previous->end).getSquareModulus() > shortLength2 &&
      (!isExtrusion(entity) || last.deposit.sense == 0) && isOnTheWay(previous->end, last.end, entity.end)) {
    // Assigns only the Entity part. The input start and the deposit stay those of the earlier
    // move, where the longer line begins.
    static_cast<Entity&>(last) = entity;
    return true;
  }
  return false;
}

bool CommonOptimizationFilter::isOnTheWay(const Vector3D& start, const Vector3D& middle, const Vector3D& end) const {
  // Measured to the segment, not its line: a plunge and its retract are collinear, and both must stay.
  const double distance2 = Line(start, end).getSquareSegmentDistance(middle);
  const double linearError2 = getMaximumLinearError2();
  // The middle may lie a thousandth of the maximum error off the segment. A linear error of 0 must
  // skip the second test, because no distance is below 0 and even exact points would fail.
  return distance2 < getMaximumError2() * 0.000001 && (linearError2 == 0 || distance2 < linearError2);
}

bool CommonOptimizationFilter::append(const Entity& entity) {
  // Makes room before writing. One call is enough, as it takes at least one entity out when it
  // succeeds.
  if (m_count >= getBufferLimit() && !optimize()) {
    return false;
  }
  // The start and the deposit are read from the input state, so they must be stored before the
  // lines below advance it.
  at(m_count++) = {entity, m_currentPositionInput, getDeposit(entity)};
  m_currentPositionInput = entity.end;
  if (isExtrusion(entity)) {
    m_currentExtrusionInput = entity.extrusion;
  }
  return true;
}

// Tries an arc first, then a line, and otherwise passes the oldest entity on unchanged. An arc
// search that fails ends the call with false; one that merely finds no arc falls through to the
// line.
bool CommonOptimizationFilter::optimize() {
  if (isEmpty()) {
    return pop();
  }
  const Entity& head = at(0);
  const bool isFeedMove = head.type == MOTION_LINEAR || head.type == MOTION_LINEAR_EXTRUDE;
  if (isFeedMove && head.movement != 0 && m_createArcs) {
    if (const Result result = optimizeArc(); result != RESULT_NO_ARC) {
      return result == RESULT_ARC;
    }
  }
  return m_applyLinearFilter && (isFeedMove || head.type == MOTION_RAPID) ? optimizeLine() : pop();
}

bool CommonOptimizationFilter::pop() {
  TARN_ASSERT(!isEmpty());
  if (isEmpty()) {
    return true;
  }
  const bool accepted = output(at(0), at(0).inputStart, at(0).deposit);
  // Runs even if the output refused, so the entity leaves the buffer either way. It must come
  // after `output`, which reads the slot.
  skip(1);
  return accepted;
}

void CommonOptimizationFilter::skip(unsigned count) {
  TARN_CHECK(count <= m_count, "numEntities <= getNumberOfEntities()");
  count = std::min(count, m_count);
  m_head = getSlot(count);
  m_count -= count;
  // The pause counts entities still to leave. Subtracting at most its own value keeps the unsigned
  // number from wrapping: a pause of 3 less 5 entities gives 0.
  m_arcSearchPause -= std::min(count, m_arcSearchPause);
}

// The pointer must be to an element of the buffer; the cast back to BufferedEntity gives the
// subtraction the right stride. With 10 slots and the head at 8, slot 1 has 1 + 10 - 8 = 3
// entities before it.
std::uint64_t CommonOptimizationFilter::getNumberOfEntitiesUntil(const Entity* entity) const {
  TARN_ASSERT(entity);
  const auto slot = static_cast<std::uint64_t>(static_cast<const BufferedEntity*>(entity) - m_buffer.data());
  return slot >= m_head ? slot - m_head : slot + m_capacity - m_head;
}

bool CommonOptimizationFilter::flush(bool dispatchPending, const Vector3D&) {
  while (!isEmpty()) {
    if (!optimize()) {
      return false;
    }
  }
  // Forgetting the run makes the next entity start a new one.
  setRun(NO_MOVEMENT, NO_FEED);
  return !dispatchPending || flushOutputEntities();
}

bool CommonOptimizationFilter::reset() {
  if (!flush(true)) {
    return false;
  }
  m_firstEntity = true;
  clearMergePoint();
  return true;
}

bool CommonOptimizationFilter::pushOutputEntity(const Entity& entity) {
  // A copy, since the member is overwritten before `output` needs the old start.
  const Vector3D inputStart = m_currentPositionInput;
  const Deposit deposit = getDeposit(entity);
  m_currentPositionInput = entity.end;
  if (isExtrusion(entity)) {
    m_currentExtrusionInput = entity.extrusion;
  }
  return output(entity, inputStart, deposit);
}

bool CommonOptimizationFilter::output(const Entity& entity, const Vector3D& inputStart, const Deposit& deposit) {
  TARN_ASSERT(isValidEntity(entity));
  if (!needsTrueStart(entity, inputStart)) {
    return holdBack(entity, deposit);
  }
  Entity arc = entity;
  arc.flags = getFlagsOfPiece(entity.flags, 2, 2);
  // A short line first leads to the true start of the arc. The flags are shared out as for a split
  // move, so a start flag goes on the line and an end flag on the arc.
  return holdBack({.type = MOTION_LINEAR,
                   .end = inputStart,
                   .feed = entity.feed,
                   .movement = entity.movement,
                   .flags = getFlagsOfPiece(entity.flags, 1, 2)},
                  {}) &&
         holdBack(arc, deposit);
}

/// A fit or a drop may leave the output a little off the start of an input arc. If that is on the other side of the
/// arc's end, a nearly full arc would collapse, and a short one become a whole turn.
bool CommonOptimizationFilter::needsTrueStart(const Entity& arc, const Vector3D& inputStart) const {
  const Vector3D& start = m_pendingOutputEntity.end;
  // A wider gap is not this engine's doing: there the path starts anew.
  if (!isArc(arc) || arc.hasSweep || start == inputStart ||
      !Vector3D::approximatelyEqual(start, inputStart, 2 * m_maximumError)) {
    return false;
  }
  // A negative sweep means that none was given, so it is measured. If an arc of 0.01 reads as 6.27
  // from the actual output end, the difference of 6.26 exceeds half a turn and the true start is
  // needed.
  const double sweep = arc.sweep >= 0 ? arc.sweep : getHelix(arc, inputStart).getSweep();
  return std::abs(getHelix(arc, start).getSweep() - sweep) > Math::PI;
}

/// Whether the entity continues the pending one, which both can then stand for; `extended` is what they laid.
bool CommonOptimizationFilter::extendsPending(const Entity& entity, const Deposit& deposit, Deposit& extended) const {
  const Entity& pending = m_pendingOutputEntity;
  if (!m_hasPreviousOutput || !areAlike(m_previousOutputToolAxis, pending, entity) ||
      pending.movement != entity.movement || pending.feed != entity.feed ||
      !isOnTheWay(m_previousOutputEnd, pending.end, entity.end)) {
    return false;
  }
  extended = m_pendingDeposit;
  if (!isExtrusion(entity)) {
    return true;
  }
  // The end of the pending entity becomes a joint within the whole. If it laid 1 over a length of
  // 10, rates from 0.09 to 0.11 are allowed: a whole of length 20 may then lay 2.1 (0.105) but not
  // 2.5 (0.125).
  extended.addJoint((pending.end - m_previousOutputEnd).getModulus(), pending.extrusion);
  extended.join(deposit);
  return deposit.sense == extended.sense &&
         extended.admits((entity.end - m_previousOutputEnd).getModulus(), entity.extrusion);
}

bool CommonOptimizationFilter::holdBack(const Entity& entity, const Deposit& deposit) {
  Entity& pending = m_pendingOutputEntity;
  Deposit extended;
  if (extendsPending(entity, deposit, extended)) {
    m_pendingDeposit = extended;
  } else {
    // The pending entity can leave only now that its successor's movement is known. A refusal
    // returns before any state changes, so the entity stays pending.
    if (isValidEntity(pending) && !dispatchEntityImpl(pending, entity.movement)) {
      return false;
    }
    // These describe the start of the new pending entity, so they must be taken before `pending`
    // is overwritten and before the tool axis is updated below.
    m_hasPreviousOutput = m_hasMergePoint;
    m_previousOutputEnd = pending.end;
    m_previousOutputToolAxis = m_currentToolAxis;
    m_pendingDeposit = deposit;
  }
  // An extension also just overwrites: the old end disappears, and the line runs from
  // m_previousOutputEnd to the new one.
  pending = entity;
  m_hasMergePoint = true;

  // Needs the old current position, so it comes before the update. A move without a proper
  // direction leaves the former one in place.
  if (const Vector3D direction = getEndDirection(entity); direction.isProper()) {
    m_currentDirection = direction.getNormalized();
  }
  m_currentPosition = entity.end;
  if (isFiveAxis(entity)) {
    m_currentToolAxis = entity.toolAxis;
  }
  return true;
}

bool CommonOptimizationFilter::flushOutputEntities() {
  if (isValidEntity(m_pendingOutputEntity) && !dispatchEntityImpl(m_pendingOutputEntity, 0)) {
    return false;
  }
  // Clears only the type; the end remains as the point where the next entity starts.
  m_pendingOutputEntity.type = MOTION_NONE;
  return true;
}

void CommonOptimizationFilter::continueFrom(const Vector3D& end) {
  setMergePoint(end);
  m_currentPosition = end;
  m_currentPositionInput = end;
}

void CommonOptimizationFilter::setMergePoint(const Vector3D& position) {
  // With an entity still pending, the assignment below would move the end of that entity.
  TARN_EXPECTS(isEmpty() && !isValidEntity(m_pendingOutputEntity));
  m_pendingOutputEntity.end = position;
  m_hasMergePoint = true;
}

// Clearing m_hasPreviousOutput as well keeps an entity that is still pending from being extended.
void CommonOptimizationFilter::clearMergePoint() { m_hasMergePoint = m_hasPreviousOutput = false; }

bool CommonOptimizationFilter::isAlreadyAt(const Vector3D& end) const {
  const Vector3D& reached = isEmpty() ? m_pendingOutputEntity.end : at(m_count - 1).end;
  return (end - reached).getSquareModulus() < 0.01 * getMaximumError2();
}

// The pointer leads into a buffer slot or the pending entity, both of which later moves overwrite,
// so use it before the next push.
const CommonOptimizationFilter::Entity* CommonOptimizationFilter::getLastHeldEntity() const {
  if (!isEmpty()) {
    return &at(m_count - 1);
  }
  return isValidEntity(m_pendingOutputEntity) ? &m_pendingOutputEntity : nullptr;
}

void CommonOptimizationFilter::invalidateState() {
  setState({}, {}, Vector3D::getForward());
  // Must follow `setState`, which marks the state as known.
  m_unknownState = true;
}

void CommonOptimizationFilter::setState(const Vector3D& position, const Vector3D& direction, const Vector3D& toolAxis) {
  m_unknownState = false;
  m_currentPosition = position;
  m_currentDirection = direction;
  m_currentToolAxis = toolAxis;
}

void CommonOptimizationFilter::moveTo(const Vector3D& position, const Vector3D& toolAxis) {
  const Vector3D direction = m_unknownState ? Vector3D() : getDirection(m_currentPosition, position);
  // A move to the same place has no direction of its own, so the last known one is kept. From an
  // unknown state the direction becomes zero.
  const bool standsStill = !m_unknownState && direction == Vector3D();
  setState(position, standsStill ? m_currentDirection : direction, toolAxis);
}

void CommonOptimizationFilter::moveTo(const Vector3D& position) {
  moveTo(position, m_unknownState ? Vector3D::getForward() : m_currentToolAxis);
}

Vector3D CommonOptimizationFilter::getDirection(const Vector3D& from, const Vector3D& to) {
  return (to - from).isProper() ? (to - from).getNormalized() : Vector3D();
}

Vector3D CommonOptimizationFilter::getEndDirection(const Entity& entity) const {
  return isArc(entity) || isCircle(entity) ? getHelix(entity, m_currentPosition).getEndDirection()
                                           : entity.end - m_currentPosition;
}

Helix CommonOptimizationFilter::getHelix(const Entity& entity, const Vector3D& start) {
  const bool clockwise =
      entity.type == MOTION_ARC_CW || entity.type == MOTION_CIRCLE_CW || entity.type == MOTION_ARC_EXTRUDE_CW;
  // Clockwise about a normal is counterclockwise about its opposite, so the helix needs only the
  // counterclockwise kinds.
  const Vector3D normal = clockwise ? -entity.normal : entity.normal;
  if (entity.hasSweep) {
    TARN_ASSERT(entity.sweep > 0);
    return {entity.centre, start, entity.end, entity.sweep, normal};
  }
  return {entity.centre, start, entity.end, normal, isCircle(entity) ? Helix::CIRCLE_CCW : Helix::ARC_CCW};
}

unsigned CommonOptimizationFilter::getNumberOfPieces(double sweep) const {
  // Without the margin, rounding would split a piece of exactly the maximum sweep once more.
  const double pieces = std::ceil(sweep / std::min(getEffectiveMaximumSweep(), LONGEST_ARC) - Math::EPSILON);
  return pieces > 1 ? static_cast<unsigned>(std::min<double>(pieces, Helix::MAXIMUM_SEGMENTS)) : 1;
}

unsigned CommonOptimizationFilter::getFlagsOfPiece(unsigned flags, unsigned i, unsigned count) {
  return NCStream::getPieceFlags(flags, i == 1, i == count);
}

CommonOptimizationFilter::Plane CommonOptimizationFilter::getPlane(const Vector3D& normal) {
  const bool x = !Math::isZero(normal.x);
  const bool y = !Math::isZero(normal.y);
  const bool z = !Math::isZero(normal.z);
  // Exactly one component may differ from zero: (0, 0, -1) is the XY plane, while a tilted normal
  // or a zero vector has none.
  if (x + y + z != 1) {
    return PLANE_NONE;
  }
  return z ? PLANE_XY : x ? PLANE_YZ : PLANE_XZ;
}

bool CommonOptimizationFilter::doLinearizeCircularMove(const Vector3D& normal) const {
  switch (getPlane(normal)) {
    case PLANE_XY: return !m_createXYArcs;
    case PLANE_YZ: return !m_createYZArcs;
    case PLANE_XZ: return !m_createXZArcs;
    default: return true;
  }
}

}  // namespace Tarn
