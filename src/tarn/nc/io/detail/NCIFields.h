#pragma once

#include <tarn/nc/stream/NCParseException.h>
#include <tarn/utils/math/Vector3D.h>
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>

#include <array>
#include <charconv>
#include <cstdint>

namespace Tarn {

/// The numbers on a parameter line of ASCII NCI, counted from 1.
///
/// They are scanned as scanf would, but free of the locale. `format` has a letter for each field: 'u' for an integer
/// and 'g' for a single-precision number. The scan stops at the first field that does not match.
class NCIFields {
 public:
  NCIFields(std::string_view line, unsigned lineNumber, std::string_view format)
      : m_next(line.data()), m_end(line.data() + line.size()), m_lineNumber(lineNumber) {
    while (m_count < format.size() && scan(format[m_count], m_fields[m_count])) {
      ++m_count;
    }
  }

  std::size_t count() const { return m_count; }

  /// Throws NCParseException for this line unless the condition holds.
  void require(bool condition) const {
    if (!condition) {
      throw NCParseException(m_lineNumber);
    }
  }

  /// A negative integer wraps around.
  std::uint32_t integer(std::size_t field, std::uint32_t missing = 0) const {
    return field > m_count ? missing : m_fields[field - 1].negative ? 0 - magnitude(field) : magnitude(field);
  }
  std::uint32_t magnitude(std::size_t field) const { return field > m_count ? 0 : m_fields[field - 1].digits; }

  /// Throws for a value that is not finite. A field that nobody asks for may hold anything.
  float real(std::size_t field, float missing = 0) const {
    const float value = field > m_count ? missing : m_fields[field - 1].real;
    require(std::isfinite(value));
    return value;
  }
  Vector3D vector(std::size_t first) const { return {real(first), real(first + 1), real(first + 2)}; }

 private:
  struct Field {
    float real;
    std::uint32_t digits;
    bool negative;
  };

  bool scan(char kind, Field& field) {
    while (m_next != m_end && Messages::isBlank(static_cast<unsigned char>(*m_next))) {
      ++m_next;
    }
    field.negative = m_next != m_end && *m_next == '-';
    m_next += field.negative || (m_next != m_end && *m_next == '+');
    if (m_next == m_end || *m_next == '-') {
      return false;
    }
    const char* start = m_next;
    m_next = kind == 'u' ? scanInteger(field) : scanReal(field);
    return m_next != start;
  }

  const char* scanInteger(Field& field) const {
    std::uint64_t value = UINT64_MAX;  // stays when there are too many digits
    const char* end = std::from_chars(m_next, m_end, value).ptr;
    field.digits = static_cast<std::uint32_t>(value);
    return end;
  }

  const char* scanReal(Field& field) const {
    float value = 0;
    const auto [end, error] = std::from_chars(m_next, m_end, value);
    if (error == std::errc::result_out_of_range && !Format::isUnderflow({m_next, end})) {
      value = std::numeric_limits<float>::infinity();
    }
    field.real = field.negative ? -value : value;
    return end;
  }

  static constexpr std::size_t MAXIMUM_FIELDS = 23;

  const char* m_next;
  const char* m_end;
  unsigned m_lineNumber;
  std::size_t m_count = 0;
  std::array<Field, MAXIMUM_FIELDS> m_fields;
};

}  // namespace Tarn
