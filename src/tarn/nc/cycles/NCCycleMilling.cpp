#include <tarn/nc/cycles/detail/Hole.h>

#include <algorithm>
#include <utility>

namespace Tarn {
namespace {

constexpr double MAXIMUM_TURNS = 1000;
/// More passes, or half circles on one level, than this mean a stepover that is too small to be meant.
constexpr double MAXIMUM_STEPS = 1e6;

bool isPositive(double length) { return length >= Math::EPSILON; }

double getPathRadius(double diameter, double toolDiameter) { return std::max(diameter - toolDiameter, 0.0) / 2; }

double getSign(NCCycle::Direction direction) { return direction == NCCycle::DIRECTION_CLIMB ? 1 : -1; }

unsigned getSideFlags(NCCycle::Compensation compensation, NCCycle::Direction direction) {
  if (compensation == NCCycle::COMPENSATION_COMPUTER) {
    return 0;
  }
  const bool left = (direction == NCCycle::DIRECTION_CLIMB) != (compensation == NCCycle::COMPENSATION_INVERSE_WEAR);
  return left ? NCStream::FLAG_COMPENSATION_LEFT : NCStream::FLAG_COMPENSATION_RIGHT;
}

/// Calls `cut(diameter, isLast)` for passes that widen by twice the stepover and end at the full diameter.
template <typename Cut>
bool cutPasses(NCCycle& cycle, unsigned count, double stepover, double diameter, Cut cut) {
  if (!isPositive(diameter)) {
    return false;
  }
  // Passes that widen by a stepover that is not positive would be wider than the diameter asked for.
  if (count > MAXIMUM_STEPS || (count > 0 && std::isnan(stepover)) || (count > 1 && !isPositive(stepover))) {
    cycle.onError(NCCycle::ERROR_BAD_STEPOVER);
    return false;
  }
  for (unsigned left = count; left > 0; --left) {
    const double passDiameter = diameter - (2.0 * left - 2) * stepover;
    if (!isPositive(passDiameter) || !cut(passDiameter, left == 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace

/// A bore or a thread: a hole with a helix from the stock to the bottom.
class NCCycle::MilledHole : public Hole {
 public:
  explicit MilledHole(const Hole& hole) : Hole(hole) {}

  double radius = 0;
  double sweep = 0;
  Vector3D normal;
  /// The flags of a move along the wall.
  unsigned cutting = CUTTING;

  /// Works out the helix. Answers false when there can be none.
  bool plan(double depth, double diameter, double pitch, Direction direction, Compensation compensation) {
    if (pitch < Math::EPSILON) {
      return m_cycle.giveUp(ERROR_BAD_PITCH);
    }
    if (m_cycle.m_turning) {
      return m_cycle.giveUp(ERROR_NOT_FOR_TURNING);
    }
    const Compensation effective = m_cycle.m_forceComputerCompensation ? COMPENSATION_COMPUTER : compensation;
    if (effective > COMPENSATION_INVERSE_WEAR) {
      return false;
    }
    radius = getPathRadius(diameter, effective == COMPENSATION_CONTROL ? 0 : m_cycle.getToolDiameter());
    sweep = Math::TWO_PI * depth / pitch;
    normal = m_cycle.getAxis() * getSign(direction);
    cutting = CUTTING | getSideFlags(effective, direction);
    return std::abs(sweep) <= MAXIMUM_TURNS * Math::TWO_PI || m_cycle.giveUp(ERROR_TOO_MANY_TURNS);
  }

  bool isWiderThanTool() const { return radius > Math::EPSILON; }

  /// The point of the tool's circle at an angle about the cycle's axis. The helix meets the bottom at angle 0.
  Vector3D wallAt(double height, double angle) const {
    return m_cycle.getReplacedAxis(m_position + m_cycle.getRadialOffset(Vector2D::getPolar(radius, angle)), height);
  }

  /// Approaches over `point`, and feeds down to the top of the material.
  bool descend(const Vector3D& point, double feedrate) const {
    return approach(m_cycle.getReplacedAxis(point, clearance)) &&
           (!(retract > stock) || m_cycle.onLinear(m_cycle.getReplacedAxis(point, stock), feedrate, CUTTING));
  }

  /// Rapids out from the centre, where every pass ends.
  bool leave() const { return m_cycle.onRapid(at(returnHeight), 0); }
};

double NCCycle::getToolDiameter() const {
  return ToolGeometry::isFormMill(m_tool.getType()) ? m_tool.getCutterDiameter() : 2 * m_tool.getShadowShoulderRadius();
}

bool NCCycle::leavesRidges(double stepover) const {
  // Rings of a pocket's floor further apart than the tool is wide leave the floor standing between them. A tool of no
  // width is not sized, and its path is taken as it is.
  const double toolDiameter = getToolDiameter();
  return toolDiameter >= Math::EPSILON && stepover > toolDiameter + Math::EPSILON;
}

bool NCCycle::fitsTool(double diameter, bool needsRoom) {
  // As wide as the tool, within rounding, is a plunge; narrower would cut the part oversize all round.
  const double room = diameter - getToolDiameter();
  return (needsRoom ? room > 2 * Math::EPSILON : room >= -Math::EPSILON) || giveUp(ERROR_BAD_RADIUS);
}

bool NCCycle::onBoreMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                            unsigned numberOfSteps, double stepover, double diameter, double pitch, double feedrate,
                            double, Direction direction, Compensation compensation, bool, unsigned flags) {
  // Only the bore itself must be as wide as the tool: a first pass that is narrower is a plunge at the centre.
  return (!isPositive(diameter) || numberOfSteps == 0 || fitsTool(diameter, false)) &&
         cutPasses(*this, numberOfSteps, stepover, diameter, [&](double passDiameter, bool isLast) {
           return millBore(position, clearance, retract, stock, depth, passDiameter, pitch, feedrate, direction,
                           compensation, isLast ? flags : flags & ~FLAG_REPEAT_PASS);
         });
}

bool NCCycle::onBoreMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                            double diameter, double pitch, double feedrate, double, Direction direction,
                            Compensation compensation, bool, unsigned flags) {
  return fitsTool(diameter, false) && millBore(position, clearance, retract, stock, depth, diameter, pitch, feedrate,
                                               direction, compensation, flags);
}

bool NCCycle::millBore(const Vector3D& position, double clearance, double retract, double stock, double depth,
                       double diameter, double pitch, double feedrate, Direction direction, Compensation compensation,
                       unsigned flags) {
  MilledHole bore(Hole(*this, false, position, clearance, retract, stock, depth, flags));
  if (!bore.plan(depth, diameter, pitch, direction, compensation)) {
    return false;
  }
  const Vector3D center = bore.at(bore.bottom);
  const Vector3D helixStart = bore.wallAt(stock, -getSign(direction) * bore.sweep);
  const Vector3D helixEnd = bore.wallAt(bore.bottom, 0);
  // A control switches its compensation on and off on a straight move, so then the tool enters and leaves radially.
  const bool radial = compensation != COMPENSATION_COMPUTER;
  const bool repeats = flags & FLAG_REPEAT_PASS;

  const auto circle = [&](bool isLast) {
    return onCCWCircle(center, helixEnd, bore.normal, feedrate, bore.cutting | (isLast ? Hole::END : 0));
  };
  const auto cutWall = [&] {
    return (!radial || onLinear(helixStart, feedrate, bore.cutting)) &&
           onHelical(center, helixEnd, bore.normal, bore.sweep, feedrate, bore.cutting | Hole::START) &&
           (!repeats || circle(false)) && circle(true) &&
           (radial ? onLinear(center, feedrate, Hole::CUTTING)
                   : onCCWArc((helixEnd + center) / 2, center, bore.normal, feedrate, Hole::LEAD_OUT));
  };
  return bore.descend(radial ? position : helixStart, feedrate) &&
         (bore.isWiderThanTool() ? cutWall() : onLinear(center, feedrate, Hole::PLUNGE | Hole::START | Hole::END)) &&
         bore.leave();
}

bool NCCycle::onThreadMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                              unsigned numberOfSteps, double stepover, double diameter, double pitch, double feedrate,
                              double dwell, Direction direction, Compensation compensation, bool lastPoint,
                              unsigned flags, bool rightHanded) {
  return cutPasses(*this, numberOfSteps, stepover, diameter, [&](double passDiameter, bool isLast) {
    const auto pass = [&] {
      return onThreadMilling(position, clearance, retract, stock, depth, passDiameter, pitch, feedrate, dwell,
                             direction, compensation, lastPoint, flags & ~FLAG_REPEAT_PASS, rightHanded);
    };
    return pass() && (!isLast || !(flags & FLAG_REPEAT_PASS) || pass());
  });
}

bool NCCycle::onThreadMilling(const Vector3D& position, double clearance, double retract, double stock, double depth,
                              double diameter, double pitch, double feedrate, double dwell, Direction direction,
                              Compensation compensation, bool, unsigned flags, bool rightHanded) {
  MilledHole thread(Hole(*this, false, position, clearance, retract, stock, depth, flags));
  // A tool as wide as the thread has no room to cut it, whoever takes off its radius.
  if (!thread.plan(depth, diameter, pitch, direction, compensation) || !fitsTool(diameter, true) ||
      !thread.isWiderThanTool() || !thread.descend(position, feedrate)) {
    return false;
  }
  // A right-hand thread rises counter-clockwise.
  const bool upward = (direction == DIRECTION_CLIMB) == rightHanded;
  const Vector3D center = thread.at(thread.bottom);
  const Vector3D lowEnd = thread.wallAt(thread.bottom, 0);
  const Vector3D highEnd = thread.wallAt(stock, (upward ? 1 : -1) * getSign(direction) * thread.sweep);

  const bool atStart = upward ? onLinear(center, feedrate, Hole::CUTTING) && onLinear(lowEnd, feedrate, thread.cutting)
                              : onLinear(highEnd, feedrate, Hole::CUTTING);
  return atStart &&
         onHelical(center, upward ? highEnd : lowEnd, thread.normal, thread.sweep, feedrate,
                   thread.cutting | Hole::START | Hole::END) &&
         thread.dwell(dwell) && onLinear(upward ? thread.at(stock) : center, feedrate, Hole::CUTTING) && thread.leave();
}

bool NCCycle::onClearCircularPocket(const Vector3D& position, double clearance, double retract, double stock,
                                    double depth, double incrementalDepth, double stepover, double diameter,
                                    double feedrate, double plungeFeedrate, Direction direction, unsigned flags) {
  if (Math::isZero(depth) ? !(incrementalDepth > -Math::EPSILON) : !isPositive(incrementalDepth)) {
    return giveUp(ERROR_BAD_STEPDOWN);
  }
  if (!isPositive(diameter)) {
    return giveUp(ERROR_BAD_DIAMETER);
  }
  const double radius = getPathRadius(diameter, getToolDiameter());
  if (!isPositive(stepover) || !(2 * radius / stepover <= MAXIMUM_STEPS) || leavesRidges(stepover)) {
    return giveUp(ERROR_BAD_STEPOVER);
  }
  if (!fitsTool(diameter, false)) {
    return false;
  }
  if (radius <= Math::EPSILON) {
    return onDrilling(position, clearance, retract, stock, depth, plungeFeedrate, 0);
  }

  const Hole pocket(*this, false, position, clearance, retract, stock, depth, flags);
  if (!pocket.canReachBottom(incrementalDepth)) {
    return false;
  }
  const auto plungeTo = [&](double level) { return onLinear(pocket.at(level), plungeFeedrate, Hole::PLUNGE); };
  if (!pocket.approach(position) || (retract > stock && !plungeTo(stock))) {
    return false;
  }
  double level = stock;
  for (int i = 0; i < Hole::MAXIMUM_LEVELS; ++i) {
    level = pocket.stepDown(level, incrementalDepth);
    const bool isLast = level == pocket.bottom;
    if (!plungeTo(level) ||
        !onClearCircularPocket(pocket.at(level), stepover, diameter, feedrate, direction,
                               isLast ? flags : flags & ~FLAG_REPEAT_PASS) ||
        !onLinear(pocket.at(level), feedrate, Hole::CUTTING)) {
      return false;
    }
    if (isLast) {
      return onRapid(pocket.at(pocket.returnHeight), 0);
    }
  }
  return false;
}

bool NCCycle::onClearCircularPocket(const Vector3D& center, double stepover, double diameter, double feedrate,
                                    Direction direction, unsigned flags) {
  const double finalRadius = getPathRadius(diameter, getToolDiameter());
  if (!isPositive(stepover) || leavesRidges(stepover)) {
    return giveUp(ERROR_BAD_STEPOVER);
  }
  if (!isPositive(finalRadius)) {
    return giveUp(ERROR_BAD_RADIUS);
  }
  if (!isCurrentPositionKnown()) {
    return false;
  }
  const Vector3D middle = getProjected(center);
  const double startRadius = (m_position - middle).getModulus();
  if (!(2 * (finalRadius - startRadius) / stepover <= MAXIMUM_STEPS)) {
    return giveUp(ERROR_BAD_STEPOVER);
  }
  const bool startsOffCenter = 2 * startRadius > Math::EPSILON;
  const Vector3D firstSide = startsOffCenter ? (m_position - middle) / startRadius : getRadialOffset({0, 1});
  const Vector3D normal = getAxis() * getSign(direction);
  const bool repeats = flags & FLAG_REPEAT_PASS;

  auto nextFlags = [start = Hole::START]() mutable { return Hole::CUTTING | std::exchange(start, 0); };
  const auto circle = [&](unsigned circleFlags) {
    return onCCWCircle(middle, Vector3D(m_position), normal, feedrate, circleFlags);
  };
  // Half circles that end on alternate sides of the centre, each half a stepover further out.
  const auto spiralOut = [&] {
    double radius = startRadius;
    for (int i = 1; radius < finalRadius; ++i) {
      radius = std::min(startRadius + i * stepover / 2, finalRadius);
      const Vector3D end = middle + firstSide * (i % 2 == 1 ? radius : -radius);
      if (!onCCWArc((end + m_position) / 2, end, normal, feedrate, nextFlags())) {
        return false;
      }
    }
    return true;
  };
  const auto widen = [&] {
    return (!startsOffCenter || circle(nextFlags())) && spiralOut() && circle(nextFlags() | (repeats ? 0 : Hole::END));
  };
  return (!(finalRadius > startRadius) || widen()) && (!repeats || circle(nextFlags() | Hole::END));
}

bool NCCycle::onThreadTurning(const Vector3D& end, double clearance, double incrementalX, double incrementalZ,
                              double feedrate, unsigned) {
  const double y = m_position.y;
  const double startZ = end.z - incrementalZ;
  return isCurrentPositionKnown() && onRapid({m_position.x, y, startZ}, 0) && onRapid({clearance, y, startZ}, 0) &&
         onRapid({end.x - incrementalX, y, startZ}, 0) &&
         onLinear(end, feedrate, Hole::CUTTING | Hole::START | Hole::END) && onRapid({clearance, end.y, end.z}, 0);
}

}  // namespace Tarn
