/*
 * Numbers objects and classes in one shared sequence, where an id is the entry's position plus 1.
 * Entries must therefore be made in the writer's order, or later ids would lead to the wrong ones.
 * Look-ups check first that the id exists and then that it is of the kind asked for.
 */
#include <tarn/nc/persist/SequentialPersistReadContext.h>
#include <tarn/nc/persist/detail/StoredClass.h>

#include <stdexcept>

namespace persist {

std::uint32_t SequentialPersistReadContext::makeObjectId(void* object, const PersistClass* cls) {
  return append({.isClass = false, .object = object, .cls = cls});
}

std::uint32_t SequentialPersistReadContext::makeClass(const PersistClass* record, std::uint16_t version) {
  const std::uint32_t id = append({.isClass = true, .object = nullptr, .cls = record});
  // Pads the places of the objects numbered since the last class with 0, so that the version lands
  // at index id. For a first class with id 3, indices 0 to 2 are filled and the version goes to 3.
  m_versions.resize(id);
  m_versions.push_back(version);
  return id;
}

void* SequentialPersistReadContext::lookUpObject(std::uint32_t id, const PersistClass* declared) const {
  const Entry& entry = entryOf(id);
  if (entry.isClass) {
    throw ReadPersistException("Id " + std::to_string(id) + " names a class, not an object.");
  }
  // If either class is not given, there is nothing to compare and the object is returned
  // unchecked.
  if (entry.cls && declared) {
    detail::requireAssignable(*entry.cls, *declared);
  }
  return entry.object;
}

const PersistClass* SequentialPersistReadContext::lookUpClassId(std::uint32_t id) const {
  const Entry& entry = entryOf(id);
  if (!entry.isClass) {
    throw ReadPersistException("Id " + std::to_string(id) + " names an object, not a class.");
  }
  return entry.cls;
}

std::uint32_t SequentialPersistReadContext::append(const Entry& entry) {
  m_entries.push_back(entry);
  return static_cast<std::uint32_t>(m_entries.size());
}

auto SequentialPersistReadContext::entryOf(std::uint32_t id) const -> const Entry& {
  if (id == 0 || id > m_entries.size()) {
    throw std::out_of_range("Nothing is stored under id " + std::to_string(id) + ".");
  }
  return m_entries[id - 1];
}

}  // namespace persist
