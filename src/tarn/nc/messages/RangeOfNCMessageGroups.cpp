#include <tarn/nc/messages/RangeOfNCMessageGroups.h>

namespace Tarn {

void RangeOfNCMessageGroups::insertMessagesInto(std::set<const NCMessage*>& messages) const {
  for (const NCMessageGroup& group : *this) {
    group.insertMessagesInto(messages);
  }
}

std::size_t RangeOfNCMessageGroups::numDistinctMessages() const {
  // The groups of a message are consecutive, so it is new in exactly one of them.
  std::size_t count = 0;
  for (Iterator group = m_begin; group != m_end; ++group) {
    count += group == m_begin ? group->size() : group->numMessagesNotIn(group[-1]);
  }
  return count;
}

}  // namespace Tarn
