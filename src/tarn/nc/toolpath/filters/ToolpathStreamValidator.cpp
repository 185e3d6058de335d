/*
 * Tests each event against what earlier ones left behind: whether the stream and a group are open,
 * where the last move ended and how many axes were announced. The checks are chained, so the first
 * that returns false ends the event there, and it is not sent on. Moves arrive through `onMove`,
 * which picks the checks by kind of move and then records the end point on which later arcs,
 * markings and directions depend.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamValidator.h>

namespace Tarn {
namespace {

constexpr const wchar_t* INVALID_END = L"Invalid end point '%1'.";
constexpr const wchar_t* INVALID_TOOL_AXIS = L"Invalid tool axis '%1'.";
constexpr const wchar_t* INVALID_CENTER = L"Invalid center point '%1'.";
constexpr const wchar_t* INVALID_NORMAL = L"Invalid normal '%1'.";

}  // namespace

bool ToolpathStreamValidator::onOpen() {
  // The flags are cleared only after a proper close. When a toolpath is opened over one still
  // open, the findings so far are kept along with the new error, and if the hook lets it go on,
  // numbering and group state start afresh.
  if (!m_open) {
    clearFlags();
  } else if (!onErrorImpl(L"Stream is already open.")) {
    return false;
  }
  restartNumbering();
  m_open = true;
  m_groupOpen = false;
  return next().onOpen();
}

bool ToolpathStreamValidator::onClose() {
  if (!countIfOpen()) {
    return false;
  }
  // Set before the call, so the stream counts as closed even if the next one refuses.
  m_open = false;
  return next().onClose();
}

// A cycle needs a point to start from, so `onGroup` asks for a known position, while `onTurnGroup`
// does not. The group is marked open before the event is sent, and stays so if the next stream
// refuses it.
bool ToolpathStreamValidator::openGroup(const char* uri, bool needsPosition) {
  if (!errorIf(!uri, L"Invalid uri for group.") || !errorIf(m_groupOpen, L"Group already open.") ||
      !errorIf(needsPosition && !m_positionKnown, L"Unknown start position for cycle.")) {
    return false;
  }
  m_groupOpen = true;
  return countEvent();
}

bool ToolpathStreamValidator::closeGroup() {
  if (!errorIf(!m_groupOpen, L"Group not open.")) {
    return false;
  }
  m_groupOpen = false;
  return countEvent();
}

bool ToolpathStreamValidator::onToolAxis(const Vector3D& direction) {
  // Alone among the events, it counts before it is checked.
  return countEvent() && validateFinite(direction, INVALID_TOOL_AXIS) &&
         errorIf(!m_positionKnown, L"Tool axis with no point to which to apply it.") && next().onToolAxis(direction);
}

bool ToolpathStreamValidator::onContactNormal(const Vector3D& direction) {
  return validateContactNormal(direction) &&
         errorIf(!m_positionKnown, L"Contact normal with no point to which to apply it.") && countEvent() &&
         next().onContactNormal(direction);
}

bool ToolpathStreamValidator::onMarking(const NCStream::MarkingFlags& flags) {
  return errorIf(!m_positionKnown, L"Marking with no point to which to apply it.") && countEvent() &&
         next().onMarking(flags);
}

bool ToolpathStreamValidator::onMachineAxisOrdering(const AxisOrdering& ordering) {
  if (!countIfOpen()) {
    return false;
  }
  // Kept across toolpaths, since `onOpen` does not reset it. Before the first ordering it is 0,
  // which only an empty set of values matches.
  m_numberOfAxes = ordering.size();
  return next().onMachineAxisOrdering(ordering);
}

bool ToolpathStreamValidator::onMachineAxisValues(const AxisValues& values) {
  bool accepted =
      validateOpen() && errorIf(values.size() != m_numberOfAxes, L"Axis ordering and values has different size.");
  // The bound is the size of the values, not the announced number, so a mismatch that is let
  // through cannot make the loop read past the end.
  for (int i = 0; accepted && i < values.size(); ++i) {
    const double value = values[i].mm();
    accepted = errorIf(!std::isfinite(value), L"Invalid axis value: index='%1', value='%2'.", i, value);
  }
  return accepted && countEvent() && next().onMachineAxisValues(values);
}

bool ToolpathStreamValidator::onDwell(double time) {
  return validateOpen() && validateFinite(time, L"Invalid dwelling time '%1'.") && countEvent() && next().onDwell(time);
}

bool ToolpathStreamValidator::onSpindleSpeed(double speed) {
  // An open stream is not required here, unlike for a dwell.
  return validateFinite(speed, L"Invalid spindle speed '%1'.") && next().onSpindleSpeed(speed);
}

bool ToolpathStreamValidator::onParameter(const char* name, const Point3D& value) {
  const Vector3D point = value.getAsVector();
  return warningIf(!point.isFinite(), L"Invalid Point3D value '%1' for parameter '%2'.", point, name) && countEvent() &&
         next().onParameter(name, value);
}

bool ToolpathStreamValidator::onParameter(const char* name, double value) {
  return warningIf(!std::isfinite(value), L"Non-number value '%1' for parameter '%2'.", value, name) && countEvent() &&
         next().onParameter(name, value);
}

bool ToolpathStreamValidator::onMove(const ToolpathMove& move) {
  // The `&&` binds tighter than the conditional, so `countEvent` belongs to the second branch
  // alone and extrusions go uncounted.
  const bool valid = move.isExtrusion() ? validateExtrusion(move) : validateMove(move) && countEvent();
  if (!valid) {
    return false;
  }
  // Recorded before sending, so it holds the end of the last move that passed the checks, even one
  // the next stream refused. A move that fails them leaves the old position for the next arc.
  m_position = move.end;
  m_positionKnown = true;
  // Once set it stays set, so each later three-axis line gets the warning in `validateMove`. Arcs
  // and extrusions branch off before that check.
  m_multiAxisSeen = m_multiAxisSeen || move.isFiveAxis();
  return move.sendTo(next());
}

bool ToolpathStreamValidator::validateMove(const ToolpathMove& move) {
  if (move.isCircular()) {
    return validateCircular(move);
  }
  return validateFinite(move.end, INVALID_END) && validateFeedrate(move) &&
         (move.isFiveAxis() ? validateFiveAxis(move)
                            : warningIf(m_multiAxisSeen, L"Mixed multi-axis and 3-axis motion."));
}

bool ToolpathStreamValidator::validateFiveAxis(const ToolpathMove& move) {
  if (!validateFinite(move.direction, INVALID_TOOL_AXIS)) {
    return false;
  }
  // Without the further vectors, the tool axis is all there is to check.
  if (!move.isFourVector()) {
    return warningIf(move.direction.isImproper(), INVALID_TOOL_AXIS, move.direction);
  }
  return validateFinite(move.xAxis, L"Invalid X axis '%1'.") &&
         warningIf(move.direction.isImproper(), L"Invalid Z axis '%1'.", move.direction) &&
         validateNormalized(move.xAxis, L"X axis not normalized '%1'.") && validateContactNormal(move.contactNormal);
}

// The arc is measured from `m_position`, the end of the move before, so an arc that comes first
// has no start and is an error. The geometry comes last because it needs all the numbers tested
// before it.
bool ToolpathStreamValidator::validateCircular(const ToolpathMove& move) {
  return validateFinite(move.center, INVALID_CENTER) && validateFinite(move.end, INVALID_END) &&
         validateFinite(move.normal, INVALID_NORMAL) && validateFeedrate(move) &&
         errorIf(!m_positionKnown, L"Unknown start position for circular move.") &&
         validateArc(m_position, move.center, move.end, move.normal, false);
}

bool ToolpathStreamValidator::validateFeedrate(const ToolpathMove& move) {
  // A move without a feed passes, and so does a feed of zero or below, since only finiteness is
  // tested.
  return !move.feedrate || validateFinite(*move.feedrate, L"Invalid feedrate '%1'.");
}

// Center and normal are tested only on a circular extrusion. Its arc is not checked against a
// start point, so it may come first, and its end then serves as the known position for later
// events.
bool ToolpathStreamValidator::validateExtrusion(const ToolpathMove& move) {
  return (!move.isCircular() || validateFinite(move.center, INVALID_CENTER)) && validateFinite(move.end, INVALID_END) &&
         (!move.isCircular() || validateFinite(move.normal, INVALID_NORMAL)) && validateFeedrate(move) &&
         validateFinite(move.extrusion, L"Invalid extrusion '%1'.");
}

}  // namespace Tarn
