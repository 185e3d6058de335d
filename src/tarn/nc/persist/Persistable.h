#pragma once

#include <tarn/Export.h>

namespace persist {

class Persist;
class PersistClass;

/// A class whose objects can be stored and read back. One listing of its members serves both directions.
///
/// Beside these operations such a class has, by convention (see Serialize.h):
/// - `static const PersistClass& ekoStaticClass()`, its one record, and
/// - `void directMembers(const Persist&)`, which lists its own members in their stored order.
class TARN_API Persistable {
 public:
  virtual ~Persistable() = default;

  /// The record of the object's most derived class.
  virtual const PersistClass& ekoDynamicClass() const = 0;

  /// Lists all members, between `startClassMembers` and `endClassMembers`.
  virtual void ekoListMembers(const Persist& p) = 0;

 protected:
  Persistable() = default;
  Persistable(const Persistable&) = default;
  Persistable& operator=(const Persistable&) = default;
};

}  // namespace persist
