/*
 * Reads a toolpath from lines of text and sends it as events. Each line is split by the small
 * field readers and dispatched on its keyword by ImportState, which keeps a context, a tool and a
 * stage between lines. OPEN only marks a section as pending; its first move or dwell sends
 * context, tool and section start, so parameters between the two still count for that section. An
 * event that answers false ends the import with false, while a malformed line throws.
 */
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/io/detail/KernelCLDValues.h>
#include <tarn/nc/stream/NCAutoCloseStream.h>
#include <tarn/nc/stream/NCParseException.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/TextStream.h>
#include <tarn/utils/text/StringParser.h>

#include <algorithm>
#include <optional>

namespace Tarn {

using namespace detail::KernelCLD;

namespace {

constexpr Message HEADER_URI = TARN_KERNEL_ROOT "camkernel/format/cld";

// Names are compared whole, so "RAMP" does not catch "RAMP_HELIX" and the order is free. Two names
// share MOVEMENT_REDUCED.
constexpr std::pair<Message, NCStream::Movement> MOVEMENTS[] = {
    {"RAPID", NCStream::MOVEMENT_RAPID},
    {"LEAD_IN", NCStream::MOVEMENT_LEAD_IN},
    {"CUT", NCStream::MOVEMENT_CUTTING},
    {"LEAD_OUT", NCStream::MOVEMENT_LEAD_OUT},
    {"LINK_TRANSITION", NCStream::MOVEMENT_TRANSITION},
    {"LINK_DIRECT", NCStream::MOVEMENT_DIRECT},
    {"RAMP_HELIX", NCStream::MOVEMENT_HELIX_RAMP},
    {"RAMP_PROFILE", NCStream::MOVEMENT_PROFILE_RAMP},
    {"RAMP_ZIG_ZAG", NCStream::MOVEMENT_ZIGZAG_RAMP},
    {"RAMP", NCStream::MOVEMENT_RAMP},
    {"PLUNGE", NCStream::MOVEMENT_PLUNGE},
    {"PREDRILL", NCStream::MOVEMENT_PREDRILL},
    {"EXTENDED", NCStream::MOVEMENT_EXTENDED},
    {"REDUCED", NCStream::MOVEMENT_REDUCED},
    {"HIGH_ENGAGEMENT", NCStream::MOVEMENT_REDUCED},
    {"FINISH_CUT", NCStream::MOVEMENT_FINISH_CUTTING},
    {"DEPOSIT", NCStream::MOVEMENT_DEPOSITING},
    {"CONNECTION", NCStream::MOVEMENT_CONNECTION},
    {"BREAKTHROUGH", NCStream::MOVEMENT_DRILL_BREAKTHROUGH},
    {"GUNDRILL_POS", NCStream::MOVEMENT_GUN_DRILL_POSITIONING},
};

constexpr std::pair<Message, void (ToolGeometry::*)(double)> TOOL_DIMENSIONS[] = {
    {"cutterDiameter", &ToolGeometry::setCutterDiameter}, {"cornerRadius", &ToolGeometry::setCornerRadius},
    {"taperAngle", &ToolGeometry::setTaperAngle},         {"fluteLength", &ToolGeometry::setFluteLength},
    {"shoulderLength", &ToolGeometry::setShoulderLength}, {"shaftDiameter", &ToolGeometry::setShaftDiameter},
    {"bodyLength", &ToolGeometry::setBodyLength},
};

// Turns the exception at the end of the text into no value, which keeps the end apart from an
// empty line. Other exceptions pass through.
std::optional<Message> readLine(TextInputStream& text) {
  try {
    return text.readLine().text;
  } catch (const EndOfStreamException&) {
    return std::nullopt;
  }
}

// The fields of a line. One stands either in double quotes, or runs up to its delimiter with any blanks before that.

Message readQuoted(StringParser& line) {
  // The opening quote is already taken. The field ends at the next quote, so it cannot contain one
  // itself.
  const Message field = line.getUntil('"');
  line.expect('"');
  return field;
}

Message readField(StringParser& line, char delimiter) {
  // The delimiter is left in the line for the caller to take. Inside quotes it is plain text:
  // "a,b" is one field.
  return line.accept('"') ? readQuoted(line) : line.getUntil(delimiter);
}

/// A keyword or the name of a parameter, with the comma that parts it from anything further.
Message readName(StringParser& line) {
  const Message name = readField(line, ',');
  if (!line.getRest().empty()) {
    line.expect(',');
  }
  return name;
}

void expectEndOfLine(StringParser& line) {
  if (!line.isAtEnd()) {
    line.expect('#');
  }
}

/// Without quotes it takes the rest of the line, a "#" included.
Message readLastField(StringParser& line) {
  // With quotes, a comment may follow: `"CUT" # note` gives CUT. Without them, `CUT # note` is a
  // single field, which as a movement matches no name and throws.
  const Message field = line.accept('"') ? readQuoted(line) : line.getAll();
  expectEndOfLine(line);
  return field;
}

Message readKeyword(StringParser& line) {
  // OPEN and CLOSE have no arguments, and so need no comma before blanks or a comment.
  const Message command = Messages::trim(line.getRest().substr(0, line.getRest().find('#')));
  // `OPEN # start` is cut to `OPEN`, and the line is replaced by that. Any other line keeps its
  // "#", which may belong to an argument.
  if (command == "OPEN" || command == "CLOSE" || command == "\"OPEN\"" || command == "\"CLOSE\"") {
    line = StringParser(command);
  }
  return readName(line);
}

double readCoordinate(StringParser& line, char delimiter) {
  const double value = StringParser::toValue(readField(line, delimiter));
  line.expect(delimiter);
  return value;
}

Vector3D readPoint(StringParser& line) {
  line.expect('(');
  // The braces matter: they guarantee evaluation from left to right, so that x, y and z are read
  // in the order of the text.
  return {readCoordinate(line, ','), readCoordinate(line, ','), readCoordinate(line, ')')};
}

Vector3D readPointAndComma(StringParser& line) {
  const Vector3D point = readPoint(line);
  line.expect(',');
  return point;
}

/// The direction of `v` at unit length, or none for zero. Scaled first, so that the square of a large or a tiny finite
/// vector neither overflows nor vanishes.
std::optional<Vector3D> getDirection(const Vector3D& v) {
  const double largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  // Written as a negation so that a NaN here is turned away too. For (3e200, 0, 4e200) the
  // division gives (0.75, 0, 1) of length 1.25, and the result is (0.6, 0, 0.8).
  if (!(largest > 0)) {
    return std::nullopt;
  }
  return (v / largest).getNormalized();
}

NCStream::Movement readMovement(StringParser& line) {
  const Message field = readLastField(line);
  for (const auto& [name, movement] : MOVEMENTS) {
    if (field == name) {
      return movement;
    }
  }
  throw ParseException();
}

/// Turns the lines of one text into events. A line is parsed whole before any event of it is sent.
class ImportState {
 public:
  // `m_table` is null when the target is no NCTable, and has to be tested before each use.
  explicit ImportState(NCStream& target) : m_target(target), m_table(dynamic_cast<NCTable*>(&target)) {}

  bool sendLines(TextInputStream& text, bool withLineNumbers) {
    while (!withLineNumbers || m_target.onLineNumber(m_lineNumber)) {
      ++m_lineNumber;
      const std::optional<Message> line = readLine(text);
      if (!line) {
        // The end of the text is a success only once a header was seen, and it closes a section
        // that is still open. An empty text therefore answers false.
        return m_stage != BEFORE_HEADER && closeSection();
      }
      if (!sendLine(StringParser(*line))) {
        break;
      }
    }
    return false;
  }

 private:
  /// A section is pending from OPEN until its first move or dwell.
  enum Stage { BEFORE_HEADER, IDLE, SECTION_PENDING, SECTION_OPEN };

  bool sendLine(StringParser line) {
    if (line.isAtEnd()) {
      return true;
    }
    if (m_stage == BEFORE_HEADER) {
      // The first line that is not blank has to be the header, which is itself a comment. A wrong
      // one answers false and ends the import, so the new stage does not matter then.
      m_stage = IDLE;
      return line.accept('#') && Messages::trim(line.getRest()) == HEADER_URI;
    }
    return line.accept('#') || sendCommand(line);
  }

  bool sendCommand(StringParser& line) {
    const Message keyword = readKeyword(line);
    if (keyword == "POINT") {
      return sendPoint(line);
    }
    if (keyword == "POINT5D") {
      return sendPoint5D(line);
    }
    if (keyword == "ARC") {
      return sendArc(line);
    }
    if (keyword == "DWELL") {
      const double time = StringParser::toValue(readLastField(line));
      // Outside a section `enterSection` answers false, which ends the import.
      return enterSection() && m_target.onDwell(time, 0);
    }
    if (keyword == "PARAMETER") {
      const Message name = readName(line);
      return takeParameter(name, readLastField(line));
    }
    if (keyword == "CONTACTNORMAL") {
      // Parsed so that a malformed point still throws, then dropped.
      readPoint(line);
      return true;
    }
    if (keyword == "OPEN" || keyword == "CLOSE") {
      expectEndOfLine(line);
      // OPEN is accepted only from IDLE, so a second one before CLOSE answers false. A CLOSE
      // without an open section is accepted and sends nothing.
      return keyword == "OPEN" ? std::exchange(m_stage, SECTION_PENDING) == IDLE : closeSection();
    }
    throw NCParseException(m_lineNumber);
  }

  bool sendPoint(StringParser& line) {
    const Vector3D end = readPointAndComma(line);
    const NCStream::Movement movement = readMovement(line);
    const unsigned flags = NCStream::getMovementFlags(movement);
    // Called after the whole line is parsed, because it may already send events. The line has no
    // feed, so a cut gets 0.
    return enterSection(/*mayTurn=*/true) &&
           (movement == NCStream::MOVEMENT_RAPID ? m_target.onRapid(end, flags) : m_target.onLinear(end, 0, flags));
  }

  bool sendPoint5D(StringParser& line) {
    const Vector3D end = readPointAndComma(line);
    const std::optional<Vector3D> axis = getDirection(readPointAndComma(line));
    const NCStream::Movement movement = readMovement(line);
    const unsigned flags = NCStream::getMovementFlags(movement);
    // An axis of zero length has no direction and ends the import before a pending section is
    // announced.
    return axis && enterSection() &&
           (movement == NCStream::MOVEMENT_RAPID ? m_target.onRapid5D(end, *axis, flags)
                                                 : m_target.onLinear5D(end, *axis, 0, flags));
  }

  bool sendArc(StringParser& line) {
    const Vector3D center = readPointAndComma(line);
    const Vector3D end = readPointAndComma(line);
    const std::optional<Vector3D> normal = getDirection(readPointAndComma(line));
    const unsigned flags = NCStream::getMovementFlags(readMovement(line));
    // The line has no sense of rotation of its own: the arc runs counterclockwise about the
    // normal, so reversing the normal reverses it.
    return normal && enterSection() && m_target.onCCWArc(center, end, *normal, 0, flags);
  }

  /// Announces a pending section, and answers whether one is open. Only a section that starts with a plain point
  /// keeps a turning tool.
  bool enterSection(bool mayTurn = false) {
    if (m_stage != SECTION_PENDING) {
      return m_stage == SECTION_OPEN;
    }
    m_stage = SECTION_OPEN;
    // The new type stays in `m_tool`. A turning tool replaced here does not return in a later
    // section until another insert is given.
    if (!mayTurn || !m_tool.isTurning()) {
      m_tool.setType(NCTool::getMatchingMillingType(m_tool));
    }
    return m_target.onContext(m_context) && m_target.onTool(m_tool) && m_target.onSection();
  }

  // A section that is still pending vanishes without an event, so OPEN directly followed by CLOSE
  // sends nothing.
  bool closeSection() { return std::exchange(m_stage, IDLE) != SECTION_OPEN || m_target.onSectionEnd(); }

  bool takeParameter(Message name, Message value) {
    for (const auto& [dimension, set] : TOOL_DIMENSIONS) {
      if (name == dimension) {
        (m_tool.*set)(StringParser::toValue(value));
        return true;
      }
    }
    if (name == "shaft" || name == "holder") {
      // An empty list leaves the shaft or holder that was set before.
      if (const std::vector<ToolSection> sections = parseSections(value); !sections.empty()) {
        name == "shaft" ? m_tool.setShaft(sections) : m_tool.setHolder(sections);
      }
    } else if (name == "workPlane") {
      // "None" leaves the work frame as it is. A matrix that cannot be used answers false and ends
      // the import.
      return value == "None" || setWorkPlane(parseMatrix(value));
    } else if (name == "turnFarmTestInsert") {
      setTurningCutter(parseProfile(value));
    } else if (name == "turnFarmTestContour") {
      // Only a table can take a contour; for any other target it is dropped and the import goes
      // on.
      if (const Boundary2D contour = parseContour(value); m_table && !contour.isEmpty()) {
        m_table->onTurningContour(contour);
      }
    } else {
      // The copies give the target strings that end in a zero, which a Message need not.
      return m_target.onParameter(std::string(name).c_str(), std::string(value).c_str());
    }
    return true;
  }

  /// The kernel gives the map into the work frame, and a context holds the one out of it.
  bool setWorkPlane(const std::optional<Matrix4x4>& intoWork) {
    // A map that subtracts 10 from x has an inverse that adds 10, so the origin becomes (10, 0,
    // 0).
    const std::optional<Matrix4x4> work = intoWork ? intoWork->getInverseCramer() : std::nullopt;
    if (!work) {
      return false;
    }
    const Matrix3x3 m = work->getRotation();
    m_context.setOrigin(work->getTranslation());
    // Scaling each row to unit length removes any scale from the map. A zero row stays zero, which
    // makes the determinant zero and the frame refused.
    const auto row = [&](int i) { return getDirection(m[i]).value_or(Vector3D()); };
    m_context.setPlane(Matrix3x3::fromRows(row(0), row(1), row(2)));
    // With an odd fourth row the whole can be inverted although its axes span no space.
    return !Math::isZero(m_context.getPlane().getDeterminant());
  }

  // An empty profile changes nothing. Otherwise the tool becomes a turning tool, which
  // `enterSection` keeps only if the section starts with a plain point.
  void setTurningCutter(const ToolProfile& cutter) {
    if (cutter.empty()) {
      return;
    }
    m_tool.setType(NCTool::TOOL_TURNING_GENERAL);
    m_tool.setTurningCutter(cutter);
    if (m_table) {
      m_table->setTurningCutterSpecified(true);
    }
  }

  NCStream& m_target;
  NCTable* m_table;
  // Counted up before each read, so it is 1 while the first line is handled, and parse errors
  // carry that number.
  unsigned m_lineNumber = 0;
  Stage m_stage = BEFORE_HEADER;
  NCContext m_context;
  NCTool m_tool;
};

}  // namespace

std::wstring KernelCLDReader::getUri() const { return L"" TARN_PRIMARY_ROOT "nc/format/simplified-cld"; }

bool KernelCLDReader::isValid(const std::wstring& path) {
  FileInputStream file;
  if (!file.open(path)) {
    return false;
  }
  TextInputStream text(&file);
  // Only the first line is looked at. An empty file yields an empty text, which does not match.
  return Messages::trim(readLine(text).value_or("")) == std::string("# ").append(HEADER_URI);
}

bool KernelCLDReader::import(InputStream* stream) {
  NCStream& target = *SafePointer(getNCStream());
  if (!target.onOpen()) {
    return false;
  }
  // Made only after `onOpen` has accepted, so a target that refuses is not closed through it. The
  // answer of `close` counts only when every line went through.
  NCAutoCloseStream closer(&target);
  TextInputStream text(stream);
  return ImportState(target).sendLines(text, getPassThroughLineNumbers()) && closer.close();
}

}  // namespace Tarn
