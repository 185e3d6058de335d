/*
 * Turns incoming events into records, appending one for each stored event and putting texts into
 * pools that the records refer to by id. Two flags steer this: `m_insideGroup` makes onGroup and
 * onClose refuse, and `m_fiveAxis`, once set, changes how later plain lines are stored. An arc
 * also depends on the records before it, as its sweep starts where the last line or arc ended.
 */
#include <tarn/nc/toolpath/ToolpathTable.h>
#include <tarn/utils/math/Helix.h>

#include <utility>

namespace Tarn {

// References obtained from getRecord must not be used afterwards. Resetting the unit lets the next
// context decide it again.
void ToolpathTable::clear() {
  m_records = {};
  m_texts = {};
  m_wideTexts = {};
  m_context = {};
  m_unit.reset();
  m_open = m_insideGroup = m_fiveAxis = false;
}

ToolpathTable::Record& ToolpathTable::append(Type type) {
  Record& record = m_records.append();
  record.type = type;
  return record;
}

bool ToolpathTable::onContext(const NCContext& context) {
  m_context = context;
  // A later context replaces `m_context` but not the unit, so getUnit can differ from the unit of
  // getContext.
  m_unit = m_unit.value_or(context.getUnit());
  return true;
}

bool ToolpathTable::onOpen() { return !std::exchange(m_open, true); }

// The group test comes first, so a refused close leaves the table open and can be repeated after
// onGroupEnd.
bool ToolpathTable::onClose() { return !m_insideGroup && std::exchange(m_open, false); }

bool ToolpathTable::onDwell(double time) {
  append(TYPE_DWELL).dwellTime = time;
  return true;
}

bool ToolpathTable::onCommand(unsigned command) {
  append(TYPE_COMMAND).command = command;
  return true;
}

bool ToolpathTable::onLinearMove(const Vector3D& end, Movement movement) {
  if (m_fiveAxis) {
    // Lines stored earlier keep their type; only those after the first five-axis move are
    // converted.
    return onLinear5DMove(end, Vector3D::getForward(), movement);
  }
  append(TYPE_LINEAR).linear = {getAsVector(end), movement};
  return true;
}

bool ToolpathTable::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) {
  append(TYPE_LINEAR_5D).linear5D = {getAsVector(end), getAsVector(toolAxis), movement};
  m_fiveAxis = true;
  return true;
}

bool ToolpathTable::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                   const Vector3D& contactNormal, Movement movement) {
  append(TYPE_LINEAR_ZXN).linearZXN = {getAsVector(end), getAsVector(zAxis), getAsVector(xAxis),
                                       getAsVector(contactNormal), movement};
  m_fiveAxis = true;
  return true;
}

bool ToolpathTable::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                   Movement movement) {
  // The start must be looked up before the append. Afterwards the new, still zero record would
  // itself be the latest arc, and the start would wrongly be the origin.
  const double sweep = Helix(center, getPosition(getNumberOfRecords()), end, normal, Helix::ARC_CCW).getSweep();
  TARN_CHECK(sweep >= 0, "record.circular.angle >= 0");
  // The record holds end before center, the reverse of the parameters.
  append(TYPE_CIRCULAR).circular = {getAsVector(end), getAsVector(center), getAsVector(normal), sweep, movement};
  return true;
}

bool ToolpathTable::onGroup(const char* uri) {
  // Null is tested before the group state, so it throws inside a group too. The text is added only
  // once the group is accepted.
  const std::string_view text = Messages::orThrow(uri);
  if (m_insideGroup) {
    return false;
  }
  append(TYPE_GROUP).groupUri = m_texts.add(text);
  m_insideGroup = true;
  return true;
}

bool ToolpathTable::onGroupEnd() {
  append(TYPE_GROUP_END);
  m_insideGroup = false;
  return true;
}

ToolpathTable::Record::Parameter& ToolpathTable::appendParameter(const char* name, ValueKind kind) {
  // The name goes in before the record is appended, so a null name throws without leaving a
  // half-filled parameter behind.
  const std::uint32_t id = m_texts.add(Messages::orThrow(name));
  Record& record = append(TYPE_PARAMETER);
  record.parameter = {.name = id, .kind = kind};
  return record.parameter;
}

bool ToolpathTable::onParameter(const char* name, const Point3D& value) {
  appendParameter(name, VALUE_POINT).point = getAsVector(value);
  return true;
}

bool ToolpathTable::onParameter(const char* name, int value) {
  appendParameter(name, VALUE_INTEGER).integer = value;
  return true;
}

bool ToolpathTable::onParameter(const char* name, double value) {
  appendParameter(name, VALUE_DOUBLE).real = value;
  return true;
}

bool ToolpathTable::onParameter(const char* name, const char* value) {
  Record::Parameter& parameter = appendParameter(name, VALUE_TEXT);
  parameter.text = m_texts.add(Messages::orEmpty(value));
  return true;
}

bool ToolpathTable::onParameter(const char* name, const wchar_t* value) {
  Record::Parameter& parameter = appendParameter(name, VALUE_WIDE_TEXT);
  // The name lies in the narrow pool and the value in the wide one, so equal ids need not mean
  // equal texts.
  parameter.text = m_wideTexts.add(Messages::orEmpty(value));
  return true;
}

}  // namespace Tarn
