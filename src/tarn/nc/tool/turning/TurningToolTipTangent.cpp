/*
 * Reduces the outermost points of a turning profile in four axis directions to one tip point. Both
 * entry points check the tool type, gather the four points in the order of Side and hand them to
 * findAtTip, which keeps those near the tip centre and has a callback build the corner from two of
 * them. In the plane that corner is the result; in space it is found in X and Z and then projected
 * along Y onto the profile's plane.
 */
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/turning/TurningToolTipTangent.h>

#include <array>

namespace Tarn {
namespace {

using Corner = TurningToolTipTangent::Corner;
using Insert = ToolGeometry::TurningToolParameterization;

/// A point belongs to the tip if it is within this many corner radii of the tip centre.
constexpr double TIP_REACH = 1.01;

/// The outermost points of an outline, in this order.
enum Side { LEFT, RIGHT, BOTTOM, TOP };

// The two sides are indexes into the array of extents, so whoever fills that array has to follow
// the order of Side.
struct CornerSides {
  Corner corner;
  Side horizontal;
  Side vertical;
};

// The order matters when more than two extents are at the tip: with LEFT, RIGHT and BOTTOM all
// close, LOWER_LEFT is found first.
constexpr CornerSides CORNERS[] = {{Corner::LOWER_LEFT, LEFT, BOTTOM},
                                   {Corner::LOWER_RIGHT, RIGHT, BOTTOM},
                                   {Corner::UPPER_RIGHT, RIGHT, TOP},
                                   {Corner::UPPER_LEFT, LEFT, TOP}};

void checkType(ToolGeometry::Type type) {
  TARN_CHECK(isOneOf(type, ToolGeometry::TOOL_TURNING_GENERAL, ToolGeometry::TOOL_TURNING_BORING),
             "Unsupported tool type");
}

/// The corner between two neighbouring extents that belong to the tip, or else a single one that does.
template <typename Point>
std::optional<Point> findAtTip(const std::array<Point, 4>& extents, const Point& tipCentre, double reach,
                               const auto& getCorner) {
  const auto closeToTip = [&](const Point& point) {
    // Compares squares. The added EPSILON lets an extent that is off the tip centre by mere
    // rounding pass when the corner radius is 0.
    return (point - tipCentre).getSquareModulus() <= reach * reach + Math::EPSILON;
  };
  for (const auto& [corner, horizontal, vertical] : CORNERS) {
    if (closeToTip(extents[horizontal]) && closeToTip(extents[vertical])) {
      return getCorner(extents[horizontal], extents[vertical], corner);
    }
  }
  // Reached when no two neighbouring sides are both close. LEFT and RIGHT alone share no corner,
  // so LEFT is returned.
  const auto found = std::ranges::find_if(extents, closeToTip);
  return found == extents.end() ? std::nullopt : std::optional(*found);
}

/// A round insert has no corner. A point a little off its centre singles out the side that cuts.
Point3D getRoundTipCentre(const Point3D& insertCentre, Insert::InsertHand hand, ToolGeometry::HolderType holder,
                          double reach) {
  const double side = holder != ToolGeometry::HOLDER_NONE && hand == Insert::INSERT_HAND_NORMAL ? 1 : -1;
  // For a radius of 1 the reach is 1.01 and the nudge 0.0505 along both axes. In the insert's own
  // plane, with side -1, the left and bottom points of the circle are then about 0.95 away and
  // pass, while the right and top ones, at about 1.05, do not.
  const Vector3D nudge = Vector3D(side, side, 0) * (reach * 0.05);
  TARN_CHECK(!nudge.isNaN(), "!rhs.isNaN()");
  return insertCentre + nudge;
}

/// The corner of the box around two points as seen along Y, in the plane of the profile.
Point3D pickCorner(const ToolProfile3D& profile, ToolGeometry::HolderType holder, const Point3D& a, const Point3D& b,
                   Corner corner) {
  // Z takes the place of the vertical axis here, so seen.y is a Z coordinate.
  const Vector2D seen = Region({a.x, a.z}, {b.x, b.z}).getCornerCCW(corner);
  const std::optional<Point3D> point =
      profile.plane().getIntersectionPoint(Line({seen.x, 0, seen.y}, {seen.x, 1, seen.y}));
  TARN_CHECK(point || holder == ToolGeometry::HOLDER_NONE, "Must be able to project down onto the plane.");
  return point.value_or(Point3D());
}

Point3D getNearest(const std::array<Point3D, 4>& extents, const Point3D& tipCentre) {
  Point3D nearest = tipCentre;
  double distance2 = std::numeric_limits<double>::max();
  for (const Point3D& extent : extents) {
    // On a tie the earlier extent stays, in the order of Side.
    if (const double candidate = (extent - tipCentre).getSquareModulus(); candidate < distance2) {
      nearest = extent;
      distance2 = candidate;
    }
  }
  return nearest;
}

}  // namespace

Point2D TurningToolTipTangent::calculate(ToolGeometry::Type type, const Insert& p, const ToolProfile& profile) {
  checkType(type);
  const auto extent = [&](double x, double y) { return profile.getProfileExtent({x, y}, p.tipCenterPoint); };
  // For a tip centre of (10, 5) and a radius of 1, extents at (9, 5) and (10, 4) give the lower
  // left corner (9, 4).
  const std::array extents{extent(-1, 0), extent(1, 0), extent(0, -1), extent(0, 1)};
  const auto getCorner = [](const Point2D& a, const Point2D& b, Corner corner) {
    return Region(a, b).getCornerCCW(corner);
  };
  return findAtTip(extents, p.tipCenterPoint, TIP_REACH * p.cornerRadius, getCorner).value_or(Point2D());
}

Point3D TurningToolTipTangent::calculate3D(ToolGeometry::Type type, ToolGeometry::InsertType insertType,
                                           Insert::InsertHand insertHand, ToolGeometry::HolderType holderType,
                                           double radius, Point3D tipCentre, const ToolProfile3D& profile,
                                           const Point3D& insertCentre, const Transform3D& transform) {
  checkType(type);
  const double reach = TIP_REACH * radius;
  const auto extent = [&](const Vector3D& direction) { return profile.getProfileExtent(direction, tipCentre); };
  const std::array extents{extent(-Vector3D::X), extent(Vector3D::X), extent(-Vector3D::Z), extent(Vector3D::Z)};
  // This has to come after the extents, which are taken with the tip centre as passed in. From
  // here on the nudged centre serves both the reach test and getNearest.
  if (insertType == ToolGeometry::INSERT_ISO_R) {
    tipCentre = transform.transformPoint(getRoundTipCentre(insertCentre, insertHand, holderType, reach));
  }
  const auto getCorner = [&](const Point3D& a, const Point3D& b, Corner corner) {
    return pickCorner(profile, holderType, a, b, corner);
  };
  return findAtTip(extents, tipCentre, reach, getCorner).value_or(getNearest(extents, tipCentre));
}

}  // namespace Tarn
