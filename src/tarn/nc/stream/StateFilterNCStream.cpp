/*
 * Tracks where the tool stands, and updates that state before it forwards an event. Contexts and
 * tools are held as current when they arrive and become the section's own at `onSection`.
 */
#include <tarn/nc/stream/StateFilterNCStream.h>
#include <tarn/nc/values/NCUnit.h>

namespace Tarn {

bool StateFilterNCStream::onOpen() {
  m_insideSection = false;
  // Makes the first section of the new program start at the origin and +Z.
  m_sectionContext.setDisjoint(true);
  return next().onOpen();
}

bool StateFilterNCStream::onContext(const NCContext& context) {
  m_currentContext = context;
  return next().onContext(context);
}

bool StateFilterNCStream::onTool(const NCTool& tool) {
  m_currentTool = tool;
  return next().onTool(tool);
}

bool StateFilterNCStream::onSection() {
  // Has to come before the copies below: it still needs the old section's context.
  carryPositionOver();
  m_sectionContext = m_currentContext;
  m_sectionTool = m_currentTool;
  m_insideSection = true;
  return next().onSection();
}

bool StateFilterNCStream::onSectionEnd() {
  m_insideSection = false;
  return next().onSectionEnd();
}

bool StateFilterNCStream::onMove(const NCMove& move) {
  if (move.hasEnd()) {
    m_currentPosition = move.end;
  }
  if (move.isFiveAxis()) {
    m_currentDirection = move.direction;
  }
  return move.sendTo(next());
}

void StateFilterNCStream::carryPositionOver() {
  if (m_sectionContext.isDisjoint()) {
    m_currentPosition = Vector3D::O;
    m_currentDirection = Vector3D::getForward();
    return;
  }
  // The old work frame's origin is in the old unit, the new one's in the new unit.
  const double toNewUnit = NCUnit::getUnitConversionFactor(m_sectionContext.getUnit(), m_currentContext.getUnit());
  // The transpose of a rotation is its inverse, so this turns global vectors into the new frame.
  // With unrotated planes, x = 2 inches from a zero origin and a new origin at x = 10 mm give 2 *
  // 25.4 - 10 = 40.8.
  const Matrix3x3 toNewFrame = m_currentContext.getPlane().getTranspose();
  m_currentPosition =
      toNewFrame * ((m_sectionContext.getWork() * m_currentPosition) * toNewUnit - m_currentContext.getOrigin());
  m_currentDirection = toNewFrame * m_sectionContext.getPlane() * m_currentDirection;
}

}  // namespace Tarn
