/*
 * Replays a stored toolpath table as events on a stream. exportTo opens the stream, walks the
 * records in order and hands each to pushRecord, which picks the event by the record's type and
 * leaves parameters to pushParameter. A refusal by the stream or a stop from the listener ends the
 * walk, and a stream that was opened is closed in either case.
 */
#include <tarn/nc/toolpath/ToolpathTable.h>
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/jobs/Time.h>

namespace Tarn {
namespace {

// A report is considered only at multiples of this count, which spares the other records the look
// at the clock: 10000 records give three chances, at 0, 4096 and 8192 sent.
constexpr std::size_t RECORDS_PER_REPORT = 4096;
constexpr std::int64_t MICROSECONDS_PER_REPORT = 1000000;

}  // namespace

bool ToolpathTable::pushParameter(ToolpathStream& stream, const Record::Parameter& parameter) const {
  // The pointer is used in the cases below, so the string behind it has to outlive this statement.
  const char* name = getText(parameter.name).c_str();
  switch (parameter.kind) {
    case VALUE_INTEGER: return stream.onParameter(name, parameter.integer);
    case VALUE_DOUBLE: return stream.onParameter(name, parameter.real);
    case VALUE_TEXT: return stream.onParameter(name, getText(parameter.text).c_str());
    case VALUE_WIDE_TEXT: return stream.onParameter(name, getWideText(parameter.text).c_str());
    case VALUE_POINT: return stream.onParameter(name, getAsPoint3D(parameter.point));
  }
  return false;
}

bool ToolpathTable::pushRecord(ToolpathStream* stream, const Record& record, const Vector3D&) const {
  ToolpathStream& target = *SafePointer(stream);
  switch (record.type) {
    // An empty record sends nothing and lets the walk go on.
    case TYPE_NONE: return true;
    case TYPE_COMMAND: return target.onCommand(record.command);
    case TYPE_PARAMETER: return pushParameter(target, record.parameter);
    case TYPE_LINEAR: return target.onLinearMove(getAsVector3D(record.linear.end), record.linear.movement);
    case TYPE_LINEAR_5D: {
      const Record::Linear5D& line = record.linear5D;
      return target.onLinear5DMove(getAsVector3D(line.end), getAsVector3D(line.toolAxis), line.movement);
    }
    case TYPE_LINEAR_ZXN: {
      const Record::LinearZXN& line = record.linearZXN;
      return target.onLinear5DMove(getAsVector3D(line.end), getAsVector3D(line.zAxis), getAsVector3D(line.xAxis),
                                   getAsVector3D(line.contactNormal), line.movement);
    }
    case TYPE_CIRCULAR: {
      const Record::Circular& arc = record.circular;
      return target.onCircularMove(getAsVector3D(arc.center), getAsVector3D(arc.end), getAsVector3D(arc.normal),
                                   arc.movement);
    }
    case TYPE_DWELL: return target.onDwell(record.dwellTime);
    case TYPE_GROUP: return target.onGroup(getText(record.groupUri).c_str());
    case TYPE_GROUP_END: return target.onGroupEnd();
  }
  // A type without a case counts as a refusal, so it ends the export instead of being skipped.
  return false;
}

bool ToolpathTable::exportTo(ToolpathStream* stream, ProgressListener* listener) const {
  TARN_ASSERT(stream);
  if (!stream || !stream->onOpen()) {
    return false;
  }

  const std::size_t count = getNumberOfRecords();
  Time::Update throttle(MICROSECONDS_PER_REPORT);
  std::size_t sent = 0;
  // The predicate returns true to stop, the reverse of what the stream's events return. A stop
  // leaves `reached` below `count`, which is how a refusal or a cancel becomes the result.
  const std::size_t reached = m_records.find(0, count, [&](const Record& record) {
    if (sent % RECORDS_PER_REPORT == 0 && listener && throttle.update() && !listener->onProgress(sent, count)) {
      return true;
    }
    ++sent;
    return !pushRecord(stream, record, Vector3D::O);
  });

  if (!stream->onClose()) {
    return false;
  }
  if (listener) {
    listener->onProgress(1, 1);
  }
  return reached == count;
}

}  // namespace Tarn
