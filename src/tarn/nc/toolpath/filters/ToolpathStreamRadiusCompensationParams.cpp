#include <tarn/nc/toolpath/filters/ToolpathStreamRadiusCompensationParams.h>

namespace Tarn {

bool ToolpathStreamRadiusCompensationParams::onOpen() {
  m_compensating = false;
  return next().onOpen();
}

bool ToolpathStreamRadiusCompensationParams::onClose() {
  // A toolpath may end before its lead-out, as one cut down to a selection does.
  const bool switchedOff = addMoveCompensation(NCStream::MOVEMENT_LEAD_OUT);
  return next().onClose() && switchedOff;
}

bool ToolpathStreamRadiusCompensationParams::onMove(const ToolpathMove& move) {
  // Compensation goes with the move: a lead-in that is refused switches nothing on.
  return move.sendTo(next()) && addMoveCompensation(move.movement);
}

bool ToolpathStreamRadiusCompensationParams::addMoveCompensation(Movement movement) {
  if (movement != (m_compensating ? NCStream::MOVEMENT_LEAD_OUT : NCStream::MOVEMENT_LEAD_IN)) {
    return true;
  }
  m_compensating = !m_compensating;
  const char* side = m_useRight ? "right" : "left";
  return next().onParameter(RADIUS_COMPENSATION_PARAMETER, m_compensating ? side : "center");
}

}  // namespace Tarn
