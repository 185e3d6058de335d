#pragma once

#include <tarn/nc/messages/RangeOfNCMessageGroups.h>

#include <span>

namespace Tarn {

/// Keeps the ranged messages of a simulation, and cuts the timeline that they cover into groups within which the same
/// messages apply.
///
/// - Groups are sorted and never empty. They may touch but do not overlap, and two that touch differ in their messages.
/// - A message is held by every group within its range, except by a zero-length group at its end.
/// - A zero-length message is held by the zero-length group at its location.
///
/// Queries are binary searches, and adding is cheapest in timeline order. Any change invalidates the groups and runs
/// that were handed out by pointer or position. Copies of a manager share the messages but not the groups.
class TARN_API NCMessageGroupManager {
 public:
  /// The message first absorbs those that it overlaps or touches and finds equivalent; false when there were any.
  ///
  /// Null, and a message whose range is reversed or NaN, have no place on the timeline: they are dropped, with false.
  bool addMessage(std::unique_ptr<NCMessageForSimulationRange> message);

  /// The predicate is asked once for each group that holds a message, and must give the same answer each time.
  void removeIf(const NCMessageGroupForSimulationRange::Predicate& predicate);
  void clear() { m_groups.clear(); }

  bool isEmpty() const { return m_groups.empty(); }
  std::size_t numMessageGroups() const { return m_groups.size(); }
  /// Null when there is no such group.
  const NCMessageGroupForSimulationRange* messageGroupAtIndex(std::size_t index) const;

  /// Both ends of the range count.
  RangeOfNCMessageGroups findGroupsTouchingRange(const SimulationLocationRange& range) const;
  RangeOfNCMessageGroups findGroupsStartingInRange(const SimulationLocationRange& range) const;

  /// The messages of the group at the location, if any. Where groups meet it is the second of them: the one that starts
  /// there, or the zero-length one between two others. A zero-length group that comes first is therefore passed over,
  /// and only the range queries find its message.
  NCMessageGroup getMessagesByLocation(SimulationLocation location) const;

  /// The range of the first group that starts after the location.
  std::optional<SimulationLocationRange> getNextEvent(SimulationLocation location) const;
  /// The range of the last group that starts before the location.
  std::optional<SimulationLocationRange> getPreviousEvent(SimulationLocation location) const;

  /// The number of groups, and a line for each with its index, range and description.
  std::wstring getDebugInfo() const;

 private:
  using Group = NCMessageGroupForSimulationRange;
  using RangeOfGroups = std::span<Group>;
  using SharedMessage = std::shared_ptr<const NCMessageForSimulationRange>;
  using MessageSet = std::set<const NCMessage*>;
  struct MergeAction;

  MessageSet mergeMessage(NCMessageForSimulationRange& message) const;
  void addMergedMessage(const SharedMessage& message, const MessageSet& merged);
  void addRangedGroupWithMessage(const SharedMessage& message, RangeOfNCMessageGroups::Iterator position);
  static void removeMergedMessages(const MessageSet& merged, RangeOfGroups touchingGroups);
  static void addMessageIntoGroups(const SharedMessage& message, RangeOfGroups touchingGroups);
  static void sortOutStart(const SharedMessage& message, Group& group, MergeAction& action);
  static void sortOutEnd(const SharedMessage& message, RangeOfGroups touchingGroups, MergeAction& action);
  static void splitEnd(const SharedMessage& message, Group& group, MergeAction& action);
  static void fillToEnd(const SharedMessage& message, const Group& group, MergeAction& action);
  static void mergeGroupsAndFillGaps(const SharedMessage& message, RangeOfGroups touchingGroups,
                                     std::span<MergeAction> actions);
  void executeMergeActions(std::span<MergeAction> actions, std::ptrdiff_t firstIndex);
  bool debugSanityCheck() const;

  std::vector<Group> m_groups;
};

}  // namespace Tarn
