#pragma once

#include <tarn/nc/messages/NCMessage.h>

#include <cstddef>
#include <functional>
#include <set>

namespace Tarn {

/// The messages that apply together, in the order in which they were added.
///
/// Messages are told apart by identity, not by content. They are shared: between the groups that they cover, and with
/// copies of a group.
class TARN_API NCMessageGroup {
 public:
  NCMessageGroup() = default;
  NCMessageGroup(const NCMessageGroup&) = default;
  NCMessageGroup(NCMessageGroup&&) = default;
  NCMessageGroup& operator=(const NCMessageGroup&) = default;
  NCMessageGroup& operator=(NCMessageGroup&&) = default;
  virtual ~NCMessageGroup() = default;

  std::size_t size() const { return m_messages.size(); }
  bool isEmpty() const { return m_messages.empty(); }

  /// That of the most serious message; none for an empty group.
  NCMessageSeverity severity() const { return m_severity; }
  /// Asks the messages for their severities anew. Adding and removing do so themselves.
  void mergeSeverity();

  /// False when the message is not held.
  bool remove(const NCMessage* message);
  void removeIf(const std::function<bool(const NCMessage&)>& predicate);
  void clear();

  bool onlyContains(const NCMessage* message) const { return size() == 1 && contains(message); }
  /// Order does not matter.
  bool hasSameMessages(const NCMessageGroup& other) const { return size() == other.size() && containsMessages(other); }
  std::size_t numSharedMessages(const NCMessageGroup& other) const;
  std::size_t numMessagesNotIn(const NCMessageGroup& other) const { return size() - numSharedMessages(other); }

  /// These add to what `messages` holds. The pointers are valid while any group holds the message.
  void messagesNotIn(const NCMessageGroup& other, std::vector<const NCMessage*>& messages) const;
  void insertMessagesInto(std::set<const NCMessage*>& messages) const;
  void insertMessagesInto(std::vector<const NCMessage*>& messages) const;

  void forEachMessage(const std::function<void(const NCMessage&)>& function) const;
  void reportInvolvedGeometries(NCMessageGeometryHandler& handler) const;

  /// The errors and warnings, as `NCMessage::generateDescription` lists them.
  std::wstring groupDescription(std::wstring separator, bool headings) const;
  /// The short texts of all messages that have one, whatever their severity.
  std::wstring groupShortDescription(std::wstring separator) const;
  /// The display texts of all messages that have one, whatever their severity.
  std::vector<std::wstring> allDescriptions() const;

 protected:
  /// Does nothing for null, or for a message that is held already.
  void add(std::shared_ptr<const NCMessage> message);

 private:
  bool contains(const NCMessage* message) const;
  bool containsMessages(const NCMessageGroup& other) const;

  std::vector<std::shared_ptr<const NCMessage>> m_messages;
  NCMessageSeverity m_severity;
};

}  // namespace Tarn
