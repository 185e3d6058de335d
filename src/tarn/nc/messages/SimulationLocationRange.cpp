/*
 * Implements containment, intersection and union for stretches that include both ends, and leaves
 * the arithmetic of fractions to SimulationLocation.
 */
#include <tarn/nc/messages/SimulationLocationRange.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>

namespace Tarn {

SimulationLocationRange::SimulationLocationRange(SimulationLocation startLocation, SimulationLocation endLocation)
    : m_startLocation(startLocation), m_endLocation(endLocation) {
  // NaN at either end fails this too, as it compares false with everything. The setters do not
  // repeat the check.
  TARN_EXPECTS(m_startLocation <= m_endLocation);
}

SimulationLocationRange::~SimulationLocationRange() = default;

bool SimulationLocationRange::contains(const SimulationLocationRange& other) const {
  return other.m_startLocation >= m_startLocation && other.m_endLocation <= m_endLocation;
}

bool SimulationLocationRange::isIntersecting(const SimulationLocationRange& other) const {
  // Both directions are needed for a range that encloses the other: seen from [3, 4], neither end
  // of [0, 10] lies inside, but [0, 10] contains 3.
  return contains(other.m_startLocation) || contains(other.m_endLocation) || other.contains(m_startLocation) ||
         other.contains(m_endLocation);
}

bool SimulationLocationRange::merge(const SimulationLocationRange& other) {
  // Without this test the union would swallow the gap: [0, 1] and [3, 4] would become [0, 4].
  // Touching ranges pass, so [0, 2] and [2, 5] give [0, 5].
  if (!isIntersecting(other)) {
    return false;
  }
  m_startLocation = std::min(m_startLocation, other.m_startLocation);
  m_endLocation = std::max(m_endLocation, other.m_endLocation);
  return true;
}

double SimulationLocationRange::fractionFor(SimulationLocation location) const {
  TARN_EXPECTS(contains(location));
  return location.fractionBetween(m_startLocation, m_endLocation);
}

SimulationLocation SimulationLocationRange::interpolate(double fraction) const {
  TARN_EXPECTS(fraction >= 0 && fraction <= 1);
  // The qualification is needed because this member hides the free function of the same name.
  return Tarn::interpolate(m_startLocation, m_endLocation, fraction);
}

std::wstring SimulationLocationRange::getDebugInfo() const {
  return L"[" + m_startLocation.getDebugInfo() + L" to " + m_endLocation.getDebugInfo() + L"]";
}

}  // namespace Tarn
