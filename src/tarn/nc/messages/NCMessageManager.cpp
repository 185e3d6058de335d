/*
 * Passes ranged messages on to the group manager and renders what is kept as text. Messages are
 * stored just in the groups, so counting or listing them first gathers their pointers into a set,
 * which drops the repeats of a message that spans several groups.
 */
#include <tarn/nc/messages/NCMessageManager.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>
#include <utility>

namespace Tarn {
namespace {

// Each pointer must be to an NCMessageForSimulationRange, since the cast below is unchecked;
// `addMessage` lets no other kind in. The set is ordered by address, so the messages are sorted
// again by location.
std::wstring listAlongTimeline(const std::set<const NCMessage*>& rangedMessages) {
  std::vector<const NCMessage*> sorted(rangedMessages.begin(), rangedMessages.end());
  std::ranges::sort(sorted, {}, [](const NCMessage* message) {
    const SimulationLocationRange& range = static_cast<const NCMessageForSimulationRange*>(message)->range();
    return std::pair(range.startLocation(), range.endLocation());
  });
  std::wstring text = L"Messages: " + std::to_wstring(sorted.size()) + L"\n";
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    text += std::to_wstring(i) + sorted[i]->getDebugInfo() + L"\n";
  }
  return text;
}

}  // namespace

bool NCMessageManager::addMessage(std::unique_ptr<NCMessage> message) {
  const bool isRanged = dynamic_cast<const NCMessageForSimulationRange*>(message.get()) != nullptr;
  TARN_CHECK(isRanged, "Managing non-NCMessageForSimulationRange messages is not implemented.");
  // The cast above yields null for a null message too. `release` runs only once the type is known,
  // so a rejected message stays with the parameter and is destroyed with it.
  return isRanged && m_groupManager.addMessage(std::unique_ptr<NCMessageForSimulationRange>(
                         static_cast<NCMessageForSimulationRange*>(message.release())));
}

std::wstring NCMessageManager::getDebugInfo(bool listMessages, bool listGroups) const {
  std::wstring text;
  if (listMessages) {
    text += listAlongTimeline(distinctMessages());
  }
  if (listGroups) {
    text += m_groupManager.getDebugInfo();
  }
  return text;
}

std::set<const NCMessage*> NCMessageManager::distinctMessages() const {
  std::set<const NCMessage*> messages;
  for (std::size_t i = 0; i < numMessageGroups(); ++i) {
    messageGroupAtIndex(i)->insertMessagesInto(messages);
  }
  return messages;
}

}  // namespace Tarn
