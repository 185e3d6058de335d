#pragma once

#include <tarn/nc/messages/NCMessageForSimulationRange.h>
#include <tarn/nc/messages/NCMessageGroup.h>

namespace Tarn {

/// A stretch of the timeline and the messages that apply all along it.
class TARN_API NCMessageGroupForSimulationRange : public NCMessageGroup {
 public:
  using Predicate = std::function<bool(const NCMessageForSimulationRange&)>;

  explicit NCMessageGroupForSimulationRange(SimulationLocationRange range) : m_range(range) {}

  /// Does nothing for null, or for a message that is held already.
  void add(std::shared_ptr<const NCMessageForSimulationRange> message) { NCMessageGroup::add(std::move(message)); }
  void removeIf(const Predicate& predicate);

  /// True at both ends too.
  bool appliesTo(SimulationLocation location) const { return m_range.contains(location); }

  const SimulationLocationRange& range() const { return m_range; }
  const SimulationLocation& startLocation() const { return m_range.startLocation(); }
  const SimulationLocation& endLocation() const { return m_range.endLocation(); }
  void setStartLocation(SimulationLocation location) { m_range.setStartLocation(location); }
  void setEndLocation(SimulationLocation location) { m_range.setEndLocation(location); }

 private:
  SimulationLocationRange m_range;
};

}  // namespace Tarn
