/*
 * Converts between inches and millimetres through small tables indexed by unit code, and
 * translates the codes to and from their names. All three conversions share one lookup, which
 * guards the index.
 */
#include <tarn/nc/values/NCUnit.h>
#include <tarn/utils/text/Messages.h>

namespace Tarn {
namespace {

// Stands in the order of the unit codes, and in lower case because parsed text is lowered before
// it is compared.
constexpr const wchar_t* UNITS[] = {L"inches", L"millimeters"};

/// Indexed by source, then destination.
using Factors = double[2][2];
constexpr Factors LENGTH_FACTORS = {{1, 25.4}, {1 / 25.4, 1}};
constexpr Factors PRESSURE_FACTORS = {{1, 14.503773773}, {0.06894757293178307, 1}};
// The two ways are no inverses: 100 becomes 101.6 from inches to millimetres and stays 101.6 on
// the way back.
constexpr Factors PRESENTABLE_FACTORS = {{1, 1.016}, {1, 1}};

double lookUp(const Factors& factors, NCUnit::Unit source, NCUnit::Unit destination) {
  const bool known = NCUnit::isUnit(source) && NCUnit::isUnit(destination);
  TARN_CHECK(known,
             "(static_cast<unsigned int>(sourceUnit) < lengthOf(FACTORS)) && "
             "(static_cast<unsigned int>(destinationUnit) < lengthOf(FACTORS))");
  // Tested again after the check, so an unknown code never indexes the table.
  return known ? factors[source][destination] : 1;
}

}  // namespace

double NCUnit::getUnitConversionFactor(Unit source, Unit destination) {
  return lookUp(LENGTH_FACTORS, source, destination);
}

double NCUnit::getUnitConversionPressureFactor(Unit source, Unit destination) {
  return lookUp(PRESSURE_FACTORS, source, destination);
}

double NCUnit::getPresentableValue(double value, Unit source, Unit destination) {
  return value * lookUp(PRESENTABLE_FACTORS, source, destination);
}

const wchar_t* NCUnit::getUnitAsString(Unit unit) { return isUnit(unit) ? UNITS[unit] : L""; }

Validified<NCUnit::Unit> NCUnit::getAsUnit(const Validified<std::wstring>& text) {
  // Missing text becomes an empty name, which matches neither unit and so gives an empty result.
  const std::wstring name = Messages::getLowerCase(Messages::trim(text.getOr({})));
  for (const Unit unit : {UNIT_INCHES, UNIT_MILLIMETERS}) {
    if (name == UNITS[unit]) {
      return unit;
    }
  }
  return {};
}

}  // namespace Tarn
