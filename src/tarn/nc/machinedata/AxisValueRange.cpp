/*
 * Builds, intersects and applies travel limits, with one test of validity behind both the
 * constructor and make.
 */
#include <tarn/nc/machinedata/AxisValueRange.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>

namespace Tarn {

AxisValueRange::AxisValueRange(AxisValue minimum, AxisValue maximum) : m_min(minimum), m_max(maximum) {
  TARN_CHECK(areValidLimits(minimum, maximum), "EXPECTS:areValidLimits(min, max)");
}

std::optional<AxisValueRange> AxisValueRange::make(std::optional<AxisValue> minimum, std::optional<AxisValue> maximum) {
  if (minimum && maximum && areValidLimits(*minimum, *maximum)) {
    return AxisValueRange(*minimum, *maximum);
  }
  if (!minimum && !maximum) {
    return AxisValueRange();
  }
  return std::nullopt;
}

std::optional<AxisValueRange> AxisValueRange::intersect(const AxisValueRange& other) const {
  // Limits that cross are refused by make: [0, 10] and [20, 30] would give 20 to 10, so nothing,
  // while [0, 10] and [10, 20] give the point 10.
  return make(std::max(m_min, other.m_min), std::min(m_max, other.m_max));
}

AxisValue AxisValueRange::remapCyclic(AxisValue value) const {
  TARN_EXPECTS(difference() >= 360);
  constexpr double TURN = 360;
  if (value < m_min) {
    // On [0, 360], -370 lies 370 below, which leaves 10 after whole turns, so the result is 0 +
    // 360 - 10 = 350.
    return m_min.value() + TURN - std::fmod(m_min.value() - value.value(), TURN);
  }
  if (value > m_max) {
    return m_max.value() - TURN + std::fmod(value.value() - m_max.value(), TURN);
  }
  return value;
}

bool AxisValueRange::areValidLimits(AxisValue minimum, AxisValue maximum) {
  if (std::isfinite(minimum.value()) && std::isfinite(maximum.value())) {
    return minimum <= maximum;
  }
  // A single infinite limit or a NaN fails here.
  return minimum == -Math::INFINITE_VALUE && maximum == Math::INFINITE_VALUE;
}

}  // namespace Tarn
