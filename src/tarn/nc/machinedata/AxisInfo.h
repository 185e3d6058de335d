/*
 * Pairs the part that an axis moves with the axis's name, as the element type that AxisOrdering
 * stores and searches. The getters return copies, so a change to one reaches the axis only through
 * the setters. Two are equal only if both name and part agree.
 */
#pragma once

#include <tarn/nc/machinedata/AxisName.h>
#include <tarn/nc/machinedata/MachinePartId.h>

namespace Tarn {

/// One axis of a machine: the part that it moves, and its name. Every constructor takes the part first.
class TARN_API AxisInfo : public persist::Persistable {
 public:
  AxisInfo() = default;
  AxisInfo(const std::string& machinePartId, const std::string& name) : m_name(name), m_id(machinePartId) {}
  // Both parameters have one type, so swapped arguments still compile: ('H', 'C') is axis "C"
  // moving part "H".
  AxisInfo(char machinePartId, char name) : m_name(name), m_id(machinePartId) {}
  AxisInfo(const char* machinePartId, const char* name) : m_name(name), m_id(machinePartId) {}
  AxisInfo(MachinePartId machinePartId, AxisName name) : m_name(std::move(name)), m_id(std::move(machinePartId)) {}

  // AxisOrdering's lookup takes this getter by member pointer and needs the exact return type, by
  // value.
  AxisName getName() const { return m_name; }
  std::string getNameStr() const { return m_name.getName(); }
  void setName(AxisName name) { m_name = std::move(name); }

  MachinePartId getMachinePartId() const { return m_id; }
  std::string getMachinePartIdStr() const { return m_id.id(); }
  void setMachinePartId(MachinePartId id) { m_id = std::move(id); }

  bool operator==(const AxisInfo& other) const { return m_name == other.m_name && m_id == other.m_id; }

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  AxisName m_name;
  MachinePartId m_id;
};

}  // namespace Tarn
