#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/io/detail/RawToolpathFormat.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>

namespace Tarn {

using namespace detail;
using namespace detail::RawToolpath;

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

/// Whether single precision holds the feed and every vector of a move.
bool moveFits(double feedrate, const auto&... vectors) {
  return fitsSingle(feedrate) && (VECTOR.holds(vectors) && ...);
}

}  // namespace

template <typename... Fields>
bool CompactRawToolpathWriter::writeInterruption(unsigned char code, const Fields&... fields) {
  m_lastZ.reset();
  return writeRecord(code, fields...);
}

template <typename... Vectors>
bool CompactRawToolpathWriter::writeMove(unsigned char code, unsigned char nextCode, Movement movement,
                                         const Vector3D& end, const Vectors&... others) {
  if (!moveFits(0, end, others...)) {
    return false;
  }
  const bool sameMovement = movement == m_lastMovement;
  writeRecord(sameMovement ? nextCode : code, VECTOR, end);
  (VECTOR.write(m_output, others), ...);
  if (!sameMovement) {
    U32.write(m_output, movement);
  }
  m_lastMovement = movement;
  m_lastZ = static_cast<float>(end.z);
  return true;
}

bool CompactRawToolpathWriter::onOpen() {
  m_lastMovement.reset();
  return writeInterruption(OPEN);
}

bool CompactRawToolpathWriter::onClose() {
  writeInterruption(CLOSE);
  m_output.flush();
  return true;
}

bool CompactRawToolpathWriter::onLinearMove(const Vector3D& end, Movement movement) {
  if (!moveFits(0, end)) {
    return false;
  }
  if (movement == m_lastMovement && static_cast<float>(end.z) == m_lastZ) {
    return writeRecord(LEVEL_LINEAR, F32, end.x, F32, end.y);
  }
  return writeMove(LINEAR, NEXT_LINEAR, movement, end);
}

bool CompactRawToolpathWriter::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                              Movement movement) {
  if (!moveFits(0, end, center, normal)) {
    return false;
  }
  if (movement == m_lastMovement && end.z == m_lastZ && (normal == Vector3D::Z || normal == -Vector3D::Z)) {
    return writeRecord(normal.z > 0 ? LEVEL_CCW_ARC : LEVEL_CW_ARC, F32, end.x, F32, end.y, F32, center.x, F32,
                       center.y);
  }
  return writeMove(CIRCULAR, NEXT_CIRCULAR, movement, end, center, normal);
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, Movement movement) {
  return writeMove(LINEAR_5D, NEXT_LINEAR_5D, movement, end, toolAxis);
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                              const Vector3D& contactNormal, Movement movement) {
  return writeMove(LINEAR_ZXN, NEXT_LINEAR_ZXN, movement, end, zAxis, xAxis, contactNormal);
}

bool CompactRawToolpathWriter::onLinearMove(const Vector3D& end, double feedrate, Movement movement) {
  return moveFits(feedrate, end) && writeRecord(FEED, F32, feedrate) && onLinearMove(end, movement);
}

bool CompactRawToolpathWriter::onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                                              double feedrate, Movement movement) {
  return moveFits(feedrate, end, center, normal) && writeRecord(FEED, F32, feedrate) &&
         onCircularMove(center, end, normal, movement);
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double feedrate,
                                              Movement movement) {
  return moveFits(feedrate, end, toolAxis) && writeRecord(FEED, F32, feedrate) &&
         onLinear5DMove(end, toolAxis, movement);
}

bool CompactRawToolpathWriter::onLinear5DMove(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis,
                                              const Vector3D& contactNormal, double feedrate, Movement movement) {
  return moveFits(feedrate, end, zAxis, xAxis, contactNormal) && writeRecord(FEED, F32, feedrate) &&
         onLinear5DMove(end, zAxis, xAxis, contactNormal, movement);
}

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
  writeRecord(MACHINE_AXIS_ORDERING, U32, ordering.size());
  for (int i = 0; i < ordering.size(); ++i) {
    writeString(ordering.axisName(i).getName());
    writeString(ordering.machinePartId(i).id());
  }
  return true;
}

bool CompactRawToolpathWriter::onMachineAxisValues(const AxisValues& values) {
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

bool CompactRawToolpathWriter::onDwell(double time) { return writeInterruption(DWELL, F32, time); }

bool CompactRawToolpathWriter::onCommand(unsigned command) { return writeInterruption(COMMAND, U32, command); }

bool CompactRawToolpathWriter::onGroup(const char* uri) {
  return writeInterruption(GROUP, NARROW_TEXT, Messages::orThrow(uri));
}

bool CompactRawToolpathWriter::onGroupEnd() { return writeInterruption(GROUP_END); }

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

bool CompactRawToolpathWriter::onParameter(const char* name, double value) {
  return writeInterruption(REAL_PARAMETER, NARROW_TEXT, Messages::orThrow(name), F32, value);
}

bool CompactRawToolpathWriter::onParameter(const char* name, const char* value) {
  return writeInterruption(TEXT_PARAMETER, NARROW_TEXT, Messages::orThrow(name), NARROW_TEXT, value);
}

bool CompactRawToolpathWriter::onParameter(const char* name, const wchar_t* value) {
  return writeInterruption(WIDE_TEXT_PARAMETER, NARROW_TEXT, Messages::orThrow(name), WIDE_TEXT,
                           Messages::orEmpty(value));
}

}  // namespace Tarn
