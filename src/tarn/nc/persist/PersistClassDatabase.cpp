/*
 * Keeps class records in a map by stored name; a name that was never added looks up as null.
 */
#include <tarn/nc/persist/PersistClassDatabase.h>

namespace persist {

void PersistClassDatabase::addClass(std::string name, const PersistClass* cls) {
  m_classes.insert_or_assign(std::move(name), cls);
}

const PersistClass* PersistClassDatabase::lookUpClass(const std::string& name) const {
  const auto entry = m_classes.find(name);
  return entry != m_classes.end() ? entry->second : nullptr;
}

}  // namespace persist
