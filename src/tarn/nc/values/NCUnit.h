#pragma once

#include <tarn/utils/Validified.h>

#include <cstdint>
#include <string>

namespace Tarn {

/// The two length units and their conversions. A code that is no unit converts by a factor of 1 and has no name.
class TARN_API NCUnit {
 public:
  enum Unit : std::uint32_t { UNIT_INCHES = 0, UNIT_MILLIMETERS = 1 };

  static constexpr bool isUnit(unsigned value) { return value <= UNIT_MILLIMETERS; }

  static double getUnitConversionFactor(Unit source, Unit destination);
  /// 14.503773773 from inches to millimetres, and its reciprocal the other way.
  static double getUnitConversionPressureFactor(Unit source, Unit destination);

  /// Scales a value that goes from inches to millimetres by 1.016, and keeps any other.
  static double getPresentableValue(double value, Unit source, Unit destination);

  static double getInches(double value, Unit unit) { return value * getUnitConversionFactor(unit, UNIT_INCHES); }
  static double getMillimeters(double value, Unit unit) {
    return value * getUnitConversionFactor(unit, UNIT_MILLIMETERS);
  }

  /// "inches" or "millimeters".
  static const wchar_t* getUnitAsString(Unit unit);
  /// Accepts those two names in any case and with blanks around them, but no abbreviation.
  static Validified<Unit> getAsUnit(const Validified<std::wstring>& text);
};

}  // namespace Tarn
