/*
 * Keeps a list of shared messages free of nulls and duplicates, along with a cached severity that
 * is renewed after each completed change. Groups are compared by the addresses of their messages,
 * each looked up by a linear scan, so comparing two groups costs the product of their sizes.
 * Descriptions are built from the list on request.
 */
#include <tarn/nc/messages/NCMessageGroup.h>
#include <tarn/nc/messages/detail/Joining.h>

#include <algorithm>

namespace Tarn {

// Starts from none instead of merging into the old value, because the most serious message may
// just have been removed.
void NCMessageGroup::mergeSeverity() {
  m_severity = {};
  for (const auto& message : m_messages) {
    m_severity.merge(message->severity());
  }
}

void NCMessageGroup::add(std::shared_ptr<const NCMessage> message) {
  // The size comparison in hasSameMessages and the subtraction in numMessagesNotIn both rely on
  // there being no duplicates.
  if (message && !contains(message.get())) {
    m_messages.push_back(std::move(message));
    mergeSeverity();
  }
}

// The pointer is only compared, not dereferenced; null matches nothing and gives false.
bool NCMessageGroup::remove(const NCMessage* message) {
  const std::size_t sizeBefore = size();
  removeIf([message](const NCMessage& held) { return &held == message; });
  return size() < sizeBefore;
}

void NCMessageGroup::removeIf(const std::function<bool(const NCMessage&)>& predicate) {
  // One at a time: a predicate that throws must not leave moved-from pointers behind.
  for (auto message = m_messages.begin(); message != m_messages.end();) {
    // erase returns the position of the next message, so only the other branch advances.
    message = predicate(**message) ? m_messages.erase(message) : message + 1;
  }
  mergeSeverity();
}

void NCMessageGroup::clear() {
  m_messages.clear();
  m_severity = {};
}

bool NCMessageGroup::contains(const NCMessage* message) const {
  return std::ranges::any_of(m_messages, [message](const auto& held) { return held.get() == message; });
}

// True if the other group is a subset, even an empty one. A group of A and B contains the messages
// of a group of A, but not the reverse; hasSameMessages adds the size test for that reason.
bool NCMessageGroup::containsMessages(const NCMessageGroup& other) const {
  return std::ranges::all_of(other.m_messages, [this](const auto& message) { return contains(message.get()); });
}

// Without duplicates the result cannot exceed the size of either group, so numMessagesNotIn cannot
// wrap below zero. Groups A, B, C and B, C, D share 2, which leaves 1.
std::size_t NCMessageGroup::numSharedMessages(const NCMessageGroup& other) const {
  return static_cast<std::size_t>(
      std::ranges::count_if(other.m_messages, [this](const auto& message) { return contains(message.get()); }));
}

void NCMessageGroup::messagesNotIn(const NCMessageGroup& other, std::vector<const NCMessage*>& messages) const {
  for (const auto& message : m_messages) {
    if (!other.contains(message.get())) {
      messages.push_back(message.get());
    }
  }
}

// A set drops the order of the list, but takes a message only once when several groups that hold
// it are gathered.
void NCMessageGroup::insertMessagesInto(std::set<const NCMessage*>& messages) const {
  for (const auto& message : m_messages) {
    messages.insert(message.get());
  }
}

void NCMessageGroup::insertMessagesInto(std::vector<const NCMessage*>& messages) const {
  // An empty group contains nothing, so every message passes the filter, in list order.
  messagesNotIn(NCMessageGroup(), messages);
}

void NCMessageGroup::forEachMessage(const std::function<void(const NCMessage&)>& function) const {
  for (const auto& message : m_messages) {
    function(*message);
  }
}

// The handler may hear of the same body repeatedly, once for each message that involves it.
void NCMessageGroup::reportInvolvedGeometries(NCMessageGeometryHandler& handler) const {
  for (const auto& message : m_messages) {
    message->category().reportInvolvedGeometries(handler);
  }
}

std::wstring NCMessageGroup::groupDescription(std::wstring separator, bool headings) const {
  std::vector<const NCMessage*> messages;
  insertMessagesInto(messages);
  return NCMessage::generateDescription(std::move(messages), std::move(separator), headings);
}

// Texts stay in list order here, not sorted into errors and warnings as in groupDescription.
std::wstring NCMessageGroup::groupShortDescription(std::wstring separator) const {
  std::wstring description;
  for (const auto& message : m_messages) {
    detail::appendSeparated(description, separator, message->getShortDisplayText());
  }
  return description;
}

std::vector<std::wstring> NCMessageGroup::allDescriptions() const {
  std::vector<std::wstring> descriptions;
  for (const auto& message : m_messages) {
    if (std::wstring text = message->getDisplayText(); !text.empty()) {
      descriptions.push_back(std::move(text));
    }
  }
  return descriptions;
}

}  // namespace Tarn
