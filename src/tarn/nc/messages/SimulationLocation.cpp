#include <tarn/nc/messages/SimulationLocation.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <charconv>
#include <iterator>
#include <limits>

namespace Tarn {

double SimulationLocation::fractionBetween(SimulationLocation start, SimulationLocation end) const {
  TARN_EXPECTS(start <= *this);
  TARN_EXPECTS(*this <= end);
  return end == start ? 0.0 : (m_value - start.m_value) / (end.m_value - start.m_value);
}

std::wstring SimulationLocation::getDebugInfo() const {
  constexpr int DECIMALS = 6;
  constexpr int MOST_DIGITS = std::numeric_limits<double>::max_exponent10 + 1 + DECIMALS;
  char text[MOST_DIGITS + 2];  // with sign and point
  return {text, std::to_chars(text, std::end(text), m_value, std::chars_format::fixed, DECIMALS).ptr};
}

SimulationLocation interpolate(SimulationLocation start, SimulationLocation end, double fraction) {
  TARN_EXPECTS(start <= end);
  TARN_EXPECTS(fraction >= 0 && fraction <= 1);
  return SimulationLocation::fromDouble((end.toDouble() - start.toDouble()) * fraction + start.toDouble());
}

}  // namespace Tarn
