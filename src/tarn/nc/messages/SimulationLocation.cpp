/*
 * Converts between a location and its fraction of a stretch, and prints locations. On a stretch
 * with length the two conversions undo each other, up to rounding.
 */
#include <tarn/nc/messages/SimulationLocation.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>

namespace Tarn {

double SimulationLocation::fractionBetween(SimulationLocation start, SimulationLocation end) const {
  TARN_EXPECTS(start <= *this);
  TARN_EXPECTS(*this <= end);
  // Equal ends would otherwise divide zero by zero and give NaN. Location 3 between 2 and 6 gives
  // 1 / 4 = 0.25.
  return end == start ? 0.0 : (m_value - start.m_value) / (end.m_value - start.m_value);
}

std::wstring SimulationLocation::getDebugInfo() const {
  return Messages::getAsWideString(Format::getAsFixedString(m_value));
}

SimulationLocation interpolate(SimulationLocation start, SimulationLocation end, double fraction) {
  TARN_EXPECTS(start <= end);
  TARN_EXPECTS(fraction >= 0 && fraction <= 1);
  return SimulationLocation::fromDouble((end.toDouble() - start.toDouble()) * fraction + start.toDouble());
}

}  // namespace Tarn
