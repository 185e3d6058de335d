#pragma once

#include <tarn/utils/SafePointer.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarn {

/// Narrow lines of text, one after another. A line comes without its LF or CR LF.
class TARN_API SequentialLineReader {
 public:
  struct Line {
    /// Valid until the next line is read.
    std::string_view text;
  };

  virtual ~SequentialLineReader() = default;

  /// Throws EndOfStreamException when there is no further line.
  virtual Line readLine() = 0;
};

/// Narrow lines of text that can be read in any order, such as those of a host's editor.
class TARN_API LineReader {
 public:
  virtual ~LineReader() = default;

  virtual std::size_t getNumberOfLines() const = 0;

  /// The line at an index from 0, with or without its line end.
  virtual std::string getLine(std::size_t index) const = 0;
};

/// Reads the lines of a LineReader, which it does not own, from first to last.
class TARN_API RandomToSequentialLineReaderBinder : public SequentialLineReader {
 public:
  explicit RandomToSequentialLineReaderBinder(SafePointer<LineReader> lines) : m_lines(lines) {}

  Line readLine() override;

 private:
  SafePointer<LineReader> m_lines;
  std::size_t m_next = 0;
  std::string m_line;
};

}  // namespace Tarn
