#pragma once

#include <tarn/nc/messages/NCMessageCategory.h>

namespace Tarn {

/// The stock could not be calculated.
class TARN_API CalculationError : public NCMessageCategory {
 public:
  std::unique_ptr<NCMessageCategory> clone() const override;
  /// True for a calculation error of any kind, derived ones included.
  bool isEquivalent(const NCMessageCategory& other) const override;
  NCMessageSource source() const override { return NCMessageSource::STOCK_CALCULATION; }
  std::wstring getDisplayText() const override { return getShortDisplayText(); }
  std::wstring getShortDisplayText() const override;
  std::wstring getIconPath() const override { return L"Icons/Error"; }
  NCMessageSeverity severity() const override { return NCMessageSeverity::LEVEL_ERROR; }
};

/// The stock could not be calculated because the spindle stood still during a cutting move.
class TARN_API SpindleOffCalculationError : public CalculationError {
 public:
  std::unique_ptr<NCMessageCategory> clone() const override;
  /// True for spindle-off errors only: a plain calculation error absorbs this one, but not the reverse.
  bool isEquivalent(const NCMessageCategory& other) const override;
  std::wstring getDisplayText() const override;
};

}  // namespace Tarn
