#pragma once

#include <tarn/utils/Validified.h>
#include <tarn/utils/math/Vector3D.h>

#include <concepts>
#include <string>
#include <string_view>

/// Numbers to and from text, always with a decimal point and never through the C locale.
namespace Tarn::Format {

/// These parse the whole text; blanks around it and a leading + are allowed. Overflow, NaN and infinity are refused,
/// and a number too small for a double is 0.
TARN_API Validified<int> getInt(std::string_view text);
TARN_API Validified<unsigned> getUnsignedInt(std::string_view text);
TARN_API Validified<double> getDouble(std::string_view text);

/// Parses "(x, y, z)" or "[x, y, z]".
TARN_API Validified<Point3D> getBracketedPoint3D(std::string_view text);

/// Whether a decimal number that std::from_chars calls out of range is too small, rather than too large.
TARN_API bool isUnderflow(std::string_view number);

/// The shortest text that reads back as the same double; "nan", "inf" or "-inf" for those.
TARN_API std::string getAsPosixString(double value);

/// What printf's %g writes with `digits` significant digits, of which at most 17 count.
TARN_API std::string getAsPosixString(double value, int digits);

/// What printf's %f writes: six decimals, and never an exponent.
TARN_API std::string getAsFixedString(double value);

template <std::integral T>
std::string getAsPosixString(T value) {
  return std::to_string(value);
}

template <std::integral T>
std::wstring getAsString(T value) {
  const std::string digits = getAsPosixString(value);
  return {digits.begin(), digits.end()};
}

}  // namespace Tarn::Format
