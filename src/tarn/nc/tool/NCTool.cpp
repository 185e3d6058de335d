/*
 * Handles a tool's coolant and material names, its category, comparison, clean-up and unit
 * conversion. ToolGeometry does the geometric share of the last three, and this code adds the
 * fields that NCTool holds itself. Names are looked up in both directions through two tables
 * indexed by enumeration value. Many setters store what they are given, so the ranges hold only
 * after normalize. Unit conversion runs through scale, which by itself leaves the unit alone.
 */
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/utils/text/Messages.h>

#include <algorithm>
#include <span>

namespace Tarn {
namespace {

// The position of a name is its enumeration value, so the order must follow Coolant: index 5 is
// both "air through tool" and COOLANT_AIR_THROUGH_TOOL. Entries must be lower case, because the
// text looked up is lowered first.
constexpr std::wstring_view COOLANT_NAMES[] = {L"disabled",         L"flood",   L"mist",       L"tool",      L"air",
                                               L"air through tool", L"suction", L"flood mist", L"flood tool"};
constexpr std::wstring_view MATERIAL_NAMES[] = {L"unspecified", L"hss", L"ti coated", L"carbide", L"ceramics"};

std::wstring getName(std::span<const std::wstring_view> names, std::uint32_t value) {
  return std::wstring(value < names.size() ? names[value] : L"");
}

std::wstring getPlainName(const std::wstring& text) { return Messages::getLowerCase(Messages::trim(text)); }

// The position found becomes the value: "mist" sits at index 2, which is COOLANT_MIST. The match
// is exact, so callers pass the text through getPlainName first.
template <typename Enumeration>
Validified<Enumeration> findName(std::span<const std::wstring_view> names, std::wstring_view name) {
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) {
    return {};
  }
  return static_cast<Enumeration>(found - names.begin());
}

}  // namespace

NCTool::NCTool() = default;
NCTool::NCTool(const NCTool&) = default;
NCTool::NCTool(NCTool&&) noexcept = default;
NCTool& NCTool::operator=(const NCTool&) = default;
NCTool& NCTool::operator=(NCTool&&) noexcept = default;
NCTool::~NCTool() = default;

void NCTool::setSpindleRPM(double newSpindleSpeed) { m_spindleSpeed = newSpindleSpeed; }

void NCTool::setRampingSpindleRPM(double newRampingSpindleSpeed) { m_rampingSpindleSpeed = newRampingSpindleSpeed; }

// The fallback plays no part here, since a text is always given. An unknown name yields no result,
// and getOr then keeps the present coolant.
void NCTool::setCoolant(const std::wstring& name) { m_coolant = getAsCoolant(name, COOLANT_DISABLED).getOr(m_coolant); }

std::wstring NCTool::getCoolantAsString(Coolant coolant) { return getName(COOLANT_NAMES, coolant); }

Validified<NCTool::Coolant> NCTool::getAsCoolant(const Validified<std::wstring>& text, Coolant fallback) {
  return text ? findName<Coolant>(COOLANT_NAMES, getPlainName(text.get())) : fallback;
}

std::wstring NCTool::getMaterialAsString(Material material) { return getName(MATERIAL_NAMES, material); }

Validified<NCTool::Material> NCTool::getAsMaterial(const Validified<std::wstring>& text, Material fallback) {
  if (!text) {
    return fallback;
  }
  const std::wstring name = getPlainName(text.get());
  // The spelling with a hyphen is read too, but getMaterialAsString always gives back "ti coated".
  return name == L"ti-coated" ? MATERIAL_TI_COATED : findName<Material>(MATERIAL_NAMES, name);
}

NCTool::ToolCategory NCTool::getToolCategory(Type type) {
  if (isDrill(type)) {
    // This relies on the order of Type: a drill type placed after TOOL_BLOCK_DRILL counts as hole
    // making.
    return type <= TOOL_BLOCK_DRILL ? TOOL_CATEGORY_DRILLING : TOOL_CATEGORY_HOLE_MAKING;
  }
  if (isMill(type)) {
    return TOOL_CATEGORY_MILLING;
  }
  if (isTurning(type)) {
    return TOOL_CATEGORY_TURNING;
  }
  if (isJetCutter(type) || type == TOOL_WELDER) {
    return TOOL_CATEGORY_CUTTING;
  }
  return isDepositing(type) ? TOOL_CATEGORY_ADDITIVE : TOOL_CATEGORY_NONE;
}

// A new field affects the result only once it is listed here. What goes through within is compared
// with the tolerance of the options.
bool NCTool::isSame(const NCTool& other, const ComparisonOptions& options) const {
  using T = NCTool;
  const FieldComparison<T> fields{*this, other, options.tolerance};
  const auto sameNumbering = [&] {
    // One unnumbered tool is enough: numbers 0 and 5 then match, whatever their offsets are.
    if (options.ignoreUnnumbered && (m_number == 0 || other.m_number == 0)) {
      return true;
    }
    return isTurning()
               ? fields.equal(&T::m_number, &T::m_compensationOffset, &T::m_secondaryCompensationOffset)
               : fields.equal(&T::m_number, &T::m_diameterOffset, &T::m_lengthOffset, &T::m_secondaryLengthOffset);
  };
  const auto sameProcess = [&] {
    return fields.within(&T::m_surfaceSpeed, &T::m_maximumSpindleSpeed, &T::m_spindleSpeed,
                         &T::m_rampingSpindleSpeed) &&
           fields.equal(&T::m_spindleDirection, &T::m_coolant);
  };
  return sameNumbering() && ToolGeometry::isSame(other, options.tolerance) &&
         (!options.compareToolId || fields.equal(&T::m_toolId)) && (!options.compareProcessSettings || sameProcess()) &&
         fields.equal(&T::m_turret, &T::m_holderNumber, &T::m_stationNumber, &T::m_halfIndex, &T::m_spindleMode,
                      &T::m_manualToolChange, &T::m_breakControl, &T::m_liveTool, &T::m_material, &T::m_capabilities,
                      &T::m_numberOfFlutes, &T::m_maximumRotationalSpeed) &&
         fields.equal(&T::m_description, &T::m_comment, &T::m_vendor, &T::m_productId, &T::m_nestedDescription,
                      &T::m_nestedComment, &T::m_nestedVendor, &T::m_nestedProductId, &T::m_nestedLiveTool) &&
         fields.within(&T::m_boringBarOrientation, &T::m_minimumDiameter, &T::m_maximumRampAngle,
                       &T::m_maximumAxialStep, &T::m_maximumRadialStep) &&
         fields.within(&T::m_cutHeight, &T::m_pierceHeight, &T::m_pressure, &T::m_pierceTime, &T::m_abrasiveFlowRate,
                       &T::m_cutPower, &T::m_piercePower) &&
         fields.equal(&T::m_assistGas);
}

void NCTool::normalize() {
  for (double* value :
       {&m_spindleSpeed, &m_rampingSpindleSpeed, &m_surfaceSpeed, &m_maximumSpindleSpeed, &m_minimumDiameter}) {
    *value = notNegative(*value);
  }
  m_boringBarOrientation = Math::wrapAngle(m_boringBarOrientation);
  m_maximumRampAngle = std::clamp(m_maximumRampAngle, 0.0, 90.0);
  m_maximumAxialStep = std::clamp(m_maximumAxialStep, 0.0, 100.0);
  m_maximumRadialStep = std::clamp(m_maximumRadialStep, 0.0, 100.0);

  // These setters are virtual, so a derived class that overrides one also receives the corrected
  // value.
  setCutHeight(notNegative(m_cutHeight));
  setPierceHeight(notNegative(m_pierceHeight));
  setPressure(notNegative(m_pressure));
  setPierceTime(notNegative(m_pierceTime));
  setAbrasiveFlowRate(notNegative(m_abrasiveFlowRate));
  setCutPower(notNegative(m_cutPower));
  setPiercePower(notNegative(m_piercePower));

  ToolGeometry::normalize();
}

void NCTool::convertToUnit(NCUnit::Unit unit) {
  if (unit != getUnit()) {
    // Both factors are worked out from the old unit, so setUnit has to come last. A second call
    // with the same unit finds nothing to do and does not scale twice.
    scale(NCUnit::getUnitConversionFactor(getUnit(), unit), NCUnit::getUnitConversionPressureFactor(getUnit(), unit));
    setUnit(unit);
  }
}

// Pressure needs a factor of its own because it does not convert like a length. Surface speed is a
// length per minute and follows the lengths. With factors 2 and 3, a cut height of 1.5 becomes 3
// and a pressure of 100 becomes 300.
void NCTool::scale(double lengthFactor, double pressureFactor) {
  ToolGeometry::scale(lengthFactor);
  m_pressure *= pressureFactor;
  for (double* length : {&m_minimumDiameter, &m_surfaceSpeed, &m_cutHeight, &m_pierceHeight}) {
    *length *= lengthFactor;
  }
}

}  // namespace Tarn
