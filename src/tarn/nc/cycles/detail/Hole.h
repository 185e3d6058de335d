#pragma once

#include <tarn/nc/cycles/NCCycle.h>

#include <algorithm>

namespace Tarn {

/// One hole while it is being expanded: its heights, and the steps that all cycles share.
///
/// Every step answers whether the target accepted it, so a cycle reads as a chain of them.
class NCCycle::Hole {
 public:
  static constexpr unsigned CUTTING = NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING);
  static constexpr unsigned LEAD_OUT = NCStream::getMovementFlags(NCStream::MOVEMENT_LEAD_OUT);
  static constexpr unsigned PLUNGE = NCStream::getMovementFlags(NCStream::MOVEMENT_PLUNGE);
  static constexpr unsigned START = NCStream::FLAG_START_CUTTING;
  static constexpr unsigned END = NCStream::FLAG_END_CUTTING;

  /// More pecks or levels than this mean that the bottom will never be reached.
  static constexpr int MAXIMUM_LEVELS = 100000;

  /// To be made before the first move, while the tool is still at its start.
  Hole(NCCycle& cycle, bool onLathe, const Vector3D& position, double clearance, double retract, double stock,
       double depth, unsigned flags)
      : clearance(clearance),
        retract(retract),
        stock(stock),
        bottom(stock - depth),
        returnHeight(clearance),
        m_cycle(cycle),
        m_position(position),
        m_onLathe(onLathe) {
    // A start below the retract height would take the tool back down into the hole, or leave it there.
    if ((flags & FLAG_RETURN_TO_START) && cycle.isCurrentPositionKnown() && (onLathe || !cycle.m_hasCustomAxis)) {
      returnHeight = std::max(onLathe ? cycle.m_position.x : cycle.getCurrentCoordinate(), retract);
    }
  }

  double clearance;
  double retract;
  double stock;
  double bottom;
  double returnHeight;

  /// Whether the hole can be drilled: its position, its heights and the cycle's `further` values are finite, and its
  /// bottom is not above the retract height, from which the tool feeds down into it. A depth of 0 from the retract
  /// height is sound.
  bool isSound(std::initializer_list<double> further) const {
    const double heights[] = {clearance, retract, stock, bottom};
    const auto finite = [](double value) { return std::isfinite(value); };
    return m_position.isFinite() && std::ranges::all_of(heights, finite) && std::ranges::all_of(further, finite) &&
           bottom <= retract;
  }

  /// The centre of the hole at a height.
  Vector3D at(double height) const {
    return m_onLathe ? Vector3D(height, m_position.y, 0) : m_cycle.getReplacedAxis(m_position, height);
  }

  /// Rapids over `point` at the clearance height, and down to the retract height.
  bool approach(const Vector3D& point) const {
    const Vector3D low = m_onLathe ? at(retract) : m_cycle.getReplacedAxis(point, retract);
    return m_cycle.onPreliminaryMotion(point, clearance, 0) && (!(retract < clearance) || m_cycle.onRapid(low, 0));
  }

  /// Rapids straight along the axis from where the tool is.
  bool liftTo(double height) const { return m_cycle.onRapid(m_cycle.getReplacedAxis(m_cycle.m_position, height), 0); }

  bool command(NCStream::Command command) const { return m_cycle.m_target->onCommand(command); }
  bool commandIf(bool condition, NCStream::Command command) const { return !condition || this->command(command); }
  bool dwell(double seconds) const { return !(seconds >= Math::EPSILON) || m_cycle.m_target->onDwell(seconds, 0); }

  /// Turns a tap the way that its hand needs.
  bool turnTap(unsigned options, bool inward) const {
    constexpr auto CW = NCStream::SPINDLE_CLOCKWISE;
    constexpr auto CCW = NCStream::SPINDLE_COUNTERCLOCKWISE;
    return commandIf(options & OPTION_LEFT_HAND, inward ? CCW : CW) &&
           commandIf(options & OPTION_RIGHT_HAND, inward ? CW : CCW);
  }

  /// The point at a height after a boring bar has moved off the wall.
  Vector3D shiftedAt(double height, double shift, double orientation) const;

  /// False when steps of `step` cannot reach the bottom within MAXIMUM_LEVELS, so that a cycle can give up before its
  /// first move instead of after a hundred thousand levels.
  bool canReachBottom(double step) const { return !((stock - bottom) / step > MAXIMUM_LEVELS + 1); }

  /// The next level down, which is exactly the bottom once it comes within rounding of it.
  double stepDown(double level, double step) const {
    return level - step < bottom + Math::EPSILON ? bottom : level - step;
  }

 protected:
  NCCycle& m_cycle;
  Vector3D m_position;

 private:
  bool m_onLathe;
};

}  // namespace Tarn
