#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/TextStream.h>

namespace Tarn {

SequentialLineReader::Line TextInputStream::readLine() {
  m_line.clear();
  if (!m_input.readUntil('\n', m_line) && m_line.empty()) {
    throw EndOfStreamException("There is no further line.");
  }
  if (m_line.ends_with('\r')) {
    m_line.pop_back();
  }
  return {m_line};
}

}  // namespace Tarn
