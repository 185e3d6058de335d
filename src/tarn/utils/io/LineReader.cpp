#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/LineReader.h>

namespace Tarn {

SequentialLineReader::Line RandomToSequentialLineReaderBinder::readLine() {
  if (m_next >= m_lines->getNumberOfLines()) {
    throw EndOfStreamException("There is no further line.");
  }
  m_line = m_lines->getLine(m_next++);
  for (const char lineEnd : {'\n', '\r'}) {
    if (m_line.ends_with(lineEnd)) {
      m_line.pop_back();
    }
  }
  return {m_line};
}

}  // namespace Tarn
