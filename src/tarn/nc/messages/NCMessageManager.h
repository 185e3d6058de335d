#pragma once

#include <tarn/nc/messages/NCMessageGroupManager.h>

namespace Tarn {

/// The messages of one simulation, as a host keeps and queries them.
///
/// NCMessageGroupManager says how they are merged and grouped, and what each query returns. One thread at a time may
/// use a manager; simulation threads report to an NCMessageBuffer.
class TARN_API NCMessageManager {
 public:
  /// False when the message absorbed others, and also when it was dropped: only an NCMessageForSimulationRange with a
  /// proper range can be kept.
  bool addMessage(std::unique_ptr<NCMessage> message);

  void removeIf(const NCMessageGroupForSimulationRange::Predicate& predicate) { m_groupManager.removeIf(predicate); }
  void clear() { m_groupManager.clear(); }

  bool isEmpty() const { return m_groupManager.isEmpty(); }
  /// A message that spans several groups counts once. Takes a pass over all groups.
  std::size_t numberOfMessages() const { return distinctMessages().size(); }
  std::size_t numMessageGroups() const { return m_groupManager.numMessageGroups(); }
  /// Null when there is no such group.
  const NCMessageGroupForSimulationRange* messageGroupAtIndex(std::size_t index) const {
    return m_groupManager.messageGroupAtIndex(index);
  }

  NCMessageGroup getMessagesByLocation(SimulationLocation location) const {
    return m_groupManager.getMessagesByLocation(location);
  }
  std::optional<SimulationLocationRange> getNextEvent(SimulationLocation location) const {
    return m_groupManager.getNextEvent(location);
  }
  std::optional<SimulationLocationRange> getPreviousEvent(SimulationLocation location) const {
    return m_groupManager.getPreviousEvent(location);
  }
  RangeOfNCMessageGroups groupsStartingIn(const SimulationLocationRange& range) const {
    return m_groupManager.findGroupsStartingInRange(range);
  }
  RangeOfNCMessageGroups groupsTouching(const SimulationLocationRange& range) const {
    return m_groupManager.findGroupsTouchingRange(range);
  }

  /// Lists the messages, sorted by start and then by end, and after them the groups.
  std::wstring getDebugInfo(bool listMessages, bool listGroups) const;

 private:
  std::set<const NCMessage*> distinctMessages() const;

  NCMessageGroupManager m_groupManager;
};

}  // namespace Tarn
