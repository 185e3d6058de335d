#pragma once

#include <tarn/utils/diagnostics/Exception.h>

namespace Tarn {

/// What a reader of text throws for a line that it cannot understand.
class TARN_API NCParseException : public ParseException {
 public:
  NCParseException() = default;
  explicit NCParseException(unsigned line) { setLineNumber(line); }
  NCParseException(unsigned line, const std::wstring& message, const std::wstring& description = {})
      : ParseException(line, message) {
    setDescription(description);
  }
};

}  // namespace Tarn
