#pragma once

#include <tarn/Export.h>

#include <functional>
#include <utility>

namespace persist {

/// What a medium must know of a persistable class: its stored name and version, and how to make an object of it.
///
/// A class has one record and is known by that record's address. Objects travel as untyped pointers, so an object must
/// have the same address as each base that its record names.
class TARN_API PersistClass {
 public:
  using CreateNew = std::function<void*()>;
  using TrueType = std::function<const PersistClass&(const void*)>;

  /// `name` and `base` must outlive the record; `base` may be null. A byte stream can only be read back with a name of
  /// less than 64 bytes, and readers see the low 16 bits of the version.
  PersistClass(const char* name, CreateNew createNew, TrueType trueType, const PersistClass* base, int version)
      : m_name(name),
        m_createNew(std::move(createNew)),
        m_trueType(std::move(trueType)),
        m_base(base),
        m_version(version) {}

  /// The record of a default-constructible class that has `ekoDynamicClass`.
  template <typename T>
  static PersistClass of(const char* name, int version, const PersistClass* base = nullptr) {
    const auto createNew = []() -> void* { return new T(); };
    const auto trueType = [](const void* object) -> const PersistClass& {
      return static_cast<const T*>(object)->ekoDynamicClass();
    };
    return {name, createNew, trueType, base, version};
  }

  const char* name() const { return m_name; }
  const PersistClass* base() const { return m_base; }
  int version() const { return m_version; }

  /// A new default object on the heap, which the caller owns.
  void* createNew() const { return m_createNew(); }

  /// The record of the most derived class of an object of this class.
  const PersistClass& trueType(const void* object) const { return m_trueType(object); }

  /// Whether this is `other` or derives from it.
  bool isA(const PersistClass& other) const { return this == &other || (m_base && m_base->isA(other)); }

 private:
  const char* m_name;
  CreateNew m_createNew;
  TrueType m_trueType;
  const PersistClass* m_base;
  int m_version;
};

}  // namespace persist
