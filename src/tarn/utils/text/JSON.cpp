/*
 * Writes a text as a JSON string literal, after Messages has turned it into valid UTF-8.
 */
#include <tarn/utils/text/JSON.h>
#include <tarn/utils/text/Messages.h>

namespace Tarn::JSON {
namespace {

std::string quote(std::string_view validText) {
  // ESCAPES runs parallel to ESCAPED: the place found in one selects the letter from the other.
  constexpr std::string_view ESCAPED = "\"\\\b\f\n\r\t";
  constexpr std::string_view ESCAPES = "\"\\bfnrt";
  constexpr std::string_view DIGITS = "0123456789abcdef";

  std::string literal = "\"";
  for (const char c : validText) {
    if (const std::size_t found = ESCAPED.find(c); found != ESCAPED.npos) {
      literal += {'\\', ESCAPES[found]};
    } else if (const auto code = static_cast<unsigned char>(c); code < ' ') {
      literal += {'\\', 'u', '0', '0', DIGITS[code / 16], DIGITS[code % 16]};
    } else {
      literal += c;
    }
  }
  return literal + '"';
}

}  // namespace

std::string stringify(std::string_view text) { return quote(Messages::getValidUTF8(text)); }

std::string stringify(std::wstring_view text) { return quote(Messages::getAsString(text)); }

}  // namespace Tarn::JSON
