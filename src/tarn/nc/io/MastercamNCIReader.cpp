// The record loop, and the records of moves, sections and contexts.

#include <tarn/nc/io/detail/NCIImportState.h>
#include <tarn/nc/stream/NCAutoCloseStream.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/TextStream.h>

#include <utility>

namespace Tarn {
namespace {

// Default for a feed field that a line leaves out. As a negative value it makes getFeed answer the
// feed of an earlier move.
constexpr float LAST_FEED = -1;
// Has to be compared before getFeed sees the field, since getFeed would take this negative value
// too for "the feed before".
constexpr float RAPID_FEED = -2;

enum CompensationCode { COMPENSATION_LEFT = 41, COMPENSATION_RIGHT = 42, COMPENSATION_CANCEL = 140 };

/// The digit for the thousands marks the start of cutting, and the one for the hundreds its end.
unsigned getCuttingFlags(std::uint32_t code) {
  // Only the parity of a digit counts: 1100 sets both flags (1 and 11 are odd), 1000 only the
  // start, 2000 neither.
  return (code / 1000 % 2 ? NCStream::FLAG_START_CUTTING : 0) | (code / 100 % 2 ? NCStream::FLAG_END_CUTTING : 0);
}

}  // namespace

bool MastercamNCIReader::isValid(const std::wstring& path) {
  FileInputStream file;
  try {
    // A first line that is no number counts as 0 and so fails the comparison, while an empty file
    // ends in the exception below. `import` does not ask for this header.
    return file.open(path) &&
           Format::getUnsignedInt(TextInputStream(&file).readLine().text).getOr(0) == ImportState::FILE_HEADER;
  } catch (const EndOfStreamException&) {
    return false;
  }
}

bool MastercamNCIReader::import(SequentialLineReader& lines) {
  NCStream& target = *SafePointer(getNCStream());
  ImportState state(*this, target, lines);
  if (!target.onOpen()) {
    return false;
  }
  // Created only after `onOpen` was accepted, so a refused open is not closed, while an exception
  // from `parse` still leads to `onClose`.
  NCAutoCloseStream guard(&target);
  const bool complete = state.parse();
  // The close comes first in the condition so that its answer is obtained even when parsing
  // failed; both must be true.
  return guard.close() && complete;
}

// Takes the text in pairs, a code line and then its parameter line. The line number is announced
// before the code line is read, so a text of four lines announces 0, 2 and, before the end is
// noticed, 4.
bool MastercamNCIReader::ImportState::parse() {
  for (;;) {
    if (m_reader.isAborted() || (m_passThroughLineNumbers && !m_target.onLineNumber(m_lineNumber))) {
      return false;
    }
    // Running out of text where a code is due is a regular end, the same as PROGRAM_END.
    if (!nextLine()) {
      break;
    }
    const Validified<int> code = Format::getInt(m_line);
    if (!code) {
      throw NCParseException(m_lineNumber);
    }
    // Read before the code is looked at, but its absence is judged only after the test for
    // PROGRAM_END, so the last code may stand without parameters.
    const bool hasParameters = nextLine();
    if (code.get() == PROGRAM_END) {
      break;
    }
    if (!hasParameters || !readRecord(code.get())) {
      return false;
    }
  }
  // The text may stop inside a drill block or a section. Gathered holes must go out first, as they
  // belong to the section. The returns of false above skip both steps.
  return endDrillBlock() && endSection();
}

// The count goes up before the read, so while a line is being handled m_lineNumber is its number
// counted from 1, as the exceptions need it.
bool MastercamNCIReader::ImportState::nextLine() {
  ++m_lineNumber;
  try {
    m_line = m_lines.readLine().text;
    return true;
  } catch (const EndOfStreamException&) {
    return false;
  }
}

// An open m_block decides which records are in order: moves and dwells inside a drill block, or
// further holes outside one, answer false and so end the import.
bool MastercamNCIReader::ImportState::readRecord(int code) {
  switch (code) {
    case RAPID:
    case LINEAR: return !m_block && readStraightMove(code == RAPID);
    case CW_ARC:
    case CCW_ARC: return !m_block && readArc(code == CW_ARC);
    case DWELL: return !m_block && readDwell();
    case FIVE_AXIS: return !m_block && readFiveAxisMove();
    case DRILL_BLOCK: return !m_block && readDrillBlock();
    case DRILL_BLOCK_EXTRA: return !m_block;
    case FURTHER_HOLE: return m_block && readFurtherHole();
    case DRILL_BLOCK_END: return m_block && endDrillBlock();
    // Unlike a tool change, this does not end the drill block first: if the context is unchanged,
    // the block stays open and more holes may follow.
    case NULL_TOOL_CHANGE: return readSectionStart(false);
    case FIRST_TOOL:
    case TOOL_CHANGE: return endDrillBlock() && readSectionStart(true);
    case COMMENT:
      return m_target.onParameter(TARN_PRIMARY_ROOT "nc/parameter/description", std::string(m_line).c_str());
    case WORK_ORIGIN: readWorkOrigin(); return true;
    case WORK_PLANE: readWorkPlane(); return true;
    case UNIT:
      m_context.setUnit(scan("uuuuggguuu").integer(10, 1) == 1 ? NCUnit::UNIT_MILLIMETERS : NCUnit::UNIT_INCHES);
      return true;
    // Only the number of fields is checked; the values are not used.
    case VIEW: {
      const NCIFields fields = scan("gggggggggggg");
      fields.require(fields.count() == 9 || fields.count() == 12);
      return true;
    }
    case TOOL_DEFINITION: readToolDefinition(); return true;
    case TOOL_OUTER_DIAMETER: readToolOuterDiameter(); return true;
    case TOOL_LENGTHS: readToolLengths(); return true;
    // A code that is not listed is skipped together with its parameter line.
    default: return true;
  }
}

/// A side lasts until the next code that names one or cancels it.
unsigned MastercamNCIReader::ImportState::getFlags(std::uint32_t compensationCode, std::uint32_t flagCode) {
  // The side is kept in m_compensationFlags between moves: after 41, a move with another code
  // stays compensated on the left until 42 or 140 arrives. Rapid moves update it too, but
  // five-axis moves neither read nor change it.
  switch (compensationCode) {
    case COMPENSATION_LEFT: m_compensationFlags = NCStream::FLAG_COMPENSATION_LEFT; break;
    case COMPENSATION_RIGHT: m_compensationFlags = NCStream::FLAG_COMPENSATION_RIGHT; break;
    case COMPENSATION_CANCEL: m_compensationFlags = 0; break;
    default: break;
  }
  return m_compensationFlags | getCuttingFlags(flagCode);
}

/// A negative feed stands for the one before.
double MastercamNCIReader::ImportState::getFeed(float feed) {
  // Zero is a feed of its own and is remembered. After 200, a field of -1 gives 200 again. Rapid
  // moves do not come here, so a feed on their line leaves m_lastFeed alone.
  if (feed >= 0) {
    m_lastFeed = feed;
  }
  return m_lastFeed;
}

/// compensation, x, y, z, feed, flags
bool MastercamNCIReader::ImportState::readStraightMove(bool rapid) {
  const NCIFields fields = scan("uggggu");
  // Compensation and position are required; feed and flags may be missing from the end of the
  // line.
  fields.require(fields.count() >= 4);
  m_position = fields.vector(2);
  const unsigned flags = getFlags(fields.integer(1), fields.integer(6));
  return rapid ? m_target.onRapid(m_position, flags)
               : m_target.onLinear(m_position, getFeed(fields.real(5, LAST_FEED)), flags);
}

/// plane, compensation, the end and the centre in the plane, the depth across it, feed, flags, full circle
bool MastercamNCIReader::ImportState::readArc(bool clockwise) {
  const NCIFields fields = scan("uugggggguu");
  const std::uint32_t plane = fields.integer(1);
  // The limit on the plane also keeps the index into NORMALS within its three entries.
  fields.require(fields.count() >= 6 && plane <= 2);
  const auto inSpace = [&](std::size_t first) {
    const double a = fields.real(first);
    const double b = fields.real(first + 1);
    const double depth = fields.real(7);
    // With a = 10, b = 5 and a depth of 3, plane 0 gives (10, 5, 3), plane 1 (3, 10, 5) and plane
    // 2 (10, -3, 5), where the depth counts against Y.
    return plane == 0 ? Vector3D(a, b, depth) : plane == 1 ? Vector3D(depth, a, b) : Vector3D(a, -depth, b);
  };
  constexpr Vector3D NORMALS[] = {Vector3D::Z, Vector3D::X, Vector3D::Y};
  const auto circle = clockwise ? &NCStream::onCWCircle : &NCStream::onCCWCircle;
  const auto arc = clockwise ? &NCStream::onCWArc : &NCStream::onCCWArc;

  // Stored before the call because the order in which arguments are evaluated is not fixed.
  m_position = inSpace(3);
  return (m_target.*(fields.integer(10) != 0 ? circle : arc))(inSpace(5), m_position, NORMALS[plane],
                                                              getFeed(fields.real(8, LAST_FEED)),
                                                              getFlags(fields.integer(2), fields.integer(9)));
}

bool MastercamNCIReader::ImportState::readDwell() {
  const NCIFields fields = scan("gg");
  // Both fields must be there, though only the first is used; a negative time is sent as 0.
  fields.require(fields.count() == 2);
  return m_target.onDwell(std::max(fields.real(1), 0.0f), 0);
}

/// the tip, a second point on the tool's axis, feed, an unused field, flags
bool MastercamNCIReader::ImportState::readFiveAxisMove() {
  const NCIFields fields = scan("ggggggguu");
  fields.require(fields.count() >= 6);
  m_position = fields.vector(1);
  // Points from the tip towards the second point and keeps that distance as its length: a tip at
  // (0, 0, 5) and a point at (0, 0, 30) give (0, 0, 25).
  const Vector3D axis(fields.real(4) - fields.real(1), fields.real(5) - fields.real(2),
                      fields.real(6) - fields.real(3));
  // Two finite fields of opposite sign can still overflow when subtracted, so the result is
  // checked as well.
  fields.require(axis.isFinite());
  const float feed = fields.real(7, LAST_FEED);
  const unsigned flags = getCuttingFlags(fields.integer(9));
  return feed == RAPID_FEED ? m_target.onRapid5D(m_position, axis, flags)
                            : m_target.onLinear5D(m_position, axis, getFeed(feed), flags);
}

/// Fields 11 to 13 are where the tool stands, in global coordinates.
bool MastercamNCIReader::ImportState::readSectionStart(bool always) {
  // The origin is turned into global coordinates only now, so the records of origin and plane may
  // come in either order before the section.
  m_context.setOrigin(m_context.getPlane() * m_pendingOrigin);
  m_context.setDisjoint(true);
  // With the context unchanged the open section goes on: the target hears of a tool change only,
  // and m_position stays as it was.
  if (!always && m_sectionContext && m_sectionContext->isSame(m_context)) {
    return m_target.onToolChange();
  }
  // A drill block belongs to its section, and its holes are cut before the section ends.
  if (!endDrillBlock() || !endSection()) {
    return false;
  }
  // The transpose undoes the rotation of the plane, which takes the global position into the axes
  // of the work plane.
  const Vector3D start = m_context.getPlane().getTranspose() * scan("uuuuuuuuguggg").vector(11);
  // Turning has Z as its first coordinate and X as its second: a start of (20, 0, 5) becomes (5,
  // 20, 0).
  m_position = m_context.getType() == NCContext::TYPE_TURNING ? Vector3D(start.z, start.x, 0) : start;
  // A copy, because later records change m_context while the section is still open. Holding a
  // value also marks the section as open for endSection.
  m_sectionContext = m_context;
  return m_target.onContext(m_context) && m_target.onTool(m_tool) && m_target.onSection();
}

// Empties the marker before the event is sent, so a second call sends nothing. Without an open
// section the answer is true.
bool MastercamNCIReader::ImportState::endSection() {
  return !std::exchange(m_sectionContext, std::nullopt) || m_target.onSectionEnd();
}

/// Field 4 is 0 when the tool's centre is programmed, 6 to 8 are the origin in the work plane, and 9 is the mode.
void MastercamNCIReader::ImportState::readWorkOrigin() {
  constexpr std::uint32_t FIRST_TURNING_MODE = 100;
  constexpr std::uint32_t FIRST_OTHER_MODE = 200;
  const NCIFields fields = scan("ugguugggu");
  m_context.setCompensation(fields.integer(4, 1) == 0 ? NCContext::COMPENSATION_CENTER : NCContext::COMPENSATION_TIP);
  // A line with fewer than eight fields sets the origin back to zero instead of keeping the last
  // one.
  m_pendingOrigin = fields.count() >= 8 ? fields.vector(6) : Vector3D();
  // Mode 54 selects milling and 154 turning; from 200 on the type stays what it was.
  if (const std::uint32_t mode = fields.integer(9); mode < FIRST_OTHER_MODE) {
    m_context.setType(mode < FIRST_TURNING_MODE ? NCContext::TYPE_MILLING : NCContext::TYPE_TURNING);
  }
}

/// the X, Y and Z axes
void MastercamNCIReader::ImportState::readWorkPlane() {
  const NCIFields fields = scan("ggggggggg");
  fields.require(fields.count() == 9);
  Matrix3x3 plane(fields.vector(1), fields.vector(4), fields.vector(7));
  // readSectionStart uses the transpose as the inverse, which holds only for perpendicular axes of
  // unit length.
  plane.normalize();
  m_context.setPlane(plane);
}

}  // namespace Tarn
