/*
 * Passes toolpath events on to an NC stream as sections, with cutting runs, breaks and
 * compensation marked by flags. Moves and spindle speeds go through push, which holds the newest
 * one and sends the one before it, since only the next event tells whether a cutting run goes on.
 * Most other events first call endRun, which sends the held entity as the last of its run and so
 * keeps the order of events. The section is opened late, by the first event that calls
 * startSection. State changes mostly follow acceptance by the target, so a refused entity stays
 * held.
 */
#include <tarn/nc/toolpath/ToolpathToNCStreamBinder.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <utility>

namespace Tarn {
namespace {

using Binder = ToolpathToNCStreamBinder;

/// In the order of ToolpathMove::Kind.
constexpr Binder::Type TYPES[] = {Binder::TYPE_LINEAR,         Binder::TYPE_LINEAR_5D, Binder::TYPE_LINEAR_ZXN,
                                  Binder::TYPE_LINEAR_EXTRUDE, Binder::TYPE_CIRCULAR,  Binder::TYPE_CIRCULAR_EXTRUDE};

constexpr std::string_view COMMENT = "comment";
// What a rapid carries when the compensation and break flags are left out.
constexpr unsigned RAPID_FLAGS = NCStream::getMovementFlags(NCStream::MOVEMENT_RAPID);

// Relies on the order of the enumerators: 0 to 3 are lines, 4 and 5 arcs, and the spindle speed at
// 9 is no line either.
bool isStraight(Binder::Type type) { return type <= Binder::TYPE_LINEAR_EXTRUDE; }

/// Lines with at most a tool axis give up the guided movements for plain ones.
NCStream::Movement getNCMovement(Binder::Type type, NCStream::Movement movement) {
  // The other types keep a guided rapid as it is. It then differs from MOVEMENT_RAPID, so sendMove
  // sends it as a feed move.
  if (type != Binder::TYPE_LINEAR && type != Binder::TYPE_LINEAR_5D) {
    return movement;
  }
  switch (movement) {
    case NCStream::MOVEMENT_GUIDED_RAPID: return NCStream::MOVEMENT_RAPID;
    case NCStream::MOVEMENT_GUIDED_LEAD: return NCStream::MOVEMENT_LEAD_OUT;
    default: return movement;
  }
}

}  // namespace

bool ToolpathToNCStreamBinder::expectOpen() const { return isOpen(); }

bool ToolpathToNCStreamBinder::startSection() {
  // The flag falls only once the target has accepted the section, so after a refusal the next
  // caller tries again.
  if (m_path.sectionPending && !m_target->onSection()) {
    return false;
  }
  m_path.sectionPending = false;
  return true;
}

bool ToolpathToNCStreamBinder::isProcessMovement(const Entity& entity) {
  return entity.type != TYPE_SPINDLE_SPEED && NCStream::isCuttingMovement(entity.move.movement);
}

bool ToolpathToNCStreamBinder::push(const Entity& entity) {
  // The new entity decides how the held one ends. If the held one is refused, it stays held and
  // the new one is not taken.
  if (!flush(isProcessMovement(entity))) {
    return false;
  }
  m_path.held = entity;
  return true;
}

bool ToolpathToNCStreamBinder::flush(bool nextIsProcess) {
  if (m_path.held && !dispatch(*m_path.held, nextIsProcess)) {
    return false;
  }
  m_path.held.reset();
  // An index goes out after the entity that was held when it came, and so just before the move it
  // announces: with move A held, index 2 and then move B send A, index 2, and hold B. The exchange
  // empties it, so it is sent once; a second index before the next flush replaces the first.
  if (const auto index = std::exchange(m_pendingIndex, std::nullopt)) {
    // A stream that has no use for indices refuses them, which is no reason to stop.
    m_target->onToolpathEntityIndex(*index);
  }
  return true;
}

bool ToolpathToNCStreamBinder::dispatch(const Entity& entity, bool nextIsProcess) {
  if (entity.type == TYPE_SPINDLE_SPEED) {
    // A speed set before the first move opens the section, so that it is in force when the cutting starts.
    return startSection() && m_target->onSpindleSpeed(entity.spindleSpeed);
  }
  // Checked before startSection, so that a refused arc does not leave an opened section behind.
  if (m_path.sectionPending && !isStraight(entity.type)) {
    return false;
  }
  // Cutting mode is on only if the move before was told that cutting goes on, so this move has to
  // cut. A caller of dispatch or flush that passes the wrong `nextIsProcess` breaks this.
  TARN_CHECK(isProcessMovement(entity) || !m_path.cuttingMode, "cuttingMode == false");
  return startSection() && dispatchMove(entity, nextIsProcess);
}

bool ToolpathToNCStreamBinder::dispatchMove(const Entity& entity, bool nextIsProcess) {
  const bool cutting = isProcessMovement(entity);
  unsigned flags = m_compensationFlags | (m_breakPending ? NCStream::FLAG_BREAK : 0);
  if (cutting) {
    // For rapid, cut, cut, rapid, the first cut gets the start flag and the second the end flag. A
    // lone cut gets both. A spindle speed between two cuts ends the run, and the second cut starts
    // a new one.
    flags |= (m_path.cuttingMode ? 0 : NCStream::FLAG_START_CUTTING) | (nextIsProcess ? 0 : NCStream::FLAG_END_CUTTING);
  }
  // The spindle speed goes first, so that it is in force for the move. It is looked up by the
  // movement as it came in, while sendMove looks up the feed by the movement after getNCMovement.
  if (!adjustSpindleSpeed(entity.move.movement) || !sendMove(entity.type, entity.move, flags)) {
    return false;
  }
  // Reached only when the move was accepted: a refused move that is sent again still carries the
  // break and the same cutting flags.
  m_breakPending = false;
  m_lastPosition = entity.move.end;
  m_path.lastMovement = entity.move.movement;
  m_path.cuttingMode = cutting && nextIsProcess;
  return true;
}

bool ToolpathToNCStreamBinder::adjustSpindleSpeed(Movement movement) {
  // Speeds are looked up only when the movement changes. A toolpath starts with rapid as its last
  // movement, so leading rapids send no speed.
  if (!m_feedsAndSpeeds.outputSpindleSpeeds || movement == m_path.lastMovement) {
    return true;
  }
  const double speed = m_feedsAndSpeeds.getSpindleSpeed(movement);
  if (speed == m_path.lastSpindleSpeed) {
    return true;
  }
  if (m_path.insideGroup) {
    // A cycle runs the spindle in its own way.
    m_path.lastSpindleSpeed = UNKNOWN_SPEED;
    return true;
  }
  if (!m_target->onSpindleSpeed(speed)) {
    return false;
  }
  m_path.lastSpindleSpeed = speed;
  return true;
}

bool ToolpathToNCStreamBinder::sendMove(Type type, const ToolpathMove& move, unsigned flags) {
  const Movement movement = getNCMovement(type, move.movement);
  const bool rapid = movement == NCStream::MOVEMENT_RAPID;
  // A feed given with the move wins over the one of its movement.
  const double feed = move.feedrate ? *move.feedrate : m_feedsAndSpeeds.getFeedrate(movement);
  flags |= NCStream::getMovementFlags(movement);
  NCStream& target = *m_target;
  switch (type) {
    case TYPE_LINEAR:
      return rapid ? target.onRapid(move.end, m_turnTNRonCannedCycleRapid ? flags : RAPID_FLAGS)
                   : target.onLinear(move.end, feed, flags);
    case TYPE_LINEAR_5D:
      return rapid ? target.onRapid5D(move.end, move.direction, RAPID_FLAGS)
                   : target.onLinear5D(move.end, move.direction, feed, flags);
    case TYPE_LINEAR_ZXN:
      return rapid ? target.onRapid5D(move.end, move.direction, move.xAxis, move.contactNormal, RAPID_FLAGS)
                   : target.onLinear5D(move.end, move.direction, move.xAxis, move.contactNormal, feed, flags);
    case TYPE_LINEAR_EXTRUDE: return target.onLinearExtrude(move.end, feed, move.extrusion);
    case TYPE_CIRCULAR:
      return rapid ? sendRapidArc(move) : target.onCCWArc(move.center, move.end, move.normal, feed, flags);
    case TYPE_CIRCULAR_EXTRUDE:
      return target.onCCWArcExtrude(move.center, move.end, move.normal, feed, move.extrusion, flags);
    default: return true;
  }
}

bool ToolpathToNCStreamBinder::sendRapidArc(const ToolpathMove& arc) {
  // The arc starts at the end of the last accepted move, so dispatchMove must not move
  // m_lastPosition on before this has run.
  const Helix helix = arc.getHelix(m_lastPosition);
  const unsigned count = helix.getNumberOfSegments(m_linearizationTolerance);
  // Counts from 1 because the tool already stands at the start: 4 segments end at 0.25, 0.5, 0.75
  // and 1 of the arc, the last being its end. The cast keeps the division from being one of
  // integers, which would give 0 for all but the last.
  for (unsigned i = 1; i <= count; ++i) {
    if (!m_target->onRapid(helix.getP(static_cast<double>(i) / count), RAPID_FLAGS | m_compensationFlags)) {
      return false;
    }
  }
  return true;
}

bool ToolpathToNCStreamBinder::onOpen() {
  // A file may hold several toolpaths with no close between them. Each keeps its moves and gets a section of its own.
  if (isOpen() && !onClose()) {
    return false;
  }
  // Resets all of Path, so a new section is pending again. The compensation side, a pending break
  // and the last position are kept outside it and carry over.
  m_path = {.open = true};
  return !m_outputMovementType || announceFeedrates();
}

bool ToolpathToNCStreamBinder::announceFeedrates() {
  for (unsigned movement = NCStream::MOVEMENT_LEAD_IN; NCStream::isMovement(movement); ++movement) {
    const std::string name = std::string("movement:") + NCStream::getMovementId(movement);
    // Goes through onParameter, which needs the binder to be open already and does not start the
    // section: these parameters arrive before `onSection`.
    if (!onParameter(name.c_str(), m_feedsAndSpeeds.getFeedrate(Movement{movement}))) {
      return false;
    }
  }
  return true;
}

bool ToolpathToNCStreamBinder::onClose() {
  // startSection gives even a toolpath without moves a section to end. The binder stays open if
  // any step is refused, so the close can be tried again.
  if (!endRun() || !startSection() || !m_target->onSectionEnd()) {
    return false;
  }
  m_path.open = false;
  return true;
}

bool ToolpathToNCStreamBinder::onMove(const ToolpathMove& move) {
  // The kind is an index into TYPES, so a new kind needs its entry at the same place there.
  Entity entity{.type = TYPES[move.kind], .move = move};
  // Changed before the move is held, so that the spindle speed, the flags, the feed and the choice
  // of event all follow the high feed movement.
  if (m_forceHighFeedrate && move.isRapid()) {
    entity.move.movement = NCStream::MOVEMENT_HIGH_FEED;
  }
  return expectOpen() && push(entity);
}

bool ToolpathToNCStreamBinder::onSpindleSpeed(double speed) {
  return expectOpen() && push({.type = TYPE_SPINDLE_SPEED, .spindleSpeed = speed});
}

bool ToolpathToNCStreamBinder::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  if (!expectOpen()) {
    return false;
  }
  m_pendingIndex = index;
  return true;
}

bool ToolpathToNCStreamBinder::onBreak() {
  // The held move came before the break. Sending it first keeps it from taking the break flag,
  // which belongs to the next move.
  if (!endRun()) {
    return false;
  }
  m_breakPending = true;
  return true;
}

bool ToolpathToNCStreamBinder::onToolChange() { return endRun() && startSection() && m_target->onToolChange(); }

bool ToolpathToNCStreamBinder::onDwell(double time) { return endRun() && startSection() && m_target->onDwell(time, 0); }

bool ToolpathToNCStreamBinder::onCommand(unsigned command) {
  return endRun() && startSection() && m_target->onCommand(NCStream::Command{command});
}

bool ToolpathToNCStreamBinder::onGroup(const char* uri) {
  // The held move lies before the group and has to go out while insideGroup is still false, or its
  // spindle speed would be held back.
  const bool flushed = endRun();
  m_path.insideGroup = true;
  return flushed && startSection() && m_target->onGroup(uri);
}

bool ToolpathToNCStreamBinder::onGroupEnd() {
  // The last move of the group is sent while insideGroup is still true, for the same reason in
  // reverse.
  const bool flushed = endRun();
  m_path.insideGroup = false;
  return flushed && m_target->onGroupEnd();
}

bool ToolpathToNCStreamBinder::onTurnGroup(const char* uri) {
  return endRun() && startSection() && m_target->onTurnGroup(uri);
}

bool ToolpathToNCStreamBinder::onTurnGroupEnd() { return endRun() && m_target->onTurnGroupEnd(); }

bool ToolpathToNCStreamBinder::onMachineAxisOrdering(const AxisOrdering& ordering) {
  // Does not start the section, so before the first move this reaches the target ahead of
  // `onSection`.
  return endRun() && m_target->onMachineAxisOrdering(ordering);
}

bool ToolpathToNCStreamBinder::onMachineAxisValues(const AxisValues& values) {
  return endRun() && m_target->onMachineAxisValues(values);
}

bool ToolpathToNCStreamBinder::onParameter(const char* name, const Point3D& value) {
  return endRun() && m_target->onParameter(name, value);
}

bool ToolpathToNCStreamBinder::onParameter(const char* name, int value) {
  return endRun() && m_target->onParameter(name, value);
}

bool ToolpathToNCStreamBinder::onParameter(const char* name, double value) {
  return endRun() && m_target->onParameter(name, value);
}

bool ToolpathToNCStreamBinder::onParameter(const char* name, const wchar_t* value) {
  return endRun() &&
         (Messages::orEmpty(name) == COMMENT ? m_target->onComment(value) : m_target->onParameter(name, value));
}

bool ToolpathToNCStreamBinder::onParameter(const char* name, const char* value) {
  if (Messages::orEmpty(name) == RADIUS_COMPENSATION_PARAMETER) {
    // Flags are read when a move is sent, not when it is held, so the held move has to leave
    // before the side changes. The parameter itself is not passed on.
    return endRun() && setCompensation(Messages::orEmpty(value));
  }
  return endRun() &&
         (Messages::orEmpty(name) == COMMENT ? m_target->onComment(value) : m_target->onParameter(name, value));
}

bool ToolpathToNCStreamBinder::setCompensation(std::string_view side) {
  if (side == "center") {
    m_compensationFlags = 0;
  } else if (side == "left" || side == "right") {
    // Flipping inverts the comparison: with it on, "left" gives true != true, which is right, and
    // "right" gives false != true, which is left.
    const bool left = (side == "left") != m_flipRadiusCompensation;
    m_compensationFlags = left ? NCStream::FLAG_COMPENSATION_LEFT : NCStream::FLAG_COMPENSATION_RIGHT;
  } else {
    // Any other text, an empty one included, is refused and leaves the side as it was.
    return false;
  }
  return true;
}

}  // namespace Tarn
