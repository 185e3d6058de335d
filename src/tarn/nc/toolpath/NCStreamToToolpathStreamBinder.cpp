/*
 * Translates NC moves into ToolpathMove values and sends them to the target, whose answer goes
 * back to the producer. onMove turns away what a toolpath cannot express, converts the rest and
 * passes full circles through sendCircle. That method needs the start of the move, so send records
 * each end point, and the ends of groups and sections clear it.
 */
#include <tarn/nc/toolpath/NCStreamToToolpathStreamBinder.h>

#include <cmath>

namespace Tarn {
namespace {

constexpr double SECONDS_PER_MINUTE = 60;

bool hasCounterpart(const NCMove& move) {
  return !move.isCurve() && move.kind != NCMove::CIRCULAR && move.kind != NCMove::CIRCULAR_EXTRUDE;
}

// Circular moves have to be tested first, since an extruding arc would otherwise become
// LINEAR_EXTRUDE.
ToolpathMove::Kind getToolpathKind(const NCMove& move) {
  if (move.isCircular()) {
    return move.isExtrusion() ? ToolpathMove::CIRCULAR_EXTRUDE : ToolpathMove::CIRCULAR;
  }
  if (move.isFiveAxis()) {
    return move.isFourVector() ? ToolpathMove::LINEAR_ZXN : ToolpathMove::LINEAR_5D;
  }
  return move.isExtrusion() ? ToolpathMove::LINEAR_EXTRUDE : ToolpathMove::LINEAR;
}

ToolpathMove getAsToolpathMove(const NCMove& move) {
  const bool clockwise =
      move.kind == NCMove::CW_ARC || move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CW_ARC_EXTRUDE;
  return {.kind = getToolpathKind(move),
          .end = move.end,
          .center = move.center,
          .normal = clockwise ? -move.normal : move.normal,
          .direction = move.direction,
          .xAxis = move.xAxis,
          .contactNormal = move.contactNormal,
          .feedrate = move.isRapid() ? std::nullopt : std::optional(move.feedrate),
          .extrusion = move.extrusion,
          .movement = move.isRapid() ? NCStream::MOVEMENT_RAPID : NCStream::getMovement(move.flags)};
}

}  // namespace

bool NCStreamToToolpathStreamBinder::refuse() { return false; }

bool NCStreamToToolpathStreamBinder::onMove(const NCMove& move) {
  if (!hasCounterpart(move)) {
    return refuse();
  }
  const bool circle = move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CCW_CIRCLE;
  return circle ? sendCircle(getAsToolpathMove(move)) : send(getAsToolpathMove(move));
}

bool NCStreamToToolpathStreamBinder::send(const ToolpathMove& move) {
  // Recorded even if the target then answers false.
  m_position = move.end;
  return move.sendTo(*m_target);
}

// An arc whose ends coincide, seen along its axis, has no sweep. That holds for one turn of a helix as well.
bool NCStreamToToolpathStreamBinder::sendCircle(const ToolpathMove& circle) {
  const Vector3D axis = circle.normal.getNormalized();
  // With no known start the turn is taken as flat, beginning where it ends.
  const Vector3D toStart = m_position.value_or(circle.end) - circle.end;
  if (toStart.getAcross(axis).getSquareModulus() > Math::EPSILON2) {
    return send(circle);
  }
  ToolpathMove firstHalf = circle;
  // The point opposite the end, at half the height. From (10, 0, 0) to (10, 0, -4) about the Z
  // axis through the origin, this gives (-10, 0, -2). A reversed normal gives the same point, as
  // its sign cancels out in the axial part.
  firstHalf.end += (circle.center - circle.end).getAcross(axis) * 2 + axis * (Vector3D::dot(toStart, axis) / 2);
  return send(firstHalf) && send(circle);
}

bool NCStreamToToolpathStreamBinder::onSpindleSpeed(double speed) {
  m_spindleSpeed = speed;
  return m_target->onSpindleSpeed(speed);
}

// The sign of a speed may tell the sense of turning, which does not change how long a revolution takes.
bool NCStreamToToolpathStreamBinder::onDwell(double time, unsigned flags) {
  if (!(flags & FLAG_DWELL_REVOLUTIONS)) {
    return m_target->onDwell(time);
  }
  const double revolutionsPerSecond = std::abs(m_spindleSpeed.value_or(0)) / SECONDS_PER_MINUTE;
  // At 1200 revolutions per minute, 10 revolutions are 10 / 20 = 0.5 seconds. The test comes first
  // so that nothing is divided by 0.
  return revolutionsPerSecond > 0 && m_target->onDwell(time / revolutionsPerSecond);
}

bool NCStreamToToolpathStreamBinder::onGroupEnd() {
  m_position.reset();
  return m_target->onGroupEnd();
}

bool NCStreamToToolpathStreamBinder::onTurnGroupEnd() {
  m_position.reset();
  return m_target->onTurnGroupEnd();
}

bool NCStreamToToolpathStreamBinder::onSectionEnd() {
  m_position.reset();
  return refuse();
}

bool NCStreamToToolpathStreamBinder::onClose() {
  m_position.reset();
  m_spindleSpeed.reset();
  return m_target->onClose();
}

}  // namespace Tarn
