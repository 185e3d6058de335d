#pragma once

#include <tarn/nc/machinedata/AxisInfo.h>

#include <initializer_list>
#include <optional>
#include <vector>

namespace Tarn {

/// The axes of a machine, in the order in which AxisValues gives their positions.
///
/// An index is expected to lie in [0, size()); another throws std::out_of_range.
class TARN_API AxisOrdering : public persist::Persistable {
 public:
  AxisOrdering() = default;
  /// That many axes without name or machine part; none for a negative count.
  explicit AxisOrdering(int count);
  AxisOrdering(std::initializer_list<AxisInfo> axes) : m_axisInfos(axes) {}
  explicit AxisOrdering(std::vector<AxisInfo> axes) : m_axisInfos(std::move(axes)) {}

  int size() const { return static_cast<int>(m_axisInfos.size()); }
  void append(const AxisInfo& axis) { m_axisInfos.push_back(axis); }

  AxisInfo axisInfo(int index) const;
  AxisName axisName(int index) const;
  MachinePartId machinePartId(int index) const;
  void setAxisInfo(int index, const AxisInfo& axis);

  /// The first axis that moves this machine part. An empty id finds nothing.
  std::optional<int> index(const MachinePartId& id) const;
  /// The first axis of this name, which may be empty.
  std::optional<int> index(const AxisName& name) const;
  /// By the machine part alone if that finds an axis, otherwise by the name alone.
  std::optional<int> index(const AxisInfo& axis) const;

  bool operator==(const AxisOrdering& other) const { return m_axisInfos == other.m_axisInfos; }

  /// Store it through a pointer member, which records this version, or with `serializeVersionedMembers`. Held by value
  /// in another listing, it reaches a member of version 2, which a writer refuses with persist::WritePersistException.
  static constexpr int currentVersion() { return s_version; }

  /// Lists the ordering by value in the layout of a version on which writer and reader agree.
  ///
  /// Version 1 holds names only. Read into an ordering that has at least as many axes, they change nothing.
  void serializeVersionedMembers(const persist::Persist& p, const char* name, int version);

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  static constexpr int s_version = 2;

  void adoptStoredNames(const std::vector<AxisName>& names);

  std::vector<AxisInfo> m_axisInfos;
};

}  // namespace Tarn
