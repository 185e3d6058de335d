#pragma once

#include <tarn/nc/messages/NCMessage.h>
#include <tarn/nc/messages/SimulationLocationRange.h>

namespace Tarn {

/// A finding that holds over a stretch of the timeline.
///
/// It merges with ranged messages that overlap or touch it, and grows to cover both.
class TARN_API NCMessageForSimulationRange : public NCMessage {
 public:
  NCMessageForSimulationRange(std::unique_ptr<NCMessageCategory> category, SimulationLocationRange range);

  const SimulationLocationRange& range() const { return m_range; }

  std::optional<SimulationLocation> getDisplayTextLocation() const override { return m_range.startLocation(); }
  bool appliesTo(const SimulationLocation& location) const override { return m_range.contains(location); }
  /// For example "[1.000000 to 2.000000] Collision: Tool+Stock".
  std::wstring getDebugInfo() const override;

 protected:
  bool canBeMerged(const NCMessage& other) const override;
  void doMerge(const NCMessage& other) override;

 private:
  SimulationLocationRange m_range;
};

}  // namespace Tarn
