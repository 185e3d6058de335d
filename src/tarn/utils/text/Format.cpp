/*
 * Turns numbers into text and back through std::from_chars and std::to_chars. The three number
 * parsers share one template that trims, reads and then insists that nothing is left over; the
 * point parser strips the brackets and hands the three pieces to getDouble. Underflow is told from
 * overflow by the text itself, since std::from_chars reports both as out of range.
 */
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Tarn::Format {
namespace {

template <typename T>
Validified<T> parseWhole(std::string_view text) {
  text = Messages::trim(text);
  // std::from_chars takes a minus but no plus, so the plus is cut off here. "+-5" keeps its plus
  // and is refused.
  if (text.starts_with('+') && !text.starts_with("+-")) {
    text.remove_prefix(1);
  }
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (end != last) {
    return {};
  }
  if constexpr (std::floating_point<T>) {
    // Out of range leaves the value at 0, so an overflow passes the finite test below and is
    // refused by its error.
    if (error == std::errc::result_out_of_range && isUnderflow(text)) {
      return T{};
    }
    if (!std::isfinite(value)) {
      return {};
    }
  }
  return error == std::errc() ? value : Validified<T>();
}

template <typename... Style>
std::string write(double value, Style... style) {
  if (std::isnan(value)) {
    return "nan";  // The sign of a NaN differs between processors and means nothing.
  }
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value, style...).ptr};
}

}  // namespace

Validified<int> getInt(std::string_view text) { return parseWhole<int>(text); }
Validified<unsigned> getUnsignedInt(std::string_view text) { return parseWhole<unsigned>(text); }
Validified<double> getDouble(std::string_view text) { return parseWhole<double>(text); }

Validified<Point3D> getBracketedPoint3D(std::string_view text) {
  text = Messages::trim(text);
  if (!(text.starts_with('(') && text.ends_with(')')) && !(text.starts_with('[') && text.ends_with(']'))) {
    return {};
  }
  text = text.substr(1, text.size() - 2);
  const std::size_t first = text.find(',');
  const std::size_t last = text.rfind(',');
  // No comma gives npos twice, and one comma the same place twice. A third comma ends up in the
  // middle piece, which getDouble refuses.
  if (first == last) {
    return {};
  }
  const auto x = getDouble(text.substr(0, first));
  const auto y = getDouble(text.substr(first + 1, last - first - 1));
  const auto z = getDouble(text.substr(last + 1));
  return x && y && z ? Point3D(x.get(), y.get(), z.get()) : Validified<Point3D>();
}

bool isUnderflow(std::string_view number) {
  const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
  double exponent = 0;
  if (mantissa.size() < number.size()) {
    const std::string_view exponentText = number.substr(mantissa.size() + 1);
    for (const char c : exponentText) {
      exponent = c >= '0' && c <= '9' ? exponent * 10 + (c - '0') : exponent;
    }
    exponent = exponentText.starts_with('-') ? -exponent : exponent;
  }
  const auto point = static_cast<double>(std::min(mantissa.find('.'), mantissa.size()));
  const auto leadingDigit = static_cast<double>(mantissa.find_first_of("123456789"));
  // The sum places the first nonzero digit relative to the decimal point. "1e-400" gives 1 - 0 -
  // 400, too small; "0.001e400" gives 1 - 4 + 400, too large.
  return point - leadingDigit + exponent < 0;
}

std::string getAsPosixString(double value) { return write(value); }

std::string getAsPosixString(double value, int digits) {
  return write(value, std::chars_format::general, std::clamp(digits, 1, 17));
}

std::string getAsFixedString(double value) {
  constexpr int DECIMALS = 6;
  // 309 digits before the point and 6 after it make 315.
  constexpr int MOST_DIGITS = std::numeric_limits<double>::max_exponent10 + 1 + DECIMALS;
  char text[MOST_DIGITS + 2];  // with sign and point
  return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, DECIMALS).ptr};
}

}  // namespace Tarn::Format
