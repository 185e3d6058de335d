// The stored form of the machine data. Files depend on every class name, version, member name and order here.

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValueRange.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/machinedata/MotionContext.h>
#include <tarn/nc/machinedata/NcClassDatabasePopulator.h>
#include <tarn/nc/persist/PersistClassDatabase.h>
#include <tarn/nc/persist/Serialize.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

using persist::Persist;
using persist::PersistClass;

namespace {

/// The version under which a class is stored whose members have never changed.
constexpr int UNCHANGED = 1001;

// Built on first use, so that a static initialiser anywhere may ask for it.
template <typename T>
const PersistClass& recordOf(const char* name, int version) {
  // There is one record for each T. The first call fixes its name and version, and later calls
  // return the same object whatever they pass.
  static const PersistClass record = PersistClass::of<T>(name, version);
  return record;
}

// Built no later than at load, the records also outlive the host's statics, whose destructors may store data.
[[maybe_unused]] const PersistClass* const RECORDS[] = {
    &AxisInfo::ekoStaticClass(),      &AxisName::ekoStaticClass(),       &AxisOrdering::ekoStaticClass(),
    &AxisValue::ekoStaticClass(),     &AxisValueRange::ekoStaticClass(), &AxisValues::ekoStaticClass(),
    &MachinePartId::ekoStaticClass(), &MotionContext::ekoStaticClass(),  &PatternInstanceId::ekoStaticClass(),
};

// Lists an object by value in a version that the caller chose. It opens and closes the object and
// its class itself and leaves the members to the callback, which picks them by version instead of
// calling directMembers.
template <typename T, typename Members>
void listInVersion(const Persist& p, const char* name, T& object, int version, Members listMembers) {
  // Both checks stand before the first call on p, so that they come before anything of the object
  // is listed.
  TARN_EXPECTS(version > 0);
  TARN_CHECK(version <= T::currentVersion(), "EXPECTS:version <= currentVersion()");
  p.startObjectMember(name, object.ekoDynamicClass());
  p.startClassMembers(T::ekoStaticClass());
  listMembers();
  p.endClassMembers();
  p.endObjectMember();
}

}  // namespace

const PersistClass& AxisInfo::ekoStaticClass() { return recordOf<AxisInfo>("AxisInfo", UNCHANGED); }
const PersistClass& AxisName::ekoStaticClass() { return recordOf<AxisName>("AxisName", UNCHANGED); }
// The version comes from s_version, which is also the limit that listInVersion checks. Raising it
// needs a matching step in directMembers and in serializeVersionedMembers.
const PersistClass& AxisOrdering::ekoStaticClass() { return recordOf<AxisOrdering>("AxisOrdering", s_version); }
const PersistClass& AxisValue::ekoStaticClass() { return recordOf<AxisValue>("AxisValue", UNCHANGED); }
const PersistClass& AxisValueRange::ekoStaticClass() { return recordOf<AxisValueRange>("AxisValueRange", UNCHANGED); }
const PersistClass& AxisValues::ekoStaticClass() { return recordOf<AxisValues>("AxisValues", UNCHANGED); }
const PersistClass& MachinePartId::ekoStaticClass() { return recordOf<MachinePartId>("MachinePartId", UNCHANGED); }
const PersistClass& MotionContext::ekoStaticClass() { return recordOf<MotionContext>("MotionContext", s_version); }
const PersistClass& PatternInstanceId::ekoStaticClass() {
  return recordOf<PatternInstanceId>("PatternInstanceId", UNCHANGED);
}

// Each of these overrides passes *this as its own class, so that the template is instantiated for
// that class and not for the base.
void AxisInfo::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void AxisName::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void AxisOrdering::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void AxisValue::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void AxisValueRange::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void AxisValues::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void MachinePartId::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void MotionContext::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }
void PatternInstanceId::ekoListMembers(const Persist& p) { listClassMembers(p, *this); }

void NcClassDatabasePopulator::populate(persist::PersistClassDatabase& db) const {
  // These are the two classes with a version of their own. The database is handed pointers to the
  // static records, not new objects.
  for (const PersistClass* record : {&MotionContext::ekoStaticClass(), &AxisOrdering::ekoStaticClass()}) {
    db.addClass(record->name(), record);
  }
}

void AxisName::directMembers(const Persist& p) { serialize(p, "m_name", m_name); }
// The stored name is "m_ID", unlike the member and unlike "m_id" in AxisInfo. Stored data depends
// on that spelling.
void MachinePartId::directMembers(const Persist& p) { serialize(p, "m_ID", m_id); }
void AxisValue::directMembers(const Persist& p) { serialize(p, "m_value", m_value); }
void AxisValues::directMembers(const Persist& p) { serialize(p, "m_values", m_values); }

void AxisInfo::directMembers(const Persist& p) {
  // The name is stored before the part, the reverse of the constructors' order.
  serializeObject(p, "m_name", m_name);
  serializeObject(p, "m_id", m_id);
}

void AxisValueRange::directMembers(const Persist& p) {
  serializeObject(p, "m_min", m_min);
  serializeObject(p, "m_max", m_max);
}

void PatternInstanceId::directMembers(const Persist& p) {
  serialize(p, "m_patternId", m_patternId);
  serialize(p, "m_patternInstanceNum", m_patternInstanceNum);
}

// Version 1 stored names only. Version 2 leaves that list empty and adds the whole axes.
void AxisOrdering::directMembers(const Persist& p) {
  // Empty when writing, and filled when reading data that holds a list of names.
  std::vector<AxisName> names;
  serialize(p, "m_names", names);
  p.version(2);
  serialize(p, "m_axisInfos", m_axisInfos);
  // Comes after both lists, since it compares their sizes. With an empty list of names it does
  // nothing, so axes read in version 2 stay as they are.
  adoptStoredNames(names);
}

void AxisOrdering::serializeVersionedMembers(const Persist& p, const char* name, int version) {
  listInVersion(p, name, *this, version, [&] {
    std::vector<AxisName> names;
    if (version >= 2) {
      serialize(p, "m_names", names);
      serialize(p, "m_axisInfos", m_axisInfos);
    } else {
      // A version 1 writer needs the names taken from the axes beforehand. The machine parts are
      // not stored in this layout.
      for (const AxisInfo& axis : m_axisInfos) {
        names.push_back(axis.getName());
      }
      serialize(p, "m_names", names);
    }
    // This runs when writing too. Three axes then yield three names, 3 < 3 is false, and the axes
    // keep their parts.
    adoptStoredNames(names);
  });
}

void AxisOrdering::adoptStoredNames(const std::vector<AxisName>& names) {
  // Only a longer list of names replaces the axes. Three names read into an ordering of two axes
  // give three axes without parts; read into three or more axes, they change nothing. Loosening
  // the test to include equal sizes would wipe the parts of an ordering that is being written in
  // version 1.
  if (m_axisInfos.size() < names.size()) {
    m_axisInfos.clear();
    for (const AxisName& name : names) {
      m_axisInfos.emplace_back(MachinePartId(), name);
    }
  }
}

void MotionContext::directMembers(const Persist& p) {
  // The members of version 1 come first and the machine id follows the version step, the same
  // order as in serializeVersionedMembers. The two must stay in step.
  serializeV1(p);
  p.version(2);
  serialize(p, "m_machineId", m_machineId);
}

void MotionContext::serializeVersionedMembers(const Persist& p, const char* name, int version) {
  listInVersion(p, name, *this, version, [&] {
    serializeV1(p);
    // In version 1 the machine id is not touched. A context that starts out fresh keeps -1 and is
    // not valid until setMachineId is called.
    if (version >= 2) {
      serialize(p, "m_machineId", m_machineId);
    }
  });
}

// Shared by both ways of storing a context, so its members and their order are the layout of
// version 1. A new member belongs behind a later version step, not here.
void MotionContext::serializeV1(const Persist& p) {
  serialize(p, "m_toolpathId", m_toolpathId);
  serialize(p, "m_ncProgramId", m_ncProgramId);
  serialize(p, "m_workOffset", m_workOffset);
  serialize(p, "m_parentPatterns", m_parentPatterns);
}

}  // namespace Tarn
