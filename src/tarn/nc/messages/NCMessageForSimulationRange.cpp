/*
 * Supplies the range half of merging: after the base class has matched the categories, the ranges
 * must intersect, and this one then grows over the other.
 */
#include <tarn/nc/messages/NCMessageForSimulationRange.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

NCMessageForSimulationRange::NCMessageForSimulationRange(std::unique_ptr<NCMessageCategory> category,
                                                         SimulationLocationRange range)
    : NCMessage(std::move(category)), m_range(range) {}

std::wstring NCMessageForSimulationRange::getDebugInfo() const {
  return m_range.getDebugInfo() + L" " + getDisplayText();
}

bool NCMessageForSimulationRange::canBeMerged(const NCMessage& other) const {
  const auto* messageWithRange = dynamic_cast<const NCMessageForSimulationRange*>(&other);
  // A message of another kind has no range here, so the failed cast refuses the merge.
  return messageWithRange && m_range.isIntersecting(messageWithRange->range());
}

void NCMessageForSimulationRange::doMerge(const NCMessage& other) {
  const auto* messageWithRange = dynamic_cast<const NCMessageForSimulationRange*>(&other);
  TARN_EXPECTS(messageWithRange);
  if (messageWithRange) {
    // Merging changes m_range, so it is done outside the macro and does not depend on the macro
    // evaluating its argument.
    const bool merged = m_range.merge(messageWithRange->range());
    TARN_CHECK(merged, "m_range.merge(messageWithRange->range())");
  }
}

}  // namespace Tarn
