/*
 * A derived filter's `onMove` sees the previous move's values until it calls this version, which
 * overwrites them before it forwards the move.
 */
#include <tarn/nc/stream/PreviousPositionNCStream.h>

namespace Tarn {

bool PreviousPositionNCStream::onSection() {
  m_previousPosition = Vector3D::getNaN();
  m_previousAxis = {};
  return next().onSection();
}

bool PreviousPositionNCStream::onMove(const NCMove& move) {
  m_previousPosition = move.kind == NCMove::NURBS ? Vector3D::getNaN() : move.end;
  m_previousAxis = move.direction;
  return move.sendTo(next());
}

}  // namespace Tarn
