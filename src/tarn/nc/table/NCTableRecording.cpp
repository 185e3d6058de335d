// The events that the table records, except arcs.

#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/table/detail/Records.h>

namespace Tarn {
namespace {

using Records::getEventFlags;

constexpr unsigned SECTION_CONTENT_SPINDLE_SPEED = 0x2000;
constexpr unsigned SECTION_CONTENT_COOLANT = 0x4000;
// Stored in place of a curve's length, since recording measures none; being negative, it cannot be
// taken for a real length.
constexpr double UNKNOWN_LENGTH = -1;

// The feedrate is 0 because a rapid has none. FLAG_RAPID, not that 0, is what `addLinear` and the
// replay test to tell it from a feed move.
NCTable::LinearData rapidTo(const Vector3D& end, unsigned flags) {
  return {end, 0, getEventFlags(flags) | NCTable::FLAG_RAPID};
}

NCTable::LinearData feedTo(const Vector3D& end, double feedrate, unsigned flags) {
  return {end, feedrate, getEventFlags(flags)};
}

}  // namespace

bool NCTable::onOpen() {
  // A second open without a close is refused and changes nothing.
  if (m_open) {
    return false;
  }
  m_open = true;
  m_lineNumber = 0;
  return true;
}

bool NCTable::onClose() {
  // Closing within a section fails and leaves the table and the section open, but first moves the
  // end of the section's range up to the records made so far.
  if (isInsideSection()) {
    m_sections.back().lastRecord = getNumberOfRecords();
    return false;
  }
  // An open group refuses the close before `std::exchange` runs, so m_open keeps its value.
  // Otherwise the answer is the former m_open: closing twice gives true, then false.
  return !m_insideGroup && std::exchange(m_open, false);
}

bool NCTable::onStock(const Vector3D& corner, const Vector3D& oppositeCorner) {
  // The first stock counts; a later one is ignored, but still answered with true.
  if (!isStockSpecified()) {
    m_stock = {corner, oppositeCorner};
  }
  return true;
}

bool NCTable::onContext(const NCContext& context) {
  // The first context fixes the unit: if it says millimeters and a later one inches, m_unit stays
  // at millimeters.
  m_unit = m_unit.value_or(context.getUnit());
  m_context = context;
  return true;
}

bool NCTable::onTool(const NCTool& tool) {
  m_tool = tool;
  // Tools are kept in the table's unit, so the context has to come first; without one, millimeters
  // are assumed.
  m_tool.convertToUnit(m_unit.value_or(NCUnit::UNIT_MILLIMETERS));
  return true;
}

bool NCTable::onSection() {
  // The first record is noted before `append` below, so the section's own record is part of its
  // range: with 10 records so far, firstRecord is 10 and TYPE_SECTION becomes record 10.
  Section section{.context = m_context, .tool = m_tool, .firstRecord = getNumberOfRecords()};
  // Changes only the section's copy; m_tool stays as it came, for sections that follow without a
  // new `onTool`.
  if (isTurningTool() && !m_turningCutterSpecified) {
    section.tool.updateTurningProfilesForPostProcessor(false);
  }
  // A section that starts before the last one ended is still recorded, but `reorderByTools` then
  // keeps the recorded order. This has to be asked before m_insideSection is set below.
  m_sectionAbandoned |= isInsideSection();
  m_sections.push_back(std::move(section));
  m_insideSection = true;
  append(TYPE_SECTION).sectionId = getNumberOfSections() - 1;
  m_fiveAxis = false;
  m_toolAxis = Vector3D::Z;
  return true;
}

bool NCTable::onSectionEnd() {
  if (!isInsideSection()) {
    return false;
  }
  // The end record goes in before lastRecord is read, because the range excludes its end: section
  // record 10, three moves and end record 14 give lastRecord 15.
  append(TYPE_SECTION_END);
  Section& section = m_sections.back();
  section.lastRecord = getNumberOfRecords();

  const auto initialState = findFirstPosition(section.firstRecord, section.lastRecord);
  const auto finalState = findLastPosition(section.firstRecord, section.lastRecord);
  const bool gotMove = finalState.isValid();
  const bool gotCycle = section.content & CONTENT_GROUP;
  // Moves without a first position are accepted only if the section holds a group. Returning here
  // leaves m_insideSection set.
  if (gotMove && !initialState && !gotCycle) {
    return false;
  }
  m_insideSection = false;

  if (!gotMove && m_settings.discardEmptySections) {
    // The records are blanked and not erased, so that the indices held by other sections stay
    // right; the replay passes over TYPE_NONE. The section, too, keeps its place in m_sections,
    // and so the later ones keep their ids.
    for (unsigned id = section.firstRecord; id < section.lastRecord; ++id) {
      m_records[id].type = TYPE_NONE;
    }
    return true;
  }
  // A section kept without a move is not valid, and `getOr` gives it default positions and
  // directions.
  section.valid = gotMove;
  section.initialPosition = initialState.getOr({}).position;
  section.initialDirection = initialState.getOr({}).direction;
  section.finalPosition = finalState.getOr({}).position;
  section.finalDirection = finalState.getOr({}).direction;
  return true;
}

bool NCTable::onGroup(const char* uri) {
  if (!isInsideSection() || m_insideGroup) {
    return false;
  }
  m_insideGroup = true;
  append(TYPE_GROUP, CONTENT_GROUP).textId = allocateText(uri);
  return true;
}

bool NCTable::onGroupEnd() {
  m_insideGroup = false;
  append(TYPE_GROUP_END);
  return true;
}

bool NCTable::passThrough(const wchar_t* text) {
  // The record holds only an id, as the text is stored apart. Narrow and wide text have types of
  // their own, so that the replay calls the matching overload.
  append(TYPE_WIDE_PASS_THROUGH, CONTENT_PASS_THROUGH).textId = allocateText(text);
  return true;
}

bool NCTable::passThrough(const char* text) {
  append(TYPE_PASS_THROUGH, CONTENT_PASS_THROUGH).textId = allocateText(text);
  return true;
}

bool NCTable::onComment(const wchar_t* text) {
  append(TYPE_WIDE_COMMENT, CONTENT_COMMENT).textId = allocateText(text);
  return true;
}

bool NCTable::onComment(const char* text) {
  append(TYPE_COMMENT, CONTENT_COMMENT).textId = allocateText(text);
  return true;
}

bool NCTable::onCommand(Command command) {
  append(TYPE_COMMAND, CONTENT_COMMAND).command = command;
  return true;
}

bool NCTable::onMachineCommand(unsigned command) {
  append(TYPE_MACHINE_COMMAND, CONTENT_MACHINE_COMMAND).machineCommand = command;
  return true;
}

bool NCTable::onCoolant(unsigned coolant, CoolantLevel level) {
  append(TYPE_COOLANT, SECTION_CONTENT_COOLANT).coolant = {coolant, level};
  return true;
}

bool NCTable::onSpindleSpeed(double speed) {
  append(TYPE_SPINDLE_SPEED, SECTION_CONTENT_SPINDLE_SPEED).spindleSpeed = speed;
  return true;
}

bool NCTable::onDwell(double time, unsigned flags) {
  append(TYPE_DWELL, CONTENT_DWELL).dwell = {time, getEventFlags(flags)};
  return true;
}

bool NCTable::onSkip() {
  append(TYPE_SKIP, CONTENT_SKIP);
  return true;
}

bool NCTable::onLineNumber(unsigned line) {
  // Makes no record of its own. Each record carries a line number, which the replay sends ahead of
  // the event.
  m_lineNumber = line;
  return true;
}

bool NCTable::onFeedrate(double feedrate) {
  m_feedrate = feedrate;
  return true;
}

bool NCTable::onMachineAxisOrdering(const AxisOrdering& ordering) {
  // Stored first, so that the index below is that of the new last entry: the first ordering gets
  // 0, the second 1.
  m_machineAxisOrderings.push_back(ordering);
  append(TYPE_MACHINE_AXIS_ORDERING).index = m_machineAxisOrderings.size() - 1;
  return true;
}

bool NCTable::onMachineAxisValues(const AxisValues& values) {
  m_machineAxisValues.push_back(values);
  append(TYPE_MACHINE_AXIS_VALUES).index = m_machineAxisValues.size() - 1;
  return true;
}

bool NCTable::onFrame(const TaggedFrame& frame) {
  m_frames.push_back(frame);
  append(TYPE_FRAME).index = m_frames.size() - 1;
  return true;
}

NCTable::ParameterData& NCTable::appendParameter(const char* name, ValueKind kind) {
  // The caller fills in the value and must use the member that goes with `kind`, because
  // `pushParameter` goes by the kind alone when it chooses what to read.
  return append(TYPE_PARAMETER, CONTENT_PARAMETER).parameter = {.nameId = allocateText(name), .valueKind = kind};
}

bool NCTable::onParameter(const char* name, const Point3D& value) {
  appendParameter(name, VALUE_POINT).point = getAsVector(value);
  return true;
}

bool NCTable::onParameter(const char* name, double value) {
  appendParameter(name, VALUE_DOUBLE).doubleValue = value;
  return true;
}

bool NCTable::onParameter(const char* name, int value) {
  // A replay sends its own from what each section holds; a second copy would be added on every pass.
  if (Messages::orEmpty(name) != MULTI_AXIS_PARAMETER) {
    appendParameter(name, VALUE_INTEGER).integerValue = value;
  }
  return true;
}

bool NCTable::onParameter(const char* name, const wchar_t* value) {
  appendParameter(name, VALUE_WIDE_TEXT).textId = allocateText(value);
  return true;
}

bool NCTable::onParameter(const char* name, const char* value) {
  ParameterData& parameter = appendParameter(name, VALUE_TEXT);
  parameter.textId = allocateText(value);
  return true;
}

bool NCTable::addLinear(const LinearData& line, unsigned content) {
  if (!isInsideSection()) {
    return false;
  }
  append(TYPE_LINEAR, content | CONTENT_LINEAR_MOTION | Records::getCompensationContent(line.flags)).linear = line;
  // A rapid leaves the feedrate alone: after a feed move at 500 and a rapid, m_feedrate is still
  // 500 and not the rapid's 0.
  if (!(line.flags & FLAG_RAPID)) {
    m_feedrate = line.feedrate;
  }
  return true;
}

bool NCTable::onRapid(const Vector3D& end, unsigned flags) {
  // After a five-axis move, a plain one in the same section has to keep the tool tilted, so it is
  // recorded as five-axis with the last axis: after a move with the axis (0, 1, 0), it gets (0, 1,
  // 0) again.
  return m_fiveAxis ? onRapid5D(end, m_toolAxis, flags) : addLinear(rapidTo(end, flags), CONTENT_RAPID);
}

bool NCTable::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  return m_fiveAxis ? onLinear5D(end, m_toolAxis, feedrate, flags)
                    : addLinear(feedTo(end, feedrate, flags), CONTENT_LINEAR);
}

bool NCTable::onLinearExtrude(const Vector3D& end, double feedrate, double extrusion) {
  // An extruder position that is none could be given back only as that.
  if (!isInsideSection() || !std::isfinite(extrusion)) {
    return false;
  }
  append(TYPE_LINEAR_EXTRUDE, CONTENT_LINEAR_EXTRUDE).linearExtrude = {end, feedrate, extrusion};
  m_toolAxis = Vector3D::Z;
  m_feedrate = feedrate;
  return true;
}

/// Answers the length by which the axis is divided, unless the move is refused. Even then its section is a five-axis
/// one. Rotary angles are no direction: they are kept as they came, and any three finite ones are taken.
std::optional<double> NCTable::beginFiveAxisMove(const Vector3D& axis, double feedrate, unsigned content) {
  if (!isInsideSection()) {
    return std::nullopt;
  }
  // The content is set here and not through `append`, which the callers then use without any.
  m_sections.back().content |= content | CONTENT_LINEAR_MOTION;
  m_fiveAxis = true;
  const bool angles = m_context.getMultiAxisMode() == NCContext::MULTI_AXIS_ANGLES;
  // Angles get the length 1, so that dividing by it changes nothing. If one of them is not finite,
  // NaN stands for the length and the test below refuses the move.
  const double length = angles ? (axis.isFinite() ? 1.0 : Math::NOT_A_NUMBER) : axis.getModulus();
  if (!std::isfinite(length) || length < Math::EPSILON) {
    return std::nullopt;
  }
  // Only an accepted axis is remembered, and undivided, so a plain move that reuses it passes here
  // again with the same length.
  m_toolAxis = axis;
  m_feedrate = feedrate;
  return length;
}

bool NCTable::addLinear5D(const LinearData& line, const Vector3D& axis, unsigned content) {
  const auto length = beginFiveAxisMove(axis, line.feedrate, content);
  if (length) {
    // The direction is stored with length 1 and its former length beside it: (0, 0, 2) becomes (0,
    // 0, 1) and 2.
    append(TYPE_LINEAR_5D).linear5D = {line.end, axis / *length, *length, line.feedrate, line.flags};
  }
  return length.has_value();
}

bool NCTable::addLinearZXN(const LinearData& line, const Vector3D& zAxis, const Vector3D& xAxis,
                           const Vector3D& contactNormal, unsigned content) {
  const auto length = beginFiveAxisMove(zAxis, line.feedrate, content);
  if (length) {
    // Only the Z axis needs a usable length and has it kept; the other two are normalized without
    // a record of their lengths.
    append(TYPE_LINEAR_ZXN).linearZXN = {.end = line.end,
                                         .zAxis = zAxis / *length,
                                         .xAxis = xAxis.getNormalized(),
                                         .contactNormal = contactNormal.getNormalized(),
                                         .zAxisLength = *length,
                                         .feedrate = line.feedrate,
                                         .flags = line.flags};
  }
  return length.has_value();
}

bool NCTable::onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) {
  return addLinear5D(rapidTo(end, flags), direction, CONTENT_RAPID_5D);
}

bool NCTable::onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                        const Vector3D& contactNormal, unsigned flags) {
  return addLinearZXN(rapidTo(end, flags), zAxis, xAxis, contactNormal, CONTENT_RAPID_ZXN);
}

bool NCTable::onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) {
  return addLinear5D(feedTo(end, feedrate, flags), direction, CONTENT_LINEAR_5D);
}

bool NCTable::onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                         const Vector3D& contactNormal, double feedrate, unsigned flags) {
  return addLinearZXN(feedTo(end, feedrate, flags), zAxis, xAxis, contactNormal, CONTENT_LINEAR_ZXN);
}

bool NCTable::addSpline(const SplineData& spline, Type type, unsigned content) {
  if (!isInsideSection()) {
    return false;
  }
  // Both kinds of curve share SplineData. The type alone decides in the replay whether the points
  // go to `onSpline` or `onBezier`.
  append(type, content).spline = spline;
  m_feedrate = spline.feedrate;
  return true;
}

bool NCTable::onSpline(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                       unsigned flags) {
  return addSpline({first, second, end, feedrate, getEventFlags(flags), UNKNOWN_LENGTH}, TYPE_SPLINE, CONTENT_SPLINE);
}

bool NCTable::onBezier(const Vector3D& first, const Vector3D& second, const Vector3D& end, double feedrate,
                       unsigned flags) {
  return addSpline({first, second, end, feedrate, getEventFlags(flags), UNKNOWN_LENGTH}, TYPE_BEZIER, CONTENT_BEZIER);
}

bool NCTable::onNURBS(const Vector3D* points, unsigned numberOfPoints, const double* knots, unsigned numberOfKnots,
                      double feedrate, unsigned flags) {
  if (!isInsideSection() || !points || numberOfPoints == 0 || !knots || numberOfKnots == 0) {
    return false;
  }
  // Control points and knots lie in two lists shared by the curves. A curve holds a first index
  // and a count rather than pointers, which a growing list would invalidate.
  const NURBSData curve{.end = Vector3D::O,
                        .firstControlPoint = allocateControlPoints(numberOfPoints),
                        .numberOfControlPoints = numberOfPoints,
                        .firstKnot = allocateKnots(numberOfKnots),
                        .numberOfKnots = numberOfKnots,
                        .feedrate = feedrate,
                        .flags = getEventFlags(flags),
                        .length = UNKNOWN_LENGTH};
  std::copy_n(points, numberOfPoints, &m_controlPoints[curve.firstControlPoint]);
  std::copy_n(knots, numberOfKnots, &m_knots[curve.firstKnot]);
  append(TYPE_NURBS, CONTENT_NURBS).nurbs = curve;
  m_feedrate = feedrate;
  return false;
}

}  // namespace Tarn
