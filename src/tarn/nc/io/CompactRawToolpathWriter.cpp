/*
 * Writes toolpath events as records led by a one-byte code, and shortens a move by what the move
 * before it already said. The state for this is the last movement, the last height and a feed
 * waiting to be written. A move that repeats the movement drops it, and some moves that also stay
 * level drop the height. Events sent through `writeInterruption` forget the height but keep the
 * movement, while `onOpen` forgets both. A move with a feed sets the waiting feed and then runs
 * the form without one, which puts the feed ahead of its move.
 */
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/io/detail/RawToolpathFormat.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

#include <tuple>

namespace Tarn {

using namespace detail;
using namespace detail::RawToolpath;

// Tests the stream before the code goes out, so what callers write after the code needs no test of
// its own.
bool CompactRawToolpathWriter::writeField(unsigned char code) {
  if (!getOutputStream()) {
    throwNullPointer();
  }
  m_output.writeLE(code);
  return true;
}

void CompactRawToolpathWriter::writeString(std::string_view text) { NARROW_TEXT.write(m_output, text); }

template <typename... Fields>
bool CompactRawToolpathWriter::writeRecord(unsigned char code, const Fields&... fields) {
  // Fields come in pairs of an encoding and a value, such as F32 and a speed. They are tested
  // before the code is written, so a refused record leaves no bytes. A record without fields is
  // its code alone.
  if constexpr (sizeof...(fields) > 0) {
    if (!fieldsFit(fields...)) {
      return false;
    }
  }
  writeField(code);
  if constexpr (sizeof...(fields) > 0) {
    writeFields(m_output, fields...);
  }
  return true;
}

namespace {

/// Whether the move's movement is one, and single precision holds every number of its vectors: the reader refuses any
/// other. A move event asks it once, of all of them.
bool moveFits(NCStream::Movement movement, const auto&... vectors) {
  return NCStream::isMovement(movement) && (VECTOR.holds(vectors) && ...);
}

float single(double value) { return static_cast<float>(value); }

std::tuple<float, float, float> single(const Vector3D& v) { return {single(v.x), single(v.y), single(v.z)}; }

}  // namespace

template <typename... Fields>
bool CompactRawToolpathWriter::writeInterruption(unsigned char code, const Fields&... fields) {
  // Makes the next move state its height again. This happens even when the record is then refused,
  // which costs that move no more than a longer form. The movement stays known, so a linear move
  // after a dwell, with the same movement as before, is written as NEXT_LINEAR and not as LINEAR.
  m_lastZ.reset();
  return writeRecord(code, fields...);
}

template <typename... Numbers>
void CompactRawToolpathWriter::writeMoveRecord(unsigned char code, Numbers... numbers) {
  if (!getOutputStream()) {
    throwNullPointer();
  }
  // One write for the whole record, and for the feed's before it.
  if (m_feed) {
    // The exchange empties `m_feed` as it hands the value over, so a feed goes out once, directly
    // before the move it belongs to.
    m_output.writeLE(static_cast<unsigned char>(FEED), *std::exchange(m_feed, std::nullopt), code, numbers...);
  } else {
    m_output.writeLE(code, numbers...);
  }
}

template <typename... Vectors>
void CompactRawToolpathWriter::writeMove(unsigned char code, unsigned char nextCode, Movement movement,
                                         const Vector3D& end, const Vectors&... others) {
  // After `onOpen` there is no last movement, and an empty optional equals no movement, so the
  // first move of a toolpath carries its own.
  const bool sameMovement = movement == m_lastMovement;
  std::apply(
      [&](auto... numbers) {
        if (sameMovement) {
          writeMoveRecord(nextCode, numbers...);
        } else {
          writeMoveRecord(code, numbers..., static_cast<std::uint32_t>(movement));
        }
      },
      std::tuple_cat(single(end), single(others)...));
  // Both are updated only after the write, so if it throws they still describe the move before.
  // The height is kept as the rounded float because that is what the file holds.
  m_lastMovement = movement;
  m_lastZ = single(end.z);
}

// Runs the form without feed while the feed waits in `m_feed`. Feeds are not compared with earlier
// ones: two moves at 500 write the feed twice. A feed that single precision cannot hold refuses
// the whole move.
template <typename Move>
bool CompactRawToolpathWriter::writeWithFeed(double feedrate, const Move& move) {
  if (!F32.holds(feedrate)) {
    return false;
  }
  m_feed = single(feedrate);
  // Also when the form without feed writes no move, or throws: the feed belongs to this event alone.
  const struct Drop {
    std::optional<float>& feed;
    ~Drop() { feed.reset(); }
  } drop{m_feed};
  return move();
}

bool CompactRawToolpathWriter::onOpen() {
  m_lastMovement.reset();
  return writeInterruption(OPEN);
}

bool CompactRawToolpathWriter::onClose() {
  // Has to come before the flush, or the close record would stay behind in the buffer.
  writeInterruption(CLOSE);
  m_output.flush();
  return true;
}

bool CompactRawToolpathWriter::onLinearMove(const Vector3D& end, Movement movement) {
  if (!moveFits(movement, end)) {
    return false;
  }
  // Heights are compared as the file holds them, in single precision. After a move to (0, 0, 5),
  // one to (10, 0, 5) with the same movement writes just 10 and 0. At height 6 it would write
  // three numbers, and with another movement three numbers and the movement. The short form leaves
  // the state alone, since neither value has changed.
  if (movement == m_lastMovement && single(end.z) == m_lastZ) {
    writeMoveRecord(LEVEL_LINEAR, single(end.x), single(end.y));
  } else {
    writeMove(LINEAR, NEXT_LINEAR, movement, end);
  }
  return true;
}

bool CompactRawToolpathWriter::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                              Movement movement) {
  if (!moveFits(movement, end, center, normal)) {
    return false;
  }
  if (movement == m_lastMovement && end.z == m_lastZ && (normal == Vector3D::Z || normal == -Vector3D::Z)) {
    // The code stands for the normal, which is therefore not written: (0, 0, 1) gives
    // LEVEL_CCW_ARC and (0, 0, -1) LEVEL_CW_ARC. An arc about any other normal takes the long
    // form, with end, center and normal in that order, unlike the order of the parameters.
    writeMoveRecord(normal.z > 0 ? LEVEL_CCW_ARC : LEVEL_CW_ARC, single(end.x), single(end.y), single(center.x),
                    single(center.y));
  } else {
    writeMove(CIRCULAR, NEXT_CIRCULAR, movement, end, center, normal);
  }
  return true;
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) {
  if (!moveFits(movement, end, toolAxis)) {
    return false;
  }
  // There is no level form here, so the height is always written. `writeMove` still records it, so
  // a plain linear move that follows at the same height and with the same movement can be
  // LEVEL_LINEAR.
  writeMove(LINEAR_5D, NEXT_LINEAR_5D, movement, end, toolAxis);
  return true;
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                              const Vector3D& contactNormal, Movement movement) {
  if (!moveFits(movement, end, zAxis, xAxis, contactNormal)) {
    return false;
  }
  writeMove(LINEAR_ZXN, NEXT_LINEAR_ZXN, movement, end, zAxis, xAxis, contactNormal);
  return true;
}

bool CompactRawToolpathWriter::onLinearMove(const Vector3D& end, double feedrate, Movement movement) {
  return writeWithFeed(feedrate, [&] { return onLinearMove(end, movement); });
}

bool CompactRawToolpathWriter::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                              double feedrate, Movement movement) {
  return writeWithFeed(feedrate, [&] { return onCircularMove(center, end, normal, movement); });
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate,
                                              Movement movement) {
  return writeWithFeed(feedrate, [&] { return onLinear5DMove(end, toolAxis, movement); });
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                              const Vector3D& contactNormal, double feedrate, Movement movement) {
  return writeWithFeed(feedrate, [&] { return onLinear5DMove(end, zAxis, xAxis, contactNormal, movement); });
}

// Goes through `writeRecord` and not `writeInterruption`, so the height stays known and a level
// move may follow. The same holds for the tool axis, contact normal, marking and machine axis
// events below.
bool CompactRawToolpathWriter::onSpindleSpeed(double speed) { return writeRecord(SPINDLE_SPEED, F32, speed); }

bool CompactRawToolpathWriter::onToolAxis(const Vector3D& direction) {
  return writeRecord(TOOL_AXIS, VECTOR, direction);
}

bool CompactRawToolpathWriter::onContactNormal(const Vector3D& direction) {
  return writeRecord(CONTACT_NORMAL, VECTOR, direction);
}

bool CompactRawToolpathWriter::onMarking(const NCStream::MarkingFlags& flags) {
  return writeRecord(MARKING, NumberEncoding<std::uint8_t>(), flags);
}

bool CompactRawToolpathWriter::onMachineAxisOrdering(const AxisOrdering& ordering) {
  // The count comes first, then an axis name and a machine part id for each axis: two axes give a
  // 2 and four texts.
  writeRecord(MACHINE_AXIS_ORDERING, U32, ordering.size());
  for (int i = 0; i < ordering.size(); ++i) {
    writeString(ordering.axisName(i).getName());
    writeString(ordering.machinePartId(i).id());
  }
  return true;
}

bool CompactRawToolpathWriter::onMachineAxisValues(const AxisValues& values) {
  // Tested as a whole before the count goes out, so a bad value cannot leave the record half
  // written. The values use F64, unlike the F32 of speeds and dwells.
  if (!axisValuesFit(values)) {
    return false;
  }
  writeRecord(MACHINE_AXIS_VALUES, U32, values.size());
  for (int i = 0; i < values.size(); ++i) {
    F64.write(m_output, values[i].value());
  }
  return true;
}

bool CompactRawToolpathWriter::onToolChange() { return writeInterruption(TOOL_CHANGE); }

bool CompactRawToolpathWriter::onBreak() { return writeInterruption(BREAK); }

// A time that single precision cannot hold answers false and writes nothing, but the height is
// forgotten by then.
bool CompactRawToolpathWriter::onDwell(double time) { return writeInterruption(DWELL, F32, time); }

bool CompactRawToolpathWriter::onCommand(unsigned command) { return writeInterruption(COMMAND, U32, command); }

bool CompactRawToolpathWriter::onGroup(const char* uri) {
  return writeInterruption(GROUP, NARROW_TEXT, Messages::orThrow(uri));
}

bool CompactRawToolpathWriter::onGroupEnd() { return writeInterruption(GROUP_END); }

// Turning groups have codes of their own here, so they need no stack to match their ends, as
// CompactNCIWriter does.
bool CompactRawToolpathWriter::onTurnGroup(const char* uri) {
  return writeInterruption(TURN_GROUP, NARROW_TEXT, Messages::orThrow(uri));
}

bool CompactRawToolpathWriter::onTurnGroupEnd() { return writeInterruption(TURN_GROUP_END); }

bool CompactRawToolpathWriter::onParameter(const char* name, const Point3D& value) {
  return writeInterruption(POINT_PARAMETER, NARROW_TEXT, Messages::orThrow(name), VECTOR, value);
}

bool CompactRawToolpathWriter::onParameter(const char* name, int value) {
  return writeInterruption(INTEGER_PARAMETER, NARROW_TEXT, Messages::orThrow(name), I32, value);
}

// Rounds to single precision, as the point form does: 0.1 is stored as about 0.100000001.
// CompactNCIWriter keeps parameters exact.
bool CompactRawToolpathWriter::onParameter(const char* name, double value) {
  return writeInterruption(REAL_PARAMETER, NARROW_TEXT, Messages::orThrow(name), F32, value);
}

bool CompactRawToolpathWriter::onParameter(const char* name, const char* value) {
  return writeInterruption(TEXT_PARAMETER, NARROW_TEXT, Messages::orThrow(name), NARROW_TEXT, value);
}

// The name is narrow text in every kind of parameter; the code tells what kind of value follows
// it.
bool CompactRawToolpathWriter::onParameter(const char* name, const wchar_t* value) {
  return writeInterruption(WIDE_TEXT_PARAMETER, NARROW_TEXT, Messages::orThrow(name), WIDE_TEXT,
                           Messages::orEmpty(value));
}

}  // namespace Tarn
