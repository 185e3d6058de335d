/*
 * Holds the conversions of Variant to text and the filling of message patterns. Text is produced
 * by visiting the stored value with one overload per kind of type. The narrow and wide
 * substitutions share a template and differ in the member function that they pass to it for
 * turning an argument into text.
 */
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {
namespace {

std::string narrowText(std::monostate) { return {}; }
std::string narrowText(bool value) { return value ? "true" : "false"; }
std::string narrowText(const std::string& text) { return text; }
std::string narrowText(const std::wstring& text) { return Messages::getAsString(text); }
// Takes int, the 64-bit integers and double. A bool goes to its own overload, which is preferred
// to this template; here it would be written as a number.
std::string narrowText(auto number) { return Format::getAsPosixString(number); }

template <typename Char>
std::basic_string<Char> substitute(std::basic_string_view<Char> pattern, std::initializer_list<Variant> arguments,
                                   std::basic_string<Char> (Variant::*asText)() const) {
  std::basic_string<Char> result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const Char digit = pattern[i] == '%' && i + 1 < pattern.size() ? pattern[i + 1] : Char();
    // One digit counts: "%12" is the first argument followed by "2". In "%%1" the first sign is
    // copied and "%1" is still filled.
    if (digit >= '1' && digit <= '9' && static_cast<std::size_t>(digit - '1') < arguments.size()) {
      result += (arguments.begin()[digit - '1'].*asText)();
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

}  // namespace

Variant::Variant(const char* text) : Variant(Messages::orEmpty(text)) {}
Variant::Variant(const wchar_t* text) : Variant(Messages::orEmpty(text)) {}

Variant::Kind Variant::getKind() const {
  // In the order of the alternatives of m_value, which index() counts from 0. The two must change
  // together.
  constexpr Kind KINDS[] = {KIND_EMPTY,    KIND_BOOL,   KIND_INT,    KIND_LONG,
                            KIND_UNSIGNED, KIND_DOUBLE, KIND_STRING, KIND_WIDE_STRING};
  return KINDS[m_value.index()];
}

int Variant::getAsInt() const { return getKind() == KIND_INT ? std::get<int>(m_value) : 0; }

double Variant::getAsDouble() const { return getKind() == KIND_DOUBLE ? std::get<double>(m_value) : 0; }

std::string Variant::getAsString() const {
  return std::visit([](const auto& value) { return narrowText(value); }, m_value);
}

std::wstring Variant::getAsWideString() const {
  // A wide text is returned directly; the way through UTF-8 would replace its lone surrogates.
  return getKind() == KIND_WIDE_STRING ? std::get<std::wstring>(m_value) : Messages::getAsWideString(getAsString());
}

std::string Variant::getSubstitution(std::string_view pattern, std::initializer_list<Variant> arguments) {
  return substitute(pattern, arguments, &Variant::getAsString);
}

std::wstring Variant::getSubstitution(std::wstring_view pattern, std::initializer_list<Variant> arguments) {
  return substitute(pattern, arguments, &Variant::getAsWideString);
}

}  // namespace Tarn
