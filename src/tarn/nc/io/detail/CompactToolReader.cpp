#include <tarn/nc/io/detail/CompactToolReader.h>

namespace Tarn::detail {

using namespace CompactNCI;

namespace {

void replaceValuesOutOfRange(NCTool& tool, CompactNCIRecordCode code) {
  const NCTool::Type lastType = code >= RECORD_TOOL ? NCTool::TOOL_STATION_ONLY : NCTool::TOOL_COUNTER_SINK;
  if (code == RECORD_TOOL_V21 || tool.getType() > lastType) {
    tool.setType(NCTool::getMatchingMillingType(tool));
  }
  if (tool.getCoolant() > NCTool::COOLANT_FLOOD_TOOL) {
    tool.setCoolant(NCTool::COOLANT_DISABLED);
  }
  if (!NCUnit::isUnit(tool.getUnit())) {
    tool.setUnit(NCUnit::UNIT_MILLIMETERS);
  }
  tool.setNumberOfTeeth(std::max(tool.getNumberOfTeeth(), NCTool::DEFAULT_NUMBER_OF_TEETH));
  if (!hasSpecialThreadProfile(tool)) {
    tool.setThreadProfileAngle(NCTool::DEFAULT_THREAD_PROFILE_ANGLE);
  }
}

void deriveMissingValues(NCTool& tool, CompactNCIRecordCode code) {
  if (code != RECORD_TOOL_V21 && tool.getToolId().empty()) {
    tool.setToolId(L"T" + Format::getAsString(tool.getNumber()));
  }
  if (code < RECORD_TOOL) {
    tool.setSpindleDirection(tool.getType() != NCTool::TOOL_TAP_LEFT_HAND);
  }
  if (code == RECORD_TOOL_V1030) {
    tool.setCompensationOffset(tool.getNumber());
  }
}

/// The diameter at which the cutter of a mill meets its shoulder.
double getImpliedShoulderDiameter(const NCTool& tool) {
  const double diameter = tool.getCutterDiameter();
  const double radius = tool.getCornerRadius();
  const double shaft = tool.getShaftDiameter();
  const double taper = Math::toRadians(tool.getTaperAngle());
  switch (tool.getType()) {
    case NCTool::TOOL_FLAT_END_MILL:
    case NCTool::TOOL_BALL_END_MILL:
    case NCTool::TOOL_BULL_NOSE_END_MILL:
    case NCTool::TOOL_CORNER_CHAMFER_END_MILL: return diameter;
    case NCTool::TOOL_TAPERED_MILL: return diameter + 2 * std::tan(taper) * tool.getShoulderLength();
    case NCTool::TOOL_FACE_MILL: return diameter + 2 * std::tan(taper) * tool.getFluteLength();
    case NCTool::TOOL_RADIUS_MILL: return diameter + 2 * radius;
    case NCTool::TOOL_DOVETAIL_MILL:
      return diameter - 2 * std::tan(taper) * (tool.getFluteLength() - radius * (1 + 1 / std::sin(taper))) - 2 * radius;
    case NCTool::TOOL_THREAD_MILL:
      return diameter - tool.getThreadPitch() / std::tan(Math::toRadians(tool.getThreadProfileAngle() / 2));
    case NCTool::TOOL_CHAMFER_MILL:
    case NCTool::TOOL_LOLLIPOP_MILL: return shaft > diameter ? diameter : shaft;
    case NCTool::TOOL_SLOT_MILL: return shaft;
    // A tool of no size is legal in a file, and keeps a shoulder of no size.
    default: return !Math::isZero(shaft) ? shaft : !Math::isZero(diameter) ? diameter : 0;
  }
}

/// Older files have no shoulder diameter.
void migrateShoulderDiameter(NCTool& tool) {
  if (!tool.isMill() || tool.isFormMill() || !Math::isZero(tool.getShoulderDiameter())) {
    return;
  }
  // A dovetail without a taper, or a thread mill without a profile angle, divides by zero.
  const double implied = getImpliedShoulderDiameter(tool);
  tool.setShoulderDiameter(std::isfinite(implied) ? implied : tool.getCutterDiameter());
}

bool applyToolParameterUri(NCTool& tool, Message name, const std::wstring& value) {
  for (const ToolText& text : TOOL_TEXTS) {
    if (name == text.uri) {
      (tool.*text.set)(value);
      return true;
    }
  }
  return false;
}

}  // namespace

// No tool record holds a value that an attribute holds, so both go straight into the same tool.
void CompactToolReader::readAttribute(BufferedInputStream& input, CompactNCIRecordCode code) {
  listToolAttribute(FieldReader{input}, m_tool, code);
}

bool CompactToolReader::readTool(BufferedInputStream& input, CompactNCIRecordCode code) {
  listTool(FieldReader{input}, m_tool, code);
  if (m_tool.getSpindleMode() > NCTool::SPINDLE_CONSTANT_SURFACE_SPEED) {
    return false;
  }
  replaceValuesOutOfRange(m_tool, code);
  // A turning tool is drawn by its hand, and no outline or holder can be made without one.
  if (m_tool.isTurning() && !hasKnownTurningModes(m_tool)) {
    return false;
  }
  deriveMissingValues(m_tool, code);
  migrateShoulderDiameter(m_tool);
  m_pending = true;
  return true;
}

void CompactToolReader::addParameter(std::string name, std::wstring value) {
  if (!applyToolParameterUri(m_tool, name, value)) {
    m_parameters.emplace_back(std::move(name), std::move(value));
  }
}

bool CompactToolReader::sendTo(NCStream& target) {
  const CompactToolReader complete = std::exchange(*this, {});
  return target.onTool(complete.m_tool) && std::ranges::all_of(complete.m_parameters, [&](const auto& parameter) {
           return target.onParameter(parameter.first.c_str(), parameter.second.c_str());
         });
}

}  // namespace Tarn::detail
