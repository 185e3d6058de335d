#pragma once

#include <tarn/Export.h>
#include <tarn/utils/SafePointer.h>

#include <string>
#include <string_view>

namespace Tarn {

/// A narrow text held as pointer and length.
using Message = std::string_view;

/// Conversions and small operations on texts. None depends on the C locale.
///
/// Narrow text is UTF-8. Wide text is a std::wstring, whatever the size of wchar_t; binary formats hold it as UTF-16.
namespace Messages {

/// UTF-8. A lone surrogate, or a value that is no character, becomes U+FFFD.
TARN_API std::string getAsString(std::wstring_view text);

/// Invalid UTF-8 becomes U+FFFD.
TARN_API std::wstring getAsWideString(std::string_view text);

/// The text with everything that is not UTF-8 replaced by U+FFFD.
TARN_API std::string getValidUTF8(std::string_view text);

/// Lone surrogates pass through both ways, so that stored texts survive a round trip.
TARN_API std::u16string toUTF16(std::wstring_view text);
TARN_API std::wstring fromUTF16(std::u16string_view units);

/// Lowers the letters A to Z only.
TARN_API std::wstring getLowerCase(std::wstring_view text);

/// Space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isBlank(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// The part of `text` between the blanks at its ends.
TARN_API std::string_view trim(std::string_view text);
TARN_API std::wstring_view trim(std::wstring_view text);

/// A view of a zero-terminated text, with null as the empty text.
template <typename Char>
constexpr std::basic_string_view<Char> orEmpty(const Char* text) {
  return text ? text : std::basic_string_view<Char>();
}

/// A view of a zero-terminated text. Throws NullPointerException for null.
inline std::string_view orThrow(SafePointer<const char> text) { return &*text; }

}  // namespace Messages
}  // namespace Tarn
