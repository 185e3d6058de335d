#pragma once

#include <tarn/Export.h>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Tarn {

/// A truth value, a number or a text, chiefly as an argument of a message.
class TARN_API Variant {
 public:
  enum Kind : std::uint32_t {
    KIND_EMPTY = 0,
    KIND_BOOL = 1,
    KIND_INT = 8,
    KIND_LONG = 10,      ///< signed, wider than an int
    KIND_UNSIGNED = 11,  ///< unsigned, of any width
    KIND_DOUBLE = 15,
    KIND_STRING = 19,
    KIND_WIDE_STRING = 20,
  };

  Variant() = default;
  Variant(bool value) : m_value(value) {}
  Variant(int value) : m_value(value) {}
  template <std::signed_integral T>
  requires(sizeof(T) > sizeof(int)) Variant(T value) : m_value(std::int64_t{value}) {}
  template <std::unsigned_integral T>
  Variant(T value) : m_value(std::uint64_t{value}) {}
  Variant(double value) : m_value(value) {}
  /// Null is the empty text.
  Variant(const char* text);
  Variant(const wchar_t* text);
  Variant(std::string text) : m_value(std::move(text)) {}
  Variant(std::wstring text) : m_value(std::move(text)) {}
  Variant(std::string_view text) : m_value(std::string(text)) {}
  Variant(std::wstring_view text) : m_value(std::wstring(text)) {}

  Kind getKind() const;

  /// The value of a KIND_INT, else 0.
  int getAsInt() const;
  /// The value of a KIND_DOUBLE, else 0.
  double getAsDouble() const;

  /// The value as text: "true" or "false", a number in its shortest exact form, a text as it is.
  std::string getAsString() const;
  std::wstring getAsWideString() const;

  /// Fills "%1" to "%9" with the arguments, in one pass: text that is put in is not scanned again. A placeholder
  /// without an argument stays as it is.
  static std::string getSubstitution(std::string_view pattern, std::initializer_list<Variant> arguments);
  static std::wstring getSubstitution(std::wstring_view pattern, std::initializer_list<Variant> arguments);

 private:
  std::variant<std::monostate, bool, int, std::int64_t, std::uint64_t, double, std::string, std::wstring> m_value;
};

}  // namespace Tarn
