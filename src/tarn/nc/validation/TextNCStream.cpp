/*
 * Turns each of the two machine-axis events into one line, written piece by piece to the caller's
 * stream, which must outlive this object.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/validation/TextNCStream.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <ostream>

namespace Tarn {

TextNCStream::TextNCStream(std::ostream* stream) : m_stream(stream) { TARN_EXPECTS(stream); }

bool TextNCStream::onMachineAxisOrdering(const AxisOrdering& ordering) {
  if (!m_stream) {
    return false;
  }
  *m_stream << "onMachineAxisOrdering";
  for (int i = 0; i < ordering.size(); ++i) {
    *m_stream << " \"" << ordering.axisName(i).getName() << '"';
  }
  // A failed stream stays failed, so this one test also covers the earlier writes of the line.
  return !(*m_stream << '\n').fail();
}

bool TextNCStream::onMachineAxisValues(const AxisValues& values) {
  if (!m_stream) {
    return false;
  }
  *m_stream << "onMachineAxisValues";
  for (int i = 0; i < values.size(); ++i) {
    *m_stream << ' ' << values[i].mm();
  }
  return !(*m_stream << '\n').fail();
}

}  // namespace Tarn
