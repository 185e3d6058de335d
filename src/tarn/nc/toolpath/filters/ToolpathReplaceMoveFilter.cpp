/*
 * Sends on a copy of each move, changed only in its movement when that matches.
 */
#include <tarn/nc/toolpath/filters/ToolpathReplaceMoveFilter.h>

namespace Tarn {

bool ToolpathReplaceMoveFilter::onMove(const ToolpathMove& move) {
  ToolpathMove replaced = move;
  replaced.movement = move.movement == m_from ? m_to : move.movement;
  return replaced.sendTo(next());
}

}  // namespace Tarn
