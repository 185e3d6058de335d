/*
 * Compares each rapid exactly, without a tolerance, with what the last move passed on has left:
 * the base class keeps its end and tool axis, this class the other two vectors. A dropped rapid
 * equals that state, so nothing needs updating.
 */
#include <tarn/nc/filters/RemoveDuplicateRapidsNCStream.h>

namespace Tarn {

bool RemoveDuplicateRapidsNCStream::onSection() {
  m_previousXAxis = {};
  m_previousContactNormal = {};
  return PreviousPositionNCStream::onSection();
}

bool RemoveDuplicateRapidsNCStream::onMove(const NCMove& move) {
  const bool duplicate = move.isRapid() && move.end == m_previousPosition && move.direction == m_previousAxis &&
                         move.xAxis == m_previousXAxis && move.contactNormal == m_previousContactNormal;
  if (duplicate) {
    return true;
  }
  m_previousXAxis = move.xAxis;
  m_previousContactNormal = move.contactNormal;
  return PreviousPositionNCStream::onMove(move);
}

}  // namespace Tarn
