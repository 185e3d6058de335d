// The names of the tool types, and what each type is and has.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>

#include <algorithm>
#include <string_view>

namespace Tarn {
namespace {

using enum ToolGeometry::Type;

// The position in this table is the numeric value of the type, so the entries must stay in the
// order of the enumeration. The names are also what text is matched against when a type is read,
// so changing one changes which input is accepted.
constexpr const char* TYPE_NAMES[] = {"unspecified",
                                      "drill",
                                      "center drill",
                                      "spot drill",
                                      "block drill",
                                      "flat end mill",
                                      "ball end mill",
                                      "bull nose end mill",
                                      "chamfer mill",
                                      "face mill",
                                      "slot mill",
                                      "radius mill",
                                      "dovetail mill",
                                      "tapered mill",
                                      "lollipop mill",
                                      "tap right hand",
                                      "tap left hand",
                                      "reamer",
                                      "boring bar",
                                      "counter bore",
                                      "counter sink",
                                      "holder",
                                      "turning general",
                                      "turning threading",
                                      "turning grooving",
                                      "turning boring",
                                      "turning custom",
                                      "probe",
                                      "wire",
                                      "waterjet",
                                      "laser cutter",
                                      "welder",
                                      "grinder",
                                      "form mill",
                                      "rotary broach",
                                      "slot broach",
                                      "plasma cutter",
                                      "marker",
                                      "thread mill",
                                      "laser powder",
                                      "laser wire",
                                      "electric arc wire",
                                      "circle segment taper",
                                      "circle segment barrel",
                                      "circle segment oval",
                                      "circle segment lens",
                                      "corner chamfer end mill",
                                      "tool block",
                                      "tool station"};
// This catches a missing or surplus name, but not two names that have changed places.
static_assert(std::size(TYPE_NAMES) == TOOL_STATION_ONLY + 1);

// Spellings that are understood on input only. Turning a type into text gives the name from the
// table above, so reading "tap" and writing it back yields "tap right hand".
constexpr std::pair<std::wstring_view, ToolGeometry::Type> TYPE_SYNONYMS[] = {
    {L"flat mill", TOOL_FLAT_END_MILL},
    {L"millFlat", TOOL_FLAT_END_MILL},
    {L"spherical end mill", TOOL_BALL_END_MILL},
    {L"spherical mill", TOOL_BALL_END_MILL},
    {L"millSpherical", TOOL_BALL_END_MILL},
    {L"bullnose mill", TOOL_BULL_NOSE_END_MILL},
    {L"bullnose end mill", TOOL_BULL_NOSE_END_MILL},
    {L"millBullNose", TOOL_BULL_NOSE_END_MILL},
    {L"millTapered", TOOL_TAPERED_MILL},
    {L"tap", TOOL_TAP_RIGHT_HAND},
    {L"countersink", TOOL_COUNTER_SINK},
    {L"counterbore", TOOL_COUNTER_BORE},
};

// Indexed by the thread tip type, so the order has to follow the enumerators.
constexpr const wchar_t* THREAD_TIP_NAMES[] = {L"flat", L"round", L"point"};

// Guards the use of a type as an index, since a Type can hold a number that has no entry in the
// table.
bool isKnown(ToolGeometry::Type type) { return type < std::size(TYPE_NAMES); }

}  // namespace

// A type outside the table gives an empty string, not a null pointer.
const char* ToolGeometry::getToolTypeAsString(Type type) { return isKnown(type) ? TYPE_NAMES[type] : ""; }

// The match is exact, including case and spaces. The wide text is compared with the narrow names
// character by character, which works without conversion because the names are plain ASCII. The
// table names are tried before the synonyms, and text found in neither gives an empty optional.
std::optional<ToolGeometry::Type> ToolGeometry::getToolTypeFromStringNoThrow(const std::wstring& text) {
  for (std::uint32_t type = 0; type < std::size(TYPE_NAMES); ++type) {
    if (std::ranges::equal(text, std::string_view(TYPE_NAMES[type]))) {
      return static_cast<Type>(type);
    }
  }
  for (const auto& [synonym, type] : TYPE_SYNONYMS) {
    if (text == synonym) {
      return type;
    }
  }
  return std::nullopt;
}

// The result is the same for the text "unspecified" and for unknown text. A caller that has to
// tell them apart needs the variant that returns an optional.
ToolGeometry::Type ToolGeometry::getToolTypeFromString(const std::wstring& text) {
  return getToolTypeFromStringNoThrow(text).value_or(TOOL_UNSPECIFIED);
}

std::wstring ToolGeometry::getThreadTipTypeAsString(ThreadTipType type) {
  return type < std::size(THREAD_TIP_NAMES) ? THREAD_TIP_NAMES[type] : L"";
}

// Text that matches none of the three names, including different case, gives a default-constructed
// result instead of a fallback type.
Validified<ToolGeometry::ThreadTipType> ToolGeometry::getThreadTipTypeByString(const std::wstring& text) {
  for (const ThreadTipType type : {THREAD_TIP_FLAT, THREAD_TIP_ROUND, THREAD_TIP_POINT}) {
    if (text == THREAD_TIP_NAMES[type]) {
      return type;
    }
  }
  return {};
}

bool ToolGeometry::isGeneralHoleMaking(Type type) {
  return isOneOf(type, TOOL_DRILL, TOOL_CENTER_DRILL, TOOL_SPOT_DRILL, TOOL_BLOCK_DRILL, TOOL_TAP_RIGHT_HAND,
                 TOOL_TAP_LEFT_HAND, TOOL_REAMER, TOOL_COUNTER_SINK);
}

// The range test depends on the order of the enumeration. Going by the name table it runs from
// flat end mill to lollipop mill, so a type inserted between those two would count as a mill
// without being named here.
bool ToolGeometry::isMill(Type type) {
  return (type >= TOOL_FLAT_END_MILL && type <= TOOL_LOLLIPOP_MILL) || isCircleSegmentTool(type) ||
         isOneOf(type, TOOL_FORM_MILL, TOOL_THREAD_MILL, TOOL_CORNER_CHAMFER_END_MILL);
}

bool ToolGeometry::isUndercutType(Type type) {
  return isOneOf(type, TOOL_SLOT_MILL, TOOL_DOVETAIL_MILL, TOOL_LOLLIPOP_MILL, TOOL_BORING_BAR, TOOL_THREAD_MILL);
}

bool ToolGeometry::isJetCutter(Type type) {
  return isOneOf(type, TOOL_WATERJET, TOOL_LASER_CUTTER, TOOL_PLASMA_CUTTER);
}

// Ball end mills, lollipop mills and probes have a corner radius that can't be modified. They are
// what separates this set from the modifiable one.
bool ToolGeometry::isCornerRadiusDefined(Type type) {
  return isCornerRadiusModifiableImpl(type) || isOneOf(type, TOOL_BALL_END_MILL, TOOL_LOLLIPOP_MILL, TOOL_PROBE);
}

bool ToolGeometry::isCornerRadiusModifiable(Type type) {
  // Modifiable has to imply defined. The assertion holds as long as isCornerRadiusDefined builds
  // on the same helper, and fires if the two sets are ever separated.
  TARN_ASSERT(isCornerRadiusDefined(type) || !isCornerRadiusModifiableImpl(type));
  return isCornerRadiusModifiableImpl(type);
}

// A type outside the name table counts as modifiable, so that its radius is not ruled out. The
// range starts just after the ball end mill and ends just before the lollipop mill, which keeps
// those two out.
bool ToolGeometry::isCornerRadiusModifiableImpl(Type type) {
  return !isKnown(type) || (type >= TOOL_BULL_NOSE_END_MILL && type <= TOOL_TAPERED_MILL) ||
         isOneOf(type, TOOL_UNSPECIFIED, TOOL_BLOCK_DRILL, TOOL_TAP_RIGHT_HAND, TOOL_TAP_LEFT_HAND, TOOL_BORING_BAR,
                 TOOL_COUNTER_SINK, TOOL_ROTARY_BROACH, TOOL_SLOT_BROACH, TOOL_MARKER, TOOL_CIRCLE_SEGMENT_LENS,
                 TOOL_CORNER_CHAMFER_END_MILL);
}

// As with the corner radius, a type outside the name table is taken to have a taper angle.
bool ToolGeometry::isTaperAngleDefined(Type type) {
  return !isKnown(type) ||
         isOneOf(type, TOOL_UNSPECIFIED, TOOL_DRILL, TOOL_CENTER_DRILL, TOOL_SPOT_DRILL, TOOL_BLOCK_DRILL,
                 TOOL_CHAMFER_MILL, TOOL_FACE_MILL, TOOL_DOVETAIL_MILL, TOOL_TAPERED_MILL, TOOL_TAP_RIGHT_HAND,
                 TOOL_TAP_LEFT_HAND, TOOL_BORING_BAR, TOOL_COUNTER_SINK, TOOL_ROTARY_BROACH, TOOL_SLOT_BROACH,
                 TOOL_MARKER, TOOL_CIRCLE_SEGMENT_TAPER);
}

bool ToolGeometry::isTipDiameterDefined(Type type) {
  return isOneOf(type, TOOL_CENTER_DRILL, TOOL_SPOT_DRILL, TOOL_CHAMFER_MILL, TOOL_COUNTER_SINK,
                 TOOL_CIRCLE_SEGMENT_TAPER);
}

bool ToolGeometry::isUpperRadiusDefined(Type type) {
  return isOneOf(type, TOOL_FACE_MILL, TOOL_CIRCLE_SEGMENT_TAPER, TOOL_CIRCLE_SEGMENT_BARREL);
}

bool ToolGeometry::isProfileRadiusDefined(Type type) {
  return isOneOf(type, TOOL_CIRCLE_SEGMENT_TAPER, TOOL_CIRCLE_SEGMENT_BARREL, TOOL_CIRCLE_SEGMENT_OVAL);
}

// Judges by dimensions alone and ignores the tool's own type. The taper is tested first, so a
// tapered tool with a corner radius is still a tapered mill.
ToolGeometry::Type ToolGeometry::getMatchingMillingType(const ToolGeometry& tool) {
  if (tool.m_taperAngle >= Math::EPSILON) {
    return TOOL_TAPERED_MILL;
  }
  if (tool.m_cornerRadius >= Math::EPSILON) {
    // A radius of half the diameter or more makes a ball. For a diameter of 10, a radius of 5
    // gives 0 and is a ball, while a radius of 2 gives -6 and is a bull nose. The tolerance keeps
    // rounding from turning a ball into a bull nose.
    const bool ball = 2 * tool.m_cornerRadius - tool.m_cutterDiameter >= -Math::EPSILON;
    return ball ? TOOL_BALL_END_MILL : TOOL_BULL_NOSE_END_MILL;
  }
  return TOOL_FLAT_END_MILL;
}

// Lollipop mills and probes take half the cutter diameter, whatever corner radius is stored: a
// diameter of 10 gives 5. Types not named here, tapered mills among them, give 0 even if they have
// a corner radius.
double ToolGeometry::getCenterOffset() const {
  if (isOneOf(m_type, TOOL_BALL_END_MILL, TOOL_BULL_NOSE_END_MILL, TOOL_RADIUS_MILL)) {
    return m_cornerRadius;
  }
  return isOneOf(m_type, TOOL_LOLLIPOP_MILL, TOOL_PROBE) ? m_cutterDiameter / 2 : 0;
}

// The first three types are spherical by definition, so their dimensions are not looked at. The
// others depend on the corner radius, with a small tolerance so that a full radius which was
// rounded down still counts.
bool ToolGeometry::hasSphericalTip() const {
  switch (m_type) {
    case TOOL_BALL_END_MILL:
    case TOOL_LOLLIPOP_MILL:
    case TOOL_PROBE: return true;
    case TOOL_BULL_NOSE_END_MILL:
    case TOOL_TAPERED_MILL: return m_cornerRadius >= getMaximumCornerRadius() - Math::EPSILON;
    case TOOL_SLOT_MILL: return m_cornerRadius >= m_cutterDiameter - Math::EPSILON;
    // A dovetail mill with a diameter of 8 needs a corner radius of 4.
    case TOOL_DOVETAIL_MILL: return m_cornerRadius >= m_cutterDiameter / 2 - Math::EPSILON;
    default: return false;
  }
}

}  // namespace Tarn
