/*
 * Writes events as lines of text and then hands them, unchanged, to the next stage, whose answer
 * is returned as it is. Each event method gives `write` a pattern with numbered places, and the
 * `toArgument` overloads turn the values into what fills them. Contexts and tools have helpers of
 * their own, which write one line for each property. Rows of '=' set off opening, closing,
 * sections, contexts and tools, and rows of '-' set off groups.
 */
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/validation/LogNCStream.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {
namespace {

// The value of the command is the index into the table, so the names must stand in the order of
// the enum: 0 gives "INVALID" and 9 gives "LOAD_TOOL".
const char* getCommandName(NCStream::Command command) {
  constexpr const char* NAMES[] = {"INVALID",
                                   "STOP",
                                   "OPTIONAL_STOP",
                                   "END",
                                   "SPINDLE_CLOCKWISE",
                                   "SPINDLE_COUNTERCLOCKWISE",
                                   "START_SPINDLE",
                                   "STOP_SPINDLE",
                                   "ORIENTATE_SPINDLE",
                                   "LOAD_TOOL",
                                   "COOLANT_ON",
                                   "COOLANT_OFF",
                                   "ACTIVATE_SPEED_FEED_SYNCHRONIZATION",
                                   "DEACTIVATE_SPEED_FEED_SYNCHRONIZATION",
                                   "LOCK_MULTI_AXIS",
                                   "UNLOCK_MULTI_AXIS",
                                   "EXACT_STOP",
                                   "START_CHIP_TRANSPORT",
                                   "STOP_CHIP_TRANSPORT",
                                   "OPEN_DOOR",
                                   "CLOSE_DOOR",
                                   "BREAK_CONTROL",
                                   "TOOL_MEASURE",
                                   "CALIBRATE",
                                   "VERIFY",
                                   "CLEAN",
                                   "ALARM",
                                   "ALERT",
                                   "CHANGE_PALLET",
                                   "POWER_ON",
                                   "POWER_OFF",
                                   "MAIN_CHUCK_OPEN",
                                   "MAIN_CHUCK_CLOSE",
                                   "SECONDARY_CHUCK_OPEN",
                                   "SECONDARY_CHUCK_CLOSE",
                                   "ACTIVATE_SECONDARY_SPINDLE_SYNCHRONIZATION",
                                   "DEACTIVATE_SECONDARY_SPINDLE_SYNCHRONIZATION",
                                   "SYNC_CHANNELS",
                                   "PROBE_ON",
                                   "PROBE_OFF"};
  // Stops the build when the table and the enum differ in length up to PROBE_OFF, which must be 39
  // for these 40 names. It does not notice two names that have changed places.
  static_assert(std::size(NAMES) == NCStream::PROBE_OFF + 1);
  // The comparison is made in an unsigned type, so a negative value would become a huge one and
  // not reach the table.
  if (command < std::size(NAMES)) {
    return NAMES[command];
  }
  // LIVE_ALIGNMENT is tested by itself, as the table ends at PROBE_OFF. Other commands get an
  // empty name, and the log then identifies them by their number alone.
  return command == NCStream::LIVE_ALIGNMENT ? "LIVE_ALIGNMENT" : "";
}

// Enums are written as their numbers, so a reader of the log needs the enum at hand. Other types
// go to Variant as they are, and a type that it cannot be made from does not compile.
template <typename T>
Variant toArgument(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else {
    return value;
  }
}
// For exactly these types the compiler prefers the plain functions to the template. A further
// overload must also stand above `write`, which would not find one that is declared below it in
// this unnamed namespace.
Variant toArgument(const Vector3D& vector) { return vector.getAsString(); }
Variant toArgument(const Point3D& point) { return point.getAsVector().getAsString(); }
Variant toArgument(const Matrix4x4& frame) { return frame.getAsString(); }

// Fills %1 with the first argument, %2 with the second and so on, so the order of the arguments
// must follow the numbers in the pattern. Without an open file the conversion to text is skipped,
// but the caller has already evaluated the arguments, such as the getters in `writeContext`.
template <typename... Arguments>
void write(FileLog& log, std::string_view pattern, const Arguments&... arguments) {
  if (log.isOpen()) {
    log.write(Variant::getSubstitution(pattern, {toArgument(arguments)...}));
  }
}

// There is nothing to substitute in a row of marks, so it goes to the log without `write`.
void writeSeparator(FileLog& log, char mark) {
  constexpr std::size_t WIDTH = 80;
  log.write(std::string(WIDTH, mark));
}

// Writes 14 lines for any context and then those that suit its type. Each line repeats the name of
// the event, so that a search for it finds the whole block.
void writeContext(FileLog& log, const NCContext& context) {
  write(log, "LogNCStream::onContext(): type:%1", context.getType());
  write(log, "LogNCStream::onContext(): unit:%1", context.getUnit());
  write(log, "LogNCStream::onContext(): internal id:%1", context.getInternalId());
  write(log, "LogNCStream::onContext(): internal group id:%1", context.getInternalGroupId());
  write(log, "LogNCStream::onContext(): pattern id:%1", context.getPatternId());
  write(log, "LogNCStream::onContext(): force tool change:%1", context.getForceToolChange());
  write(log, "LogNCStream::onContext(): optional:%1", context.isOptional());
  write(log, "LogNCStream::onContext(): disjoint:%1", context.isDisjoint());
  write(log, "LogNCStream::onContext(): work name:%1", context.getWorkName());
  write(log, "LogNCStream::onContext(): work:%1", context.getWork());
  write(log, "LogNCStream::onContext(): WCS:%1", context.getWCS());
  write(log, "LogNCStream::onContext(): work offset:%1", context.getWorkOffset());
  write(log, "LogNCStream::onContext(): dynamic work offset:%1", context.getDynamicWorkOffset());
  write(log, "LogNCStream::onContext(): feed mode:%1", context.getFeedMode());
  // Milling and additive contexts share four further lines, turning has four of its own and jet
  // has one. Other types end after the feed mode. A new type needs a case here before its own
  // properties show up in the log.
  switch (context.getType()) {
    case NCContext::TYPE_MILLING:
    case NCContext::TYPE_ADDITIVE:
      write(log, "LogNCStream::onContext(): multi-axis mode:%1", context.getMultiAxisMode());
      write(log, "LogNCStream::onContext(): tilt mode:%1", context.getTiltMode());
      write(log, "LogNCStream::onContext(): compensation:%1", context.getCompensation());
      write(log, "LogNCStream::onContext(): tool axis:%1", context.getToolAxis());
      break;
    case NCContext::TYPE_TURNING:
      write(log, "LogNCStream::onContext(): turning orientation:%1", context.getTurningToolOrientation());
      write(log, "LogNCStream::onContext(): spindle:%1", context.getSpindle());
      write(log, "LogNCStream::onContext(): tailstock:%1", context.getTailstock());
      write(log, "LogNCStream::onContext(): part catcher:%1", context.getPartCatcher());
      break;
    case NCContext::TYPE_JET: write(log, "LogNCStream::onContext(): jet mode:%1", context.getJetMode()); break;
    default: break;
  }
}

// Writes the same 20 lines for each tool. Unlike `writeContext` it does not look at the type, so
// the log also shows properties that may mean nothing for the tool at hand, such as a thread
// pitch.
void writeTool(FileLog& log, const NCTool& tool) {
  write(log, "LogNCStream::onTool(): unit:%1", tool.getUnit());
  write(log, "LogNCStream::onTool(): type:%1", tool.getType());
  write(log, "LogNCStream::onTool(): tool id:%1", tool.getToolId());
  write(log, "LogNCStream::onTool(): number:%1", tool.getNumber());
  write(log, "LogNCStream::onTool(): diameter offset:%1", tool.getDiameterOffset());
  write(log, "LogNCStream::onTool(): length offset:%1", tool.getLengthOffset());
  write(log, "LogNCStream::onTool(): compensation offset:%1", tool.getCompensationOffset());
  write(log, "LogNCStream::onTool(): manual tool change:%1", tool.getManualToolChange());
  write(log, "LogNCStream::onTool(): break control:%1", tool.getBreakControl());
  write(log, "LogNCStream::onTool(): live tool:%1", tool.getLiveTool());
  write(log, "LogNCStream::onTool(): turret:%1", tool.getTurret());
  write(log, "LogNCStream::onTool(): spindle mode:%1", tool.getSpindleMode());
  write(log, "LogNCStream::onTool(): spindle direction:%1", tool.getSpindleDirection());
  write(log, "LogNCStream::onTool(): spindle speed:%1", tool.getSpindleRPM());
  write(log, "LogNCStream::onTool(): ramp spindle speed:%1", tool.getRampingSpindleRPM());
  write(log, "LogNCStream::onTool(): surface speed:%1", tool.getSurfaceSpeed());
  write(log, "LogNCStream::onTool(): maximum spindle speed:%1", tool.getMaximumSpindleSpeed());
  write(log, "LogNCStream::onTool(): number of flutes:%1", tool.getNumberOfFlutes());
  write(log, "LogNCStream::onTool(): thread pitch:%1", tool.getThreadPitch());
  write(log, "LogNCStream::onTool(): number of teeth:%1", tool.getNumberOfTeeth());
}

}  // namespace

// The L before the quote marks wide text and tells this line from that of the narrow overload.
bool LogNCStream::passThrough(const wchar_t* text) {
  write(m_log, "LogNCStream::passThrough(): comment:L'%1'", text);
  return next().passThrough(text);
}

// The label is the same as in `onComment`, so only the method name at the start of the line tells
// the two events apart.
bool LogNCStream::passThrough(const char* text) {
  write(m_log, "LogNCStream::passThrough(): comment:'%1'", text);
  return next().passThrough(text);
}

// Wide text is marked with an L here too.
bool LogNCStream::onComment(const wchar_t* text) {
  write(m_log, "LogNCStream::onComment(): comment:L'%1'", text);
  return next().onComment(text);
}

bool LogNCStream::onComment(const char* text) {
  write(m_log, "LogNCStream::onComment(): comment:'%1'", text);
  return next().onComment(text);
}

// Gives the number as well as the name, as in "command:9 id:LOAD_TOOL", because the name can be
// empty.
bool LogNCStream::onCommand(Command command) {
  write(m_log, "LogNCStream::onCommand(): command:%1 id:%2", command, getCommandName(command));
  return next().onCommand(command);
}

// These commands are plain numbers that `getCommandName` does not cover, so no name is written.
bool LogNCStream::onMachineCommand(unsigned command) {
  write(m_log, "LogNCStream::onMachineCommand(): command:%1", command);
  return next().onMachineCommand(command);
}

bool LogNCStream::onCoolant(unsigned coolant, CoolantLevel level) {
  write(m_log, "LogNCStream::onCoolant(): coolant:%1 level:%2", coolant, level);
  return next().onCoolant(coolant, level);
}

bool LogNCStream::onSpindleSpeed(double speed) {
  write(m_log, "LogNCStream::onSpindleSpeed(): name:%1", speed);
  return next().onSpindleSpeed(speed);
}

bool LogNCStream::onRadiusCompensationMode(bool enable) {
  write(m_log, "LogNCStream::onRadiusCompensationMode(): enable:%1", enable);
  return next().onRadiusCompensationMode(enable);
}

bool LogNCStream::onRadiusCompensation(Compensation compensation) {
  write(m_log, "LogNCStream::onRadiusCompensation(): compensation:%1", compensation);
  return next().onRadiusCompensation(compensation);
}

// The file has to be opened with `open` before this event for the line to appear.
bool LogNCStream::onOpen() {
  writeSeparator(m_log, '=');
  write(m_log, "LogNCStream::onOpen():");
  return next().onOpen();
}

// A point is written as the text of its vector, within quotes like the other kinds of value.
bool LogNCStream::onParameter(const char* name, const Point3D& value) {
  write(m_log, "LogNCStream::onParameter(): name:'%1' value:'%2'", name, value);
  return next().onParameter(name, value);
}

bool LogNCStream::onParameter(const char* name, double value) {
  write(m_log, "LogNCStream::onParameter(): name:'%1' value:'%2'", name, value);
  return next().onParameter(name, value);
}

// Has its own override so that the next stage is called with an int again. The line has the same
// form as that for a double and does not tell which of the two it was.
bool LogNCStream::onParameter(const char* name, int value) {
  write(m_log, "LogNCStream::onParameter(): name:'%1' value:'%2'", name, value);
  return next().onParameter(name, value);
}

// Wide values carry no L here, unlike in `passThrough` and `onComment`, so they look the same as
// narrow ones.
bool LogNCStream::onParameter(const char* name, const wchar_t* value) {
  write(m_log, "LogNCStream::onParameter(): name:'%1' value:'%2'", name, value);
  return next().onParameter(name, value);
}

bool LogNCStream::onParameter(const char* name, const char* value) {
  write(m_log, "LogNCStream::onParameter(): name:'%1' value:'%2'", name, value);
  return next().onParameter(name, value);
}

// The whole block is written before the context goes on, so lines that a later stage logs
// elsewhere do not affect its order here.
bool LogNCStream::onContext(const NCContext& context) {
  writeSeparator(m_log, '=');
  writeContext(m_log, context);
  return next().onContext(context);
}

bool LogNCStream::onTool(const NCTool& tool) {
  writeSeparator(m_log, '=');
  writeTool(m_log, tool);
  return next().onTool(tool);
}

// Has no row of marks, so it follows directly on whatever was logged before.
bool LogNCStream::onToolChange() {
  write(m_log, "LogNCStream::onToolChange():");
  return next().onToolChange();
}

bool LogNCStream::onSection() {
  writeSeparator(m_log, '=');
  write(m_log, "LogNCStream::onSection():");
  return next().onSection();
}

// The lighter mark sets groups apart from the sections, which use '='.
bool LogNCStream::onGroup(const char* uri) {
  writeSeparator(m_log, '-');
  write(m_log, "LogNCStream::onGroup(): uri:'%1'", uri);
  return next().onGroup(uri);
}

// The row comes before the text, as at the start of a group, so the end line itself is not
// followed by one.
bool LogNCStream::onGroupEnd() {
  writeSeparator(m_log, '-');
  write(m_log, "LogNCStream::onGroupEnd():");
  return next().onGroupEnd();
}

bool LogNCStream::onSectionEnd() {
  writeSeparator(m_log, '=');
  write(m_log, "LogNCStream::onSectionEnd():");
  return next().onSectionEnd();
}

bool LogNCStream::onDwell(double time, unsigned flags) {
  write(m_log, "LogNCStream::onDwell(): time:%1 flags:%2", time, flags);
  return next().onDwell(time, flags);
}

bool LogNCStream::onRapid(const Vector3D& end, unsigned flags) {
  write(m_log, "LogNCStream::onRapid(): end:%1 flags:%2", end, flags);
  return next().onRapid(end, flags);
}

// Both overloads log the name "onRapid5D". The labels tell them apart: z, x and n for the four
// vectors, direction for the shorter form.
bool LogNCStream::onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                            const Vector3D& contactNormal, unsigned flags) {
  write(m_log, "LogNCStream::onRapid5D(): end:%1 z:%2 x:%3 n:%4 flags:%5", end, zAxis, xAxis, contactNormal, flags);
  return next().onRapid5D(end, zAxis, xAxis, contactNormal, flags);
}

bool LogNCStream::onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) {
  write(m_log, "LogNCStream::onRapid5D(): end:%1 direction:%2 flags:%3", end, direction, flags);
  return next().onRapid5D(end, direction, flags);
}

bool LogNCStream::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  write(m_log, "LogNCStream::onLinear(): end:%1 feedrate:%2 flags:%3", end, feedrate, flags);
  return next().onLinear(end, feedrate, flags);
}

// As with the rapid moves, z, x and n mark the long form. The feedrate takes place 5 and moves the
// flags to 6.
bool LogNCStream::onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                             const Vector3D& contactNormal, double feedrate, unsigned flags) {
  write(m_log, "LogNCStream::onLinear5D(): end:%1 z:%2 x:%3 n:%4 feedrate:%5 flags:%6", end, zAxis, xAxis,
        contactNormal, feedrate, flags);
  return next().onLinear5D(end, zAxis, xAxis, contactNormal, feedrate, flags);
}

bool LogNCStream::onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) {
  write(m_log, "LogNCStream::onLinear5D(): end:%1 direction:%2 feedrate:%3 flags:%4", end, direction, feedrate, flags);
  return next().onLinear5D(end, direction, feedrate, flags);
}

// The sense of rotation is found only in the method name, as the clockwise and counterclockwise
// lines have the same fields.
bool LogNCStream::onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                          unsigned flags) {
  write(m_log, "LogNCStream::onCWArc(): center:%1 end:%2 normal:%3 feedrate:%4 flags:%5", center, end, normal, feedrate,
        flags);
  return next().onCWArc(center, end, normal, feedrate, flags);
}

bool LogNCStream::onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                           unsigned flags) {
  write(m_log, "LogNCStream::onCCWArc(): center:%1 end:%2 normal:%3 feedrate:%4 flags:%5", center, end, normal,
        feedrate, flags);
  return next().onCCWArc(center, end, normal, feedrate, flags);
}

// The sweep has place 4, so feedrate and flags stand one place later than in the arc lines.
bool LogNCStream::onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                             double feedrate, unsigned flags) {
  write(m_log, "LogNCStream::onCircular(): center:%1 end:%2 normal:%3 sweep:%4 feedrate:%5 flags:%6", center, end,
        normal, sweep, feedrate, flags);
  return next().onCircular(center, end, normal, sweep, feedrate, flags);
}

// Has the same fields as an arc, end included, so only the name shows that it is a circle.
bool LogNCStream::onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                             unsigned flags) {
  write(m_log, "LogNCStream::onCWCircle(): center:%1 end:%2 normal:%3 feedrate:%4 flags:%5", center, end, normal,
        feedrate, flags);
  return next().onCWCircle(center, end, normal, feedrate, flags);
}

bool LogNCStream::onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                              unsigned flags) {
  write(m_log, "LogNCStream::onCCWCircle(): center:%1 end:%2 normal:%3 feedrate:%4 flags:%5", center, end, normal,
        feedrate, flags);
  return next().onCCWCircle(center, end, normal, feedrate, flags);
}

bool LogNCStream::onLineNumber(unsigned line) {
  write(m_log, "LogNCStream::onLineNumber(): line:%1", line);
  return next().onLineNumber(line);
}

// Writes the last row and line but does not close the file. Events that arrive afterwards are
// still logged.
bool LogNCStream::onClose() {
  writeSeparator(m_log, '=');
  write(m_log, "LogNCStream::onClose():");
  return next().onClose();
}

}  // namespace Tarn
