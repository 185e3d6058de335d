#include <tarn/nc/optimization/NCOptimizationFilter.h>

#include <cmath>
#include <utility>

namespace Tarn {
namespace {

constexpr double RAPID_FEED = -1;

/// An arc of less sweep leaves as lines: a control could mistake it for a full turn.
constexpr double TINY_SWEEP = 0.005;

/// Whether the points of a path can be computed. With coordinates near the largest double, the arithmetic of the
/// path overflows, and its pieces would have no finite ends.
bool isComputable(const Helix& helix) {
  const auto isFinite = [](double value) { return std::isfinite(value); };
  return isFinite(helix.getSweep()) && isFinite(helix.getMaximumRadius()) && isFinite(helix.getHeight()) &&
         helix.getU().isFinite() && helix.getV().isFinite() && helix.getNormal().isFinite() &&
         helix.getP(0.5).isFinite() && helix.getC(0.5).isFinite();
}

}  // namespace

bool NCOptimizationFilter::onOpen() {
  if (getLookAhead() == 0) {
    return false;
  }
  // What a program left held, without a close after it, still belongs to it; but not what a refusal stopped.
  if (!std::exchange(m_outputRefused, false) && !flush(true)) {
    return false;
  }
  initialize();
  m_group = m_fiveAxisSeen = m_cuttingActive = m_cuttingStartEmitted = false;
  m_side = 0;
  m_lastOutputPosition = {};
  return next().onOpen();
}

bool NCOptimizationFilter::onClose() {
  if (!flush(true)) {
    return false;
  }
  release();
  m_cuttingActive = m_cuttingStartEmitted = false;
  return next().onClose();
}

bool NCOptimizationFilter::onContext(const NCContext& context) {
  m_context = context;
  return flush(true) && next().onContext(context);
}

bool NCOptimizationFilter::onTool(const NCTool& tool) {
  m_tool = tool;
  return flush(true) && next().onTool(tool);
}

bool NCOptimizationFilter::onSection() {
  if (!reset()) {
    return false;
  }
  const double factor = NCUnit::getUnitConversionFactor(m_tool.getUnit(), m_context.getUnit());
  setCutterRadius(factor * m_tool.getCutterDiameter() / 2);
  setCornerRadius(factor * m_tool.getCornerRadius());
  invalidateState();
  return next().onSection();
}

bool NCOptimizationFilter::onSectionEnd() { return flush(true) && next().onSectionEnd(); }

bool NCOptimizationFilter::onGroup(const char* uri) {
  return !std::exchange(m_group, true) && flushBeforeEvent() && next().onGroup(uri);
}

bool NCOptimizationFilter::onGroupEnd() { return std::exchange(m_group, false) && next().onGroupEnd(); }

bool NCOptimizationFilter::onMove(const NCMove& move) {
  const unsigned side = move.flags & COMPENSATION_FLAGS;
  const bool changesSide = std::exchange(m_side, side) != side;
  if (!beginMove(move)) {
    return false;
  }
  if (!isFilteringAllowed()) {
    return passOn(move);
  }
  if (move.isRapid()) {
    m_cuttingActive = false;
  }
  if (move.isCircular() && !isComputable(move.getHelix(getCurrentPositionInput()))) {
    return passOn(move);
  }
  // A cut that starts where the one before ends is another cut: nothing is fitted across, and the one before ends.
  if (!move.isRapid() && (move.flags & FLAG_START_CUTTING) && !m_cuttingActive && holdsCut() &&
      !flushBefore(MOVE_NON_CUTTING)) {
    return false;
  }
  // A fit takes the flags of its last move, and compensation begins and ends with the move that changes its side.
  if (changesSide && !(flushBefore(getFollowing(move, m_cuttingActive)) && reset())) {
    return false;
  }
  switch (move.kind) {
    case NCMove::RAPID:
      return push(
          {.type = MOTION_RAPID, .end = move.end, .feed = RAPID_FEED, .movement = MOVE_RAPID, .flags = move.flags});
    case NCMove::RAPID_5D: return passOnRapid5D(move);
    case NCMove::LINEAR: return push(takeFeedMove(move, MOTION_LINEAR));
    case NCMove::LINEAR_5D: return push(takeFeedMove(move, MOTION_LINEAR_5D));
    case NCMove::CCW_ARC: return filterArc(takeFeedMove(move, MOTION_ARC_CCW));
    case NCMove::CW_ARC: return filterArc(takeFeedMove(move, MOTION_ARC_CW));
    case NCMove::CCW_CIRCLE: return filterCircle(takeFeedMove(move, MOTION_CIRCLE_CCW));
    case NCMove::CW_CIRCLE: return filterCircle(takeFeedMove(move, MOTION_CIRCLE_CW));
    case NCMove::CIRCULAR: return filterCircular(move);
    default: return passOn(move);
  }
}

/// What holds for every move, filtered or not.
bool NCOptimizationFilter::beginMove(const NCMove& move) {
  if (hasUnknownState() && move.hasEnd()) {
    setState(move.end, {}, move.isFiveAxis() ? move.direction : Vector3D::getForward());
  }
  if (move.flags & FLAG_BREAK) {
    const bool isArc = move.kind == NCMove::CW_ARC || move.kind == NCMove::CCW_ARC || move.kind == NCMove::CIRCULAR;
    // An arc at a break ends the cut, unless it starts it again.
    const bool cutGoesOn = m_cuttingActive && (!isArc || (move.flags & FLAG_START_CUTTING));
    if (!flushBefore(getFollowing(move, cutGoesOn)) || !reset()) {
      return false;
    }
    if (isArc) {
      m_cuttingActive = false;
    }
  }
  m_fiveAxisSeen = m_fiveAxisSeen || move.kind == NCMove::LINEAR_5D;
  return true;
}

bool NCOptimizationFilter::passOn(const NCMove& move) {
  if (!flushBefore(getFollowing(move, m_cuttingActive)) || !restoreStart(move)) {
    return false;
  }
  if (!move.isRapid()) {
    updateCuttingMovement(move.flags);
  }
  // The move keeps its own flags, so the output's run is open after it just when the input's is.
  m_cuttingStartEmitted = !move.isRapid() && m_cuttingActive;
  if (move.isFiveAxis()) {
    moveTo(move.end, move.direction);
  }
  if (move.hasEnd()) {
    continueFrom(move.end);
    m_lastOutputPosition = move.end;
  }
  return move.sendTo(next());
}

bool NCOptimizationFilter::flushBefore(Movement following) {
  if (!flush(false)) {
    return false;
  }
  // Only the entity that the output stage holds back meets the flush; all before it know what follows them. The mark
  // goes also when the next stream throws.
  struct Forget {
    std::optional<Movement>& mark;
    ~Forget() { mark.reset(); }
  };
  m_flushFollowing = following;
  const Forget forget{m_flushFollowing};
  return flushOutputEntities();
}

NCOptimizationFilter::Movement NCOptimizationFilter::getFollowing(const NCMove& move, bool cutGoesOn) const {
  if (move.isRapid()) {
    return MOVE_RAPID;
  }
  return cutGoesOn ? MOVE_CUTTING : MOVE_NON_CUTTING;
}

bool NCOptimizationFilter::holdsCut() const {
  const Entity* held = getLastHeldEntity();
  return held && held->movement == MOVE_CUTTING;
}

/// The output's cut starts and ends where the input's does, also when a move at its start or end goes nowhere. Such a
/// move is left out while a held move of its cut can take its place, and otherwise leaves as a line.
bool NCOptimizationFilter::dropMove(Entity move) {
  if (move.movement != MOVE_CUTTING || holdsCut()) {
    setCurrentPositionInput(move.end);
    return true;
  }
  return push(
      {.type = MOTION_LINEAR, .end = move.end, .feed = move.feed, .movement = move.movement, .flags = move.flags});
}

/// An arc that passes through reads its sweep from where the output stands, which a fit or a drop may have moved to the
/// other side of the arc's end. Then a line leads back to its true start.
bool NCOptimizationFilter::restoreStart(const NCMove& move) {
  const Vector3D& start = getCurrentPositionInput();
  if (!move.isCircular() || start == m_lastOutputPosition || (move.flags & FLAG_BREAK)) {
    return true;
  }
  const bool spoiled =
      std::abs(move.getHelix(m_lastOutputPosition).getSweep() - move.getHelix(start).getSweep()) > Math::PI;
  return !spoiled || next().onLinear(start, move.feedrate, getPieceFlags(move.flags, false, false));
}

bool NCOptimizationFilter::passOnRapid5D(const NCMove& move) {
  m_fiveAxisSeen = true;
  if (!flush(true)) {
    return false;
  }
  setState(move.end, getDirection(getCurrentPositionInput(), move.end), move.direction);
  return passOn(move);
}

NCOptimizationFilter::Movement NCOptimizationFilter::updateCuttingMovement(unsigned flags) {
  const bool cutting = m_cuttingActive || (flags & FLAG_START_CUTTING);
  m_cuttingActive = cutting && !(flags & FLAG_END_CUTTING);
  return cutting ? MOVE_CUTTING : MOVE_NON_CUTTING;
}

NCOptimizationFilter::Entity NCOptimizationFilter::takeFeedMove(const NCMove& move, EntityType type) {
  return {.type = type,
          .end = move.end,
          .toolAxis = move.direction,
          .centre = move.center,
          .normal = move.normal,
          .feed = move.feedrate,
          .movement = updateCuttingMovement(move.flags),
          .flags = move.flags};
}

bool NCOptimizationFilter::filterArc(Entity arc) {
  const Helix helix = getHelix(arc, getCurrentPositionInput());
  arc.sweep = helix.getSweep();
  // By its length, not its chord: the ends of a nearly full arc are close as well.
  if (helix.getLength2() < 0.01 * getMaximumError2() && isAlreadyAt(arc.end) && !(arc.flags & FLAG_BREAK)) {
    return dropMove(arc);
  }
  if (arc.sweep < TINY_SWEEP) {
    return outputLines(arc, helix, getArcLinearizationTolerance());
  }
  if (getPreserveArcs()) {
    return push(arc);
  }
  const bool isShort = (arc.end - helix.getStart()).getSquareModulus() < Math::square(getMinimumChordLength());
  return isShort || !isWanted(arc, helix) ? outputLines(arc, helix, getArcLinearizationTolerance())
                                          : outputPieces(arc, helix, getNumberOfPieces(arc.sweep));
}

bool NCOptimizationFilter::filterCircle(Entity circle) {
  circle.sweep = Math::TWO_PI;
  if (getPreserveArcs()) {
    return push(circle);
  }
  const Helix helix = getHelix(circle, getCurrentPositionInput());
  if (!isWanted(circle, helix)) {
    return outputLines(circle, helix, getMaximumError());
  }
  if (getEffectiveMaximumSweep() >= Math::TWO_PI) {
    return getPreserveFullCircles() ? outputPieces(circle, helix, 1)
                                    : flushBefore(static_cast<Movement>(circle.movement)) && pushOutputEntity(circle);
  }
  // A circle event is always a whole turn, so the pieces are arcs.
  circle.type = circle.type == MOTION_CIRCLE_CCW ? MOTION_ARC_CCW : MOTION_ARC_CW;
  return outputPieces(circle, helix, getNumberOfPieces(Math::TWO_PI));
}

/// Whether an arc or a circle that need not be preserved lies within the limits for fitted arcs.
bool NCOptimizationFilter::isWanted(const Entity& entity, const Helix& helix) const {
  return isRadiusAllowed(helix.getMaximumRadius()) && helix.getSweep() >= getMinimumSweep() &&
         !doLinearizeCircularMove(entity.normal);
}

/// Becomes counter-clockwise arcs of at most a half turn, whose sweep follows from their ends.
bool NCOptimizationFilter::filterCircular(const NCMove& move) {
  const Vector3D start = getCurrentPositionInput();
  const Vector3D normal = move.sweep >= 0 ? move.normal : -move.normal;
  const Helix helix(move.center, start, move.end, std::abs(move.sweep), normal);
  const double halfTurns = std::ceil((helix.getSweep() - Math::EPSILON) / Math::PI);
  if (!(halfTurns <= Helix::MAXIMUM_SEGMENTS)) {
    return passOn(move);
  }
  const auto count = static_cast<unsigned>(halfTurns);
  if (count == 0 && start == move.end && !(move.flags & FLAG_BREAK)) {
    return dropMove(takeFeedMove(move, MOTION_LINEAR));
  }
  // Rounding can put the end of a tiny sweep just behind its start, where an arc would go all the way round.
  const auto wrapsAround = [&] {
    return Helix(move.center, start, move.end, normal, Helix::ARC_CCW).getSweep() > helix.getSweep() + Math::PI;
  };
  if (count == 0 || wrapsAround()) {
    return onLinear(move.end, move.feedrate, move.flags);
  }
  for (unsigned i = 1; i <= count; ++i) {
    const Vector3D end = helix.getP(static_cast<double>(i) / count);
    if (!onCCWArc(move.center, end, normal, move.feedrate, getFlagsOfPiece(move.flags, i, count))) {
      return false;
    }
  }
  return true;
}

bool NCOptimizationFilter::outputLines(Entity entity, const Helix& helix, double tolerance) {
  entity.type = MOTION_LINEAR;
  return outputPieces(entity, helix, helix.getNumberOfSegments(tolerance));
}

/// Goes past the buffer, so that what was split on purpose is not fitted together again.
bool NCOptimizationFilter::outputPieces(const Entity& entity, const Helix& helix, unsigned count) {
  bool accepted = flushBefore(static_cast<Movement>(entity.movement));
  Entity piece = entity;
  piece.sweep = helix.getSweep() / count;
  for (unsigned i = 1; accepted && i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    piece.end = helix.getP(t);
    piece.centre = helix.getC(t);
    piece.flags = getFlagsOfPiece(entity.flags, i, count);
    accepted = pushOutputEntity(piece);
  }
  return accepted;
}

bool NCOptimizationFilter::dispatchEntity(const Entity& entity, unsigned nextMovement) {
  m_outputRefused = !sendEntity(entity, nextMovement);
  return !m_outputRefused;
}

bool NCOptimizationFilter::sendEntity(const Entity& entity, unsigned nextMovement) {
  const unsigned flags = updateCuttingFlags(entity, m_flushFollowing.value_or(static_cast<Movement>(nextMovement)));
  const unsigned rapidFlags = entity.flags & COMPENSATION_FLAGS;
  const Vector3D start = std::exchange(m_lastOutputPosition, entity.end);
  switch (entity.type) {
    case MOTION_RAPID: return next().onRapid(entity.end, rapidFlags);
    case MOTION_LINEAR: return next().onLinear(entity.end, entity.feed, flags);
    case MOTION_RAPID_5D: return next().onRapid5D(entity.end, entity.toolAxis, rapidFlags);
    case MOTION_LINEAR_5D: return next().onLinear5D(entity.end, entity.toolAxis, entity.feed, flags);
    case MOTION_ARC_CCW:
    case MOTION_ARC_CW: return dispatchArc(entity, start, flags);
    case MOTION_CIRCLE_CCW: return next().onCCWCircle(entity.centre, entity.end, entity.normal, entity.feed, flags);
    case MOTION_CIRCLE_CW: return next().onCWCircle(entity.centre, entity.end, entity.normal, entity.feed, flags);
    default: return false;
  }
}

/// The entity's flags, with start and end of cutting where the output has them.
unsigned NCOptimizationFilter::updateCuttingFlags(const Entity& entity, unsigned nextMovement) {
  const bool cutting = entity.movement == MOVE_CUTTING;
  const bool starts = cutting && !m_cuttingStartEmitted;
  const bool ends = cutting && nextMovement != MOVE_CUTTING;
  m_cuttingStartEmitted = cutting && !ends;
  const unsigned others = entity.flags & ~(FLAG_START_CUTTING | FLAG_END_CUTTING);
  return others | (starts ? FLAG_START_CUTTING : 0) | (ends ? FLAG_END_CUTTING : 0);
}

bool NCOptimizationFilter::dispatchArc(const Entity& arc, const Vector3D& start, unsigned flags) {
  const Helix helix = getHelix(arc, start);
  const auto event = arc.type == MOTION_ARC_CCW ? &NCStream::onCCWArc : &NCStream::onCWArc;
  const unsigned count = getNumberOfPieces(helix.getSweep());
  for (unsigned i = 1; i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    if (!(next().*event)(helix.getC(t), helix.getP(t), arc.normal, arc.feed, getFlagsOfPiece(flags, i, count))) {
      return false;
    }
  }
  return true;
}

}  // namespace Tarn
