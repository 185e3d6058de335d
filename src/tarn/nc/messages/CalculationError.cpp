/*
 * Implements copying, comparison and texts for the two stock error categories. They hold no data,
 * so equivalence is decided by dynamic type alone.
 */
#include <tarn/nc/messages/CalculationError.h>
#include <tarn/utils/text/LocaleRegistry.h>

namespace Tarn {

std::unique_ptr<NCMessageCategory> CalculationError::clone() const { return std::make_unique<CalculationError>(); }

bool CalculationError::isEquivalent(const NCMessageCategory& other) const {
  // The cast also succeeds for a SpindleOffCalculationError, and the message that absorbs one
  // keeps its plain text.
  return dynamic_cast<const CalculationError*>(&other) != nullptr;
}

std::wstring CalculationError::getShortDisplayText() const {
  return LocaleRegistry::localize(L"Stock calculation error").getText();
}

// The inherited clone would make a plain CalculationError, so a copied category would lose the
// spindle text.
std::unique_ptr<NCMessageCategory> SpindleOffCalculationError::clone() const {
  return std::make_unique<SpindleOffCalculationError>();
}

bool SpindleOffCalculationError::isEquivalent(const NCMessageCategory& other) const {
  return dynamic_cast<const SpindleOffCalculationError*>(&other) != nullptr;
}

// Only the long text differs; the short one is inherited.
std::wstring SpindleOffCalculationError::getDisplayText() const {
  constexpr std::wstring_view TEXT =
      L"Stock calculation error because the main\n"
      L"spindle was off during a cutting move. Check\n"
      L"the post configuration (.kpf) file includes the\n"
      L"simulation.startSpindle instruction.";
  return LocaleRegistry::localize(TEXT).getText();
}

}  // namespace Tarn
