/*
 * Context and tool events are only remembered here; the section event turns them into one signed
 * offset, which is then added to the points of each move, so both must arrive before the section
 * they are for.
 */
#include <tarn/nc/compensation/NCCompensationStream.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

bool NCCompensationStream::onContext(const NCContext& context) {
  m_programmed = context.getCompensation();
  m_axisMode = context.getMultiAxisMode();
  return next().onContext(context);
}

bool NCCompensationStream::onTool(const NCTool& tool) {
  m_centerOffset = tool.getCenterOffset();
  return next().onTool(tool);
}

bool NCCompensationStream::onSection() {
  // With a centre offset of 3, a tip program wanted at the centre gets +3, and a centre program
  // wanted at the tip gets -3.
  if (m_programmed == m_compensation) {
    m_offset = 0;
  } else if (m_programmed == NCContext::COMPENSATION_TIP) {
    m_offset = m_centerOffset;
  } else if (m_programmed == NCContext::COMPENSATION_CENTER) {
    m_offset = -m_centerOffset;
  }
  return next().onSection();
}

/// A tool axis of any length counts for its direction alone.
Vector3D NCCompensationStream::getToolAxis(const NCMove& move) const {
  return m_axisMode == NCContext::MULTI_AXIS_UNIT_VECTOR ? move.direction : move.direction.getNormalized();
}

/// Rotary angles name no tool axis without the machine's kinematics, which this filter does not know.
bool NCCompensationStream::hasToolAxis(const NCMove& move) const {
  return !move.isFiveAxis() || m_axisMode != NCContext::MULTI_AXIS_ANGLES || (move.flags & FLAG_ABSOLUTE_DIRECTION);
}

bool NCCompensationStream::onMove(const NCMove& move) {
  // Tested before the axis, so that rotary-angle moves still pass when there is nothing to shift.
  if (m_offset == 0) {
    return move.sendTo(next());
  }
  if (!hasToolAxis(move)) {
    _debug::reportInternalError("A five-axis move of rotary angles cannot be shifted along its tool axis.", __FILE__,
                                __LINE__);
    return false;
  }
  const Vector3D shift = (move.isFiveAxis() ? getToolAxis(move) : Vector3D::Z) * m_offset;
  NCMove shifted = move;
  // End and centre move by the same vector, so an arc keeps its radius.
  for (Vector3D* point : {&shifted.end, &shifted.center, &shifted.first, &shifted.second}) {
    *point += shift;
  }
  // Clearing keeps the vector's capacity for the next curve.
  m_controlPoints.clear();
  for (const Vector3D& point : move.points) {
    m_controlPoints.push_back(point + shift);
  }
  shifted.points = m_controlPoints;
  return shifted.sendTo(next());
}

}  // namespace Tarn
