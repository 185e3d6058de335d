/*
 * Converts between UTF-8, UTF-16 and wide text, and trims and lowers it. One visitor turns wide or
 * UTF-16 units into code points, and one appender writes them back in units of the target's size,
 * so the same code serves both sizes of wchar_t. Input in UTF-8 is repaired first, because the
 * decoding after it does not check.
 */
#include <tarn/utils/text/Messages.h>

#include <iterator>

#include <utf8.h>

namespace Tarn::Messages {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t LAST_CHARACTER = 0x10FFFF;
constexpr char32_t FIRST_PAIRED = 0x10000;
constexpr char32_t FIRST_LEAD = 0xD800;
constexpr char32_t FIRST_TRAIL = 0xDC00;

constexpr bool isLead(char32_t c) { return c >= FIRST_LEAD && c < FIRST_TRAIL; }
constexpr bool isTrail(char32_t c) { return c >= FIRST_TRAIL && c <= 0xDFFF; }

/// Visits the code points of UTF-16 or UTF-32 text. Surrogate pairs are joined and lone surrogates visited as they are.
template <typename Char, typename Visit>
void forEachCodePoint(std::basic_string_view<Char> text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<char32_t>(text[i]);
    if (isLead(c) && i + 1 < text.size() && isTrail(static_cast<char32_t>(text[i + 1]))) {
      // Each half of a pair carries ten bits. D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, in
      // hexadecimal. The index moves on here, so the loop steps over the second half.
      c = FIRST_PAIRED + ((c - FIRST_LEAD) << 10) + (static_cast<char32_t>(text[++i]) - FIRST_TRAIL);
    }
    visit(c <= LAST_CHARACTER ? c : REPLACEMENT);
  }
}

template <typename Char>
void appendCodePoint(std::basic_string<Char>& text, char32_t c) {
  if (sizeof(Char) == 2 && c >= FIRST_PAIRED) {
    text += static_cast<Char>(FIRST_LEAD + ((c - FIRST_PAIRED) >> 10));
    // The low ten bits can be taken without subtracting FIRST_PAIRED, whose own low ten bits are
    // zero.
    text += static_cast<Char>(FIRST_TRAIL + (c & 0x3FF));
  } else {
    text += static_cast<Char>(c);
  }
}

template <typename Char>
std::basic_string_view<Char> trimmed(std::basic_string_view<Char> text) {
  // A negative char widens to a huge value, so bytes of a longer UTF-8 sequence do not pass for
  // blanks.
  while (!text.empty() && isBlank(static_cast<char32_t>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(static_cast<char32_t>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::string getAsString(std::wstring_view text) {
  std::string result;
  result.reserve(text.size());
  forEachCodePoint(text, [&](char32_t c) {
    // The unchecked append would encode a lone surrogate as it stands, which is not valid UTF-8,
    // so it is replaced beforehand.
    utf8::unchecked::append(isLead(c) || isTrail(c) ? REPLACEMENT : c, std::back_inserter(result));
  });
  return result;
}

std::wstring getAsWideString(std::string_view text) {
  // The unchecked decoder below may read past the end of a broken sequence; it relies on this
  // repair.
  const std::string valid = getValidUTF8(text);
  std::wstring result;
  result.reserve(valid.size());
  for (auto next = valid.begin(); next != valid.end();) {
    appendCodePoint(result, utf8::unchecked::next(next));
  }
  return result;
}

std::string getValidUTF8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(result), REPLACEMENT);
  return result;
}

std::u16string toUTF16(std::wstring_view text) {
  std::u16string result;
  result.reserve(text.size());
  forEachCodePoint(text, [&](char32_t c) { appendCodePoint(result, c); });
  return result;
}

std::wstring fromUTF16(std::u16string_view units) {
  std::wstring result;
  result.reserve(units.size());
  forEachCodePoint(units, [&](char32_t c) { appendCodePoint(result, c); });
  return result;
}

std::wstring getLowerCase(std::wstring_view text) {
  std::wstring result(text);
  for (wchar_t& c : result) {
    if (c >= L'A' && c <= L'Z') {
      c = static_cast<wchar_t>(c - L'A' + L'a');
    }
  }
  return result;
}

std::string_view trim(std::string_view text) { return trimmed(text); }
std::wstring_view trim(std::wstring_view text) { return trimmed(text); }

}  // namespace Tarn::Messages
