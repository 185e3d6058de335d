#include <tarn/nc/filters/RemoveDuplicateRapidsNCStream.h>

namespace Tarn {

bool RemoveDuplicateRapidsNCStream::onMove(const NCMove& move) {
  const bool duplicate = move.isRapid() && move.end == m_previousPosition && move.direction == m_previousAxis;
  return duplicate || PreviousPositionNCStream::onMove(move);
}

}  // namespace Tarn
