/*
 * Replays a compact NC file as events on an NCStream. The header must name the format and a
 * version that is not too new; after that a loop reads a code, then the fields which that code
 * calls for. Nothing here marks where a record ends, so each must be read to its last byte or the
 * next code is read from the wrong place. A tool is held back until its texts are in, and the
 * other events go out at once. An import fails either by answering false or, on damaged data, by
 * an exception.
 */
#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/detail/CompactToolReader.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/io/FileStream.h>

namespace Tarn {

using namespace detail;
using namespace detail::CompactNCI;

namespace {

// Remapped before anything compares it, so that the header check and the parameter names see the
// same spelling.
std::string readRemapped(BufferedInputStream& input) {
  std::string uri = STRING.read(input);
  NCStream::remapNamespace(uri);
  return uri;
}

// Whatever a read throws becomes "no version", so asking about a foreign file gives an answer and
// not an exception. On success the input stands right behind the header, at the first record.
std::optional<FormatVersion> readCompactNCIHeader(BufferedInputStream& input) {
  try {
    return readRemapped(input) == CompactNCIImpl::getUri() ? HEADER_VERSION.read(input) : std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<FormatVersion> readCompactNCIHeader(const std::wstring& path) {
  FileInputStream file;
  BufferedInputStream input(&file);
  return file.open(path) ? readCompactNCIHeader(input) : std::nullopt;
}

bool isAccepted(const std::optional<FormatVersion>& version) {
  // Pairs compare the major number first: were the current version 3.1, then 2.9 would pass and
  // 3.2 would not. The patch number plays no part.
  return version &&
         std::pair(version->major, version->minor) <= std::pair(CURRENT_VERSION.major, CURRENT_VERSION.minor);
}

/// Turns the records of one file into events. A record is read whole before its event is sent.
class ImportState {
 public:
  ImportState(BufferedInputStream& input, FormatVersion version, NCStream& target)
      : m_input(input), m_hasPartIds(version.major >= 2 && version.minor >= 4), m_target(target) {}

  bool sendRecords() {
    while (!m_input.isAtEnd()) {
      const auto code = static_cast<CompactNCIRecordCode>(read(U32));
      // A wide-string parameter may still be a text of the pending tool. Any other record sends
      // the tool first, so the target gets it before what follows it in the file.
      if ((code != RECORD_PARAMETER_WIDE_STRING && !sendPendingTool()) || !sendRecord(code)) {
        return false;
      }
    }
    // A file may end with a tool or its texts, and then no further record would send it.
    if (!sendPendingTool()) {
      return false;
    }
    // Running out of input between two records looks like a proper end; a section still open shows
    // that the file was cut short.
    throwIfInSection(m_inSection);
    return true;
  }

 private:
  template <typename Encoding>
  auto read(const Encoding& encoding) -> decltype(encoding.read(std::declval<BufferedInputStream&>())) {
    return encoding.read(m_input);
  }
  /// Throws IOException for NaN or infinity, which only damage puts into a number of an event.
  template <typename Encoding>
  auto readFinite(const Encoding& encoding) {
    return requireFinite(read(encoding));
  }

  bool sendPendingTool() { return !m_tool.isPending() || m_tool.sendTo(m_target); }

  bool sendRecord(CompactNCIRecordCode code) {
    if (code == RECORD_LINEAR) {
      return sendLinear();
    }
    if (const std::optional<NCMove::Kind> kind = getMoveKind(code)) {
      // Set before `listMove`, which lays out the fields by the kind of the move.
      m_move.kind = *kind;
      listMove(FieldReader{m_input}, m_move);
      return m_move.sendTo(m_target);
    }
    return sendOtherRecord(code);
  }

  /// Lines are most of a program, so their fields, as listMove lays them out, go straight into the event, without a
  /// round through m_move and a dispatch on its kind. Each number is checked once, as in every other move.
  bool sendLinear() {
    // Each read moves the input on, and C++ leaves the order of a call's arguments open. Values
    // are therefore read into variables in file order, with at most one read inside the call
    // itself.
    const Vector3D end = readFinite(VECTOR);
    const double feedrate = readFinite(F32);
    return m_target.onLinear(end, feedrate, read(U32));
  }

  bool sendOtherRecord(CompactNCIRecordCode code);
  bool sendParameter(CompactNCIRecordCode code);
  bool sendContext(CompactNCIRecordCode code);
  bool sendAxisOrdering();
  bool sendAxisValues();

  BufferedInputStream& m_input;
  bool m_hasPartIds;
  NCStream& m_target;
  CompactToolReader m_tool;
  /// Used again for every move: an event takes only the fields that its own record has filled.
  NCMove m_move;
  bool m_inSection = false;
};

bool ImportState::sendOtherRecord(CompactNCIRecordCode code) {
  switch (code) {
    case RECORD_PARAMETER_STRING:
    case RECORD_PARAMETER_WIDE_STRING:
    case RECORD_PARAMETER_INTEGER:
    case RECORD_PARAMETER_FLOAT:
    case RECORD_PARAMETER_DOUBLE: return sendParameter(code);
    case RECORD_PARAMETER_POINT: {
      const std::string name = read(STRING);
      return m_target.onParameter(name.c_str(), Point3D(readFinite(EXACT_VECTOR)));
    }

    case RECORD_CONTEXT_V20:
    case RECORD_CONTEXT_V24:
    case RECORD_CONTEXT_V28:
    case RECORD_CONTEXT_V29:
    case RECORD_CONTEXT_V1031:
    case RECORD_CONTEXT_V1034:
    case RECORD_CONTEXT_V1036:
    case RECORD_CONTEXT_V1037: return sendContext(code);

    case RECORD_TOOL_V21:
    case RECORD_TOOL_V22:
    case RECORD_TOOL_V23:
    case RECORD_TOOL_V25:
    case RECORD_TOOL_V26:
    case RECORD_TOOL_V27:
    case RECORD_TOOL_V1030:
    case RECORD_TOOL_V1032:
    case RECORD_TOOL:
    case RECORD_TOOL_EXTENDED:
    case RECORD_TOOL_TURNING:
    case RECORD_TOOL_DEPOSITING:
    // Only stores the tool. It is sent by the next record that cannot be one of its texts, or at
    // the end of the file.
    case RECORD_TOOL_JET_CUTTER: return m_tool.readTool(m_input, code);

    case RECORD_TOOL_GAUGE_LENGTHS:
    case RECORD_TOOL_SECOND_TIP:
    case RECORD_TOOL_TEETH:
    case RECORD_TOOL_PROFILE_RADII:
    case RECORD_TOOL_SHOULDER_DIAMETER:
    case RECORD_TOOL_MAXIMUM_CUTTER_DIAMETER:
    // An earlier tool has been sent by now, so these attributes can only serve one that follows.
    case RECORD_TOOL_CHAMFER: m_tool.readAttribute(m_input, code); return true;

    case RECORD_COMMENT: return m_target.onComment(read(STRING).c_str());
    case RECORD_WIDE_COMMENT: return m_target.onComment(read(WIDE_STRING).c_str());
    case RECORD_PASS_THROUGH: return m_target.passThrough(read(STRING).c_str());
    case RECORD_WIDE_PASS_THROUGH: return m_target.passThrough(read(WIDE_STRING).c_str());
    case RECORD_SECTION:
      // These bytes carry nothing for the event, but left unread they would be taken for the next
      // code.
      m_input.skip(SECTION_PADDING);
      m_inSection = true;
      return m_target.onSection();
    case RECORD_SECTION_END: m_inSection = false; return m_target.onSectionEnd();
    case RECORD_TOOL_CHANGE: return m_target.onToolChange();
    case RECORD_GROUP: return m_target.onGroup(read(STRING).c_str());
    case RECORD_GROUP_END: return m_target.onGroupEnd();
    case RECORD_SPINDLE_SPEED: return m_target.onSpindleSpeed(readFinite(F32));
    case RECORD_COMMAND: return m_target.onCommand(static_cast<NCStream::Command>(read(U32)));
    case RECORD_MACHINE_COMMAND: return m_target.onMachineCommand(read(U32));
    case RECORD_MACHINE_AXIS_ORDERING: return sendAxisOrdering();
    case RECORD_MACHINE_AXIS_VALUES: return sendAxisValues();
    case RECORD_FRAME: {
      std::string tag = read(STRING);
      std::string baseFrameTag = read(STRING);
      return m_target.onFrame(TaggedFrame(std::move(tag), std::move(baseFrameTag), read(FRAME)));
    }
    case RECORD_STOCK: {
      const Vector3D corner = readFinite(VECTOR);
      return m_target.onStock(corner, readFinite(VECTOR));
    }
    case RECORD_DWELL: {
      const double time = readFinite(F32);
      return m_target.onDwell(time, read(U32));
    }
    case RECORD_COOLANT: {
      const unsigned coolant = read(U32);
      const auto level = static_cast<NCStream::CoolantLevel>(read(U32));
      // A level above the highest one refuses the file before the target hears of it.
      return level <= NCStream::COOLANT_LEVEL_HIGH && m_target.onCoolant(coolant, level);
    }
    // How many bytes belong to an unknown code cannot be told, so there is no way to skip it and
    // go on.
    default: return false;
  }
}

bool ImportState::sendParameter(CompactNCIRecordCode code) {
  std::string name = readRemapped(m_input);
  // `sendRecords` has sent the tool before every other kind of parameter, so a tool still pending
  // means that this one is a wide string, and reading it as such fits the record.
  if (m_tool.isPending()) {
    m_tool.addParameter(std::move(name), read(WIDE_STRING));
    return true;
  }
  switch (code) {
    case RECORD_PARAMETER_STRING: return m_target.onParameter(name.c_str(), read(STRING).c_str());
    case RECORD_PARAMETER_WIDE_STRING: return m_target.onParameter(name.c_str(), read(WIDE_STRING).c_str());
    case RECORD_PARAMETER_INTEGER: return m_target.onParameter(name.c_str(), read(I32));
    case RECORD_PARAMETER_FLOAT: return m_target.onParameter(name.c_str(), double{readFinite(F32)});
    // Only RECORD_PARAMETER_DOUBLE gets here, as the caller hands over just the five parameter
    // codes.
    default: return m_target.onParameter(name.c_str(), readFinite(F64));
  }
}

bool ImportState::sendContext(CompactNCIRecordCode code) {
  NCContext context;
  listContext(FieldReader{m_input}, context, code);
  // The model frame is derived by undoing the WCS: an origin of (10, 0, 5) gives (-10, 0, -5), and
  // the transpose of a rotation is its inverse. A V20 context keeps what `listContext` has left in
  // it.
  if (code != RECORD_CONTEXT_V20) {
    context.setModelOrigin(-context.getWCSOrigin());
    context.setModelPlane(context.getWCSPlane().getTranspose());
  }
  // Modes are checked before the event, so a context with an unknown one ends the import unsent.
  return hasKnownModes(context) && m_target.onContext(context);
}

bool ImportState::sendAxisOrdering() {
  AxisOrdering ordering;
  for (std::uint32_t left = read(U32); left > 0; --left) {
    const std::string name = read(STRING);
    // The file puts the name before the part id, while AxisInfo takes them the other way round.
    // Where the file has no part ids, an empty one stands in.
    ordering.append(AxisInfo(m_hasPartIds ? read(STRING) : std::string(), name));
  }
  return m_target.onMachineAxisOrdering(ordering);
}

bool ImportState::sendAxisValues() {
  std::vector<AxisValue> values;  // Not reserved: the count may be a lie.
  for (std::uint32_t left = read(U32); left > 0; --left) {
    values.emplace_back(readFinite(F64));
  }
  return m_target.onMachineAxisValues(AxisValues(std::move(values)));
}

}  // namespace

std::wstring CompactNCIReader::getUri() const { return Messages::getAsWideString(CompactNCIImpl::getUri()); }

// Looks at the header alone, so a file accepted here can still fail on its records.
bool CompactNCIReader::isValid(const std::wstring& path) { return isAccepted(readCompactNCIHeader(path)); }

// Unlike `isValid`, reports versions newer than the current one too. An unreadable header gives a
// default Version.
CompactNCIReader::Version CompactNCIReader::getVersion(const std::wstring& path) {
  const std::optional<FormatVersion> version = readCompactNCIHeader(path);
  return version ? Version{version->major, version->minor, version->patch} : Version();
}

bool CompactNCIReader::import(InputStream* stream) {
  BufferedInputStream input(stream);
  // The records must be read through this same `input`: its buffer may already hold bytes from
  // beyond the header, which a second buffer on `stream` would miss.
  const std::optional<FormatVersion> version = readCompactNCIHeader(input);
  if (!isAccepted(version)) {
    return false;
  }
  NCStream& target = *SafePointer(getNCStream());
  return importProgram(target, [&] { return ImportState(input, *version, target).sendRecords(); });
}

std::wstring CompactNCIReader::readWideString(BufferedInputStream& input) { return WIDE_STRING.read(input); }

}  // namespace Tarn
