#pragma once

#include <tarn/utils/io/BufferedInputStream.h>
#include <tarn/utils/io/BufferedOutputStream.h>
#include <tarn/utils/io/LineReader.h>

namespace Tarn {

/// Splits a stream that it does not own into lines. A last line needs no line end.
class TARN_API TextInputStream : public SequentialLineReader {
 public:
  explicit TextInputStream(SafePointer<InputStream> stream = {}) : m_input(stream) {}

  void setStream(SafePointer<InputStream> stream) { m_input.setInputStream(stream); }
  Line readLine() override;

 private:
  BufferedInputStream m_input;
  std::string m_line;
};

/// Writes lines to a stream that it does not own. They end in LF on every platform and are held back until `flush`.
class TARN_API TextOutputStream {
 public:
  explicit TextOutputStream(SafePointer<OutputStream> stream = {}) : m_output(stream) {}

  void setStream(SafePointer<OutputStream> stream) { m_output.setOutputStream(stream); }

  void writeLine(std::string_view text) {
    m_output.write(text);
    m_output.writeLE('\n');
  }

  void flush() { m_output.flush(); }

 private:
  BufferedOutputStream m_output;
};

}  // namespace Tarn
