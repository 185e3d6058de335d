// The limits on a tool's dimensions, and the operations that change a tool within them.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/Sections.h>
#include <tarn/nc/tool/detail/ToolValues.h>

#include <algorithm>

namespace Tarn {
namespace {

using enum ToolGeometry::Type;
using Math::EPSILON;

// Stands for "no limit" as a finite number, so that it can be compared and passed to std::min like
// a real radius.
constexpr double UNLIMITED_RADIUS = 1000000;

/// 0 for a value below 1e-9 or NaN.
double snapToZero(double value) { return value >= EPSILON ? value : 0; }

/// Into [0, limit], and onto a bound from within 1e-9 of it.
double snapInto(double value, double limit) {
  // The lower bound is applied first, which also turns NaN into 0. With a limit of 90, -3 becomes
  // 0, while 120 and 89.9999999995 both become 90.
  const double snapped = snapToZero(value);
  return snapped > limit - EPSILON ? limit : snapped;
}

bool isBallEnded(ToolGeometry::Type type) { return isOneOf(type, TOOL_BALL_END_MILL, TOOL_LOLLIPOP_MILL, TOOL_PROBE); }

bool isPlainEndMill(ToolGeometry::Type type) {
  return isOneOf(type, TOOL_FLAT_END_MILL, TOOL_BALL_END_MILL, TOOL_BULL_NOSE_END_MILL);
}

/// How high a corner reaches before it meets a flank that leans outwards by `taperAngle`.
double getCornerHeight(double cornerRadius, double taperAngle) {
  // The corner touches the flank at radius * (1 - sin(taper)): a radius of 2 at 30 degrees reaches
  // a height of 1. Without taper the radius is returned as it is, free of rounding.
  return taperAngle == 0 ? cornerRadius : cornerRadius - cosDegrees(90 - taperAngle) * cornerRadius;
}

/// The corner radius that uses up the whole flat of a tip whose flank leans outwards by `taperAngle`.
double getFullCornerRadius(double tipRadius, double taperAngle) {
  // A tip radius of 5 gives 5 without taper and about 8.66 at 30 degrees. The cosine vanishes at
  // 90 degrees, so callers must handle that angle beforehand.
  return (sinDegrees(taperAngle) + 1) * tipRadius / cosDegrees(taperAngle);
}

// A corner takes equal lengths from the flat and the flank, so the same formula limits it by
// either, and the shorter one decides. With radius 5, tip radius 2 and 30 degrees, the flat allows
// about 3.46 and the flank, 6 long, about 10.39; the result is 3.46.
double getMaximumChamferCornerRadius(double radius, double tipRadius, double taperAngle) {
  const double byTip = getFullCornerRadius(tipRadius, taperAngle);
  // With next to no taper the sine below would be a division by almost zero, so the flank sets no
  // limit.
  if (Math::toRadians(taperAngle) < EPSILON) {
    return byTip;
  }
  const double flank = std::max(radius - tipRadius, 0.0) / sinDegrees(taperAngle);
  return std::min(byTip, getFullCornerRadius(flank, taperAngle));
}

// Types limited to 90 degrees store the lean of the flank; for taps and countersinks, limited to
// 180, getMaximumCornerRadius halves the angle. The chamfer mill case reads both diameters, so
// these must be normalised before.
double getNormalizedTaperAngle(const ToolGeometry& tool) {
  switch (tool.getType()) {
    case TOOL_CHAMFER_MILL:
      // A tip as wide as the cutter leaves no flank that could lean.
      return tool.getTipDiameter() > tool.getCutterDiameter() - EPSILON ? 0 : snapInto(tool.getTaperAngle(), 90);
    case TOOL_FACE_MILL:
    case TOOL_DOVETAIL_MILL:
    case TOOL_TAPERED_MILL:
    case TOOL_BORING_BAR:
    case TOOL_CIRCLE_SEGMENT_TAPER: return snapInto(tool.getTaperAngle(), 90);
    case TOOL_UNSPECIFIED:
    case TOOL_DRILL:
    case TOOL_CENTER_DRILL:
    case TOOL_SPOT_DRILL:
    case TOOL_BLOCK_DRILL:
    case TOOL_TAP_RIGHT_HAND:
    case TOOL_TAP_LEFT_HAND:
    case TOOL_COUNTER_SINK: return snapInto(tool.getTaperAngle(), 180);
    case TOOL_ROTARY_BROACH:
    case TOOL_SLOT_BROACH:
    case TOOL_MARKER: return 0;
    default:
      // A type up to TOOL_STATION_ONLY that defines a taper angle needs a case of its own above,
      // or this check fails.
      TARN_CHECK(tool.getType() > TOOL_STATION_ONLY || !ToolGeometry::isTaperAngleDefined(tool.getType()),
                 "!isTaperAngleDefined(getType())");
      return 0;
  }
}

/// Drops each section that has no length and repeats the diameter below it, starting from `diameterBelow`.
void removeEmptySections(std::vector<ToolSection>& sections, double diameterBelow) {
  // Compacts in place: `kept` never overtakes the section being read. From a diameter of 10, the
  // sections (offset, diameter) (0, 10), (5, 10), (0, 10), (0, 20) shrink to (5, 10), (0, 20).
  auto kept = sections.begin();
  for (const ToolSection section : sections) {
    if (section != ToolSection(0, diameterBelow)) {
      *kept++ = section;
      diameterBelow = section.getDiameter();
    }
  }
  sections.erase(kept, sections.end());
}

// Matches no section whose diameter is at least 0, so the first section is always kept.
constexpr double NO_DIAMETER = -1;

void normalizeSections(std::vector<ToolSection>& sections) {
  // Snapping comes first because removeEmptySections compares exactly; an offset of 1e-12 would
  // otherwise count as a length.
  for (ToolSection& section : sections) {
    section = {snapToZero(section.getOffset()), snapToZero(section.getDiameter())};
  }
  removeEmptySections(sections, NO_DIAMETER);
}

/// Returns the diameter at the top.
double widenSections(std::vector<ToolSection>& sections, double diameter) {
  // Carries the largest diameter so far upwards: from 10, the diameters 8, 12, 9 become 10, 12,
  // 12.
  for (ToolSection& section : sections) {
    diameter = std::max(diameter, section.getDiameter());
    section.setDiameter(diameter);
  }
  return diameter;
}

// The type goes with the radius, since a new radius can turn one plain end mill into another.
struct Corner {
  ToolGeometry::Type type;
  double radius;
};

Corner getEndMillCorner(double radius, double diameter) {
  // For a diameter of 10, radius 0 gives a flat end mill, 3 a bull nose, and 5 or more a ball of
  // exactly 5.
  if (radius < EPSILON) {
    return {TOOL_FLAT_END_MILL, 0};
  }
  return radius >= diameter / 2 - EPSILON ? Corner{TOOL_BALL_END_MILL, diameter / 2}
                                          : Corner{TOOL_BULL_NOSE_END_MILL, radius};
}

/// The corner of a normalised tool once stock has brought it to `diameter`.
Corner getCornerWithStock(const ToolGeometry& tool, double diameter, double radial, double axial) {
  const bool grows = radial >= 0 && axial >= 0;
  // When both stocks grow or both shrink the tool, the one nearer to zero counts: 1 and 0.5 give
  // 0.5, -1 and -0.5 give -0.5.
  const double stock = grows ? std::min(radial, axial) : std::max(radial, axial);
  if (isPlainEndMill(tool.getType())) {
    // Even a sharp corner is rounded by stock: a flat end mill given 0.5 all round becomes a bull
    // nose with corner radius 0.5.
    return getEndMillCorner(tool.getCornerRadius() + stock, diameter);
  }
  // The sphere of a lollipop or a probe grows with the diameter, and it stays a lollipop or a probe.
  if (isBallEnded(tool.getType())) {
    return {tool.getType(), diameter / 2};
  }
  const bool tapered = tool.getType() == TOOL_TAPERED_MILL;
  const double taper = tool.getTaperAngle();
  // The same limit as getFullCornerRadius, written with a root: radius 5 at 30 degrees gives about
  // 8.66.
  const double limit =
      taper < EPSILON ? diameter / 2 : diameter / 2 * std::sqrt((1 + sinDegrees(taper)) / (1 - sinDegrees(taper)));
  // Of the remaining types only a tapered mill has its corner enlarged, and only by growing stock;
  // the others keep theirs up to the limit.
  const double wanted = tool.getCornerRadius() + (tapered && grows ? stock : 0);
  // A full corner does not make a ball end mill of another type: a radius mill, a lens or a chamfer mill keep their
  // outlines, which differ from a ball's.
  const double radius = wanted < EPSILON ? 0 : snapInto(wanted, limit);
  return {tool.getType(), !tapered && Math::isZero(radius - diameter / 2) ? diameter / 2 : radius};
}

}  // namespace

double ToolGeometry::getMaximumCornerRadius() const {
  const double radius = m_cutterDiameter / 2;
  // Limited here again because the tool may not have been normalised yet.
  const double taper = snapInto(m_taperAngle, 90);
  switch (m_type) {
    case TOOL_UNSPECIFIED:
    case TOOL_RADIUS_MILL:
    case TOOL_DOVETAIL_MILL:
    case TOOL_BORING_BAR: return UNLIMITED_RADIUS;
    case TOOL_BALL_END_MILL:
    case TOOL_BULL_NOSE_END_MILL:
    case TOOL_LOLLIPOP_MILL:
    case TOOL_PROBE:
    case TOOL_CIRCLE_SEGMENT_LENS:
    case TOOL_CORNER_CHAMFER_END_MILL: return radius;
    case TOOL_CHAMFER_MILL:
      return taper == 90 ? UNLIMITED_RADIUS : getMaximumChamferCornerRadius(radius, m_tipDiameter / 2, taper);
    case TOOL_FACE_MILL:
    case TOOL_TAPERED_MILL: return taper == 90 ? UNLIMITED_RADIUS : getFullCornerRadius(radius, taper);
    // The height limits this corner, not the diameter: flute 4 and shoulder 6 allow a radius of 3.
    case TOOL_SLOT_MILL: return std::max(m_fluteLength, m_shoulderLength) / 2;
    case TOOL_TAP_RIGHT_HAND:
    case TOOL_TAP_LEFT_HAND:
    case TOOL_COUNTER_SINK: {
      // The stored angle spans both flanks, so half of it is used: radius 5 at 90 degrees gives
      // about 7.07. At 180 degrees the cosine vanishes, and the guard below avoids the division.
      const double cosine = cosDegrees(snapInto(m_taperAngle, 180) / 2);
      return radius <= 0 || cosine <= 0 ? 0 : std::min(radius / cosine, UNLIMITED_RADIUS);
    }
    default: return isTurning() ? radius : 0;
  }
}

double ToolGeometry::getNormalizedCornerRadius() const {
  // Ball shapes ignore the stored corner radius and follow the diameter. For the others a negative
  // or NaN radius or limit counts as 0.
  return isBallEnded(m_type) ? m_cutterDiameter / 2
                             : std::min(notNegative(m_cornerRadius), notNegative(getMaximumCornerRadius()));
}

void ToolGeometry::normalize() {
  setJetDistance(notNegative(m_jetDistance));
  setJetDiameter(notNegative(m_jetDiameter));
  setKerfWidth(notNegative(m_kerfWidth));
  // The tip goes before the lengths, because the flute must be at least as high as the finished
  // corner.
  normalizeTip();
  normalizeLengths();

  normalizeSections(m_shaft);
  normalizeSections(m_holder);
  // The stored diameter of an undercutting tool is that of its neck.
  m_shaftDiameter = snapToZero(isUndercutType() ? m_shaftDiameter : getShadowShaftDiameter());

  m_numberOfTeeth = std::max(m_numberOfTeeth, std::uint32_t{1});
  m_threadPitch = notNegative(m_threadPitch);
  m_threadProfileAngle =
      m_type == TOOL_THREAD_MILL ? snapInto(m_threadProfileAngle, 180) : DEFAULT_THREAD_PROFILE_ANGLE;
}

// The order matters: the cutter diameter bounds the tip diameter, the taper angle of a chamfer
// mill depends on both, and the corner limit uses all three. Values that the type does not define
// are reset to 0.
void ToolGeometry::normalizeTip() {
  m_cutterDiameter = notNegative(m_cutterDiameter);
  m_tipDiameter = isTipDiameterDefined(m_type) ? snapInto(m_tipDiameter, m_cutterDiameter) : 0;
  m_tipLength2 = isOneOf(m_type, TOOL_CENTER_DRILL, TOOL_RADIUS_MILL) ? notNegative(m_tipLength2) : 0;
  m_taperAngle2 = m_type == TOOL_CENTER_DRILL ? snapInto(m_taperAngle2, 180) : 0;
  m_taperAngle = getNormalizedTaperAngle(*this);
  m_cornerRadius = getNormalizedCornerRadius();
}

void ToolGeometry::normalizeLengths() {
  // Each length is raised to the one before it, so that corner height <= flute <= shoulder <=
  // body. A ball of diameter 10 with flute 3, shoulder 4 and body 20 ends with 5, 5 and 20.
  m_fluteLength = std::max(notNegative(m_fluteLength), getCornerHeight(m_cornerRadius, m_taperAngle));
  m_shoulderLength = std::max(notNegative(m_shoulderLength), m_fluteLength);
  m_bodyLength = std::max(notNegative(m_bodyLength), m_shoulderLength);
}

// Widens the tool from the cutter upwards so that no shaft or holder section is narrower than what
// lies below it.
void ToolGeometry::makeIncreasing() {
  normalize();
  double diameter = m_cutterDiameter;
  if (m_type == TOOL_TAPERED_MILL) {
    // The flank is widest at the top of the shoulder: diameter 10 at 45 degrees with a shoulder of
    // 20 gives 50.
    diameter += tanDegrees(m_taperAngle) * 2 * m_shoulderLength;
  }
  if (m_shaft.empty()) {
    diameter = m_shaftDiameter = std::max(diameter, m_shaftDiameter);
  } else {
    diameter = widenSections(m_shaft, diameter);
    // Widening can make a section without length repeat the diameter below it. The first shaft
    // section stays in any case, whereas a holder section may also be dropped for repeating the
    // shaft's top diameter.
    removeEmptySections(m_shaft, NO_DIAMETER);
  }
  widenSections(m_holder, diameter);
  removeEmptySections(m_holder, diameter);
}

// Returns false if the stock cannot be applied. The tool is normalised even then, but the
// dimensions with stock are written only after every check has passed.
bool ToolGeometry::applyThickness(double radial, double axial) {
  normalize();
  if (isOneOf(m_type, TOOL_HOLDER_ONLY, TOOL_BLOCK_ONLY, TOOL_STATION_ONLY, TOOL_TURNING_GENERAL) ||
      !std::isfinite(radial) || !std::isfinite(axial)) {
    return false;
  }
  radial = Math::isZero(radial) ? 0 : radial;
  // Nearly equal stocks are made equal, so that rounding noise does not count as a difference
  // between the two directions.
  axial = Math::isZero(axial) ? 0 : Math::isZero(radial - axial) ? radial : axial;
  if (radial == 0 && axial == 0) {
    return true;
  }

  // Radial stock counts on both sides: 10 with 0.5 becomes 11, while -5 leaves nothing and is
  // rejected below.
  const double diameter = m_cutterDiameter + 2 * radial;
  const double tipDiameter = isTipDiameterDefined(m_type) ? m_tipDiameter + 2 * radial : m_tipDiameter;
  if (diameter < EPSILON || (isTipDiameterDefined(m_type) && tipDiameter < EPSILON)) {
    return false;
  }

  const Corner corner = getCornerWithStock(*this, diameter, radial, axial);
  const double cornerHeight = getCornerHeight(corner.radius, m_taperAngle);
  const double bodyLength = std::max(m_bodyLength, cornerHeight) + axial;
  // The body must still hold the corner. A ball of diameter 10 and body length 5 keeps its height
  // of 5 under an axial stock of -2 alone, but the body shrinks to 3. The test also guarantees the
  // ordered bounds that std::clamp requires below.
  if (cornerHeight > bodyLength) {
    return false;
  }

  m_type = corner.type;
  m_cutterDiameter = diameter;
  m_tipDiameter = tipDiameter;
  m_cornerRadius = corner.radius;
  // Flute and shoulder do not take the axial stock themselves; they move only if they fall outside
  // the new corner and body.
  m_fluteLength = std::clamp(m_fluteLength, cornerHeight, bodyLength);
  m_shoulderLength = std::clamp(m_shoulderLength, cornerHeight, bodyLength);
  m_bodyLength = bodyLength;
  return true;
}

void ToolGeometry::convertToNonUndercutType() {
  switch (m_type) {
    case TOOL_DOVETAIL_MILL: m_taperAngle = 0; [[fallthrough]];
    case TOOL_SLOT_MILL: m_type = m_cornerRadius > 0 ? TOOL_BULL_NOSE_END_MILL : TOOL_FLAT_END_MILL; break;
    case TOOL_LOLLIPOP_MILL:
      // The ball keeps the sphere's size, so the diameter is taken from the corner radius.
      m_cutterDiameter = 2 * m_cornerRadius;
      m_type = TOOL_BALL_END_MILL;
      break;
    case TOOL_BORING_BAR:
    case TOOL_THREAD_MILL: m_type = TOOL_FLAT_END_MILL; break;
    default: break;
  }
  // Any type that isUndercutType accepts needs a case above.
  TARN_ASSERT(!isUndercutType(getType()));
}

// Works on a copy and relies on the order of the segments. With flute 20, shoulder 30 and body 50,
// a cut after the shoulder gives 20, 30, 30 and one after the flute 20, 20, 20. The shoulder must
// be shortened before the body, which takes over its length.
ToolGeometry ToolGeometry::getReducedToolGeometry(ToolSegment last) const {
  ToolGeometry reduced = *this;
  if (last < TOOL_HOLDER) {
    reduced.removeHolder();
  }
  if (last < TOOL_SHOULDER) {
    reduced.m_shoulderLength = m_fluteLength;
  }
  if (last < TOOL_SHAFT) {
    reduced.m_shaftDiameter = 0;
    reduced.m_bodyLength = reduced.m_shoulderLength;
  }
  return reduced;
}

}  // namespace Tarn
