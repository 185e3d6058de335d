/*
 * Supplies the sample classes of the persistence tests and the small builders that combine their
 * members into listings. Each class has one static record that names it and gives its version, and
 * passes itself to listClassMembers, while directMembers holds the actual order of its members.
 * The same listing code serves for writing and for reading, so a change of order or of version
 * changes both.
 */
#pragma once

#include <tarn/nc/persist/Persistable.h>

#include "support/Persistence.h"

namespace Tarn::Testing {

using persist::Persist;
using persist::PersistClass;

/// A host's class. Version 2 added the height.
struct Clamp : persist::Persistable {
  // The record is a local static, created on first use. That makes it available during the
  // initialisation of SAMPLES and gives it one address, which tests compare.
  static const PersistClass& ekoStaticClass() {
    static const PersistClass record = PersistClass::of<Clamp>("Clamp", 2);
    return record;
  }
  const PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const Persist& p) override { listClassMembers(p, *this); }
  void directMembers(const Persist& p) {
    serialize(p, "width", width);
    // Applies to the members listed after it, so the height has to stay below this line and the
    // width above it.
    p.version(2);
    serialize(p, "height", height);
  }

  // The value -1 lets a test tell a member that was never read from one that was.
  int width = -1;
  int height = -1;
};

/// Derives from Clamp, and points to another without owning it.
struct Vice : Clamp {
  static const PersistClass& ekoStaticClass() {
    static const PersistClass record = PersistClass::of<Vice>("Vice", 2, &Clamp::ekoStaticClass());
    return record;
  }
  const PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const Persist& p) override { listClassMembers(p, *this); }
  void directMembers(const Persist& p) {
    // Base members come first. The version(2) call in there precedes the partner as well.
    Clamp::directMembers(p);
    serializePointer(p, "partner", partner);
  }

  Clamp* partner = nullptr;
};

/// Unrelated to the others.
struct Pin : persist::Persistable {
  // Deliberately usable as a conversion: a list such as {1, 2, 3} becomes three pins.
  Pin(int pinNumber = 0) : number(pinNumber) {}

  static const PersistClass& ekoStaticClass() {
    static const PersistClass record = PersistClass::of<Pin>("Pin", 1);
    return record;
  }
  const PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const Persist& p) override { listClassMembers(p, *this); }
  void directMembers(const Persist& p) { serialize(p, "number", number); }
  bool operator==(const Pin& other) const { return number == other.number; }

  int number;
};

inline const persist::PersistClassDatabase SAMPLES = databaseOf<Clamp, Vice, Pin>();

template <typename T>
Listing member(T& value, const char* name = "value") {
  // Holds a reference to the variable and only the pointer to the name, so both must outlive the
  // listing.
  return [&value, name](const Persist& p) { serialize(p, name, value); };
}

/// The listings one after the other.
inline Listing all(std::vector<Listing> listings) {
  return [listings](const Persist& p) {
    for (const Listing& listing : listings) {
      listing(p);
    }
  };
}

/// Lists a pointer that owns nothing.
template <typename T>
Listing reference(T*& pointer, const char* name) {
  // Refers to the pointer itself and not to its target, so that reading can replace it.
  return [&pointer, name](const Persist& p) { serializePointer(p, name, pointer); };
}

}  // namespace Tarn::Testing
