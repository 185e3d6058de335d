#pragma once

#include <tarn/Export.h>

#include <cstddef>
#include <string>

namespace persist {

class PersistClass;

/// One direction of one medium. A class lists its members to it, in a fixed order and under fixed names: a writer takes
/// each value from the variable, a reader assigns it.
///
/// A server, and everything it points to, is used by one thread at a time.
class TARN_API IPersistServer {
 public:
  virtual bool reading() const = 0;
  virtual bool writing() const = 0;

  /// The members that follow in the current object exist since class version `n`. A reader leaves them as they are
  /// when the stored object is older.
  ///
  /// Only a pointer member stores a version. An object held by value, and the top level, count as version 0, so a
  /// reader never reads their gated members; that keeps data of older versions readable. A writer therefore refuses
  /// such a member with WritePersistException rather than store what would not be read back. Store a class that has
  /// versions through a pointer.
  virtual void version(int n) const = 0;

  /// A named group of members that is not an object: a list, an optional value, a quantity.
  virtual void startStruct(const char* type, const char* name) const = 0;
  virtual void endStruct() const = 0;

  virtual void startClassMembers(const PersistClass& cls) const = 0;
  virtual void endClassMembers() const = 0;

  /// A sequence of `count` elements, each listed as "item". The count is not stored.
  virtual void startArrayMember(const char* name, std::size_t count) const = 0;
  virtual void endArrayMember() const = 0;

  /// An object held by value, or the target of a pointer member.
  virtual void startObjectMember(const char* name, const PersistClass& cls) const = 0;
  virtual void endObjectMember() const = 0;

  /// A pointer to the declared class `cls`. Each object is stored once, and referred to after that.
  ///
  /// True means that the target must be listed next, as an object member of the same name: a writer meets it for the
  /// first time, or a reader has just created it for the caller to own. A reader throws ReadPersistException for a
  /// stored object that is not a `cls`. `endPointerMember` follows in every case.
  virtual bool startPointerMember(const char* name, const PersistClass& cls, void*& object) const = 0;
  virtual void endPointerMember() const = 0;

  virtual void boolMember(const char* name, bool& value) const = 0;
  virtual void intMember(const char* name, int& value) const = 0;
  virtual void size_tMember(const char* name, std::size_t& value) const = 0;
  virtual void doubleMember(const char* name, double& value) const = 0;
  virtual void stringMember(const char* name, std::string& value) const = 0;

  /// Stored as `intMember(name, value)`. Readers do not check the limits.
  virtual void enumMember(const char* type, int minimum, int maximum, const char* name, int& value) const = 0;

  virtual ~IPersistServer() = default;

 protected:
  IPersistServer() = default;
  IPersistServer(const IPersistServer&) = default;
  IPersistServer& operator=(const IPersistServer&) = default;
};

}  // namespace persist
