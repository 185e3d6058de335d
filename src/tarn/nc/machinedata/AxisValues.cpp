/*
 * Gives indexed access to the positions of a machine and compares two positions within a
 * tolerance.
 */
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/machinedata/detail/AxisIndex.h>

namespace Tarn {

AxisValues::AxisValues(int count) : m_values(detail::toAxisCount(count)) {}

AxisValue AxisValues::value(int index) const { return detail::atAxis(m_values, index); }
void AxisValues::setValue(int index, AxisValue value) { detail::atAxis(m_values, index) = value; }

bool compareAxisValues(const AxisValues& a, const AxisValues& b, double tolerance) {
  // Must come first, as the loop indexes both by the size of a.
  if (a.size() != b.size()) {
    return false;
  }
  for (int i = 0; i < a.size(); ++i) {
    // A difference of exactly the tolerance still passes.
    if (std::abs(a[i].value() - b[i].value()) > tolerance) {
      return false;
    }
  }
  return true;
}

}  // namespace Tarn
