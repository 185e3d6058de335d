// The outlines of turning inserts, and their reference points.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/detail/TurningOutlines.h>
#include <tarn/nc/tool/turning/TurningThreadingCutterProfile.h>

#include <algorithm>

namespace Tarn {
namespace {

using enum ToolGeometry::InsertType;
using Parameters = ToolGeometry::TurningParameterization;

/// The long side of an oblong ISO insert over its width.
constexpr double OBLONG_RATIO = 1.5;

// In radians. Both ends are excluded because the outlines divide by the sine or tangent of the
// angle; NaN fails as well.
bool isTipAngle(double angle) { return angle > 0 && angle < Math::PI; }

/// The three corners in the order of the outline.
void setSharpTip(Parameters& p, const Vector2D& before, const Vector2D& tip, const Vector2D& after) {
  // The outlines run counterclockwise, so the second edge is the one that arrives at the tip and
  // the first is the one that leaves it.
  p.secondEdgePoint = before;
  // The centre stays on the tip until roundCorners finds an arc there.
  p.tipPoint = p.tipCenterPoint = tip;
  p.firstEdgePoint = after;
  p.attachPoint = {};
}

/// Rounds all corners, after which the tip is entity `tipIndex`. False for a radius that leaves them sharp.
bool roundCorners(Parameters& p, ToolProfile& profile, double radius, std::size_t tipIndex) {
  // Written as a negation so that NaN also counts as no radius.
  if (!(radius > Math::EPSILON)) {
    return false;
  }
  // The caller's tipIndex depends on where its outline starts: 1 if it is closed and starts at the
  // tip, 3 if the tip is its second corner, and 2 for the open head in drawVee. Whoever moves the
  // start of an outline must change the index with it.
  profile.roundProfile(radius);
  // An outline whose sizes leave no room for the radius keeps its tip sharp.
  const bool rounded = tipIndex < profile.size() && profile[tipIndex].arc;
  if (rounded) {
    // Only the centre moves. The tip point remains the sharp corner where the two edges would
    // meet.
    p.tipCenterPoint = profile[tipIndex].center;
  }
  return rounded;
}

void drawCustom(Parameters& p, ToolProfile& profile) {
  const double angle = Math::toRadians(p.angle);
  // Leaves the profile empty and the points at the origin, as createTurningCutterProfile has set
  // them.
  if (!isTipAngle(angle)) {
    return;
  }
  const double cr = p.cornerRadius;
  if (p.sizeSpecificationMode == L"IC") {
    ToolGeometry::createDiamond(p, profile, p.diameter, angle);
  } else {
    // Here the diameter is the distance between the two slanted sides, and the other length is
    // that of the slanted sides themselves. With 30°, a diameter of 6 and a length of 10, the
    // height is 0.5 * 10 = 5 and the horizontal side 6 / 0.5 = 12.
    ToolGeometry::createParallelogram(p, profile, std::sin(angle) * p.nonCuttingEdgeLength,
                                      p.diameter / std::sin(angle), angle);
  }
  roundCorners(p, profile, cr, 1);
}

void drawParallelogram(Parameters& p, ToolProfile& profile) {
  const double cr = p.cornerRadius;
  const double h = p.diameter;
  const double w = OBLONG_RATIO * h;
  ToolGeometry::createParallelogram(p, profile, h, w, Math::toRadians(ToolGeometry::insertTypeAngle(p)));
  roundCorners(p, profile, cr, 1);
}

void drawDiamond(Parameters& p, ToolProfile& profile) {
  const double cr = p.cornerRadius;
  const double h = p.diameter;
  // With the obtuse angle the same rhombus is turned so that its blunt corner becomes the tip.
  ToolGeometry::createDiamond(p, profile, h, ToolGeometry::adjustedInsertTypeAngle(p).getRadians());
  roundCorners(p, profile, cr, 1);
}

double getEdgeLength(const Parameters& p) {
  return ToolGeometry::insertTypeCuttingLengthToICFactor(p.insertType) * p.diameter;
}

void drawPolygon(Parameters& p, ToolProfile& profile) {
  const double cr = p.cornerRadius;
  const double l = getEdgeLength(p);
  ToolGeometry::createRegularPolygon(p, profile, ToolGeometry::insertSideCount(p.insertType), p.diameter, l,
                                     Math::toRadians(ToolGeometry::insertTypeAngle(p)));
  // Half an edge is only an upper bound. A corner of a triangle takes up about 1.73 times the
  // radius on each of its edges, so the test in roundCorners is still needed.
  roundCorners(p, profile, std::min(cr, l / 2), 1);
}

void drawRectangle(Parameters& p, ToolProfile& profile) {
  const double width = getEdgeLength(p);
  ToolGeometry::createRectangle(p, profile, width, p.insertType == INSERT_ISO_L ? OBLONG_RATIO * width : width);
  roundCorners(p, profile, p.cornerRadius, 3);
}

/// Three cutting corners, with a blunt corner between each two of them.
void drawTrigon(Parameters& p, ToolProfile& profile) {
  // The edge that comes down from the blunt corner rises by 90 - 80 = 10° from the tip.
  const Vector2D edge = Vector2D::getPolar(Math::toRadians(90 - ToolGeometry::insertTypeAngle(p)));
  // Dividing by the cosine of that slope puts the edge at half the diameter from the centre, so
  // that it touches the inscribed circle. For 12.7 mm the blunt corner is at 6.35 / 0.9848 =
  // 6.448.
  const Vector2D blunt(0, p.diameter / 2 / edge.x);
  const Vector2D tip = blunt - edge * getEdgeLength(p);
  const Vector2D nextBlunt = blunt.getRotation(Math::TWO_PI / 3);
  appendLines(profile, {blunt, tip, nextBlunt});
  // The two lines make a third of the outline. It closes because nextBlunt is the blunt corner
  // turned by 120°, where the next copy starts.
  profile.patternProfile(3);
  setSharpTip(p, blunt, tip, nextBlunt);
  roundCorners(p, profile, p.cornerRadius, 3);
}

/// A grooving insert has two tips. Takes the one that is set as the opposite one, if the tool cuts with the other.
void chooseGroovingTip(Parameters& p, const Vector2D& otherTip, const Vector2D& otherCenter) {
  // The current tip is saved before it is replaced, so both tip and centre must be set before the
  // call.
  if (p.useOppositeEdge) {
    p.oppositeTipPoint = p.tipPoint;
    p.oppositeTipCenterPoint = p.tipCenterPoint;
    p.tipPoint = otherTip;
    p.tipCenterPoint = otherCenter;
  }
}

void drawFullRadiusGrooving(Parameters& p, ToolProfile& profile) {
  if (!(p.grooveWidth > 0)) {
    return;
  }
  const double radius = p.grooveWidth / 2;
  // A body wider than the groove is cut down to it, which also keeps the square root below from
  // becoming NaN.
  const double body = std::clamp(p.bodyWidth / 2, 0.0, radius);
  // The height at which the sides of the body meet the lower half of the circle. A groove of 10
  // and a body of 6 give a radius of 5, half a body of 3 and a neck at -5 - 4 = -9.
  const double neck = -radius - std::sqrt(radius * radius - body * body);
  const Vector2D center(0, -radius);
  profile.appendLineTo({body, neck});
  // Runs over the top of the circle, through the origin, from the right side of the body to the
  // left.
  profile.appendArcTo({-body, neck}, center, true);
  appendLines(profile, {{-body, -p.insertLength}, {body, -p.insertLength}, {body, neck}});

  p.firstEdgePoint = {-radius, -radius};
  p.secondEdgePoint = {radius, -radius};
  // The tip is the corner of the square around the circle and not a point on the arc; the opposite
  // tip mirrors it and shares the centre.
  p.tipPoint = {-radius, 0};
  p.tipCenterPoint = center;
  chooseGroovingTip(p, {radius, 0}, center);
}

void drawFlatGrooving(Parameters& p, ToolProfile& profile) {
  const double cr = p.cornerRadius;
  const double body = p.bodyWidth / 2;
  // The left corner stays at height 0 and the right one drops: a width of 4 at 15° gives 4 * 0.268
  // = 1.07.
  const double drop = p.insertType == INSERT_GROOVING_ANGLED ? p.grooveWidth * tanDegrees(p.angle) : 0;
  const Vector2D left(-p.grooveWidth / 2, 0);
  const Vector2D right(p.grooveWidth / 2, -drop);
  const Vector2D leftCenter = left + Vector2D(cr, -cr);
  const Vector2D rightCenter = right + Vector2D(-cr, -cr);

  profile.appendLineTo({body, -p.headLength});
  if (cr > Math::EPSILON) {
    profile.appendLineTo({right.x, rightCenter.y});
    profile.appendArcTo({rightCenter.x, right.y}, rightCenter, true);
    profile.appendLineTo({leftCenter.x, left.y});
    profile.appendArcTo({left.x, leftCenter.y}, leftCenter, true);
  } else {
    appendLines(profile, {right, left});
  }
  appendLines(profile,
              {{-body, -p.headLength}, {-body, -p.insertLength}, {body, -p.insertLength}, {body, -p.headLength}});

  setSharpTip(p, right, left, {-body, -p.headLength});
  // Has to follow setSharpTip, which puts the centre on the tip, and precede chooseGroovingTip,
  // which may pass it on to the opposite tip.
  p.tipCenterPoint = leftCenter;
  chooseGroovingTip(p, right, rightCenter);
}

void drawVee(Parameters& p, ToolProfile& profile) {
  // Half the width of the head at its lower end, so 60° and a length of 10 give 5.77.
  const double head = tanDegrees(p.angle / 2) * p.headLength;
  const Vector2D right(head, -p.headLength);
  const Vector2D left(-head, -p.headLength);
  appendLines(profile, {right, {}, left});
  setSharpTip(p, right, {}, left);
  // Rounding comes while the outline is only the open head. The corners of the body, appended
  // below, therefore stay sharp.
  if (roundCorners(p, profile, p.cornerRadius, 2)) {
    // The highest point of the arc, where it touches a horizontal line.
    p.tipTangentPoint = p.tipCenterPoint + Vector2D(0, p.cornerRadius);
  }
  const double body = p.bodyWidth / 2;
  // The shoulder falls by half of what the outline moves inwards: from a head of 6 to a body of 4
  // on each side it drops by 1.
  const double neck = -p.headLength - (head - body) / 2;
  appendLines(profile, {{-body, neck}, {-body, -p.insertLength}, {body, -p.insertLength}, {body, neck}, right});
}

void drawInsert(Parameters& p, ToolProfile& profile) {
  switch (p.insertType) {
    case INSERT_CUSTOM: return drawCustom(p, profile);
    case INSERT_ISO_A:
    case INSERT_ISO_B:
    case INSERT_ISO_K: return drawParallelogram(p, profile);
    case INSERT_ISO_C:
    case INSERT_ISO_D:
    case INSERT_ISO_E:
    case INSERT_ISO_M:
    case INSERT_ISO_V: return drawDiamond(p, profile);
    case INSERT_ISO_H:
    case INSERT_ISO_O:
    case INSERT_ISO_P:
    case INSERT_ISO_T: return drawPolygon(p, profile);
    case INSERT_ISO_L:
    case INSERT_ISO_S: return drawRectangle(p, profile);
    // The corner radius plays no part, since the whole outline is one arc.
    case INSERT_ISO_R: return ToolGeometry::createRound(p, profile, p.diameter / 2);
    case INSERT_ISO_W: return drawTrigon(p, profile);
    case INSERT_GROOVING_RADIUS_1:
    case INSERT_GROOVING_RADIUS_2: return drawFullRadiusGrooving(p, profile);
    case INSERT_GROOVING_SQUARE:
    case INSERT_GROOVING_ANGLED: return drawFlatGrooving(p, profile);
    case INSERT_GROOVING_V: return drawVee(p, profile);
    default:
      // Types beyond the last threading insert draw nothing and keep an empty profile.
      if (p.insertType <= INSERT_THREADING_8) {
        TurningThreadingCutterProfile::createTurningThreadingCutterProfile(p, profile);
      }
  }
}

}  // namespace

void ToolGeometry::createTurningCutterProfile(TurningParameterization& p, ToolProfile& profile) {
  profile.clear();
  p.referenceDirection = {0, -1};
  p.tipTangentPoint = {};
  // Resets the points first, because a draw function may return early and would otherwise leave
  // those of an earlier insert.
  setSharpTip(p, {}, {}, {});
  drawInsert(p, profile);
  clearIfNotFinite(profile);

  // The head of the holder reaches half as far again as the edges. Only grooving inserts have an opposite tip.
  const Vector2D base = p.getReferenceTipPoint().isNaN() ? p.tipPoint : p.getReferenceTipPoint();
  // Needs the edge points of the finished insert. An edge point 4 away from the base puts the end
  // of the head 6 away, in the same direction.
  p.headLeftPoint = base + 1.5 * (p.firstEdgePoint - base);
  p.headRightPoint = base + 1.5 * (p.secondEdgePoint - base);
}

// Centres the rhombus on the origin with the tip on the left. For 12.7 mm and 80° the tip is at x
// = -9.879 and the side corner at y = -8.289, which makes the edge 12.896 long, as the factor of C
// does. The angle is in radians and must lie between 0 and pi.
void ToolGeometry::createDiamond(TurningParameterization& p, ToolProfile& profile, double inscribedDiameter,
                                 double angle) {
  const Vector2D tip(-inscribedDiameter / 2 / std::sin(angle / 2), 0);
  const Vector2D side(0, -inscribedDiameter / 2 / std::cos(angle / 2));
  appendLines(profile, {tip, side, -tip, -side, tip});
  setSharpTip(p, -side, tip, side);
}

void ToolGeometry::createParallelogram(TurningParameterization& p, ToolProfile& profile, double height, double side,
                                       double angle) {
  // Half the sideways shift between the lower and the upper side. A height of 10 at 45° gives 5,
  // so with a side of 15 the tip is at (-12.5, -5).
  const double lean = height / 2 / std::tan(angle);
  const Vector2D tip(-side / 2 - lean, -height / 2);
  const Vector2D next(side / 2 - lean, -height / 2);
  appendLines(profile, {tip, next, -tip, -next, tip});
  setSharpTip(p, -next, tip, next);
}

// The length runs along x and the width along y, with the tip at the upper left.
void ToolGeometry::createRectangle(TurningParameterization& p, ToolProfile& profile, double width, double length) {
  const Vector2D start(length / 2, width / 2);
  const Vector2D tip(-length / 2, width / 2);
  appendLines(profile, {start, tip, -start, -tip, start});
  setSharpTip(p, start, tip, -start);
}

void ToolGeometry::createRegularPolygon(TurningParameterization& p, ToolProfile& profile, int sides, double diameter,
                                        double sideLength, double) {
  // Draws the top edge from right to left, at the distance of the inscribed circle. The turned
  // copies join up only if the side length is the diameter times tan(180° / sides), which the
  // factors of the polygon shapes provide.
  const Vector2D tip(sideLength / 2, diameter / 2);
  const Vector2D next(-sideLength / 2, diameter / 2);
  appendLines(profile, {tip, next});
  // At least one copy, because insertSideCount gives 0 for a type without a row.
  profile.patternProfile(static_cast<unsigned>(std::max(sides, 1)));
  // The last entity ends at the tip again, so the corner before the tip is the end of the one
  // before it.
  setSharpTip(p, profile.size() > 1 ? profile[profile.size() - 2].end : tip, tip, next);
}

void ToolGeometry::createRound(TurningParameterization& p, ToolProfile& profile, double radius) {
  profile.appendLineTo({0, -radius});
  // Start and end coincide, which makes this a full circle.
  profile.appendArcTo({0, -radius}, {}, true);
  // The tip is the upper left corner of the square around the circle, and the edge points are
  // where the circle touches the top and left of that square.
  setSharpTip(p, {0, radius}, {-radius, radius}, {-radius, 0});
  p.tipCenterPoint = {};
  p.tipTangentPoint = p.tipPoint;
}

}  // namespace Tarn
