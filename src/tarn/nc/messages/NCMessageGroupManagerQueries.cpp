/*
 * Answers lookups by index, location and range through binary searches on the sorted group vector,
 * which stays unchanged. Because groups are sorted and do not overlap, both their starts and their
 * ends rise along the vector, so one partition search serves each condition. The range queries
 * pair two such searches into a run, the lookup by location picks from the touching run, and the
 * neighbour lookups read the group beside the position found.
 */
#include <tarn/nc/messages/NCMessageGroupManager.h>

#include <algorithm>

namespace Tarn {
namespace {

using Iterator = RangeOfNCMessageGroups::Iterator;

// The condition must fail for a leading part of the groups and hold for all the rest, or the
// result is meaningless. `std::partition_point` wants the true part first, hence the negation.
// Gives `end` when the condition holds nowhere.
template <typename Condition>
Iterator firstWhere(Iterator begin, Iterator end, Condition holds) {
  return std::partition_point(begin, end, [&](const NCMessageGroupForSimulationRange& group) { return !holds(group); });
}

Iterator firstEndingFrom(Iterator begin, Iterator end, SimulationLocation location) {
  return firstWhere(begin, end, [=](const auto& group) { return group.endLocation() >= location; });
}

Iterator firstStartingFrom(Iterator begin, Iterator end, SimulationLocation location) {
  return firstWhere(begin, end, [=](const auto& group) { return group.startLocation() >= location; });
}

Iterator firstStartingAfter(Iterator begin, Iterator end, SimulationLocation location) {
  return firstWhere(begin, end, [=](const auto& group) { return group.startLocation() > location; });
}

}  // namespace

const NCMessageGroupForSimulationRange* NCMessageGroupManager::messageGroupAtIndex(std::size_t index) const {
  return index < m_groups.size() ? &m_groups[index] : nullptr;
}

// The end of a run is searched from its beginning, so that not even a reversed range gives a reversed run.

RangeOfNCMessageGroups NCMessageGroupManager::findGroupsTouchingRange(const SimulationLocationRange& range) const {
  // A group that ends exactly at the start of the range still counts. With groups [0, 2], [2, 2]
  // and [2, 5], the range [2, 2] yields all three.
  const Iterator first = firstEndingFrom(m_groups.begin(), m_groups.end(), range.startLocation());
  return {first, firstStartingAfter(first, m_groups.end(), range.endLocation())};
}

RangeOfNCMessageGroups NCMessageGroupManager::findGroupsStartingInRange(const SimulationLocationRange& range) const {
  // Unlike the touching query, this leaves out a group that began earlier and reaches into the
  // range: for [0, 2] and [2, 5], the range [1, 2] yields just the second.
  const Iterator first = firstStartingFrom(m_groups.begin(), m_groups.end(), range.startLocation());
  return {first, firstStartingAfter(first, m_groups.end(), range.endLocation())};
}

NCMessageGroup NCMessageGroupManager::getMessagesByLocation(SimulationLocation location) const {
  const RangeOfNCMessageGroups run = findGroupsTouchingRange({location, location});
  // Three groups at most can meet at a location: one that ends there, a zero-length one and one
  // that starts there. Index 1 is thus the zero-length group of three, or the later of two.
  switch (run.end() - run.begin()) {
    case 0: return {};
    case 1: return run.begin()[0];
    default: return run.begin()[1];
  }
}

std::optional<SimulationLocationRange> NCMessageGroupManager::getNextEvent(SimulationLocation location) const {
  const Iterator next = firstStartingAfter(m_groups.begin(), m_groups.end(), location);
  return next == m_groups.end() ? std::nullopt : std::optional(next->range());
}

std::optional<SimulationLocationRange> NCMessageGroupManager::getPreviousEvent(SimulationLocation location) const {
  // The search finds the first group that does not start before the location, so the one ahead of
  // it is the answer. With [0, 2] and [2, 5], location 2 gives [0, 2] and location 3 gives [2, 5].
  const Iterator next = firstWhere(m_groups.begin(), m_groups.end(),
                                   [=](const Group& group) { return !(group.startLocation() < location); });
  return next == m_groups.begin() ? std::nullopt : std::optional(next[-1].range());
}

std::wstring NCMessageGroupManager::getDebugInfo() const {
  std::wstring text = L"Groups: " + std::to_wstring(m_groups.size()) + L"\n";
  for (std::size_t i = 0; i < m_groups.size(); ++i) {
    const Group& group = m_groups[i];
    text += std::to_wstring(i) + group.range().getDebugInfo() + group.groupDescription(L", ", false) + L"\n";
  }
  return text;
}

}  // namespace Tarn
