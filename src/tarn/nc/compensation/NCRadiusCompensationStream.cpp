// The radius, and how each event is taken in.

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/nc/compensation/detail/Clearance.h>
#include <tarn/nc/compensation/detail/DeferredCommands.h>
#include <tarn/nc/compensation/detail/Run.h>
#include <tarn/nc/cycles/detail/ArcSplitting.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Variant.h>

#include <algorithm>
#include <utility>

namespace Tarn {

namespace {

/// Within this many margins of the gouge check from the origin, a double holds a coordinate to a 65536th of the
/// margin, which leaves room for the rounding of the offsets, the trimming and the check.
constexpr double REACH_IN_MARGINS = 0x1p36;
/// Beyond this, the squares that the geometry takes of distances would overflow.
constexpr double LARGEST_REACH = 0x1p500;

}  // namespace

void NCRadiusCompensationStream::updateOffset() {
  const bool hasSide = m_compensationActive && getRadiusCompensationFlags(m_compensation) != 0;
  const Compensation side = hasSide ? m_compensation : RADIUS_COMPENSATION_OFF;
  m_approachPending = m_approachPending || side != m_side;
  m_side = side;
  if (!hasSide) {
    m_radius = 0;
    return;
  }
  double radius = m_offset;
  if (m_offsetMode != OFFSET_MODE_VALUE) {
    const bool fromTable = m_offsetMode == OFFSET_MODE_TOOL_TABLE && m_toolTable.hasTool(m_toolNumber);
    radius = fromTable ? takeRadiusOf(m_toolTable.getTool(m_toolNumber)) : takeRadiusOf(m_tool);
  }
  // Negative or not finite, here or with the additional offset, it is NaN, and no move is offset by it. Less than
  // EPSILON below 0, it is 0.
  const auto damaged = [](double r) { return !std::isfinite(r) || r <= -Math::EPSILON; };
  radius = damaged(radius) ? Math::NOT_A_NUMBER : radius + m_additionalOffset;
  m_radius = damaged(radius) ? Math::NOT_A_NUMBER : std::max(radius, 0.0);
}

/// For turning, also notes how far the tool's programmed point lies from the centre of its tip. A negative size is
/// damaged, and gives NaN.
double NCRadiusCompensationStream::takeRadiusOf(const NCTool& tool) {
  const double factor = NCUnit::getUnitConversionFactor(tool.getUnit(), m_context.getUnit());
  double radius = (m_contextType == NCContext::TYPE_JET ? tool.getKerfWidth() : tool.getCutterDiameter()) / 2;
  if (isTurning()) {
    const auto& insert = tool.getTurningParameterization();
    radius = insert.cornerRadius;
    m_turningOriginOffset =
        (tool.getTurningOrigin() - (tool.toolOriginAtTipCenter() ? Vector2D() : insert.tipCenterPoint)) * factor;
  }
  if (!std::isfinite(radius) || radius <= -Math::EPSILON) {
    return Math::NOT_A_NUMBER;
  }
  return radius >= Math::EPSILON ? radius * factor : 0;
}

Vector3D NCRadiusCompensationStream::mapToCompensationPlane(const Vector3D& point) const {
  return isTurning() ? Vector3D(point.z, point.x, point.y) : point;
}

Vector3D NCRadiusCompensationStream::mapFromCompensationPlane(const Vector3D& point,
                                                              const Vector2D& originOffset) const {
  return isTurning() ? Vector3D(point.y + originOffset.y, point.z, point.x + originOffset.x) : point;
}

/// The moves that a program broken off without a close still holds belong to it, and are written before the next one
/// begins. Commands that wait for a move wait on, for the next program's first.
bool NCRadiusCompensationStream::onOpen() {
  while (!m_run->entities.isEmpty()) {
    if (!writeNextEntity()) {
      return false;
    }
  }
  m_firstEntity = m_approachPending = true;
  m_offsetMode = OFFSET_MODE_TOOL;
  m_additionalOffset = 0;
  m_contextType = NCContext::TYPE_MILLING;
  m_compensationActive = false;
  m_compensation = RADIUS_COMPENSATION_OFF;
  updateOffset();
  allocateEntities();
  return next().onOpen();
}

void NCRadiusCompensationStream::allocateEntities() {
  constexpr unsigned MAXIMUM_LOOK_AHEAD = 65536;
  m_run->entities.reset(std::min(m_lookAhead, MAXIMUM_LOOK_AHEAD));
}

bool NCRadiusCompensationStream::onClose() {
  // Moves are left only when the program was broken off. They may lack their trimming, but a stop must still stop.
  unsigned commands = 0;
  for (std::size_t i = 0; i < m_run->entities.size(); ++i) {
    commands = DeferredCommands::merge(commands, m_run->entities[i].commands);
  }
  m_run->entities.reset(0);
  beginRun({});
  m_approachPending = true;
  const bool accepted = writeCommands(commands) && writeCommands(std::exchange(m_pendingCommands, 0));
  return next().onClose() && accepted;
}

bool NCRadiusCompensationStream::onContext(const NCContext& context) {
  m_context = context;
  return next().onContext(context);
}

/// The moves held back are written first, with the radius that offset them; the new tool's holds for those after it.
bool NCRadiusCompensationStream::onTool(const NCTool& tool) {
  if (!m_run->entities.isEmpty() && !flush()) {
    return false;
  }
  m_tool = tool;
  m_offsetMode = OFFSET_MODE_TOOL;
  updateOffset();
  return next().onTool(tool);
}

bool NCRadiusCompensationStream::onSection() {
  if (!flush()) {
    return false;
  }
  m_firstEntity = m_approachPending = true;
  m_position = {};
  m_contextType = m_context.getType();
  updateOffset();
  return next().onSection();
}

bool NCRadiusCompensationStream::onRadiusCompensation(Compensation compensation) {
  return compensation == m_compensation ||
         (switchTo(m_compensationActive, compensation) && next().onRadiusCompensation(compensation));
}

bool NCRadiusCompensationStream::onRadiusCompensationMode(bool enable) {
  return enable == m_compensationActive ||
         (switchTo(enable, m_compensation) && next().onRadiusCompensationMode(enable));
}

bool NCRadiusCompensationStream::switchTo(bool active, Compensation compensation) {
  if (!flush()) {
    return false;
  }
  m_compensationActive = active;
  m_compensation = compensation;
  updateOffset();
  return true;
}

// A new radius holds from the next move on: the moves that are held back are trimmed for the one that offset them.

bool NCRadiusCompensationStream::onParameter(const char* name, int value) {
  const bool flushed = flush();
  if (Messages::orEmpty(name) == TARN_PRIMARY_ROOT "nc/radius-compensation/tool") {
    m_offsetMode = OFFSET_MODE_TOOL_TABLE;
    m_toolNumber = static_cast<unsigned>(value);
    updateOffset();
  }
  return flushed && next().onParameter(name, value);
}

bool NCRadiusCompensationStream::onParameter(const char* name, double value) {
  const bool flushed = flush();
  if (Messages::orEmpty(name) == TARN_PRIMARY_ROOT "nc/radius-compensation/offset") {
    m_offsetMode = OFFSET_MODE_VALUE;
    m_offset = value;
    updateOffset();
  } else if (Messages::orEmpty(name) == TARN_PRIMARY_ROOT "nc/radius-compensation/additional-offset") {
    m_additionalOffset = value;
    updateOffset();
  }
  return flushed && next().onParameter(name, value);
}

bool NCRadiusCompensationStream::onParameter(const char* name, const char* value) {
  const bool isPierce = Messages::orEmpty(name) == "action" && Messages::orEmpty(value) == "pierce";
  return isPierce || (flush() && next().onParameter(name, value));
}

bool NCRadiusCompensationStream::onCommand(Command command) {
  if (DeferredCommands::getMask(command) == 0) {
    return flush() && next().onCommand(command);
  }
  m_pendingCommands = DeferredCommands::add(m_pendingCommands, command);
  return true;
}

bool NCRadiusCompensationStream::onToolpathEntityIndex(const ToolpathEntityIndex& index) {
  m_pendingIndex = index;
  return true;
}

bool NCRadiusCompensationStream::onSpindleSpeed(double speed) {
  sendOnToolpathEntityIndex();
  return next().onSpindleSpeed(speed);
}

/// With moves held back, the number waits for the next of them. Otherwise it is passed on at once, and counts as
/// written, so that the next move does not repeat it.
bool NCRadiusCompensationStream::onLineNumber(unsigned line) {
  if (std::exchange(m_currentLineNumber, line) == line || !m_run->entities.isEmpty()) {
    return true;
  }
  if (!flush()) {
    return false;
  }
  m_lastLineNumber = line;
  return next().onLineNumber(line);
}

bool NCRadiusCompensationStream::onDwell(double time, unsigned flags) {
  if (m_run->entities.isEmpty()) {
    return flush() && next().onDwell(time, flags);
  }
  return pushInPlace(makeEntity(Entity::ENTITY_DWELL, m_position, time, flags));
}

bool NCRadiusCompensationStream::onMove(const NCMove& move) {
  if (move.isFourVector() || move.isExtrusion() || move.isCurve()) {
    m_firstEntity = false;
    return switchSide(RADIUS_COMPENSATION_OFF) && passOn(move, move.flags);
  }
  if (move.kind == NCMove::CIRCULAR) {
    return splitCircular(move);
  }
  const Compensation side = getRadiusCompensation(move.flags);
  if ((m_firstEntity && !handleFirstEntity(move.end, move.flags)) || !switchSide(side)) {
    return false;
  }
  if (side == RADIUS_COMPENSATION_OFF) {
    return passOn(move, move.isCircular() ? move.flags : move.flags & ~COMPENSATION_FLAGS);
  }
  if (!isWithinReach(move)) {
    return false;
  }
  const Vector3D normal = mapToCompensationPlane(move.normal);
  if (move.isCircular() && !(Math::isZero(normal.x) && Math::isZero(normal.y))) {
    return passOn(move, move.flags & ~COMPENSATION_FLAGS);
  }

  Entity entity = makeEntity(move.isCircular() ? Entity::ENTITY_CIRCULAR : Entity::ENTITY_LINEAR,
                             mapToCompensationPlane(move.end), move.feedrate, move.flags & ~COMPENSATION_FLAGS);
  entity.rapid = move.isRapid();
  if (move.isCircular()) {
    entity.center = mapToCompensationPlane(move.center);
    entity.fullCircle = move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CCW_CIRCLE;
    entity.ccw = (move.kind == NCMove::CCW_ARC || move.kind == NCMove::CCW_CIRCLE) == (normal.z >= 0);
  }
  return pushEntity(entity);
}

bool NCRadiusCompensationStream::switchSide(Compensation side) {
  if (side == RADIUS_COMPENSATION_OFF) {
    return !m_compensationActive || switchTo(false, side);
  }
  return (m_side == side && m_compensation == side) || switchTo(true, side);
}

/// The start of a section's first move is not known, so the move is taken to have no length.
bool NCRadiusCompensationStream::handleFirstEntity(const Vector3D& end, unsigned flags) {
  const bool compensated = m_compensationActive || (flags & COMPENSATION_FLAGS);
  if (compensated && end.getXY() == m_position.getXY() && end.z != m_position.z) {
    return false;
  }
  m_position = mapToCompensationPlane(end);
  m_firstEntity = false;
  return true;
}

bool NCRadiusCompensationStream::passOn(const NCMove& move, unsigned flags) {
  if (move.hasEnd()) {
    m_position = mapToCompensationPlane(move.end);
  }
  m_lastFeed = move.isRapid() ? m_lastFeed : move.feedrate;
  m_approachPending = true;
  NCMove passed = move;
  passed.flags = flags;
  return flush() && passed.sendTo(next());
}

bool NCRadiusCompensationStream::splitCircular(const NCMove& move) {
  if (m_firstEntity) {
    handleFirstEntity(move.end, move.flags);
    return false;
  }
  // The arcs would carry the damage on, or not be made at all.
  const bool compensated = m_compensationActive || getRadiusCompensation(move.flags) != RADIUS_COMPENSATION_OFF;
  if (compensated && !isWithinReach(move)) {
    return false;
  }
  if (compensated && !std::isfinite(move.sweep)) {
    return refuse(L"Coordinate out of range at line %1.");
  }
  Vector3D start = mapFromCompensationPlane(m_position, {});
  return ArcSplitting::writeHelical(*this, start,
                                    {move.center, move.end, move.normal, move.sweep, move.feedrate, move.flags});
}

/// Whether a compensated move, from the programmed position, can be offset and checked to the margin of the gouge
/// check: the radius and every coordinate finite, and small enough for a double to hold them much finer than the
/// margin. A move that cannot is reported and refused.
bool NCRadiusCompensationStream::isWithinReach(const NCMove& move) {
  const double reach = std::min(Clearance::getMargin(m_radius) * REACH_IN_MARGINS, LARGEST_REACH);
  const auto isWithin = [reach](const Vector3D& v) {
    return std::abs(v.x) <= reach && std::abs(v.y) <= reach && std::abs(v.z) <= reach;
  };
  const bool isTurningOffsetWithin = !isTurning() || isWithin(Vector3D::getFromVector(m_turningOriginOffset, 0));
  if (!(m_radius <= reach) || !isTurningOffsetWithin) {
    return refuse(L"Tool offset out of range at line %1.");
  }
  const bool isArcWithin = !move.isCircular() || (isWithin(move.center) && move.normal.isFinite());
  if (!isWithin(m_position) || !isWithin(move.end) || !isArcWithin) {
    return refuse(L"Coordinate out of range at line %1.");
  }
  return true;
}

/// Reports a move that cannot be compensated, with its line, and answers false.
bool NCRadiusCompensationStream::refuse(const wchar_t* message) const {
  const std::wstring text =
      Variant::getSubstitution(LocaleRegistry::localize(message).getText(), {m_currentLineNumber});
  _debug::reportInternalError(Messages::getAsString(text).c_str(), __FILE__, __LINE__);
  return false;
}

/// Begins at the programmed position, and takes with it whatever has waited for the next move.
auto NCRadiusCompensationStream::makeEntity(Entity::Type type, const Vector3D& end, double feed, unsigned flags)
    -> Entity {
  return {.type = type,
          .begin = m_position,
          .end = end,
          .feed = feed,
          .flags = flags,
          .commands = std::exchange(m_pendingCommands, 0),
          .lineNumber = m_currentLineNumber,
          .toolpathEntityIndex = std::exchange(m_pendingIndex, std::nullopt)};
}

}  // namespace Tarn
