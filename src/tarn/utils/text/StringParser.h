#pragma once

#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>

#include <string_view>

namespace Tarn {

/// A cursor that moves through a text which the caller keeps alive. Whatever looks for a character or a number first
/// steps over blanks. What is expected and not there throws ParseException.
class StringParser {
 public:
  explicit StringParser(std::string_view text) : m_rest(text) {}

  std::string_view getRest() const { return m_rest; }

  void skipSpaces() {
    while (!m_rest.empty() && Messages::isBlank(static_cast<unsigned char>(m_rest.front()))) {
      m_rest.remove_prefix(1);
    }
  }

  /// Whether only blanks were left.
  bool isAtEnd() {
    skipSpaces();
    return m_rest.empty();
  }

  /// Steps over `c` if it comes next, and answers whether it did.
  bool accept(char c) {
    const bool found = !isAtEnd() && m_rest.front() == c;
    m_rest.remove_prefix(found ? 1 : 0);
    return found;
  }

  void expect(char c) {
    if (!accept(c)) {
      throw ParseException();
    }
  }

  /// Takes the text, blanks included, before the next `delimiter` or else all that is left. The delimiter stays.
  std::string_view getUntil(char delimiter) { return take(m_rest.find(delimiter)); }

  std::string_view getAll() { return take(m_rest.size()); }

  /// Takes a number as Format::getDouble reads it.
  double getValue() {
    skipSpaces();
    return toValue(take(m_rest.find_first_not_of("0123456789+-.eE")));
  }

  /// The same for a whole text.
  static double toValue(std::string_view text) {
    const Validified<double> value = Format::getDouble(text);
    return value ? value.get() : throw ParseException();
  }

 private:
  std::string_view take(std::size_t count) {
    const std::string_view taken = m_rest.substr(0, count);
    m_rest.remove_prefix(taken.size());
    return taken;
  }

  std::string_view m_rest;
};

}  // namespace Tarn
