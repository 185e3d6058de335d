#pragma once

#include <tarn/Export.h>

#include <cstdint>
#include <vector>

namespace persist {

class PersistClass;

/// A reader's id table: the objects and classes met so far, numbered as their writer numbered them. It owns none.
///
/// Look-ups throw std::out_of_range for an id that the table does not hold, and ReadPersistException for the id of a
/// class where an object is asked for, or the reverse.
class TARN_API SequentialPersistReadContext {
 public:
  SequentialPersistReadContext() = default;
  SequentialPersistReadContext(const SequentialPersistReadContext&) = default;
  SequentialPersistReadContext& operator=(const SequentialPersistReadContext&) = default;
  virtual ~SequentialPersistReadContext() = default;

  /// Enters an object under the next id and returns that. Without its class, any pointer member may receive it.
  std::uint32_t makeObjectId(void* object, const PersistClass* cls = nullptr);

  /// Enters a class, with the version in which it was stored, under the next id and returns that.
  std::uint32_t makeClass(const PersistClass* record, std::uint16_t version);

  /// With a `declared` class, throws ReadPersistException for an object that is known not to be one.
  void* lookUpObject(std::uint32_t id, const PersistClass* declared = nullptr) const;

  const PersistClass* lookUpClassId(std::uint32_t id) const;

  /// The stored version of a class; meaningless for another id, and std::out_of_range beyond the last class.
  std::uint16_t lookUpVersion(std::uint32_t id) const { return m_versions.at(id); }

 private:
  struct Entry {
    bool isClass;
    void* object;
    const PersistClass* cls;
  };

  std::uint32_t append(const Entry& entry);
  const Entry& entryOf(std::uint32_t id) const;

  std::vector<Entry> m_entries;           // by id - 1
  std::vector<std::uint16_t> m_versions;  // by id
};

}  // namespace persist
