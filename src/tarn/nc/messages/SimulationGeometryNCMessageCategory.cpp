/*
 * Stores the names of two bodies and compares them as an unordered pair.
 */
#include <tarn/nc/messages/SimulationGeometryNCMessageCategory.h>

namespace Tarn {

SimulationGeometryNCMessageCategory::SimulationGeometryNCMessageCategory(std::wstring geometry0, std::wstring geometry1)
    : m_geometry0(std::move(geometry0)), m_geometry1(std::move(geometry1)) {}

bool SimulationGeometryNCMessageCategory::isEquivalent(const NCMessageCategory& other) const {
  const auto* pair = dynamic_cast<const SimulationGeometryNCMessageCategory*>(&other);
  // Both names must match, straight or crosswise: A+B equals B+A, but A+A does not equal A+B. Any
  // derived category passes the cast, so overrides must check their own type.
  return pair && ((m_geometry0 == pair->m_geometry0 && m_geometry1 == pair->m_geometry1) ||
                  (m_geometry0 == pair->m_geometry1 && m_geometry1 == pair->m_geometry0));
}

std::wstring SimulationGeometryNCMessageCategory::getDisplayText() const { return m_geometry0 + L"+" + m_geometry1; }

}  // namespace Tarn
