#pragma once

#include <tarn/nc/persist/Persist.h>
#include <tarn/nc/persist/PersistClass.h>
#include <tarn/utils/math/Quantity.h>

#include <optional>
#include <vector>

/// The listings from which a class builds its own:
///
///     void Fixture::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
///
///     void Fixture::directMembers(const Persist& p) {
///       serialize(p, "m_height", m_height);
///       serializePointer(p, "m_axes", m_axes);
///       p.version(2);
///       serialize(p, "m_workOffset", m_workOffset);
///     }
///
/// A member that a reader skips, because the stored object is older, keeps its value.
namespace persist {

inline void serialize(const Persist& p, const char* name, bool& value) { p.boolMember(name, value); }
inline void serialize(const Persist& p, const char* name, int& value) { p.intMember(name, value); }
inline void serialize(const Persist& p, const char* name, std::size_t& value) { p.size_tMember(name, value); }
inline void serialize(const Persist& p, const char* name, double& value) { p.doubleMember(name, value); }
inline void serialize(const Persist& p, const char* name, std::string& value) { p.stringMember(name, value); }

/// A struct of "m_present" and, if that is true, "m_object".
TARN_API void serialize(const Persist& p, const char* name, std::optional<int>& value);

/// A quantity is a struct of the one double "val".
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Area& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Distance& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Energy& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Force& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Frequency& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Pressure& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Speed& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Time& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::Volume& value);
TARN_API void serialize(const Persist& p, const char* name, Tarn::Quantity::VolumeRemovalRate& value);

/// The body of `T::ekoListMembers`.
template <typename T>
void listClassMembers(const Persist& p, T& object) {
  p.startClassMembers(T::ekoStaticClass());
  object.directMembers(p);
  p.endClassMembers();
}

/// An object held by value. No version is stored for it: see `IPersistServer::version`.
template <typename T>
void serializeObject(const Persist& p, const char* name, T& object) {
  p.startObjectMember(name, object.ekoDynamicClass());
  object.ekoListMembers(p);
  p.endObjectMember();
}

/// A pointer, which may be null and may share its target with others.
///
/// A reader overwrites the pointer without deleting its old target. A new target is stored before its members are read,
/// so the caller can delete it if reading them throws.
template <typename T>
void serializePointer(const Persist& p, const char* name, T*& pointer) {
  void* object = pointer;
  const bool membersFollow = p.startPointerMember(name, T::ekoStaticClass(), object);
  pointer = static_cast<T*>(object);
  if (membersFollow) {
    serializeObject(p, name, *pointer);
  }
  p.endPointerMember();
}

/// A list of objects held by value: a struct of "m_size" and the array "m_array".
///
/// A stored size may be false, so the list grows only as elements arrive. That needs an element class with at least one
/// member that is always read.
template <typename T>
void serialize(const Persist& p, const char* name, std::vector<T>& list) {
  p.startStruct("List", name);
  std::size_t size = list.size();
  serialize(p, "m_size", size);
  if (size < list.size()) {
    list.resize(size);
  }
  p.startArrayMember("m_array", size);
  for (std::size_t i = 0; i < size; ++i) {
    serializeObject(p, "item", i < list.size() ? list[i] : list.emplace_back());
  }
  p.endArrayMember();
  p.endStruct();
}

}  // namespace persist
