#pragma once

#include <tarn/Export.h>

#include <cstdint>
#include <map>

namespace persist {

/// A writer's id table: numbers objects and class records by address, 1, 2, 3 in the order in which they are stored.
///
/// Whatever was written must stay at its address while the table is in use. A second listing goes on with the
/// numbering and may refer to objects of the first.
class TARN_API SequentialPersistWriteContext {
 public:
  SequentialPersistWriteContext() = default;
  SequentialPersistWriteContext(const SequentialPersistWriteContext&) = default;
  SequentialPersistWriteContext& operator=(const SequentialPersistWriteContext&) = default;
  virtual ~SequentialPersistWriteContext() = default;

  bool haveSeen(const void* obj) const { return m_ids.contains(obj); }

  /// Expects an address that has an id; throws std::out_of_range for another.
  std::uint32_t idOf(const void* obj) const;

  /// Gives the next id to an address, which is expected to have none.
  void storeNewObject(const void* obj);

 private:
  std::map<const void*, std::uint32_t> m_ids;
  std::uint32_t m_lastId = 0;
};

}  // namespace persist
