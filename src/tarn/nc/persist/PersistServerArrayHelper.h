#pragma once

#include <tarn/Export.h>

#include <cstdint>
#include <string>
#include <vector>

namespace persist {

/// Follows the nesting of members, to give the elements of an array their node names "item1", "item2" and so on.
class TARN_API PersistServerArrayHelper {
 public:
  PersistServerArrayHelper() = default;
  PersistServerArrayHelper(const PersistServerArrayHelper&) = default;
  PersistServerArrayHelper& operator=(const PersistServerArrayHelper&) = default;
  /// Expects every member to have ended, unless an exception is on its way.
  ~PersistServerArrayHelper();

  void startArrayMember() { m_arrayIndices.push_back({.isArray = true}); }
  void startNonArrayMember() { m_arrayIndices.push_back({.isArray = false}); }
  /// Throws RuntimeException when no member is open.
  void endMember();
  void endAllMembers() { m_arrayIndices.clear(); }

  /// Directly inside an array the name of its next element, otherwise `name`. Expects an open member.
  std::string handleName(std::string name);

 private:
  struct Entry {
    std::uint64_t index = 0;
    bool isArray = false;
  };

  std::vector<Entry> m_arrayIndices;
};

}  // namespace persist
