#pragma once

#include <tarn/nc/persist/Persistable.h>

#include <string>
#include <utility>

namespace Tarn {

/// The host's name for the part of a machine that an axis moves, such as "head" or "table". Empty if none is given.
class TARN_API MachinePartId : public persist::Persistable {
 public:
  MachinePartId() = default;
  explicit MachinePartId(std::string id) : m_id(std::move(id)) {}
  explicit MachinePartId(char letter) : m_id(1, letter) {}
  /// Null is the empty id.
  explicit MachinePartId(const char* id) : m_id(id ? id : "") {}

  std::string id() const { return m_id; }
  /// Valid until the id is changed or destroyed.
  const char* c_str() const { return m_id.c_str(); }

  bool operator==(const MachinePartId& other) const { return m_id == other.m_id; }
  /// By unsigned bytes, a prefix first.
  bool operator<(const MachinePartId& other) const { return m_id < other.m_id; }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  std::string m_id;
};

}  // namespace Tarn
