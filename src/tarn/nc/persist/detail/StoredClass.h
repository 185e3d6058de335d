#pragma once

#include <tarn/nc/persist/PersistClassDatabase.h>
#include <tarn/nc/persist/PersistException.h>

/// What both readers ask of a class that stored data names.
namespace persist::detail {

inline const PersistClass& requireKnownClass(const PersistClassDatabase& database, const std::string& name) {
  const PersistClass* cls = database.lookUpClass(name);
  if (!cls) {
    throw ClassPersistException(name);
  }
  return *cls;
}

/// Pointers travel untyped, so this is all that keeps an object out of a pointer to another class.
inline void requireAssignable(const PersistClass& stored, const PersistClass& declared) {
  if (!stored.isA(declared)) {
    throw ReadPersistException(std::string("Stored class ") + stored.name() + " is not a " + declared.name() + ".");
  }
}

}  // namespace persist::detail
