#pragma once

#include <tarn/nc/machinedata/PatternInstanceId.h>

#include <optional>
#include <vector>

namespace Tarn {

/// Where a stretch of motion belongs: its toolpath, machine, NC program and work offset, and the repeated patterns that
/// it lies in.
///
/// Ids and the work offset are expected not to be negative. The toolpath and machine ids are -1 until they are set.
class TARN_API MotionContext : public persist::Persistable {
 public:
  int toolpathId() const { return m_toolpathId; }
  int machineId() const { return m_machineId; }
  std::optional<int> ncProgramId() const { return m_ncProgramId; }

  void setToolpathId(int id);
  void setMachineId(int id);
  void setNcProgramId(int id);
  void setWorkOffset(int workOffset);

  /// Starts a pattern, as yet without an instance. Expects the enclosing pattern, if any, to have one.
  void openPattern(int id);
  /// Starts an instance of the innermost pattern, counted from 1. Expects an open pattern; does nothing without one.
  void setPatternInstance(int instance);
  /// Ends the innermost pattern. Expects an open pattern; does nothing without one.
  void closePattern();

  /// Whether the toolpath, the machine and the instance of the innermost pattern, if any, are known.
  bool isValid() const;

  /// The same toolpath, machine and pattern instances.
  bool isContextCompatible(const MotionContext& other) const;

  /// Compatible, and the same work offset. The NC program is not compared.
  bool operator==(const MotionContext& other) const;

  /// Store it through a pointer member, which records this version, or with `serializeVersionedMembers`. Held by value
  /// in another listing, it reaches a member of version 2, which a writer refuses with persist::WritePersistException.
  static constexpr int currentVersion() { return s_version; }

  /// Lists the context by value in the layout of a version on which writer and reader agree. Version 1 has no machine.
  void serializeVersionedMembers(const persist::Persist& p, const char* name, int version);

  static const persist::PersistClass& ekoStaticClass();
  const persist::PersistClass& ekoDynamicClass() const override { return ekoStaticClass(); }
  void ekoListMembers(const persist::Persist& p) override;
  void directMembers(const persist::Persist& p);

 private:
  static constexpr int s_version = 2;

  bool isInstanceKnown() const;
  void serializeV1(const persist::Persist& p);

  int m_toolpathId = -1;
  int m_machineId = -1;
  std::optional<int> m_ncProgramId;
  std::optional<int> m_workOffset;
  std::vector<PatternInstanceId> m_parentPatterns;  // innermost last
};

}  // namespace Tarn
