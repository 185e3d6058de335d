/*
 * Expands a probing cycle into linear moves that touch a feature's surfaces and draw back from
 * them. `onProbing` checks the numbers, puts an `EmberCycleExpansionFilter` in front of the target
 * and runs a `ProbePathExpander` on it. `expandProbing` sets `m_start`, from which the paths are
 * measured, checks the size and picks the expansion for the cycle. Each expansion calls `begin`
 * once, which opens a level, and sends its steps through `write`. A refused move ends the path,
 * and the level is closed only after a complete one.
 */
#include <tarn/nc/cycles/EmberCycleExpansionFilter.h>
#include <tarn/nc/cycles/ProbePathExpander.h>
#include <tarn/utils/math/Helix.h>

#include <algorithm>
#include <array>

namespace Tarn {
namespace {

constexpr auto RAPID = NCStream::MOVEMENT_RAPID;
constexpr auto LEAD_IN = NCStream::MOVEMENT_LEAD_IN;
constexpr auto LEAD_OUT = NCStream::MOVEMENT_LEAD_OUT;

// Takes radians.
Vector3D towards(double angle) { return Vector3D::getFromVector(Vector2D::getPolar(angle)); }

Vector3D signedAxis(const Vector3D& axis, bool positive) { return positive ? axis : -axis; }

template <typename Touch>
std::array<Touch, 4> fourSides(double sizeX, double sizeY) {
  // Distances run from the middle, hence the halves: sizes of 40 by 20 give 10 for both Y sides
  // and 20 for both X sides. The order here is the order in which the sides are touched.
  return {{{Vector3D::Y, sizeY / 2}, {-Vector3D::Y, sizeY / 2}, {Vector3D::X, sizeX / 2}, {-Vector3D::X, sizeX / 2}}};
}

}  // namespace

bool NCCycle::onProbing(ProbeCycleProperties properties) {
  const Vector3D start = *SafePointer(properties.position);
  // A value that is not a number would send the probe nowhere.
  const double values[] = {properties.feedrate,      properties.probeDiameter,
                           properties.clearance,     properties.featureClearance,
                           properties.depth,         properties.approachDistance,
                           properties.touchSpacing,  properties.planeAngle,
                           properties.pcdStartAngle, properties.sizeX,
                           properties.sizeY,         properties.angle1,
                           properties.angle2,        properties.angle3};
  // All the values are checked, even those that the chosen cycle does not use, so a NaN in
  // `angle3` refuses a plain X probing too.
  if (!start.isFinite() || !std::ranges::all_of(values, [](double value) { return std::isfinite(value); })) {
    return false;
  }
  // The expander writes to this filter, not to `m_target`, because its path contains the filter's
  // own level commands.
  EmberCycleExpansionFilter filter(m_target);
  return ProbePathExpander(&filter, properties).expandProbing(start, NCStream::MOVEMENT_LEAD_IN);
}

bool ProbePathExpander::expandProbing(Vector3D start, NCStream::Movement) {
  m_start = start;
  // The size is checked first, so a probe that does not fit is refused before any move is written.
  return fitsFeature() && expandCycle() && m_target->onCommand(EmberCycleExpansionFilter::CLOSE_LEVEL);
}

bool ProbePathExpander::fitsFeature() const {
  // A probe of negative size would touch every surface from its far side, inside the material.
  if (!(m_cycle.probeDiameter >= 0)) {
    return false;
  }
  // A probe wider than the hole or channel that it touches from the inside would go through the wall it touches.
  const auto fits = [&](std::initializer_list<double> sizes) {
    // Equal sizes pass: the probe then has no room to travel, but does not go through the wall
    // either.
    return std::ranges::all_of(sizes, [&](double size) { return m_cycle.probeDiameter <= size; });
  };
  switch (m_cycle.cycle) {
    case NCCycle::CYCLE_PROBING_X_CHANNEL:
    case NCCycle::CYCLE_PROBING_Y_CHANNEL:
    case NCCycle::CYCLE_PROBING_X_CHANNEL_WITH_ISLAND:
    case NCCycle::CYCLE_PROBING_Y_CHANNEL_WITH_ISLAND:
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE:
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE_WITH_ISLAND:
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE:
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE_WITH_ISLAND: return fits({m_cycle.sizeX});
    case NCCycle::CYCLE_PROBING_XY_RECTANGULAR_HOLE:
    case NCCycle::CYCLE_PROBING_XY_RECTANGULAR_HOLE_WITH_ISLAND: return fits({m_cycle.sizeX, m_cycle.sizeY});
    case NCCycle::CYCLE_PROBING_XY_PCD_HOLE:
    // In the cycles on a pitch circle `sizeX` is the diameter of that circle, and `sizeY` is the
    // diameter of each hole.
    case NCCycle::CYCLE_PROBING_XY_PCD_HOLE_WITH_ISLAND: return fits({m_cycle.sizeY});
    // Bosses and walls are touched from the outside, where the probe's width is no limit.
    default: return true;
  }
}

bool ProbePathExpander::expandCycle() {
  const double radius = m_cycle.sizeX / 2;
  const auto circle = fourSides<Touch>(m_cycle.sizeX, m_cycle.sizeX);
  const auto rectangle = fourSides<Touch>(m_cycle.sizeX, m_cycle.sizeY);
  // A partial circle is touched in three given directions instead of along the four axes, each at
  // the full radius.
  const Touch partial[] = {
      {towards(m_cycle.angle1), radius}, {towards(m_cycle.angle2), radius}, {towards(m_cycle.angle3), radius}};
  // `hole` keeps the probe down between touches, which needs a free middle. `around` lifts it
  // after each touch, so that it can cross an island or a boss.
  const auto hole = [&](std::span<const Touch> touches) {
    return begin(m_start) && touchFromMiddle(m_start, touches, INSIDE);
  };
  const auto around = [&](std::span<const Touch> touches, Side side) {
    return begin(m_start) && touchEachFromAbove(m_start, touches, side);
  };

  switch (m_cycle.cycle) {
    case NCCycle::CYCLE_PROBING_X: return expandProbingXOrY(Vector3D::X);
    case NCCycle::CYCLE_PROBING_Y: return expandProbingXOrY(Vector3D::Y);
    case NCCycle::CYCLE_PROBING_Z: return expandProbingZ();
    case NCCycle::CYCLE_PROBING_X_CHANNEL: return expandProbingXOrYChannel(Vector3D::X);
    case NCCycle::CYCLE_PROBING_Y_CHANNEL: return expandProbingXOrYChannel(Vector3D::Y);
    case NCCycle::CYCLE_PROBING_X_CHANNEL_WITH_ISLAND: return expandProbingXOrYChannelWithIsland(Vector3D::X);
    case NCCycle::CYCLE_PROBING_Y_CHANNEL_WITH_ISLAND: return expandProbingXOrYChannelWithIsland(Vector3D::Y);
    case NCCycle::CYCLE_PROBING_X_WALL: return expandProbingXOrYWall(Vector3D::X);
    case NCCycle::CYCLE_PROBING_Y_WALL: return expandProbingXOrYWall(Vector3D::Y);
    case NCCycle::CYCLE_PROBING_X_PLANE_ANGLE: return expandProbingXOrYPlaneAngle(true);
    case NCCycle::CYCLE_PROBING_Y_PLANE_ANGLE: return expandProbingXOrYPlaneAngle(false);
    case NCCycle::CYCLE_PROBING_XY_INNER_CORNER: return expandProbingXYInnerCorner();
    case NCCycle::CYCLE_PROBING_XY_OUTER_CORNER: return expandProbingXYOuterCorner();
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE: return hole(circle);
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE_WITH_ISLAND: return around(circle, INSIDE);
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_BOSS: return around(circle, OUTSIDE);
    case NCCycle::CYCLE_PROBING_XY_RECTANGULAR_HOLE: return hole(rectangle);
    case NCCycle::CYCLE_PROBING_XY_RECTANGULAR_HOLE_WITH_ISLAND: return around(rectangle, INSIDE);
    case NCCycle::CYCLE_PROBING_XY_RECTANGULAR_BOSS: return around(rectangle, OUTSIDE);
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE: return hole(partial);
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE_WITH_ISLAND: return around(partial, INSIDE);
    case NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_BOSS: return around(partial, OUTSIDE);
    case NCCycle::CYCLE_PROBING_XY_PCD_HOLE: return expandProbingXYPcd(&ProbePathExpander::touchFromMiddle, INSIDE);
    case NCCycle::CYCLE_PROBING_XY_PCD_HOLE_WITH_ISLAND:
      return expandProbingXYPcd(&ProbePathExpander::touchEachFromAbove, INSIDE);
    case NCCycle::CYCLE_PROBING_XY_PCD_BOSS: return expandProbingXYPcd(&ProbePathExpander::touchEachFromAbove, OUTSIDE);
    // A cycle that is not listed is refused before `begin`, so nothing has been written for it.
    default: return false;
  }
}

bool ProbePathExpander::expandProbingXOrY(const Vector3D& axis) {
  const Vector3D low = atTouchHeight(m_start);
  const Vector3D contact = low + signedAxis(axis, m_cycle.positiveX) * m_cycle.approachDistance;
  return begin(m_start) &&
         write({{m_start, LEAD_IN}, {low, LEAD_IN}, {contact, LEAD_IN}, {low, LEAD_OUT}, {m_start, LEAD_OUT}});
}

bool ProbePathExpander::expandProbingZ() {
  // The touch is the move down to touch height itself, so this path has no sideways move.
  return begin(m_start) && write({{aboveStart(m_cycle.clearance), RAPID},
                                  {m_start, LEAD_IN},
                                  {atTouchHeight(m_start), LEAD_IN},
                                  {m_start, LEAD_OUT}});
}

bool ProbePathExpander::expandProbingXOrYChannel(const Vector3D& axis) {
  const Vector3D low = atTouchHeight(m_start);
  // The probe's centre stops one probe radius short of the wall: a channel of 30 and a probe of 6
  // give 12 to each side. `fitsFeature` keeps this from turning negative, which would swap the
  // sides.
  const Vector3D reach = axis * ((m_cycle.sizeX - m_cycle.probeDiameter) / 2);
  return begin(m_start) && write({{m_start, LEAD_IN},
                                  {low, LEAD_IN},
                                  {low + reach, LEAD_IN},
                                  {low, LEAD_OUT},
                                  {low - reach, LEAD_IN},
                                  {low, LEAD_OUT}});
}

bool ProbePathExpander::expandProbingXOrYChannelWithIsland(const Vector3D& axis) {
  const Vector3D overIsland = aboveStart(m_cycle.featureClearance);
  const auto side = [&](const Vector3D& direction) {
    // Both sides begin and end at `overIsland`, so the way from one to the other leads over the
    // island and not through it.
    return touchFromAbove(overIsland, {direction, m_cycle.sizeX / 2}, INSIDE, overIsland.z) &&
           write({{overIsland, LEAD_OUT}});
  };
  return begin(overIsland) && write({{aboveStart(m_cycle.clearance), RAPID}, {overIsland, RAPID}}) && side(axis) &&
         side(-axis);
}

bool ProbePathExpander::expandProbingXOrYWall(const Vector3D& axis) {
  const Vector3D overWall = aboveStart(m_cycle.featureClearance);
  const auto side = [&](const Vector3D& direction) {
    // `OUTSIDE` puts the probe beyond the wall's faces, `sizeX / 2` from its middle. The return to
    // `overWall` comes before the change of side.
    return write({{overWall, LEAD_IN}}) &&
           touchFromAbove(m_start, {direction, m_cycle.sizeX / 2}, OUTSIDE, m_start.z) && write({{overWall, LEAD_OUT}});
  };
  return begin(m_start) && write({{aboveStart(m_cycle.clearance), RAPID}}) && side(axis) && side(-axis);
}

bool ProbePathExpander::expandProbingXOrYPlaneAngle(bool alongX) {
  const Vector3D alongPlane = towards(m_cycle.planeAngle);
  // The part of the plane's direction at right angles to the probe's travel. For travel along X
  // that is its Y part.
  const double acrossProbing = alongX ? alongPlane.y : alongPlane.x;
  // A plane parallel to the travel would never be met, and the divisions below would be by zero.
  // At angle 0 with travel along X this part is 0.
  if (!(std::abs(acrossProbing) >= Math::EPSILON)) {
    return false;
  }
  // Scaled so that the two touches lie `touchSpacing` apart across the travel. With a spacing of
  // 10 and a plane at 60 degrees probed along X, the offset is 5.77 long and its Y part is 5.
  const Vector3D offset = alongPlane * (m_cycle.touchSpacing / 2 / acrossProbing);
  // Lengthened so that the probe covers `approachDistance` at right angles to the plane: 4 at 60
  // degrees becomes a travel of 4.62 along X.
  const Vector3D travel =
      signedAxis(alongX ? Vector3D::X : Vector3D::Y, m_cycle.positiveX) * (m_cycle.approachDistance / acrossProbing);
  const Vector3D low = atTouchHeight(m_start);
  // Both starting points lie on a line parallel to the plane, so the same travel serves for both
  // touches.
  const auto touchFrom = [&](const Vector3D& from) {
    return write({{from, LEAD_IN}, {from + travel, LEAD_IN}, {from, LEAD_OUT}});
  };
  return begin(m_start) && write({{aboveStart(m_cycle.clearance), RAPID}, {low, LEAD_IN}}) && touchFrom(low - offset) &&
         touchFrom(low + offset) && write({{low, LEAD_OUT}, {m_start, LEAD_OUT}});
}

bool ProbePathExpander::expandProbingXYInnerCorner() {
  const Vector3D x = signedAxis(Vector3D::X, m_cycle.positiveX);
  const Vector3D y = signedAxis(Vector3D::Y, m_cycle.positiveY);
  const Vector3D low = atTouchHeight(m_start);
  const bool twice = m_cycle.touchSpacing > 0;
  const auto wall = [&](const Vector3D& towardsWall, const Vector3D& towardsCorner) {
    const Vector3D travel = towardsWall * m_cycle.approachDistance;
    // The second touch of a wall is made further from the corner, so it stays on the same wall.
    const Vector3D second = low - towardsCorner * m_cycle.touchSpacing;
    return write({{low + travel, LEAD_IN}, {low, LEAD_OUT}}) &&
           (!twice || write({{second, LEAD_OUT}, {second + travel, LEAD_IN}, {second, LEAD_OUT}}));
  };
  // No return to `low` is needed between the walls: the first ends at `low` or straight behind it
  // along `x`, and the next touch runs along `x` through `low`. After the second wall the probe
  // may stand off `low`, hence the last step.
  return begin(m_start) && write({{low, LEAD_IN}}) && wall(y, x) && wall(x, y) && (!twice || write({{low, LEAD_OUT}}));
}

bool ProbePathExpander::expandProbingXYOuterCorner() {
  const Vector3D x = signedAxis(Vector3D::X, m_cycle.positiveX);
  const Vector3D y = signedAxis(Vector3D::Y, m_cycle.positiveY);
  const Vector3D low = atTouchHeight(m_start);
  // Twice the sum of approach and probe radius. With an approach of 5 and a probe of 6 this is 16,
  // so a start 8 short of the corner ends up 8 beyond it.
  const double pastCorner = 2 * m_cycle.approachDistance + m_cycle.probeDiameter;
  const auto wall = [&](const Vector3D& towardsWall, const Vector3D& alongWall) {
    const auto touchAt = [&](double distance) {
      const Vector3D from = low + alongWall * distance;
      return write({{from, LEAD_IN}, {from + towardsWall * m_cycle.approachDistance, LEAD_IN}, {from, LEAD_OUT}});
    };
    // The return to `low` must stay: a straight move from beside one wall to beside the other
    // would run across the corner.
    return touchAt(pastCorner) && (!(m_cycle.touchSpacing > 0) || touchAt(pastCorner + m_cycle.touchSpacing)) &&
           write({{low, LEAD_OUT}});
  };
  return begin(m_start) && write({{low, LEAD_IN}}) && wall(y, x) && wall(x, y);
}

bool ProbePathExpander::expandProbingXYPcd(bool (ProbePathExpander::*probeFeature)(const Vector3D&,
                                                                                   std::span<const Touch>, Side),
                                           Side side) {
  // Beyond the cap the path would not end in any time that matters, so it is refused before it starts.
  if (m_cycle.featureCount > static_cast<int>(Helix::MAXIMUM_SEGMENTS)) {
    return false;
  }
  const auto touches = fourSides<Touch>(m_cycle.sizeY, m_cycle.sizeY);
  bool accepted = begin(m_start) && write({{m_start, LEAD_IN}});
  // With a count of zero or less no feature is touched, and only the moves at the start are
  // written.
  for (int i = 0; accepted && i < m_cycle.featureCount; ++i) {
    // The features are evenly spaced, and the start angle is converted from degrees: four features
    // from 45 degrees lie at 45, 135, 225 and 315.
    const double angle = i * (Math::TWO_PI / m_cycle.featureCount) + Math::toRadians(m_cycle.pcdStartAngle);
    // Either way of probing begins and ends at the feature's own top, so the probe travels between
    // features at the height of `m_start`.
    accepted = (this->*probeFeature)(m_start + towards(angle) * (m_cycle.sizeX / 2), touches, side);
  }
  return accepted && write({{m_start, LEAD_IN}});
}

bool ProbePathExpander::touchFromMiddle(const Vector3D& top, std::span<const Touch> touches, Side side) {
  const Vector3D low = atTouchHeight(top);
  const auto touchOne = [&](const Touch& touch) {
    // The cast uses `side` as a sign for the probe's radius, so this relies on `INSIDE` being -1
    // and `OUTSIDE` 1. In a hole of 30, a probe of 6 stops at 12 from the middle.
    return write(
        {{low + touch.direction * (touch.distance + static_cast<int>(side) * m_cycle.probeDiameter / 2), LEAD_IN},
         {low, LEAD_OUT}});
  };
  return write({{top, LEAD_IN}, {low, LEAD_IN}}) && std::ranges::all_of(touches, touchOne) && write({{top, LEAD_OUT}});
}

bool ProbePathExpander::touchEachFromAbove(const Vector3D& top, std::span<const Touch> touches, Side side) {
  // The probe rises to `top` after each touch, since the feature may stand between one side and
  // the next.
  return write({{top, LEAD_IN}}) && std::ranges::all_of(touches, [&](const Touch& touch) {
           return touchFromAbove(top, touch, side, m_cycle.featureClearance) && write({{top, LEAD_OUT}});
         });
}

bool ProbePathExpander::touchFromAbove(const Vector3D& middle, const Touch& touch, Side side, double passHeight) {
  // Points from the surface to the side on which the probe stands: outwards for a boss, towards
  // the middle for a hole.
  const Vector3D offSurface = touch.direction * static_cast<int>(side);
  const Vector3D contact =
      atTouchHeight(middle) + touch.direction * touch.distance + offSurface * (m_cycle.probeDiameter / 2);
  // For a size of 30, a probe of 6 and an approach of 4, the centre touches at 18 and comes down
  // at 22 outside, or at 12 and 8 inside.
  const Vector3D beside = contact + offSurface * m_cycle.approachDistance;
  // `passHeight` is taken as a Z coordinate, not as a distance above `middle`.
  const Vector3D above(beside.x, beside.y, passHeight);
  // The probe goes down beside the surface and touches it with a level move, then leaves by the
  // same points in reverse.
  return write({{above, LEAD_IN}, {beside, LEAD_IN}, {contact, LEAD_IN}, {beside, LEAD_OUT}, {above, LEAD_OUT}});
}

bool ProbePathExpander::begin(const Vector3D& start) {
  // The level opens only once the start has been written. `expandProbing` closes it, so a second
  // `begin` in one expansion would leave the two commands unpaired.
  return write({{start, LEAD_IN}}) && m_target->onCommand(EmberCycleExpansionFilter::OPEN_LEVEL);
}

bool ProbePathExpander::write(std::initializer_list<Step> steps) {
  return std::ranges::all_of(steps, [this](const Step& step) {
    // Rapid steps are also written as linear moves at the cycle's feedrate, and differ only in
    // their movement flags.
    return m_target->onLinear(step.end, m_cycle.feedrate, NCStream::getMovementFlags(step.movement));
  });
}

}  // namespace Tarn
