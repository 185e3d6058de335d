/*
 * Turns moves written in rotary angles into positions and tool directions, using the kinematics in
 * `m_machine`. The first five-axis move switches five-axis mode on; from then on three-axis lines
 * and arcs are mapped too, at the angles last reached. Long rotations are sent in small steps.
 * Each mapped move starts from the part position, machine position and angles that the one before
 * left. `m_absoluteDirection` tells whether `m_angles` holds angles or a direction vector, so the
 * two have to change together.
 */
#include <tarn/nc/filters/NCMap5D.h>
#include <tarn/nc/filters/detail/Moves.h>
#include <tarn/utils/math/Helix.h>

namespace Tarn {
namespace {

constexpr Message REMAP_TOOL = TARN_PRIMARY_ROOT "nc/remap-tool";
constexpr Message CHOOSE_SHORTER_SWEEP = TARN_PRIMARY_ROOT "nc/choose-shorter-angular-sweep";
constexpr Message RESET_ROTATIONAL_AXIS = TARN_PRIMARY_ROOT "nc/reset-rotational-axis";

// The value of RESET_ROTATIONAL_AXIS.
constexpr unsigned RESET_AXIS_BITS = 3;
// Added to the axis index: code 1 brings the angle at index 1 to between 0 and 360, and code 5
// brings it to between -180 and 180.
constexpr unsigned RESET_AROUND_ZERO = 4;

constexpr double TURN = 360;
constexpr double HALF_TURN = 180;

/// A half turn keeps its sign.
double getShorterWay(double degrees) {
  // The remainder keeps the sign of the input: 270 gives 270 - 360 = -90, and -270 gives 90.
  const double rest = std::fmod(degrees, TURN);
  return std::abs(rest) > HALF_TURN ? rest - std::copysign(TURN, rest) : rest;
}

double unwind(double degrees, bool aroundZero) {
  if (aroundZero) {
    const double unwound = getShorterWay(degrees);
    // A half turn reached by unwinding from above comes out negative: 540 becomes -180, while 180
    // itself stays.
    return unwound == HALF_TURN && degrees > HALF_TURN ? -HALF_TURN : unwound;
  }
  const double rest = std::fmod(degrees, TURN);
  return rest < 0 ? rest + TURN : rest;
}

bool isInMachineCoordinates(const NCMove& move) { return move.flags & NCStream::FLAG_MACHINE_COORDINATES; }
bool hasAbsoluteDirection(const NCMove& move) { return move.flags & NCStream::FLAG_ABSOLUTE_DIRECTION; }

/// Exactly `to` at 1.
Vector3D interpolate(const Vector3D& from, const Vector3D& to, double t) {
  return t == 1 ? to : from * (1 - t) + to * t;
}

}  // namespace

Vector3D NCMap5D::getMappedAngles(const Vector3D& previous, const Vector3D& wanted) const {
  if (!m_chooseClosestAngle) {
    return wanted;
  }
  const Vector3D way = wanted - previous;
  // Going from 350 to a wanted 10, the way is -340, which shortens to 20, so the result is 370.
  // Angles may thus grow beyond a full turn, until a reset unwinds them.
  return previous + Vector3D(getShorterWay(way.x), getShorterWay(way.y), getShorterWay(way.z));
}

bool NCMap5D::onOpen() {
  m_contextReceived = false;
  m_firstMove = true;
  m_fiveAxisMode = false;
  m_partPosition = {};
  m_angles = {};
  m_absoluteDirection = false;
  m_anglesUnsettled = false;
  return next().onOpen();
}

bool NCMap5D::onParameter(const char* name, int value) {
  const Message uri = Messages::orEmpty(name);
  if (uri == REMAP_TOOL) {
    // The arrival alone counts, not the value. `onTool` only stores the tool, so a new tool's
    // length takes effect here or at the next section.
    updateToolLength();
  } else if (uri == CHOOSE_SHORTER_SWEEP) {
    m_chooseClosestAngle = value != 0;
  } else if (uri == RESET_ROTATIONAL_AXIS && !resetRotationalAxis(static_cast<unsigned>(value))) {
    return false;
  }
  return next().onParameter(name, value);
}

bool NCMap5D::resetRotationalAxis(unsigned code) {
  const unsigned axis = code & RESET_AXIS_BITS;
  // Two bits can also hold 3, which is no axis. The caller then refuses the parameter without
  // forwarding it.
  if (axis > 2) {
    return false;
  }
  // A held direction vector has no angles to unwind; the request is still accepted.
  if (!m_absoluteDirection) {
    m_angles[axis] = unwind(m_angles[axis], code & RESET_AROUND_ZERO);
  }
  return true;
}

bool NCMap5D::onContext(const NCContext& context) {
  m_contextReceived = true;
  m_previousContext = m_context;
  m_context = context;
  // A machine built from a configuration has a zero tool axis, which would turn into zero
  // directions. `onSection` makes sure that a context has come before it goes on.
  m_machine.setToolAxis(Vector3D::getForward());
  return next().onContext(m_context);
}

bool NCMap5D::onTool(const NCTool& tool) {
  m_tool = tool;
  return next().onTool(tool);
}

bool NCMap5D::onToolChange() {
  m_firstMove = false;
  return next().onToolChange();
}

bool NCMap5D::onSection() {
  if (!m_contextReceived && !onContext(NCContext())) {
    return false;
  }
  updateToolLength();
  if (m_context.getPlane() != m_previousContext.getPlane() ||
      m_context.getToolAxis() != m_previousContext.getToolAxis()) {
    // Two flags, since `m_firstMove` is cleared by the next mapped or forwarded move, by a dwell
    // or by a tool change, whereas `m_anglesUnsettled` waits for a move that brings angles of its
    // own.
    m_firstMove = true;
    m_anglesUnsettled = true;
    // On a plane whose forward axis is Z the mode stays on, and three-axis moves go on being
    // mapped at the held angles.
    if (!Math::isZero(m_context.getPlane().getForward().z - 1)) {
      m_fiveAxisMode = false;
    }
  }
  return next().onSection();
}

void NCMap5D::updateToolLength() {
  const double factor = NCUnit::getUnitConversionFactor(m_tool.getUnit(), m_context.getUnit());
  m_machine.setToolLength(factor * m_tool.getDimension(ToolGeometry::TOOL_HOLDER).z);
}

bool NCMap5D::onDwell(double time, unsigned flags) {
  m_firstMove = false;
  return next().onDwell(time, flags);
}

bool NCMap5D::onMove(const NCMove& move) {
  if (!Moves::isPlain(move)) {
    return move.sendTo(next());
  }
  if (move.isFiveAxis()) {
    return mapFiveAxis(move);
  }
  // Before the first five-axis move there is nothing to map, and an arc in machine coordinates is
  // already where the machine needs it.
  if (!m_fiveAxisMode || (move.isCircular() && isInMachineCoordinates(move))) {
    return forward(move);
  }
  return move.isCircular() ? mapCircular(move) : mapThreeAxis(move);
}

bool NCMap5D::forward(const NCMove& move) {
  m_firstMove = false;
  m_machinePosition = move.end;
  if (!move.sendTo(next())) {
    return false;
  }
  // In five-axis mode only arcs in machine coordinates get here, so the part position is worked
  // back from the end.
  m_partPosition = m_fiveAxisMode ? m_machine.getPosition(move.end, m_angles) : move.end;
  return true;
}

bool NCMap5D::mapThreeAxis(const NCMove& move) {
  NCMove kept = move;
  kept.kind = move.isRapid() ? NCMove::RAPID_5D : NCMove::LINEAR_5D;
  kept.direction = m_angles;
  // The flag has to describe what `m_angles` holds, not what the move carried. While that is a
  // direction, `mapFiveAxis` refuses the move unless it is in machine coordinates.
  kept.flags = (move.flags & ~FLAG_ABSOLUTE_DIRECTION) | (m_absoluteDirection ? FLAG_ABSOLUTE_DIRECTION : 0);
  return mapFiveAxis(kept, true);
}

bool NCMap5D::mapCircular(const NCMove& move) {
  m_firstMove = false;
  if (m_absoluteDirection) {
    return false;
  }
  const NCTransform5D::State state = m_machine.transform(move.end, m_angles);
  NCMove mapped = move;
  // The angles stand still during the arc, so it stays an arc and one move is enough. Centre and
  // end are points and get the full transform; the normal is a direction and is only turned.
  mapped.center = m_machine.transform(move.center, m_angles).position;
  mapped.end = state.position;
  mapped.normal = state.orientation * move.normal;
  m_machinePosition = state.position;
  if (!mapped.sendTo(next())) {
    return false;
  }
  m_partPosition = move.end;
  return true;
}

bool NCMap5D::mapFiveAxis(const NCMove& move, bool inherited) {
  m_fiveAxisMode = true;
  // The first angles after a change of plane are taken as they come, in one step: the program starts afresh there.
  const bool startsAfresh = m_anglesUnsettled && !inherited;
  const Vector3D angles = startsAfresh && !hasAbsoluteDirection(move) ? move.direction : getTarget(move);
  const bool positionAsGiven = isInMachineCoordinates(move);
  if (!angles.isFinite() || (hasAbsoluteDirection(move) && !positionAsGiven)) {
    return false;
  }
  const bool inOneStep = m_firstMove || startsAfresh || m_absoluteDirection || hasAbsoluteDirection(move);
  // Each step turns an axis by less than a degree: a sweep of 0.5 gives 1 step, 1 gives 2, and 90
  // gives 91.
  const double count = inOneStep ? 1 : std::floor(getSweep(angles) + 1);
  // Compared as a double, because converting a value too large for `unsigned` is undefined.
  if (count > Helix::MAXIMUM_SEGMENTS) {
    return false;
  }
  m_firstMove = false;
  if (!sendSteps(move, angles, static_cast<unsigned>(count), positionAsGiven)) {
    return false;
  }
  // The state changes only after every step was accepted. `sendSteps` also interpolates from the
  // old `m_angles` and `m_partPosition`, so they must not be set before it.
  m_partPosition = positionAsGiven ? m_machine.getPosition(move.end, angles) : move.end;
  m_angles = angles;
  m_absoluteDirection = hasAbsoluteDirection(move);
  // Inherited angles settle nothing; the first move with its own angles still starts afresh.
  m_anglesUnsettled = m_anglesUnsettled && inherited;
  return true;
}

Vector3D NCMap5D::getTarget(const NCMove& move) const {
  if (hasAbsoluteDirection(move)) {
    return move.isRapid() ? move.direction : move.direction.getNormalized();
  }
  // After a direction vector there is no earlier angle to measure the shorter way from, so the
  // wanted angles are taken as they are.
  return m_absoluteDirection ? move.direction : getMappedAngles(m_angles, move.direction);
}

double NCMap5D::getSweep(const Vector3D& angles) const {
  const auto sweepOf = [way = angles - m_angles](const ConfigurableNCTransform5D::Axis& axis) {
    // An angle that drives neither of these axes adds no steps. If one axis turns 10 degrees and
    // the other 45, the sweep is 45.
    return axis.valid ? std::abs(way[axis.coordinate]) : 0;
  };
  return std::max(sweepOf(m_machine.getConfiguration().axisU), sweepOf(m_machine.getConfiguration().axisV));
}

bool NCMap5D::sendSteps(const NCMove& move, const Vector3D& angles, unsigned count, bool positionAsGiven) {
  // Interpolates in the coordinates the move was written in, so the steps lie on a straight line
  // there.
  const Vector3D start = positionAsGiven ? m_machinePosition : m_partPosition;
  NCMove step = move;
  for (unsigned i = 0; i < count; ++i) {
    // The last quotient is exactly 1, which `interpolate` needs to return the programmed end
    // without rounding.
    const double t = (i + 1.0) / count;
    const Vector3D position = interpolate(start, move.end, t);
    const Vector3D stepAngles = interpolate(m_angles, angles, t);
    if (positionAsGiven) {
      step.end = position;
      // A move with a direction of its own always comes as one step, so there is nothing to
      // interpolate.
      step.direction = hasAbsoluteDirection(move) ? angles : m_machine.getDirection(stepAngles);
    } else {
      // Every step is transformed at its own angles, which keeps the step points on the straight
      // line in the part while the machine positions may follow a curve.
      const NCTransform5D::State state = m_machine.transform(position, stepAngles);
      step.end = state.position;
      step.direction = state.direction;
    }
    step.flags = Moves::getInterpolatedFlags(move.flags, i == 0, i + 1 == count);
    if (!step.sendTo(next())) {
      return false;
    }
  }
  m_machinePosition = step.end;
  return true;
}

}  // namespace Tarn
