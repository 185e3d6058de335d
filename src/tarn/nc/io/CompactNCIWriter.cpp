/*
 * Turns program events into records, each a code followed by its fields, on a buffered stream.
 * Many events map straight to one record; contexts and tools first pick a layout from the values
 * they hold, and are tested against it before the first byte goes out, so that a refused one
 * leaves no trace. Moves share the position where the last one ended, which a curve needs as its
 * start. A forced tool change and the choice to leave out a turning group are held as state, which
 * later contexts and group ends use. `onOpen` clears all of it.
 */
#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/detail/CompactNCIFormat.h>
#include <tarn/nc/io/detail/CurveLines.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/values/TaggedFrame.h>

namespace Tarn {

using namespace detail;
using namespace detail::CompactNCI;

namespace {

// Travels as a flag inside the context records, not as a parameter record of its own.
constexpr Message FORCE_TOOL_CHANGE = TARN_PRIMARY_ROOT "nc/parameter/force-tool-change";

/// The oldest layout that holds the context, so that older readers can take as many files as possible.
CompactNCIRecordCode getContextCode(const NCContext& c) {
  // The tests run from the newest layout to the oldest, so the first one that applies settles the
  // code. A context with pattern id 3 and otherwise default values falls through to
  // RECORD_CONTEXT_V1031; with a dynamic work offset as well it stops at RECORD_CONTEXT_V1036.
  if (c.getFCSOrigin() != Vector3D::O || c.getFCSPlane() != Matrix3x3::getIdentity()) {
    return RECORD_CONTEXT_V1037;
  }
  if (c.getDynamicWorkOffset() != NCContext::NO_DYNAMIC_WORK_OFFSET) {
    return RECORD_CONTEXT_V1036;
  }
  if (c.getForceToolChange() || c.getInternalGroupId() != 0 || c.getPartCatcher() || c.getQuality() != 0 ||
      c.getJetMode() != NCContext::JET_MODE_THROUGH || c.getTurningToolOrientation() != 0 || c.getChannel() != 0) {
    return RECORD_CONTEXT_V1034;
  }
  if (c.getInternalId() != 0 || c.getPatternId() != 0 || c.isOptional()) {
    return RECORD_CONTEXT_V1031;
  }
  if (c.getType() != NCContext::TYPE_MILLING || c.getTailstock() || c.getSpindle() != 0 ||
      c.getFeedMode() != NCContext::FEED_PER_MINUTE) {
    return RECORD_CONTEXT_V29;
  }
  return c.isAxisSubstitution() ? RECORD_CONTEXT_V28 : RECORD_CONTEXT_V24;
}

// The kind of tool goes before its settings: a turning, depositing or jet tool returns before
// `hasSettings` is worked out, so only the other tools choose between the plain and the extended
// record. Being live counts as the default, so it is a tool that is not live that needs the
// extended one.
CompactNCIRecordCode getToolCode(const NCTool& tool) {
  if (tool.isTurning()) {
    return RECORD_TOOL_TURNING;
  }
  if (tool.isDepositing()) {
    return RECORD_TOOL_DEPOSITING;
  }
  if (tool.isJet()) {
    return RECORD_TOOL_JET_CUTTER;
  }
  const bool hasSettings = tool.getManualToolChange() || tool.getBreakControl() || !tool.getLiveTool() ||
                           tool.getSecondaryLengthOffset() != 0 || tool.getSecondaryCompensationOffset() != 0 ||
                           tool.getMaximumSpindleSpeed() > 0 || !tool.getToolId().empty();
  return hasSettings ? RECORD_TOOL_EXTENDED : RECORD_TOOL;
}

// Writes a record for each group of values of which at least one is in use. A tool whose second
// tip length is 0.5, with the other values listed here at their defaults, gets
// RECORD_TOOL_SECOND_TIP alone.
void writeToolAttributes(BufferedOutputStream& output, const NCTool& tool) {
  const std::pair<CompactNCIRecordCode, bool> attributes[] = {
      {RECORD_TOOL_GAUGE_LENGTHS, tool.getHolderGaugeLength() != 0 || tool.getAssemblyGaugeLength() != 0},
      {RECORD_TOOL_SECOND_TIP, tool.getTaperAngle2() != 0 || tool.getTipLength2() != 0},
      {RECORD_TOOL_TEETH, tool.getNumberOfTeeth() > NCTool::DEFAULT_NUMBER_OF_TEETH || hasSpecialThreadProfile(tool)},
      {RECORD_TOOL_PROFILE_RADII, tool.getProfileRadius() != 0 || tool.getLowerRadius() != 0 ||
                                      tool.getAxialDistance() != 0 || tool.getUpperRadius() != 0},
      {RECORD_TOOL_SHOULDER_DIAMETER, tool.getShoulderDiameter() != 0},
      {RECORD_TOOL_MAXIMUM_CUTTER_DIAMETER, tool.getMaximumCutterDiameter() != 0},
      {RECORD_TOOL_CHAMFER, tool.getChamferWidth() != 0 || ANGLE.getDegrees(tool.getChamferAngle()) != 0},
  };
  for (const auto& [code, needed] : attributes) {
    if (needed) {
      writeRecord(output, code);
      listToolAttribute(FieldWriter{output}, tool, code);
    }
  }
}

/// Whether the records of a tool, its attributes among them, hold its values: all of it is written, or nothing.
bool toolFits(const NCTool& tool, CompactNCIRecordCode code) {
  return layoutFits([&](auto field) {
    // Counts through the codes, so the attributes must stay consecutive from
    // RECORD_TOOL_GAUGE_LENGTHS to RECORD_TOOL_CHAMFER: one outside that span would be written
    // untested. Attributes that `writeToolAttributes` would leave out are tested too.
    for (std::uint32_t attribute = RECORD_TOOL_GAUGE_LENGTHS; attribute <= RECORD_TOOL_CHAMFER; ++attribute) {
      listToolAttribute(field, tool, static_cast<CompactNCIRecordCode>(attribute));
    }
    listTool(field, tool, code);
  });
}

}  // namespace

std::wstring CompactNCIWriter::getUri() const { return Messages::getAsWideString(CompactNCIImpl::getUri()); }

void CompactNCIWriter::writeString(std::wstring_view text, BufferedOutputStream& output) {
  WIDE_STRING.write(output, text);
}

// Starts afresh, so that nothing left from an earlier program on the same object reaches this one.
// The format's name and the version go out ahead of the first record.
bool CompactNCIWriter::onOpen() {
  m_forceToolChange = false;
  m_position.reset();
  m_skipTurnGroup.clear();
  writeFields(m_output, STRING, CompactNCIImpl::getUri(), HEADER_VERSION, CURRENT_VERSION);
  return true;
}

bool CompactNCIWriter::onClose() {
  m_output.flush();
  return true;
}

bool CompactNCIWriter::onMove(const NCMove& move) {
  if (move.kind == NCMove::NURBS) {
    return false;
  }
  // Without a known position the curve is refused before a line is made. Each line comes back into
  // this method by its qualified name, which passes over an override in a derived class, and takes
  // the path for plain moves below. That also carries `m_position` along the curve.
  if (move.isCurve()) {
    const auto fits = [](const NCMove& line) { return layoutFits([&](auto field) { listMove(field, line); }); };
    return m_position && CurveLines::writeLines(move, *m_position, m_curveTolerance, fits,
                                                [this](const NCMove& line) { return CompactNCIWriter::onMove(line); });
  }
  if (!layoutFits([&](auto field) { listMove(field, move); })) {
    return false;
  }
  writeRecord(m_output, MOVE_CODES[move.kind]);
  listMove(FieldWriter{m_output}, move);
  // Set only after the write, so a refused move leaves the start of the next curve where it was.
  // It is the move's own end, not the rounded one in the file.
  m_position = move.end;
  return true;
}

bool CompactNCIWriter::onContext(const NCContext& context) {
  NCContext written = context;
  if (m_mapToWCS) {
    written.convertWorkViewToWCS();
  }
  // Must come before `getContextCode`, because the flag takes part in the choice: a context that
  // would fit RECORD_CONTEXT_V24 needs RECORD_CONTEXT_V1034 once a tool change is forced.
  written.setForceToolChange(m_forceToolChange || context.getForceToolChange());
  const CompactNCIRecordCode code = getContextCode(written);
  if (!hasKnownModes(written) || !layoutFits([&](auto field) { listContext(field, written, code); })) {
    return false;
  }
  writeRecord(m_output, code);
  listContext(FieldWriter{m_output}, written, code);
  return true;
}

bool CompactNCIWriter::onTool(const NCTool& tool) {
  const CompactNCIRecordCode code = getToolCode(tool);
  if ((tool.isTurning() && !hasKnownTurningModes(tool)) || !toolFits(tool, code)) {
    return false;
  }
  // What the tests refuse has been turned away by now, so a refused tool leaves no attribute
  // records behind without their tool.
  writeToolAttributes(m_output, tool);
  writeRecord(m_output, code);
  listTool(FieldWriter{m_output}, tool, code);
  for (const ToolText& text : TOOL_TEXTS) {
    const std::wstring& value = (tool.*text.get)();
    // An empty text is left out only where its entry in TOOL_TEXTS allows that; the others are
    // written even when empty.
    if (!value.empty() || !text.omittedWhenEmpty) {
      onParameter(text.uri, value.c_str());
    }
  }
  return true;
}

bool CompactNCIWriter::onToolChange() { return writeRecord(m_output, RECORD_TOOL_CHANGE); }

bool CompactNCIWriter::onSection() {
  // A curve that opens the new section finds no position and is refused, even if the section
  // before ended at its start.
  m_forceToolChange = false;
  m_position.reset();
  writeRecord(m_output, RECORD_SECTION);
  FieldWriter{m_output}.unused(SECTION_PADDING);
  return true;
}

bool CompactNCIWriter::onSectionEnd() { return writeRecord(m_output, RECORD_SECTION_END); }

bool CompactNCIWriter::onGroup(const char* uri) { return writeRecord(m_output, RECORD_GROUP, STRING, uri); }

bool CompactNCIWriter::onGroupEnd() { return writeRecord(m_output, RECORD_GROUP_END); }

// The choice is stacked for `onTurnGroupEnd`, which gets no uri to decide by. With a tool nose
// radius group inside another turning group the stack holds false, true: the first end pops true
// and writes nothing, the second pops false and writes a group end.
bool CompactNCIWriter::onTurnGroup(const char* uri) {
  const bool skip = NCCycle::getWellKnownCycle(uri) == NCCycle::CYCLE_TURNING_TNR;
  m_skipTurnGroup.push_back(skip);
  return skip || onGroup(uri);
}

bool CompactNCIWriter::onTurnGroupEnd() {
  // An end without an open turning group is written as a plain group end. The test also keeps
  // `back` from being called on an empty vector.
  if (m_skipTurnGroup.empty()) {
    return onGroupEnd();
  }
  const bool skip = m_skipTurnGroup.back();
  m_skipTurnGroup.pop_back();
  return skip || onGroupEnd();
}

// EXACT_VECTOR keeps the point exact, whereas the corners in `onStock` use VECTOR and are rounded.
bool CompactNCIWriter::onParameter(const char* name, const Point3D& value) {
  return writeRecord(m_output, RECORD_PARAMETER_POINT, STRING, name, EXACT_VECTOR, value);
}

bool CompactNCIWriter::onParameter(const char* name, double value) {
  return writeRecord(m_output, RECORD_PARAMETER_DOUBLE, STRING, name, F64, value);
}

bool CompactNCIWriter::onParameter(const char* name, int value) {
  // Only the integer form is caught here: the same name with a double or a text is written as an
  // ordinary parameter. The last value counts, so 1 followed by 0 before the context leaves no
  // mark.
  if (Messages::orEmpty(name) == FORCE_TOOL_CHANGE) {
    m_forceToolChange = value != 0;
    return true;
  }
  return writeRecord(m_output, RECORD_PARAMETER_INTEGER, STRING, name, I32, value);
}

bool CompactNCIWriter::onParameter(const char* name, const wchar_t* value) {
  return writeRecord(m_output, RECORD_PARAMETER_WIDE_STRING, STRING, name, WIDE_STRING, value);
}

bool CompactNCIWriter::onParameter(const char* name, const char* value) {
  return writeRecord(m_output, RECORD_PARAMETER_STRING, STRING, name, STRING, value);
}

bool CompactNCIWriter::passThrough(const wchar_t* text) {
  return writeRecord(m_output, RECORD_WIDE_PASS_THROUGH, WIDE_STRING, text);
}

bool CompactNCIWriter::passThrough(const char* text) {
  return writeRecord(m_output, RECORD_PASS_THROUGH, STRING, text);
}

bool CompactNCIWriter::onComment(const wchar_t* text) {
  return writeRecord(m_output, RECORD_WIDE_COMMENT, WIDE_STRING, text);
}

bool CompactNCIWriter::onComment(const char* text) { return writeRecord(m_output, RECORD_COMMENT, STRING, text); }

bool CompactNCIWriter::onCommand(Command command) { return writeRecord(m_output, RECORD_COMMAND, U32, command); }

bool CompactNCIWriter::onMachineCommand(unsigned command) {
  return writeRecord(m_output, RECORD_MACHINE_COMMAND, U32, command);
}

bool CompactNCIWriter::onCoolant(unsigned coolant, CoolantLevel level) {
  // The level is tested first, so that an unknown one answers false before the record's code is
  // out.
  return level <= COOLANT_LEVEL_HIGH && writeRecord(m_output, RECORD_COOLANT, U32, coolant, U32, level);
}

bool CompactNCIWriter::onSpindleSpeed(double speed) { return writeRecord(m_output, RECORD_SPINDLE_SPEED, F32, speed); }

bool CompactNCIWriter::onDwell(double time, unsigned flags) {
  return writeRecord(m_output, RECORD_DWELL, F32, time, U32, flags);
}

bool CompactNCIWriter::onStock(const Vector3D& corner, const Vector3D& oppositeCorner) {
  return writeRecord(m_output, RECORD_STOCK, VECTOR, corner, VECTOR, oppositeCorner);
}

bool CompactNCIWriter::onMachineAxisOrdering(const AxisOrdering& ordering) {
  // The count goes first, then two strings for each axis: three axes give a 3 and six strings.
  writeRecord(m_output, RECORD_MACHINE_AXIS_ORDERING, U32, ordering.size());
  for (int i = 0; i < ordering.size(); ++i) {
    writeFields(m_output, STRING, ordering.axisName(i).getName(), STRING, ordering.machinePartId(i).id());
  }
  return true;
}

bool CompactNCIWriter::onMachineAxisValues(const AxisValues& values) {
  // Tests all values ahead of the count. A bad value found inside the loop would leave a record
  // that promises more values than it holds.
  if (!axisValuesFit(values)) {
    return false;
  }
  writeRecord(m_output, RECORD_MACHINE_AXIS_VALUES, U32, values.size());
  for (int i = 0; i < values.size(); ++i) {
    F64.write(m_output, values[i].value());
  }
  return true;
}

bool CompactNCIWriter::onFrame(const TaggedFrame& frame) {
  return writeRecord(m_output, RECORD_FRAME, STRING, frame.tag(), STRING, frame.baseFrameTag(), FRAME, frame.frame());
}

}  // namespace Tarn
