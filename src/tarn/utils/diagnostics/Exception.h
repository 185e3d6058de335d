#pragma once

#include <tarn/Export.h>

#include <stdexcept>
#include <string>

namespace Tarn {

/// The base of the library's exceptions. `what()` is the message in UTF-8, and may be empty.
class TARN_API Exception : public std::runtime_error {
 public:
  Exception() : std::runtime_error("") {}
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  explicit Exception(const std::wstring& message);

  std::wstring getMessage() const;

  /// The class that was thrown, as a programmer writes it: "Tarn::IOException".
  std::string getTypeName() const;
};

/// A file or stream could not be opened, read or written, or holds something that its format forbids.
class TARN_API IOException : public Exception {
 public:
  using Exception::Exception;
};

/// More was asked of a stream than it holds.
class TARN_API EndOfStreamException : public IOException {
 public:
  using IOException::IOException;
};

/// Something that had to be set was used while null.
class TARN_API NullPointerException : public Exception {
 public:
  using Exception::Exception;
};

class TARN_API NotSupportedException : public Exception {
 public:
  using Exception::Exception;
};

class TARN_API RuntimeException : public Exception {
 public:
  using Exception::Exception;
};

/// A text does not follow its grammar.
class TARN_API ParseException : public Exception {
 public:
  ParseException() = default;
  ParseException(unsigned line, const std::wstring& message) : Exception(message), m_lineNumber(line) {}

  /// 0 unless it was set.
  unsigned getLineNumber() const { return m_lineNumber; }
  void setLineNumber(unsigned line) { m_lineNumber = line; }

  const std::wstring& getDescription() const { return m_description; }
  void setDescription(const std::wstring& description) { m_description = description; }

 private:
  unsigned m_lineNumber = 0;
  std::wstring m_description;
};

}  // namespace Tarn
