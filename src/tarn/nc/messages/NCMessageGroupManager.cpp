// Adding a message edits the groups that it touches in place. Groups to be inserted or erased are only noted, in one
// MergeAction for each touched group, and the list changes at the very end: until then positions in it stay valid.

#include <tarn/nc/messages/NCMessageGroupManager.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <iterator>

namespace Tarn {
namespace {

bool isOrdered(const SimulationLocationRange& range) { return range.startLocation() <= range.endLocation(); }

NCMessageGroupForSimulationRange groupOfOne(std::shared_ptr<const NCMessageForSimulationRange> message,
                                            const SimulationLocationRange& range) {
  NCMessageGroupForSimulationRange group(range);
  group.add(std::move(message));
  return group;
}

bool areFusible(const NCMessageGroupForSimulationRange& previous, const NCMessageGroupForSimulationRange& current) {
  return previous.endLocation() == current.startLocation() && current.hasSameMessages(previous);
}

}  // namespace

struct NCMessageGroupManager::MergeAction {
  bool remove = false;
  std::optional<Group> before;
  std::optional<Group> after;
};

bool NCMessageGroupManager::addMessage(std::unique_ptr<NCMessageForSimulationRange> message) {
  // Every search relies on the order of the groups, which one reversed or NaN range would spoil for good.
  const bool hasPlaceOnTimeline = message && isOrdered(message->range());
  TARN_EXPECTS(hasPlaceOnTimeline);
  if (!hasPlaceOnTimeline) {
    return false;
  }
  const MessageSet merged = mergeMessage(*message);
  addMergedMessage(std::move(message), merged);
  TARN_ASSERT(m_groups.size() > 150 || debugSanityCheck());
  return merged.empty();
}

void NCMessageGroupManager::removeIf(const NCMessageGroupForSimulationRange::Predicate& predicate) {
  for (Group& group : m_groups) {
    group.removeIf(predicate);
  }
  for (std::size_t i = 1; i < m_groups.size(); ++i) {
    if (areFusible(m_groups[i - 1], m_groups[i])) {
      m_groups[i].setStartLocation(m_groups[i - 1].startLocation());
      m_groups[i - 1].clear();
    }
  }
  std::erase_if(m_groups, [](const Group& group) { return group.isEmpty(); });
}

/// Grows the message over those that it absorbs, and returns them. Each candidate intersects the range as it was given,
/// so their order does not matter.
NCMessageGroupManager::MessageSet NCMessageGroupManager::mergeMessage(NCMessageForSimulationRange& message) const {
  MessageSet candidates;
  findGroupsTouchingRange(message.range()).insertMessagesInto(candidates);
  MessageSet merged;
  for (const NCMessage* candidate : candidates) {
    if (message.merge(*candidate)) {
      TARN_ASSERT(message.range().contains(static_cast<const NCMessageForSimulationRange*>(candidate)->range()));
      merged.insert(candidate);
    }
  }
  return merged;
}

void NCMessageGroupManager::addMergedMessage(const SharedMessage& message, const MessageSet& merged) {
  const RangeOfNCMessageGroups run = findGroupsTouchingRange(message->range());
  if (run.begin() == run.end()) {
    addRangedGroupWithMessage(message, run.begin());
    return;
  }
  const std::ptrdiff_t firstIndex = run.begin() - m_groups.cbegin();
  std::vector<MergeAction> actions(static_cast<std::size_t>(run.end() - run.begin()));
  const RangeOfGroups touchingGroups(m_groups.data() + firstIndex, actions.size());

  removeMergedMessages(merged, touchingGroups);
  addMessageIntoGroups(message, touchingGroups);
  sortOutStart(message, touchingGroups.front(), actions.front());
  sortOutEnd(message, touchingGroups, actions.back());
  mergeGroupsAndFillGaps(message, touchingGroups, actions);
  executeMergeActions(actions, firstIndex);
}

void NCMessageGroupManager::addRangedGroupWithMessage(const SharedMessage& message,
                                                      RangeOfNCMessageGroups::Iterator position) {
  m_groups.insert(position, groupOfOne(message, message->range()));
}

void NCMessageGroupManager::removeMergedMessages(const MessageSet& merged, RangeOfGroups touchingGroups) {
  if (merged.empty()) {
    return;
  }
  for (Group& group : touchingGroups) {
    group.removeIf([&](const NCMessage& message) { return merged.contains(&message); });
  }
}

/// Adds the message to the groups that it covers whole.
void NCMessageGroupManager::addMessageIntoGroups(const SharedMessage& message, RangeOfGroups touchingGroups) {
  const SimulationLocationRange& range = message->range();
  auto group = touchingGroups.begin();
  if (group->startLocation() < range.startLocation()) {
    TARN_CHECK(!group->isEmpty(), "A group before message must contain other messages");
    if (++group == touchingGroups.end()) {
      return;
    }
  }
  TARN_CHECK(range.startLocation() <= group->startLocation(),
             "Can't have 2 groups that touch message that start before it");

  while (group->endLocation() < range.endLocation()) {
    group->add(message);
    if (++group == touchingGroups.end()) {
      return;
    }
  }
  // A message with a length is over by the time a zero-length group at its end begins.
  const bool isOver = group->range().isZeroLength() && !range.isZeroLength();
  if (!isOver && group->endLocation() == range.endLocation()) {
    group->add(message);
  }
}

/// Makes a group start where the message starts, by stretching or splitting the first group or by putting one before.
void NCMessageGroupManager::sortOutStart(const SharedMessage& message, Group& group, MergeAction& action) {
  const SimulationLocation start = message->range().startLocation();
  if (group.onlyContains(message.get())) {
    group.setStartLocation(start);
  } else if (group.startLocation() < start && start < group.endLocation()) {
    action.before = group;
    action.before->setEndLocation(start);
    group.setStartLocation(start);
    if (group.endLocation() <= message->range().endLocation()) {
      group.add(message);
    }
  } else if (start < group.startLocation()) {
    action.before = groupOfOne(message, {start, group.startLocation()});
  }
}

/// Makes a group end where the message ends, by stretching or splitting the last group or by putting one after.
void NCMessageGroupManager::sortOutEnd(const SharedMessage& message, RangeOfGroups touchingGroups,
                                       MergeAction& action) {
  const SimulationLocation end = message->range().endLocation();
  Group& group = touchingGroups.back();
  if (group.onlyContains(message.get())) {
    group.setEndLocation(end);
  } else if (group.startLocation() < end && end < group.endLocation()) {
    splitEnd(message, group, action);
  } else if (group.endLocation() < end) {
    fillToEnd(message, group, action);
  } else if (message->range().isZeroLength()) {
    // The message needs a zero-length group, unless there is one, which then holds it already.
    const std::size_t count = touchingGroups.size();
    const bool followsZeroLengthGroup = count > 1 && touchingGroups[count - 2].startLocation() >= end;
    if (group.startLocation() == end && end < group.endLocation() && !followsZeroLengthGroup) {
      splitEnd(message, group, action);
    } else if (group.endLocation() == end && group.startLocation() < end) {
      fillToEnd(message, group, action);
    }
  }
}

void NCMessageGroupManager::splitEnd(const SharedMessage& message, Group& group, MergeAction& action) {
  const SimulationLocation end = message->range().endLocation();
  action.after = group;
  action.after->setStartLocation(end);
  group.setEndLocation(end);
  group.add(message);
}

void NCMessageGroupManager::fillToEnd(const SharedMessage& message, const Group& group, MergeAction& action) {
  action.after = groupOfOne(message, {group.endLocation(), message->range().endLocation()});
}

void NCMessageGroupManager::mergeGroupsAndFillGaps(const SharedMessage& message, RangeOfGroups touchingGroups,
                                                   std::span<MergeAction> actions) {
  TARN_CHECK(!touchingGroups.empty(), "touchingGroups being empty must have already been handled.");
  for (std::size_t i = 1; i < touchingGroups.size(); ++i) {
    Group& previous = touchingGroups[i - 1];
    Group& current = touchingGroups[i];
    MergeAction& action = actions[i - 1];
    TARN_CHECK(!previous.isEmpty(), "Only a single final 0 length group may be emptied");

    // The message alone applies in a gap, so a neighbour that holds nothing else grows over it.
    if (previous.endLocation() != current.startLocation()) {
      if (previous.onlyContains(message.get())) {
        previous.setEndLocation(current.startLocation());
      } else if (current.onlyContains(message.get())) {
        current.setStartLocation(previous.endLocation());
      } else {
        action.after = groupOfOne(message, {previous.endLocation(), current.startLocation()});
      }
    }
    if (areFusible(previous, current)) {
      current.setStartLocation(previous.startLocation());
      action.remove = true;
    }
  }
  // A zero-length group at the end, all of whose messages were absorbed.
  if (touchingGroups.back().isEmpty()) {
    actions.back().remove = true;
  }
}

void NCMessageGroupManager::executeMergeActions(std::span<MergeAction> actions, std::ptrdiff_t firstIndex) {
  TARN_CHECK(firstIndex + std::ssize(actions) <= std::ssize(m_groups),
             "Must not have mergeActions beyond the last group");
  auto group = m_groups.begin() + firstIndex;
  for (MergeAction& action : actions) {
    if (action.before) {
      group = m_groups.insert(group, std::move(*action.before)) + 1;
    }
    group = action.remove ? m_groups.erase(group) : group + 1;
    if (action.after) {
      group = m_groups.insert(group, std::move(*action.after)) + 1;
    }
  }
}

/// Reports each broken invariant under its own text, and so always returns true.
bool NCMessageGroupManager::debugSanityCheck() const {
  TARN_CHECK(!m_groups.empty(), "We have a message so must have at least one group");
  for (std::size_t i = 1; i < m_groups.size(); ++i) {
    const Group& previous = m_groups[i - 1];
    const Group& current = m_groups[i];
    TARN_CHECK(!previous.isEmpty(), "Empty groups must have been removed");
    TARN_CHECK(!areFusible(previous, current), "Adjacent groups must not contain identical message sets.");
    TARN_CHECK(previous.endLocation() <= current.startLocation(), "Groups must not overlap, but may touch.");
  }
  TARN_CHECK(m_groups.empty() || !m_groups.back().isEmpty(), "Even the last group must not be empty");
  return true;
}

}  // namespace Tarn
