/*
 * Turns records back into the events of an NCStream. `exportTo` builds a Replay, which has to open
 * the stream, send its range of records and close it, in that order. For each record `pushRecord`
 * picks the event by type, and looks up texts, frames and the like by the index that the record
 * holds. Replay carries the position and extrusion reached so far from one record to the next, as
 * arcs are sent relative to where they start. An event that answers false ends the range, but the
 * stream is closed all the same.
 */
#include <tarn/nc/cycles/detail/ArcSplitting.h>
#include <tarn/nc/table/detail/Records.h>
#include <tarn/nc/table/detail/Replay.h>
#include <tarn/utils/jobs/ProgressListener.h>

namespace Tarn {
namespace {

using Records::getEventFlags;
using Records::isClockwise;

bool push(NCStream& stream, const NCTable::LinearData& line) {
  const unsigned flags = getEventFlags(line.flags);
  return line.flags & NCTable::FLAG_RAPID ? stream.onRapid(line.end, flags)
                                          : stream.onLinear(line.end, line.feedrate, flags);
}

bool push(NCStream& stream, const NCTable::Linear5DData& line) {
  const unsigned flags = getEventFlags(line.flags);
  // The direction goes out as stored, divided by its length: what came as (0, 0, 2) is sent as (0,
  // 0, 1).
  return line.flags & NCTable::FLAG_RAPID ? stream.onRapid5D(line.end, line.direction, flags)
                                          : stream.onLinear5D(line.end, line.direction, line.feedrate, flags);
}

bool push(NCStream& stream, const NCTable::LinearZXNData& line) {
  const unsigned flags = getEventFlags(line.flags);
  return line.flags & NCTable::FLAG_RAPID
             ? stream.onRapid5D(line.end, line.zAxis, line.xAxis, line.contactNormal, flags)
             : stream.onLinear5D(line.end, line.zAxis, line.xAxis, line.contactNormal, line.feedrate, flags);
}

bool push(NCStream& stream, const NCTable::LinearExtrudeData& line) {
  return stream.onLinearExtrude(line.end, line.feedrate, line.extrusion);
}

bool push(NCStream& stream, const NCTable::SplineData& curve, decltype(&NCStream::onSpline) event) {
  return (stream.*event)(curve.first, curve.second, curve.end, curve.feedrate, getEventFlags(curve.flags));
}

/// Whether an end lies on the axis, where it has no direction: an arc event could not tell the sweep that a record
/// of `onCircular` holds, and would be read as a straight move.
bool endsOnAxis(const Vector3D& start, const NCTable::CircularData& arc) {
  const Vector3D center = arc.center;
  const Vector3D normal = arc.normal;
  const auto isOnAxis = [&](const Vector3D& point) {
    // Measures the part of the offset that is square to the normal: with the center at the origin
    // and the normal along Z, (0, 0, 5) has the distance 0 and lies on the axis, while (3, 0, 5)
    // has 3.
    return (point - center).getAcross(normal.getNormalized()).getModulus() < Math::EPSILON;
  };
  return arc.angle != 0 && (isOnAxis(start) || isOnAxis(arc.end));
}

}  // namespace

bool NCTable::Replay::open() {
  TARN_EXPECTS(m_stream);
  const BoundingBox3D& stock = m_table.getStock();
  return m_stream && m_stream->onOpen() &&
         (!m_table.isStockSpecified() || m_stream->onStock(stock.getLower(), stock.getUpper()));
}

bool NCTable::Replay::mayGoOn() {
  // The throttle is asked only when the count is a multiple of RECORDS_PER_REPORT, 0 included, and
  // only if there is a listener. If no report is due the replay goes on; otherwise the listener
  // can stop it by answering false.
  const bool reportDue = m_pushed % RECORDS_PER_REPORT == 0 && m_listener && m_throttle.update();
  return !reportDue || m_listener->onProgress(m_pushed, m_table.getNumberOfRecords());
}

bool NCTable::Replay::push(unsigned first, unsigned last) {
  const auto fails = [this](const Record& record) {
    // An arc needs the position and extrusion from before its record, which is why both are
    // updated only after it was sent.
    if (!mayGoOn() || !m_table.pushRecord(m_stream, record, m_position, m_extrusion)) {
      return true;
    }
    // Blanked records count as well, since the total given to the listener includes them.
    ++m_pushed;
    if (isMove(record)) {
      m_position = Records::getMotion(record).end;
    }
    if (record.type == TYPE_LINEAR_EXTRUDE || record.type == TYPE_CIRCULAR_EXTRUDE) {
      m_extrusion = record.type == TYPE_LINEAR_EXTRUDE ? record.linearExtrude.extrusion : record.circular.extrusion;
    }
    return false;
  };
  // The range may come from a Section, which a host can write to.
  return last <= m_table.getNumberOfRecords() && m_table.m_records.find(first, last, fails) == last;
}

bool NCTable::Replay::close(bool complete) {
  // Runs after a failed push too, whose result comes in as `complete`; success needs both that and
  // the stream's own answer.
  if (!m_stream->onClose()) {
    return false;
  }
  if (m_listener) {
    m_listener->onProgress(1, 1);
  }
  return complete;
}

bool NCTable::exportTo(NCStream* stream, ProgressListener* listener) const {
  return exportTo(stream, 0, getNumberOfRecords(), listener);
}

bool NCTable::exportTo(NCStream* stream, unsigned first, unsigned last, ProgressListener* listener) const {
  // Without a toolpath the given range is ignored, and the stream is just opened and closed.
  if (!hasToolpath()) {
    first = last = 0;
  } else if (!isRecord(first) || first > last || last > getNumberOfRecords()) {
    TARN_CHECK(false, "EXPECTS:isRecord(first) && first <= last && last <= numberOfRecords");
    return false;
  }
  // The range may begin in the middle of the program, where an arc still needs its start, so the
  // last position and extrusion before `first` are looked up.
  Replay replay(*this, stream, listener, findLastPosition(0, first).getOr({}).position, getExtrusionBefore(first));
  return replay.open() && replay.close(replay.push(first, last));
}

bool NCTable::pushRecord(NCStream* stream, const Record& record, const Vector3D& position, double extrusion) const {
  TARN_EXPECTS(stream);
  // Tested before the line number is sent, so that the records of a discarded section send nothing
  // at all.
  if (record.type == TYPE_NONE) {
    return true;
  }
  if (!stream || !stream->onLineNumber(record.lineNumber)) {
    return false;
  }
  switch (record.type) {
    case TYPE_LINEAR: return push(*stream, record.linear);
    case TYPE_LINEAR_5D: return push(*stream, record.linear5D);
    case TYPE_LINEAR_ZXN: return push(*stream, record.linearZXN);
    case TYPE_LINEAR_EXTRUDE: return push(*stream, record.linearExtrude);
    case TYPE_CIRCULAR: return pushCircular(*stream, record.circular, position);
    case TYPE_CIRCULAR_EXTRUDE: return pushCircularExtrude(*stream, record.circular, position, extrusion);
    case TYPE_SPLINE: return push(*stream, record.spline, &NCStream::onSpline);
    case TYPE_BEZIER: return push(*stream, record.spline, &NCStream::onBezier);
    case TYPE_NURBS: return pushNURBS(*stream, record.nurbs);
    case TYPE_DWELL: return stream->onDwell(record.dwell.time, getEventFlags(record.dwell.flags));
    case TYPE_COMMAND: return stream->onCommand(record.command);
    case TYPE_MACHINE_COMMAND: return stream->onMachineCommand(record.machineCommand);
    case TYPE_SPINDLE_SPEED: return stream->onSpindleSpeed(record.spindleSpeed);
    case TYPE_COOLANT: return stream->onCoolant(record.coolant.coolant, record.coolant.level);
    case TYPE_PARAMETER: return pushParameter(*stream, record.parameter);
    case TYPE_GROUP: return stream->onGroup(getText(record.textId).c_str());
    case TYPE_GROUP_END: return stream->onGroupEnd();
    case TYPE_COMMENT: return stream->onComment(getText(record.textId).c_str());
    case TYPE_WIDE_COMMENT: return stream->onComment(getWideText(record.textId).c_str());
    case TYPE_PASS_THROUGH: return stream->passThrough(getText(record.textId).c_str());
    case TYPE_WIDE_PASS_THROUGH: return stream->passThrough(getWideText(record.textId).c_str());
    case TYPE_SKIP: return stream->onSkip();
    case TYPE_SECTION: return pushSection(*stream, record.sectionId);
    case TYPE_SECTION_END: return stream->onSectionEnd();
    case TYPE_MACHINE_AXIS_ORDERING: return stream->onMachineAxisOrdering(machineAxisOrdering(record.index));
    case TYPE_MACHINE_AXIS_VALUES: return stream->onMachineAxisValues(machineAxisValues(record.index));
    case TYPE_FRAME: return stream->onFrame(frame(record.index));
    default: return false;
  }
}

bool NCTable::pushSection(NCStream& stream, unsigned id) const {
  if (id >= getNumberOfSections()) {
    return false;
  }
  const Section& section = m_sections[id];
  // Context and tool have to come before `onSection`: a table at the receiving end copies into the
  // section what it was last given. The multi-axis value is made from the section's content,
  // because `onParameter` does not record it.
  return stream.onContext(section.context) && stream.onTool(section.tool) &&
         stream.onParameter(MULTI_AXIS_PARAMETER, section.content & CONTENT_MULTI_AXIS ? 1 : 0) && stream.onSection();
}

bool NCTable::pushParameter(NCStream& stream, const ParameterData& parameter) const {
  const char* name = getText(parameter.nameId).c_str();
  // The kind decides the overload, so that an integer arrives as an integer again and not as a
  // double.
  switch (parameter.valueKind) {
    case VALUE_INTEGER: return stream.onParameter(name, parameter.integerValue);
    case VALUE_DOUBLE: return stream.onParameter(name, parameter.doubleValue);
    case VALUE_TEXT: return stream.onParameter(name, getText(parameter.textId).c_str());
    case VALUE_WIDE_TEXT: return stream.onParameter(name, getWideText(parameter.textId).c_str());
    case VALUE_POINT: return stream.onParameter(name, getAsPoint3D(parameter.point));
  }
  return false;
}

bool NCTable::pushCircular(NCStream& stream, const CircularData& arc, Vector3D position) const {
  const unsigned flags = getEventFlags(arc.flags);
  const auto send = [&](auto event) { return (stream.*event)(arc.center, arc.end, arc.normal, arc.feedrate, flags); };
  // A full circle has events of its own, so it is tested first; neither the limit nor allowBigArcs
  // applies to it.
  if (arc.flags & FLAG_CIRCLE) {
    return send(isClockwise(arc) ? &NCStream::onCWCircle : &NCStream::onCCWCircle);
  }
  // These events carry no angle, so the sweep has to follow from the start, the end and the
  // normal. That is why they are used only up to the limit and with both ends off the axis.
  if (std::abs(arc.angle) <= LIMIT_ANGLE && !endsOnAxis(position, arc)) {
    return send(isClockwise(arc) ? &NCStream::onCWArc : &NCStream::onCCWArc);
  }
  // A sweep within the limit gets here only because an end lies on the axis, and then goes out
  // with its angle whatever allowBigArcs says.
  if (m_settings.allowBigArcs || std::abs(arc.angle) <= LIMIT_ANGLE) {
    return stream.onCircular(arc.center, arc.end, arc.normal, arc.angle, arc.feedrate, flags);
  }
  // Left for sweeps over the limit when big arcs are not allowed. The splitting starts from
  // `position`, the end of the move before.
  return ArcSplitting::writeHelical(stream, position,
                                    {arc.center, arc.end, arc.normal, arc.angle, arc.feedrate, flags});
}

bool NCTable::pushCircularExtrude(NCStream& stream, const CircularData& arc, Vector3D position,
                                  double extrusion) const {
  const unsigned flags = getEventFlags(arc.flags);
  // There is no event for a full circle with extrusion, so it goes as a sweep of one turn.
  const double angle = arc.flags & FLAG_CIRCLE ? (isClockwise(arc) ? -Math::TWO_PI : Math::TWO_PI) : arc.angle;
  // For a circle this is the full turn from above, compared by its amount: clockwise gives about
  // -6.28, which counts as 6.28.
  if (std::abs(angle) <= LIMIT_ANGLE && !endsOnAxis(position, arc)) {
    const auto event = isClockwise(arc) ? &NCStream::onCWArcExtrude : &NCStream::onCCWArcExtrude;
    return (stream.*event)(arc.center, arc.end, arc.normal, arc.feedrate, arc.extrusion, flags);
  }
  if (m_settings.allowBigArcs || std::abs(angle) <= LIMIT_ANGLE) {
    return stream.onCircularExtrude(arc.center, arc.end, arc.normal, angle, arc.feedrate, arc.extrusion, flags);
  }
  // Unlike in `pushCircular`, the extrusion at the start and at the end goes along. The record
  // holds only the one at the end, so the other is what Replay carried over.
  return ArcSplitting::writeHelical(
      stream, position, {arc.center, arc.end, arc.normal, angle, arc.feedrate, flags, {{extrusion, arc.extrusion}}});
}

bool NCTable::pushNURBS(NCStream& stream, const NURBSData& curve) const {
  // Added in 64 bits so that the sum cannot wrap: in 32 bits, 4294967295 + 2 would give 1 and pass
  // the test, and the pointers below would lie outside the lists.
  const bool stored = std::uint64_t{curve.firstControlPoint} + curve.numberOfControlPoints <= m_controlPoints.size() &&
                      std::uint64_t{curve.firstKnot} + curve.numberOfKnots <= m_knots.size();
  return stored && stream.onNURBS(m_controlPoints.data() + curve.firstControlPoint, curve.numberOfControlPoints,
                                  m_knots.data() + curve.firstKnot, curve.numberOfKnots, curve.feedrate,
                                  getEventFlags(curve.flags));
}

}  // namespace Tarn
