// What follows from the parameters of a turning tool without drawing it.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>

namespace Tarn {
namespace {

using enum ToolGeometry::InsertType;
using enum ToolGeometry::HolderType;
using Insert = ToolGeometry::TurningToolParameterization;
using Parameters = ToolGeometry::TurningParameterization;

// The branches treat a neutral hand differently: A, B and K need exactly 'L', while the default
// branch counts 'N' as mirrored along with 'R'. Of the five types that ask
// useDiamondInsertObtuseAngle, only C and E in an ISO_B holder can yield true; D, M and V are not
// mirrored for either hand.
bool isInsertMirrored(const Insert& p) {
  switch (p.insertType) {
    case INSERT_CUSTOM: return p.sizeSpecificationMode == L"CE" && p.hand == 'L';
    case INSERT_ISO_A:
    case INSERT_ISO_B:
    case INSERT_ISO_K: return p.hand == 'L';
    case INSERT_ISO_C:
    case INSERT_ISO_D:
    case INSERT_ISO_E:
    case INSERT_ISO_M:
    case INSERT_ISO_V: return p.useDiamondInsertObtuseAngle() && p.hand == 'R';
    default: return p.hand != 'L';
  }
}

double getRoundShankThickness(NCUnit::Unit unit) {
  return Insert::DEFAULT_ROUND_SHANK_INSERT_THICKNESS * NCUnit::getUnitConversionFactor(NCUnit::UNIT_MILLIMETERS, unit);
}

// `coordinate` selects the component that changes sign, so one body serves both axes. Mirroring
// twice about the same axis restores the start, swaps included.
void mirror(Insert& p, double Vector2D::*coordinate) {
  const auto negate = [&](Vector2D& v) { v.*coordinate = -(v.*coordinate); };
  negate(p.referenceDirection);
  forEachPoint(p, p.useOppositeEdge, negate);
  // A mirror reverses the direction of travel round the outline.
  std::swap(p.firstEdgePoint, p.secondEdgePoint);
  std::swap(p.headLeftPoint, p.headRightPoint);
}

/// By how many degrees the holder turns an insert whose cutting edge lies along the x axis.
double getHolderRotation(ToolGeometry::Type type, const Parameters& p, bool leftHanded) {
  const double corner = ToolGeometry::insertTypeAngle(p);
  // The bisector of a corner of 80 degrees lies at 40, and a turn of (180 - 80) / 2 = 50 brings it
  // to 90, so a neutral insert points straight along y.
  if (p.hand == 'N') {
    return p.holderType == HOLDER_ISO_C ? 0 : (180 - corner) / 2;
  }
  const double sense = leftHanded ? -1 : 1;
  if (p.holderType == HOLDER_CUSTOM) {
    const bool boring = type == ToolGeometry::TOOL_TURNING_BORING;
    return sense * (boring ? p.customHolderSideAngle : 90 - p.customHolderSideAngle - corner);
  }
  const ToolGeometry::HolderProperties& style = ToolGeometry::getHolderProperties(p.holderType);
  // The second edge lies at `corner` degrees. With a fixed side angle of -5 and a corner of 80 the
  // turn is 5, and that edge comes to 85. Without a fixed side angle the first edge, at 0, is
  // turned to the negated end angle.
  return sense * (style.sideAngleFixed ? style.sideAngle + 90 - corner : -style.endAngle);
}

/// Takes a vector from the insert's own drawing into the turning plane.
Vector2D placeInHolder(const Vector2D& v, ToolGeometry::Type type, const Parameters& p, double rotation,
                       bool leftHanded) {
  // For a left-handed tool x is flipped first and the holder's turn has the opposite sign, which
  // together mirror the right-handed placement. `rotation` is in radians and is taken off
  // unmirrored.
  return Vector2D(leftHanded ? -v.x : v.x, v.y)
      .getRotation(Math::toRadians(getHolderRotation(type, p, leftHanded)) - rotation);
}

/// The next two are seen from the sharp tip, with the cutting edge along the x axis.
Vector2D getTipCenter(const Parameters& p) {
  // The centre of a circle that touches both edges: a radius of 0.8 and a corner of 90 give (0.8,
  // 0.8). The corner must not be 0, which the callers test first.
  return {p.cornerRadius / tanDegrees(ToolGeometry::insertTypeAngle(p) / 2), p.cornerRadius};
}

std::optional<Vector2D> getInsertCenter(const Parameters& p) {
  const double corner = ToolGeometry::insertTypeAngle(p);
  const double d = p.diameter;
  switch (p.insertType) {
    case INSERT_CUSTOM: return p.attachPoint;
    case INSERT_ISO_A:
    case INSERT_ISO_B:
    case INSERT_ISO_K:
    case INSERT_ISO_L:
      // Half the diagonal of a parallelogram whose slanted sides are d apart and 1.5 d long. With
      // d = 10 and a corner of 90 the centre is (5, 7.5).
      return (Vector2D(d / sinDegrees(corner), 0) + Vector2D::getPolar(1.5 * d, Math::toRadians(corner))) / 2;
    case INSERT_ISO_C:
    case INSERT_ISO_D:
    case INSERT_ISO_E:
    case INSERT_ISO_M:
    case INSERT_ISO_S:
    case INSERT_ISO_T:
    case INSERT_ISO_V:
    // The centre of the inscribed circle: d = 10 and a corner of 60 give (8.66, 5).
    case INSERT_ISO_W: return Vector2D(d / 2 / tanDegrees(corner / 2), d / 2);
    default: TARN_CHECK(p.insertType == INSERT_ISO_R, "!\"An unknown insert type\""); return std::nullopt;
  }
}

// Values within EPSILON count as 0, so rounding noise left by a rotation does not push the tangent
// point to one side.
double getSign(double value) { return std::abs(value) <= Math::EPSILON ? 0 : value < 0 ? -1 : 1; }

}  // namespace

std::optional<ToolGeometry::Hand> Insert::getHandFromChar(char letter) {
  return isOneOf(letter, 'L', 'N', 'R') ? std::optional(static_cast<Hand>(letter)) : std::nullopt;
}

Insert::InsertHand Insert::getInsertHand() const {
  return holderType != HOLDER_NONE && isInsertMirrored(*this) ? INSERT_HAND_MIRRORED : INSERT_HAND_NORMAL;
}

bool Insert::useDiamondInsertObtuseAngle() const {
  return holderType == HOLDER_ISO_B && isOneOf(insertType, INSERT_ISO_C, INSERT_ISO_E);
}

double Insert::getAdjustedHeadThickness(NCUnit::Unit unit) const {
  return roundShank ? getRoundShankThickness(unit) : headThickness;
}

double Insert::getAdjustedInsertThickness(NCUnit::Unit unit) const {
  return roundShank ? getRoundShankThickness(unit) : thickness;
}

void Insert::mirrorX() { mirror(*this, &Vector2D::x); }

void Insert::mirrorY() { mirror(*this, &Vector2D::y); }

// Unlike a mirror, a rotation keeps the direction of travel round the outline, so no points are
// swapped.
void Insert::rotate(const Vector2D::M2& rotation) {
  const auto turn = [&](Vector2D& v) { v = v.getRotation(rotation); };
  turn(referenceDirection);
  forEachPoint(*this, useOppositeEdge, turn);
}

double Parameters::getInsertAngle() const { return holdsInsertAlong(holderType) ? toolAngle - 90 : toolAngle; }

double Parameters::getGroovingToolInclination(bool spindleClockwise, bool negate, bool use3D, double extraAngle) const {
  double inclination = 0;
  if (holdsInsertAcross(holderType)) {
    const bool upright = use3D ? isUpright(*this) : spindleClockwise;
    const bool turnedOver = use3D ? isTurnedOver(*this) : !spindleClockwise;
    // A neutral hand does not count as right-handed and so starts from 180.
    const bool rightHanded = (hand == 'R' && upright) || (hand == 'L' && turnedOver);
    inclination = (rightHanded ? 0 : 180) - (extraAngle + toolAngle);
  } else if (holdsInsertAlong(holderType)) {
    inclination = 90 - (extraAngle + toolAngle);
  }
  // The remainder keeps its sign, so adding 360 to what is not positive gives a value above 0 and
  // up to 360, and the last line folds 360 to 0. An inclination of 150 with `negate` becomes -150
  // and then 210. A tiny negative remainder rounds up to exactly 360 and also ends as 0.
  const double rest = std::fmod(negate ? -inclination : inclination, 360);
  const double wrapped = rest <= 0 ? rest + 360 : rest;
  return wrapped == 360 ? 0 : wrapped;
}

// A right-handed tool counts as left-handed once it is turned over, a left-handed one only while
// it is upright. In 2D a clockwise spindle stands for upright.
bool ToolGeometry::shouldConsiderLeftHanded(const TurningParameterization& p, bool spindleClockwise, bool use3D) {
  if (p.hand == 'R') {
    return use3D ? isTurnedOver(p) : !spindleClockwise;
  }
  const bool drawnLeftHanded = p.hand == 'L' || (p.hand == 'N' && p.holderType == HOLDER_ISO_C);
  return drawnLeftHanded && (use3D ? isUpright(p) : spindleClockwise);
}

Vector2D ToolGeometry::calculateInsertCenterPoint(Type type, const TurningParameterization& p, double rotation,
                                                  bool spindleClockwise, bool use3D) {
  // Both helpers divide by a function of the corner that vanishes at 0, so such a corner is caught
  // before either runs.
  const std::optional<Vector2D> center = insertTypeAngle(p) < Math::EPSILON ? std::nullopt : getInsertCenter(p);
  if (!center) {
    return {};
  }
  return placeInHolder(*center - getTipCenter(p), type, p, rotation,
                       shouldConsiderLeftHanded(p, spindleClockwise, use3D));
}

Vector2D ToolGeometry::calculateTipTangentPoint(Type type, const TurningParameterization& p, double rotation,
                                                bool spindleClockwise, bool use3D) {
  if (insertTypeAngle(p) < Math::EPSILON) {
    return {};
  }
  const Vector2D tip =
      placeInHolder(-getTipCenter(p), type, p, rotation, shouldConsiderLeftHanded(p, spindleClockwise, use3D));
  // Each axis gets the full radius towards the sharp tip. With a radius of 0.8, a tip at (-1.1,
  // 0.3) from the tip centre gives (-0.8, 0.8), a corner of the box round the tip circle.
  return Vector2D(getSign(tip.x), getSign(tip.y)) * p.cornerRadius;
}

bool ToolGeometry::isValidTurningOrigin() const {
  return (toolOriginAtTipCenter() ? m_turning.tipCenterPoint : m_turning.attachPoint).isFinite();
}

double ToolGeometry::getInsertAngleInHolder() const { return holdsInsertAcross(m_turning.holderType) ? 90 : 0; }

// For other tool types both references keep what the caller put in them.
void ToolGeometry::getGroovingRadiusAndWidth(double& radius, double& width) const {
  if (m_type != TOOL_TURNING_GROOVING) {
    return;
  }
  switch (m_turning.insertType) {
    case INSERT_GROOVING_RADIUS_1:
    case INSERT_GROOVING_RADIUS_2:
      width = m_turning.grooveWidth;
      radius = width / 2;
      break;
    case INSERT_GROOVING_SQUARE:
      width = m_turning.grooveWidth;
      radius = m_turning.cornerRadius;
      break;
    case INSERT_GROOVING_ANGLED:
    case INSERT_GROOVING_V:
      width = m_turning.diameter;
      radius = m_turning.cornerRadius;
      break;
    default: TARN_CHECK(false, "Restricted flow");
  }
}

double ToolGeometry::getGroovingRoundShankCenterHorizontalCoord(const TurningParameterization& p) const {
  const std::uint32_t origin = p.turningOriginMode;
  if (m_type != TOOL_TURNING_GROOVING || !p.roundShank || isOneOf(origin, ORIGIN_TIP, ORIGIN_TIP_TANGENT) ||
      (origin == ORIGIN_INSERT_CENTER && p.holderType == HOLDER_GROOVING_2)) {
    return p.shankCenterX;
  }
  const bool atCorner = origin == ORIGIN_TIP_CENTER && p.insertType == INSERT_GROOVING_SQUARE;
  // With shankCenterX at 20 and a groove width of 3, a right-handed or neutral tool gets 18.5 and
  // a left-handed one 21.5.
  const double shift = atCorner ? p.cornerRadius : p.grooveWidth / 2;
  return p.hand == 'L' ? p.shankCenterX + shift : p.shankCenterX - shift;
}

}  // namespace Tarn
