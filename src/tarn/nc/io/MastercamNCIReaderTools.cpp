/*
 * Collects the current tool in m_tool from three kinds of record. Nothing is sent from here: the
 * target gets the tool when the next section starts. The definition has to come before the outer
 * diameter, which is judged by the type that the definition set.
 */
#include <tarn/nc/io/detail/NCIImportState.h>

#include <algorithm>

namespace Tarn {
namespace {

using enum ToolGeometry::Type;

/// Indexed by the vendor's code.
constexpr ToolGeometry::Type TOOL_TYPES[] = {
    TOOL_UNSPECIFIED,   TOOL_CENTER_DRILL,  TOOL_SPOT_DRILL,   TOOL_DRILL,         TOOL_TAP_RIGHT_HAND,
    TOOL_TAP_LEFT_HAND, TOOL_REAMER,        TOOL_BORING_BAR,   TOOL_COUNTER_BORE,  TOOL_COUNTER_SINK,
    TOOL_FLAT_END_MILL, TOOL_BALL_END_MILL, TOOL_CHAMFER_MILL, TOOL_FACE_MILL,     TOOL_SLOT_MILL,
    TOOL_RADIUS_MILL,   TOOL_DOVETAIL_MILL, TOOL_TAPERED_MILL, TOOL_LOLLIPOP_MILL, TOOL_BULL_NOSE_END_MILL,
    TOOL_BLOCK_DRILL,   TOOL_DRILL,         TOOL_DRILL,
};

// Negative sizes become 0 and huge ones are capped.
double getSize(double value) { return std::clamp(value, 0.0, 1000000.0); }

bool isTap(ToolGeometry::Type type) { return type == TOOL_TAP_RIGHT_HAND || type == TOOL_TAP_LEFT_HAND; }

/// A point has an included angle; a flank has its angle to the axis.
double getTaperAngle(ToolGeometry::Type type, double degrees) {
  // The range test relies on the order of the enumerators in ToolGeometry: a type inserted between
  // these two would count as having a point.
  const bool isPoint = (type >= TOOL_DRILL && type <= TOOL_BLOCK_DRILL) || isTap(type) || type == TOOL_COUNTER_SINK;
  // An angle of 120 stays 120 for a point but becomes 90 for a flank; zero and negative angles
  // give 0.
  return degrees < Math::EPSILON ? 0 : std::min(degrees, isPoint ? 180.0 : 90.0);
}

}  // namespace

ToolGeometry::Type MastercamNCIReader::getToolTypeFromMastercamToolType(unsigned code) {
  // The table covers codes 0 to 22, so 23 and above are unspecified.
  return code < std::size(TOOL_TYPES) ? TOOL_TYPES[code] : TOOL_UNSPECIFIED;
}

void MastercamNCIReader::ImportState::readToolDefinition() {
  const NCIFields fields = scan("uuuugggguuggguu");
  const ToolGeometry::Type type = getToolTypeFromMastercamToolType(fields.integer(2));
  // A missing diameter counts as 1, as does a missing tool number.
  const double diameter = getSize(fields.real(5, 1));
  m_tool.setNumber(fields.integer(1, 1));
  m_tool.setType(type);
  m_tool.setCutterDiameter(diameter);
  // Both diameters start out equal; readToolOuterDiameter may replace the cutter's later.
  m_tool.setTipDiameter(diameter);
  if (type == TOOL_BALL_END_MILL) {
    // A ball of diameter 10 gets a radius of 5, whatever field 6 says.
    m_tool.setCornerRadius(diameter / 2);
  } else {
    m_tool.setCornerRadius(ToolGeometry::isCornerRadiusDefined(type) ? getSize(fields.real(6)) : 0);
  }
  if (isTap(type)) {
    m_tool.setThreadPitch(fields.real(7));
  }
  m_tool.setTaperAngle(ToolGeometry::isTaperAngleDefined(type) ? getTaperAngle(type, fields.real(8)) : 0);
  m_tool.setDiameterOffset(fields.integer(9));
  m_tool.setLengthOffset(fields.integer(10));
  m_tool.setSpindleRPM(fields.magnitude(14));
  const std::uint32_t coolant = fields.integer(15);
  // Codes up to COOLANT_TOOL are cast directly, so the enumerators must keep the numbers of the
  // format.
  m_tool.setCoolant(coolant <= NCTool::COOLANT_TOOL ? NCTool::Coolant(coolant) : NCTool::COOLANT_DISABLED);
}

/// Of these two mills the definition gave the diameter of the tip.
void MastercamNCIReader::ImportState::readToolOuterDiameter() {
  const NCIFields fields = scan("uggggg");
  // A shorter line, or another type of tool, leaves the diameter from the definition in place.
  if (fields.count() == 6 && (m_tool.getType() == TOOL_CHAMFER_MILL || m_tool.getType() == TOOL_FACE_MILL)) {
    m_tool.setCutterDiameter(getSize(fields.real(6)));
  }
}

void MastercamNCIReader::ImportState::readToolLengths() {
  const NCIFields fields = scan("ggggggguggu");
  m_tool.setFluteLength(fields.real(2));
  m_tool.setBodyLength(fields.real(3));
  m_tool.setShoulderLength(fields.real(4));
  m_tool.setShaftDiameter(fields.real(5));
  // Both sections share field 6 and differ only in their first value, 0 and field 7.
  m_tool.setHolder({ToolSection(0, fields.real(6)), ToolSection(fields.real(7), fields.real(6))});
  // A missing unit means millimetres. It is set on the tool alone, apart from the unit of the
  // context.
  m_tool.setUnit(fields.integer(11, 1) == 1 ? NCUnit::UNIT_MILLIMETERS : NCUnit::UNIT_INCHES);
}

}  // namespace Tarn
