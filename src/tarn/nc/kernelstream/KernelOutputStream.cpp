/*
 * Turns the kernel's calls into binary records, each a field code followed by its values in a
 * fixed order. Whatever can be refused is checked before the field code is written, because a code
 * in the buffer cannot be taken back and the reader would take the next record for its values.
 * Texts pass through `getReadableUnits` and `writeText`, vectors through `writeVector`. A call
 * flushes the buffer only where a host may be waiting for its record.
 */
#include <tarn/nc/kernelstream/KernelOutputStream.h>
#include <tarn/nc/kernelstream/detail/KernelFormat.h>
#include <tarn/nc/kernelstream/detail/Writing.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/text/Variant.h>

#include <vector>

namespace Tarn {

using namespace KernelFormat;
using namespace KernelWriting;

namespace {

// Fills places that the format keeps but that carry nothing: one after an error code, two after
// the opening of a toolpath.
constexpr std::uint32_t RESERVED = 0;

Variant toVariant(const Vector3D& v) { return v.getAsString(); }
Variant toVariant(NCStream::Movement movement) { return unsigned{movement}; }
Variant toVariant(const Variant& value) { return value; }

}  // namespace

template <typename... T>
void KernelOutputStream::trace(std::string_view call, const T&... values) const {
  // The texts are built only when debugging is on; otherwise a call costs this one test. With
  // debugging, `writeError(5)` logs "KernelOutputStream::writeError(5)".
  if (m_debug) [[unlikely]] {
    log("KernelOutputStream::" + Variant::getSubstitution(call, {toVariant(values)...}));
  }
}

KernelOutputStream::~KernelOutputStream() {
  ignoringFailure([&] { trace("~KernelOutputStream()"); });
  flushIfLeftOpen(*this);
  ignoringFailure([&] { trace("~KernelOutputStream(): done"); });
}

namespace {

/// The UTF-16 units of a text, which the reader takes only up to its limit. Throws IOException for a longer text,
/// before anything of its record is written.
std::u16string getReadableUnits(std::wstring_view text) {
  std::u16string units = Messages::toUTF16(text);
  // The limit counts UTF-16 units and not characters, so a character outside the basic plane
  // counts twice. A text of exactly the limit passes.
  if (units.size() > MAXIMUM_TEXT_LENGTH) {
    throw IOException("Text too long for CAM kernel stream.");
  }
  return units;
}

}  // namespace

void KernelOutputStream::log(const std::string& text) const {
  if (m_log) {
    m_log(text);
  }
}

void KernelOutputStream::writeTextImpl(std::u16string_view units) {
  if (!m_ucs4) {
    writeUTF16(units);
    return;
  }
  // Each unit is widened by itself and surrogate pairs stay two units, so the count from
  // `writeText` holds in both forms.
  for (const char16_t unit : units) {
    write(std::uint32_t{unit});
  }
}

void KernelOutputStream::writeText(std::u16string_view units) {
  // Counts units, not bytes: a text of 3 units has the count 3, then 6 bytes, or 12 with `m_ucs4`.
  // The cast loses nothing, since callers pass only what `getReadableUnits` has let through.
  write(static_cast<std::uint32_t>(units.size()));
  writeTextImpl(units);
}

void KernelOutputStream::writeGeneralText(std::uint32_t code, std::wstring_view text) {
  const std::u16string units = getReadableUnits(text);
  writeField(code);
  writeText(units);
}

// Callers check the coordinates with `requireHeld<float>` first, since casting a double beyond the
// range of a float is undefined.
void KernelOutputStream::writeVector(const Vector3D& v) {
  const VectorField_float field = getAsVectorField_float(v);
  writeLE(field.x, field.y, field.z);
}

void KernelOutputStream::writeHeader() {
  trace("writeHeader()");
  writeGeneralText(HEADER, Messages::getAsWideString(URI));
  // Sends the header to a waiting host at once; the version goes out with later records.
  flush();
  writeVersion();
}

void KernelOutputStream::writeVersion() {
  trace("writeVersion()");
  writeField(VERSION);
  // The reader compares all these parts with the same constant, so a change to even the last one
  // shuts out readers built with the old value.
  for (const std::uint32_t part : CURRENT_VERSION) {
    write(part);
  }
}

void KernelOutputStream::writeEnd() {
  trace("writeEnd()");
  // Only this record lets `KernelReader::read` give true; a stream that stops short of it counts
  // as broken off.
  writeField(END);
  flush();
}

void KernelOutputStream::writeError(const std::wstring& text) {
  trace("writeError('%1')", text);
  writeGeneralText(ERROR_TEXT, text);
}

void KernelOutputStream::writeError(std::uint32_t code) {
  trace("writeError(%1)", code);
  writeLE(ERROR_CODE, code, RESERVED);
  flush();
}

void KernelOutputStream::writeOutOfMemory(std::uint64_t requested, std::uint64_t available) {
  trace("writeOutOfMemory(%1, %2)", requested, available);
  writeLE(OUT_OF_MEMORY, requested, available);
  flush();
}

void KernelOutputStream::writeInformation(const std::wstring& text) {
  trace("writeInformation('%1')", text);
  writeGeneralText(INFORMATION_TEXT, text);
}

void KernelOutputStream::writeWarning(const std::wstring& text) {
  trace("writeWarning('%1')", text);
  writeGeneralText(WARNING_TEXT, text);
}

void KernelOutputStream::writeDebug(const std::wstring& text) {
  trace("writeDebug('%1')", text);
  writeGeneralText(DEBUG_TEXT, text);
}

void KernelOutputStream::writeModule(const std::wstring& name, std::uint64_t first, std::uint64_t second) {
  trace("writeModule('%1', %2, %3)", name, first, second);
  writeGeneralText(MODULE, name);
  writeLE(first, second);
}

void KernelOutputStream::writeParameter(const std::wstring& name, const std::wstring& value) {
  trace("writeParameter('%1', '%2')", name, value);
  // The value is checked before the name is written. `writeGeneralText` checks only the name, and
  // a value refused after it would leave half a record.
  const std::u16string valueUnits = getReadableUnits(value);
  writeGeneralText(PARAMETER, name);
  writeText(valueUnits);
}

void KernelOutputStream::writeMemoryInformation(const VirtualMemory::MemoryInformation64& information) {
  trace("writeMemoryInformation(%1)", information.availableVirtualMemory);
  writeField(MEMORY_INFORMATION);
  forEachMemoryFigure(information, [&](auto figure, bool) { write(figure); });
}

void KernelOutputStream::writeTaskId(const wchar_t* id) {
  trace("writeTaskId('%1')", id);
  writeGeneralText(TASK_ID, Messages::orEmpty(id));
}

void KernelOutputStream::writeProgress(double progress) {
  // The limit is that of the float written below, not of the double passed in: 1e39 is finite and
  // still refused.
  requireHeld<float>(progress);
  trace("writeProgress(%1)", progress);
  writeLE(PROGRESS, static_cast<float>(progress));
  flush();
}

void KernelOutputStream::writeProcessInfo(std::uint64_t processingTime, double processorUsage,
                                          std::uint64_t memoryUsage, std::uint64_t peakMemoryUsage) {
  requireHeld<double>(processorUsage);
  // The log leaves out `processingTime`, so %1 is the processor usage; the record holds all four
  // figures.
  trace("writeProcessInfo(%1, %2, %3)", processorUsage, memoryUsage, peakMemoryUsage);
  writeLE(PROCESS_INFO, processingTime, processorUsage, memoryUsage, peakMemoryUsage);
  flush();
}

void KernelOutputStream::writeToolpathOpen() {
  trace("writeToolpathOpen()");
  writeLE(TOOLPATH_OPEN, RESERVED, RESERVED);
}

void KernelOutputStream::writeToolpathClose() {
  trace("writeToolpathClose()");
  writeField(TOOLPATH_CLOSE);
  flush();
}

void KernelOutputStream::writeBeginPathFragment() {
  trace("writeBeginPathFragment()");
  writeField(BEGIN_FRAGMENT);
}

void KernelOutputStream::writeEndPathFragment() {
  trace("writeEndPathFragment()");
  writeField(END_FRAGMENT);
}

void KernelOutputStream::writeToolpathBreak() {
  trace("writeToolpathBreak()");
  writeField(TOOLPATH_BREAK);
}

void KernelOutputStream::writeLine(const Vector3D& end, const Vector3D& toolAxis, NCStream::Movement movement) {
  requireHeld<float>(end, toolAxis);
  requireMovement(movement);
  // A zero axis throws here, so this must come before `writeField`. The log shows the axis as
  // written, not as passed.
  const Vector3D axis = getHeldDirection(toolAxis);
  trace("writePoint(%1, %2, %3)", end, axis, movement);
  writeField(LINE_5D);
  writeVector(end);
  writeVector(axis);
  writeLE(movement);
}

void KernelOutputStream::writeLine(const Vector3D& end, NCStream::Movement movement) {
  requireHeld<float>(end);
  requireMovement(movement);
  trace("writePoint(%1, %2)", end, movement);
  writeField(LINE);
  writeVector(end);
  writeLE(movement);
}

void KernelOutputStream::writeArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                  NCStream::Movement movement) {
  requireHeld<float>(center, end, normal);
  requireMovement(movement);
  // The length is dealt with first, so that a tiny normal still has a direction to snap. (0, 0, 2)
  // is written as (0, 0, 1), and (0, 1, 1) stays as it is.
  const Vector3D snapped = snapToAxis(getHeldDirection(normal));
  trace("writeArc(%1, %2, %3, %4)", center, end, snapped, movement);
  writeField(ARC);
  writeVector(center);
  writeVector(end);
  writeVector(snapped);
  writeLE(movement);
}

void KernelOutputStream::writeToolAxis(const Vector3D& direction) {
  requireHeld<float>(direction);
  const Vector3D axis = getHeldDirection(direction);
  trace("writeToolAxis(%1)", axis);
  writeField(TOOL_AXIS);
  writeVector(axis);
}

void KernelOutputStream::writeContactNormal(const Vector3D& direction) {
  requireHeld<float>(direction);
  trace("writeContactNormal(%1)", direction);
  writeField(CONTACT_NORMAL);
  writeVector(direction);
}

void KernelOutputStream::writeMachineAxisOrdering(const AxisOrdering& ordering) {
  std::vector<std::u16string> texts;  // All are checked before the record begins.
  for (int i = 0; i < ordering.size(); ++i) {
    const std::string name = ordering.axisName(i).getName();
    const std::string part = ordering.machinePartId(i).id();
    trace("writeMachineAxisOrdering(%1, %2)", name, part);
    texts.push_back(getReadableUnits(Messages::getAsWideString(name)));
    texts.push_back(getReadableUnits(Messages::getAsWideString(part)));
  }
  // Counts axes, not texts: two axes give a count of 2 and four texts, each name followed by its
  // machine part.
  writeLE(MACHINE_AXIS_ORDERING, static_cast<std::uint32_t>(ordering.size()));
  for (const std::u16string& units : texts) {
    writeText(units);
  }
}

void KernelOutputStream::writeMachineAxisValues(const AxisValues& values) {
  // A pass of its own, so that NaN in the last axis is found before the code and the count are
  // written.
  for (int i = 0; i < values.size(); ++i) {
    requireHeld<double>(values[i].value());
  }
  writeLE(MACHINE_AXIS_VALUES, static_cast<std::uint32_t>(values.size()));
  for (int i = 0; i < values.size(); ++i) {
    const double value = values[i].value();
    trace("writeMachineAxisValues(%1)", value);
    write(value);
  }
}

void KernelOutputStream::writeExpandOpen() {
  trace("writeExpandOpen()");
  writeField(EXPAND_OPEN);
}

void KernelOutputStream::writeExpandClose() {
  trace("writeExpandClose()");
  writeField(EXPAND_CLOSE);
}

void KernelOutputStream::writeTurnGroupBegin(NCStream::TurnGroupType type) {
  trace("writeTurnGroupBegin()");
  writeLE(TURN_GROUP_BEGIN, type);
}

void KernelOutputStream::writeTurnGroupEnd() {
  trace("writeTurnGroupEnd()");
  writeField(TURN_GROUP_END);
}

void KernelOutputStream::writeGroupBegin(const std::wstring& name) {
  trace("writeGroupBegin()");
  writeGeneralText(GROUP_BEGIN, name);
}

void KernelOutputStream::writeGroupEnd() {
  trace("writeGroupEnd()");
  writeField(GROUP_END);
}

void KernelOutputStream::writeDwell(double seconds) {
  // Checked as a float because it is written as one: 0.1 arrives as about 0.1000000015.
  requireHeld<float>(seconds);
  trace("writeDwell()");
  writeLE(DWELL, static_cast<float>(seconds));
}

void KernelOutputStream::writeCommand(NCStream::Command command) {
  trace("writeCommand()");
  writeLE(COMMAND, command);
}

void KernelOutputStream::flushStream() { flush(); }

void KernelOutputStream::closeStream() { close(); }

}  // namespace Tarn
