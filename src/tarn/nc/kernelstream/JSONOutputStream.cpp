/*
 * Writes a toolpath and the messages of its computation as text, one JSON object to a line, with
 * the outer key telling the kind of record. The write methods hand a pattern and its values to
 * writeRecord, which builds the line in m_line through the append overloads and only then passes
 * it on. A value that JSON cannot hold therefore throws without leaving half a record behind.
 * Since m_line is shared, two records cannot be built at the same time. Records that a reader may
 * be waiting for, such as progress, errors by code and the end, are flushed at once.
 */
#include <tarn/nc/kernelstream/JSONOutputStream.h>
#include <tarn/nc/kernelstream/detail/Writing.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/utils/text/JSON.h>

#include <charconv>
#include <concepts>

namespace Tarn {
namespace {

constexpr int FORMAT_VERSION = 1;

/// In the order of NCStream::Movement.
constexpr std::string_view MOVEMENT_NAMES[NCStream::NUMBER_OF_MOVEMENTS] = {"rapid",
                                                                            "lead in",
                                                                            "cut",
                                                                            "lead out",
                                                                            "transition",
                                                                            "direct",
                                                                            "ramp",
                                                                            "ramp",
                                                                            "ramp",
                                                                            "ramp",
                                                                            "plunge",
                                                                            "ramp",
                                                                            "extended",
                                                                            "reduced",
                                                                            "finish cut",
                                                                            "",
                                                                            "deposition",
                                                                            "connection",
                                                                            "drill breakthrough",
                                                                            "gun drill positioning",
                                                                            "guided lead",
                                                                            "guided rapid"};

// Codes without a case of their own become "internal", so an unknown code still gives a complete
// record.
std::string_view getErrorName(std::uint32_t code) {
  switch (code) {
    case KernelOutputInterface::CODE_COMPUTATION_FAILED: return "computation failed";
    case KernelOutputInterface::CODE_INVALID_JOB: return "invalid job";
    case KernelOutputInterface::CODE_INVALID_PARAMETERS: return "invalid parameters";
    case KernelOutputInterface::CODE_FAILED_TO_LOAD_MODULE: return "failed to load module";
    case KernelOutputInterface::CODE_OUT_OF_MEMORY: return "out of memory";
    default: return "internal";
  }
}

std::string_view getTurnGroupName(NCStream::TurnGroupType type) {
  switch (type) {
    case NCStream::TURN_GROUP_TNR: return "tnr";
    case NCStream::TURN_GROUP_CANNED_ROUGH: return "canned-rough";
    default: return "";
  }
}

// Each `append` adds one JSON value. Those that a move needs take no memory of their own.

void append(std::string& json, std::string_view text) { json += JSON::stringify(text); }

void append(std::string& json, std::wstring_view text) { json += JSON::stringify(text); }

void append(std::string& json, std::integral auto number) { json += std::to_string(number); }

/// Throws IOException for NaN and infinity, which JSON has no number for, before the line is written.
void append(std::string& json, double number) {
  KernelWriting::requireHeld<double>(number);
  // The shortest form that reads back as the same double has at most 24 characters, as in
  // -1.7976931348623157e+308, so 32 hold any finite value. No zero ends the text: its length comes
  // from the pointer that to_chars returns.
  char text[32];
  json.append(text, std::to_chars(text, std::end(text), number).ptr - text);
}

// The test has to come before the index, as a value outside the table would read past its end. An
// empty result does not prove such a value, since one entry is empty too, and "ramp" stands for
// several movements, so a name does not lead back to its value.
std::string_view getMovementName(NCStream::Movement movement) {
  return NCStream::isMovement(movement) ? MOVEMENT_NAMES[movement] : "";
}

/// Throws IOException for a value that is no movement, as the binary writer does, before the line is written.
void append(std::string& json, NCStream::Movement movement) {
  KernelWriting::requireMovement(movement);
  // Quoted by hand because JSON::stringify would make a string for each move. This holds as long
  // as no name in the table contains a character that JSON has to escape.
  json += '"';
  json += getMovementName(movement);
  json += '"';
}

// The commas come from here, so appendItem(i) must add exactly one value. A size of 0 gives [].
template <typename AppendItem>
void appendArray(std::string& json, int size, AppendItem appendItem) {
  json += '[';
  for (int i = 0; i < size; ++i) {
    if (i > 0) {
      json += ',';
    }
    appendItem(i);
  }
  json += ']';
}

void append(std::string& json, const Vector3D& v) {
  appendArray(json, 3, [&](int i) { append(json, v[i]); });
}

void append(std::string& json, const AxisValues& values) {
  // The values are in millimetres and carry no axis names, so a reader can tell them apart only by
  // their place in the array.
  appendArray(json, values.size(), [&](int i) { append(json, values[i].mm()); });
}

void append(std::string& json, const AxisOrdering& ordering) {
  // Each axis is a pair of its name and its machine part, as in [["X","table"],["B","head"]]. An
  // array keeps the order of the axes, which an object with names as keys would not promise.
  appendArray(json, ordering.size(), [&](int i) {
    json += '[' + JSON::stringify(ordering.axisName(i).getName()) + ',' +
            JSON::stringify(ordering.machinePartId(i).id()) + ']';
  });
}

// Serves the public toJSON methods through the same overloads as the records, so both give the
// same text for a value and both throw for a coordinate that is not finite.
template <typename T>
std::string getAsJSON(const T& value) {
  std::string json;
  append(json, value);
  return json;
}

/// Appends the pattern up to its next placeholder, then the value, and leaves the rest of the pattern.
template <typename T>
void fillNext(std::string& json, std::string_view& pattern, const T& value) {
  // With {"l":{"e":%1,"m":%2}} the first call adds {"l":{"e": and the end point, and leaves
  // ,"m":%2}} for the second.
  const std::size_t placeholder = pattern.find('%');
  json += pattern.substr(0, placeholder);
  append(json, value);
  // A placeholder is two characters, the sign and one digit. The digit is not read: values have to
  // be passed in the order in which their placeholders stand, one for each, and a two-digit number
  // would leave its last digit in the output.
  pattern.remove_prefix(placeholder + 2);
}

}  // namespace

// The fold runs from left to right over one pattern, and each call cuts off what it has used, so
// the text after the last value remains to be added. Without values that is the whole pattern.
// Only the pattern is searched for placeholders, never the finished line, so a percent sign inside
// a text value comes through unchanged.
template <typename... T>
void JSONOutputStream::writeRecord(std::string_view pattern, const T&... values) {
  m_line.clear();
  (fillNext(m_line, pattern, values), ...);
  m_line += pattern;
  m_line += '\n';
  write(m_line);
}

// Done here and not left to a base class, in whose destructor virtual calls would no longer reach
// this class.
JSONOutputStream::~JSONOutputStream() { KernelWriting::flushIfLeftOpen(*this); }

// Unlike the append for movements, this does not throw: a value that is no movement gives a pair
// of quotes with nothing between them.
std::string JSONOutputStream::getM(unsigned movement) {
  return '"' + std::string(getMovementName(NCStream::Movement{movement})) + '"';
}

std::string JSONOutputStream::toJSON(const AxisOrdering& ordering) { return getAsJSON(ordering); }

std::string JSONOutputStream::toJSON(const AxisValues& values) { return getAsJSON(values); }

std::string JSONOutputStream::toJSON(const Vector3D& v) { return getAsJSON(v); }

void JSONOutputStream::writeHeader() {
  writeRecord(R"({"type":%1,"version":%2})", "orla cam kernel toolpath", FORMAT_VERSION);
  flush();
}

void JSONOutputStream::writeEnd() {
  writeRecord(R"({"done":true})");
  flush();
}

// A text has the key "description" and is not flushed here. An error code has the key "id" and is.
void JSONOutputStream::writeError(const std::wstring& text) { writeRecord(R"({"error":{"description":%1}})", text); }

void JSONOutputStream::writeError(std::uint32_t code) {
  writeRecord(R"({"error":{"id":%1}})", getErrorName(code));
  flush();
}

void JSONOutputStream::writeOutOfMemory(std::uint64_t requested, std::uint64_t available) {
  // Both counts are written as whole integers. A reader that keeps JSON numbers as doubles loses
  // exactness above 2^53.
  writeRecord(R"({"outOfMemory":{"requested":%1,"available":%2}})", requested, available);
  flush();
}

void JSONOutputStream::writeInformation(const std::wstring& text) {
  writeRecord(R"({"info":{"description":%1}})", text);
}

void JSONOutputStream::writeWarning(const std::wstring& text) {
  writeRecord(R"({"warning":{"description":%1}})", text);
}

void JSONOutputStream::writeDebug(const std::wstring& text) { writeRecord(R"({"debug":{"description":%1}})", text); }

// Modules have no record in this format, and neither has memory information below. The calls are
// accepted and leave no line.
void JSONOutputStream::writeModule(const std::wstring&, std::uint64_t, std::uint64_t) {}

void JSONOutputStream::writeParameter(const std::wstring& name, const std::wstring& value) {
  writeRecord(R"({"parameter":{"name":%1,"value":%2}})", name, value);
}

void JSONOutputStream::writeMemoryInformation(const VirtualMemory::MemoryInformation64&) {}

// A string view cannot be made from a null pointer, so the id goes through orEmpty first.
void JSONOutputStream::writeTaskId(const wchar_t* id) { writeRecord(R"({"task":%1})", Messages::orEmpty(id)); }

void JSONOutputStream::writeProgress(double progress) {
  writeRecord(R"({"progress":%1})", progress);
  flush();
}

void JSONOutputStream::writeProcessInfo(std::uint64_t processingTime, double processorUsage, std::uint64_t memoryUsage,
                                        std::uint64_t peakMemoryUsage) {
  writeRecord(R"({"process":{"processingTime":%1,"usage":%2,"memoryUsage":%3,"peakMemoryUsage":%4}})", processingTime,
              processorUsage, memoryUsage, peakMemoryUsage);
  flush();
}

void JSONOutputStream::writeToolpathOpen() { writeRecord(R"({"beginToolpath":true})"); }

void JSONOutputStream::writeToolpathClose() {
  writeRecord(R"({"endToolpath":true})");
  flush();
}

void JSONOutputStream::writeBeginPathFragment() { writeRecord(R"({"beginFragment":true})"); }

void JSONOutputStream::writeEndPathFragment() { writeRecord(R"({"endFragment":true})"); }

void JSONOutputStream::writeToolpathBreak() { writeRecord(R"({"break":true})"); }

void JSONOutputStream::writeLine(const Vector3D& end, const Vector3D& toolAxis, NCStream::Movement movement) {
  // The outer "m" names the record and the inner one holds the movement. This form states the tool
  // axis under "z" with each move, while the "l" record of the other overload has none.
  writeRecord(R"({"m":{"e":%1,"z":%2,"m":%3}})", end, toolAxis, movement);
}

void JSONOutputStream::writeLine(const Vector3D& end, NCStream::Movement movement) {
  writeRecord(R"({"l":{"e":%1,"m":%2}})", end, movement);
}

void JSONOutputStream::writeArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                NCStream::Movement movement) {
  // The end is written before the centre, the reverse of the parameter order. As placeholders are
  // filled by position, swapping these arguments would exchange the two points without any error.
  writeRecord(R"({"a":{"e":%1,"c":%2,"n":%3,"m":%4}})", end, center, KernelWriting::snapToAxis(normal), movement);
}

void JSONOutputStream::writeToolAxis(const Vector3D& direction) { writeRecord(R"({"t":%1})", direction); }

void JSONOutputStream::writeContactNormal(const Vector3D& direction) { writeRecord(R"({"n":%1})", direction); }

void JSONOutputStream::writeMachineAxisOrdering(const AxisOrdering& ordering) {
  writeRecord(R"({"machineAxisOrdering":%1})", ordering);
}

void JSONOutputStream::writeMachineAxisValues(const AxisValues& values) {
  writeRecord(R"({"machineAxisValues":%1})", values);
}

void JSONOutputStream::writeExpandOpen() { writeRecord(R"({"expandOpen":true})"); }

void JSONOutputStream::writeExpandClose() { writeRecord(R"({"expandClose":true})"); }

void JSONOutputStream::writeTurnGroupBegin(NCStream::TurnGroupType type) {
  // A type without a name is written as an empty string, and the group is still opened, so its end
  // record keeps a partner.
  writeRecord(R"({"turnGroupBegin":{"type":%1}})", getTurnGroupName(type));
}

void JSONOutputStream::writeTurnGroupEnd() { writeRecord(R"({"turnGroupEnd":true})"); }

void JSONOutputStream::writeGroupBegin(const std::wstring& name) { writeRecord(R"({"groupBegin":{"name":%1}})", name); }

void JSONOutputStream::writeGroupEnd() { writeRecord(R"({"groupEnd":true})"); }

void JSONOutputStream::writeDwell(double seconds) { writeRecord(R"({"dwell":{"seconds":%1}})", seconds); }

// Readers tell a command from a dwell by the inner key.
void JSONOutputStream::writeCommand(NCStream::Command command) {
  // The cast selects the append for integers, as an enumeration does not satisfy std::integral.
  writeRecord(R"({"dwell":{"command":%1}})", static_cast<std::int32_t>(command));
}

void JSONOutputStream::flushStream() { flush(); }

// Adds no {"done":true} of its own, so writeEnd has to be called before this if the reader is to
// find one.
void JSONOutputStream::closeStream() { close(); }

}  // namespace Tarn
