/*
 * Pins the stored form of the machine data classes, as bytes and as a node tree, and checks that
 * it reads back equal. Objects written through a pointer carry a header with class name and
 * version, which the reader looks up in a class database. Objects held by value have no such
 * header, so the version must be given or is taken to be the first. AxisOrdering and MotionContext
 * exist in two versions, and the later tests read the older one, also into objects that already
 * hold data.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValueRange.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/machinedata/MotionContext.h>
#include <tarn/nc/machinedata/NcClassDatabasePopulator.h>

#include <gmock/gmock.h>

#include "support/Persistence.h"

namespace Tarn::Testing {
namespace {

using persist::Persist;

const persist::PersistClassDatabase ALL_CLASSES =
    databaseOf<AxisInfo, AxisName, AxisOrdering, AxisValue, AxisValueRange, AxisValues, MachinePartId, MotionContext,
               PatternInstanceId>();

const AxisOrdering HEAD_AND_TABLE = {{"head", "X"}, {"table", "C"}};

// The program id stays unset on purpose, so the stored forms below cover both an absent and a
// present optional value.
MotionContext sampleContext() {
  MotionContext context;
  context.setToolpathId(7);
  context.setMachineId(3);
  context.setWorkOffset(54);
  context.openPattern(5);
  context.setPatternInstance(2);
  return context;
}

/// The names below a node, with the type text of each inner node: "name:type(children)".
std::string outline(const PersistNode& node) {
  // A leaf gives only its name, so an outline fixes the shape of the tree; the values are checked
  // by reading the tree back.
  if (node.hasValue()) {
    return node.getName();
  }
  std::string text = node.getName() + ":" + node.getType() + "(";
  for (std::size_t i = 0; i < node.getNumberOfChildren(); ++i) {
    text += (i > 0 ? " " : "") + outline(node.getChildAt(i));
  }
  return text + ")";
}

// In nodes the size is split into two halves, while in bytes it is one eight-byte number. Empty
// items describe an empty list.
std::string listOutline(const std::string& name, const std::string& items) {
  return name + ":struct(m_size:size_t(LowValue HighValue) m_array:array(" + items + "))";
}

/// Through a pointer member the object gives exactly these bytes and nodes, comes back equal from both, and does not
/// come back from any shorter bytes.
template <typename T>
void expectStoredAs(T object, const std::string& words, const std::string& members) {
  // The object is taken by value, which gives a modifiable copy even when a constant such as
  // HEAD_AND_TABLE is passed.
  const std::string className = T::ekoStaticClass().name();
  SCOPED_TRACE(className);
  const std::string bytes = bytesOf(words);
  EXPECT_EQ(writeBytes(pointerTo(object)), bytes);
  PersistNode root;
  writeNodes(root, pointerTo(object));
  EXPECT_EQ(outline(root), "object:pointer(object:" + className + "(" + members + "))");

  std::unique_ptr<T> read;
  readBytes(bytes, ALL_CLASSES, pointerInto(read));
  EXPECT_EQ(*read, object);
  readNodes(root, ALL_CLASSES, pointerInto(read));
  EXPECT_EQ(*read, object);
  // Cutting at every length covers breaks in the header, the class name and the members; a short
  // record must throw rather than yield a partly filled object.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_THROW(readBytes(bytes.substr(0, length), ALL_CLASSES, pointerInto(read)), persist::ReadPersistException)
        << length;
  }
}

TEST(MachineDataPersistence, EachClassHasItsStoredForm) {
  // This stands where the versioned classes further down store 02 00 as their version. Numbers are
  // little-endian, and texts follow a two-byte length, as in 08 00 before AxisName.
  const std::string unchanged = "FF FF E9 03 ";
  const std::string ninety = " 00 00 00 00 00 80 56 40 ";
  const std::string zero = " 00 00 00 00 00 00 00 00 ";
  const std::string one = " 01 00 00 00 00 00 00 00 ";
  const std::string two = " 02 00 00 00 00 00 00 00 ";
  const std::string axis = "m_name:AxisName(m_name) m_id:MachinePartId(m_ID)";
  const std::string pattern = "m_patternId m_patternInstanceNum";

  expectStoredAs(AxisName("X"), unchanged + "08 00 'AxisName 01 00 'X", "m_name");
  expectStoredAs(MachinePartId("head"), unchanged + "0D 00 'MachinePartId 04 00 'head", "m_ID");
  // The name is stored before the part, the reverse of the constructor's order. Members held by
  // value add no class header of their own.
  expectStoredAs(AxisInfo("head", "X"), unchanged + "08 00 'AxisInfo 01 00 'X 04 00 'head", axis);
  expectStoredAs(AxisValue(90), unchanged + "09 00 'AxisValue" + ninety, "m_value");
  expectStoredAs(AxisValueRange(0, 90), unchanged + "0E 00 'AxisValueRange" + zero + ninety,
                 "m_min:AxisValue(m_value) m_max:AxisValue(m_value)");
  expectStoredAs(AxisValues{90.0, 0.0}, unchanged + "0A 00 'AxisValues" + two + ninety + zero,
                 listOutline("m_values", "item1:AxisValue(m_value) item2:AxisValue(m_value)"));
  expectStoredAs(PatternInstanceId(5, 2), unchanged + "11 00 'PatternInstanceId 05 00 00 00 02 00 00 00", pattern);
  // Version 2 still writes the list of plain names, here empty with size 0, ahead of the full axis
  // entries.
  expectStoredAs(HEAD_AND_TABLE,
                 "FF FF 02 00 0C 00 'AxisOrdering" + zero + two + "01 00 'X 04 00 'head 01 00 'C 05 00 'table",
                 listOutline("m_names", "") + " " +
                     listOutline("m_axisInfos", "item1:AxisInfo(" + axis + ") item2:AxisInfo(" + axis + ")"));
  // An absent optional is the single byte 00; a present one is 01 and its value, so work offset 54
  // gives 01 36 00 00 00. The machine id comes last, after the patterns.
  expectStoredAs(
      sampleContext(),
      "FF FF 02 00 0D 00 'MotionContext 07 00 00 00 00 01 36 00 00 00" + one + "05 00 00 00 02 00 00 00 03 00 00 00",
      "m_toolpathId m_ncProgramId:struct(m_present) m_workOffset:struct(m_present m_object) " +
          listOutline("m_parentPatterns", "item1:PatternInstanceId(" + pattern + ")") + " m_machineId");
}

TEST(MachineDataPersistence, LaterPointersReferToTheObjectOrItsClass) {
  const std::string members =
      "07 00 00 00 00 01 36 00 00 00 01 00 00 00 00 00 00 00 05 00 00 00 02 00 00 00 03 00 00 00";
  // A fresh context: both ids -1, no program, no work offset, no pattern.
  const std::string otherMembers = "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 FF FF FF FF";
  MotionContext first = sampleContext();
  MotionContext second;
  const std::string bytes = writeBytes([&](const Persist& p) {
    // Serializing takes the pointer by reference because the same call replaces it when reading.
    MotionContext* pointers[] = {&first, &first, &second, nullptr};
    for (MotionContext*& pointer : pointers) {
      serializePointer(p, "object", pointer);
    }
  });
  // The class is numbered 1 and the first object 2. The repeated pointer is therefore just 02 00,
  // the second object names its class as 1 with the top bit set, stored as 01 80, and null is 00
  // 00.
  EXPECT_EQ(bytes, bytesOf("FF FF 02 00 0D 00 'MotionContext " + members + " 02 00 01 80 " + otherMembers + " 00 00"));

  // The last slot starts out non-null to prove that reading a null pointer clears it.
  MotionContext* read[] = {nullptr, nullptr, nullptr, &first};
  readBytes(bytes, ALL_CLASSES, [&](const Persist& p) {
    for (MotionContext*& pointer : read) {
      serializePointer(p, "object", pointer);
    }
  });
  // Slot 1 gets no owner of its own, since it points to the object of slot 0 and a second owner
  // would delete it twice.
  const std::unique_ptr<MotionContext> readFirst(read[0]);
  const std::unique_ptr<MotionContext> readSecond(read[2]);
  EXPECT_EQ(*readFirst, first);
  EXPECT_EQ(read[1], readFirst.get());
  EXPECT_EQ(*readSecond, second);
  EXPECT_EQ(read[3], nullptr);
}

TEST(MachineDataPersistence, ThePopulatorAddsTheTwoVersionedClasses) {
  persist::PersistClassDatabase database;
  NcClassDatabasePopulator().populate(database);
  // Addresses are compared, so the database must hold the class's own description and not an equal
  // copy.
  EXPECT_EQ(database.lookUpClass("MotionContext"), &MotionContext().ekoDynamicClass());
  EXPECT_EQ(database.lookUpClass("AxisOrdering"), &AxisOrdering().ekoDynamicClass());
  EXPECT_EQ(database.lookUpClass("AxisValue"), nullptr);
}

TEST(MachineDataPersistence, ReadsRecordsOfVersion1) {
  std::unique_ptr<AxisOrdering> ordering;
  // Version 1 holds a size and plain names only, so the axes come back without parts.
  readBytes(bytesOf("FF FF 01 00 0C 00 'AxisOrdering 03 00 00 00 00 00 00 00 01 00 'X 01 00 'Y 01 00 'Z"), ALL_CLASSES,
            pointerInto(ordering));
  EXPECT_EQ(*ordering, (AxisOrdering{{"", "X"}, {"", "Y"}, {"", "Z"}}));

  std::unique_ptr<MotionContext> context;
  // This record ends after the empty pattern list. Version 1 has no machine id, which leaves the
  // new context at -1.
  readBytes(bytesOf("FF FF 01 00 0D 00 'MotionContext 07 00 00 00 01 09 00 00 00 00 00 00 00 00 00 00 00 00"),
            ALL_CLASSES, pointerInto(context));
  EXPECT_EQ(std::tuple(context->toolpathId(), context->ncProgramId(), context->machineId()), std::tuple(7, 9, -1));
}

template <typename T>
T copyInVersion(Medium medium, int version, T written, T target) {
  transfer(
      medium, {}, [&](const Persist& p) { written.serializeVersionedMembers(p, "object", version); },
      [&](const Persist& p) { target.serializeVersionedMembers(p, "object", version); });
  return target;
}

TEST(MachineDataPersistence, AVersionedClassHeldByValueIsRefusedByTheWriterAndReadInItsFirstVersion) {
  int after = 12345;
  for (const Medium medium : {Medium::BYTES, Medium::NODES}) {
    MotionContext context = sampleContext();
    AxisOrdering ordering = HEAD_AND_TABLE;
    const auto thenAfter = [&](auto& object) {
      return [&](const Persist& p) {
        serializeObject(p, "object", object);
        serialize(p, "after", after);
      };
    };
    // The reading side does nothing, so the exception can only come from the writer. Without a
    // header the reader could not tell version 2 from version 1.
    EXPECT_THROW(transfer(medium, {}, thenAfter(context), [](const Persist&) {}), persist::WritePersistException);
    EXPECT_THROW(transfer(medium, {}, thenAfter(ordering), [](const Persist&) {}), persist::WritePersistException);

    // What the first version stored by value is still read, and all that follows it.
    MotionContext read;
    // Version 1 does not store the machine id, so this 8 must survive the read while the stored 3
    // is lost.
    read.setMachineId(8);
    int readAfter = 0;
    transfer(
        medium, {},
        [&](const Persist& p) {
          context.serializeVersionedMembers(p, "object", 1);
          serialize(p, "after", after);
        },
        [&](const Persist& p) {
          serializeObject(p, "object", read);
          // Reading 12345 here shows that the object consumed exactly its own data; a single
          // member too many or too few would shift this value.
          serialize(p, "after", readAfter);
        });
    MotionContext expected = sampleContext();
    expected.setMachineId(8);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(readAfter, 12345);
  }
}

TEST(MachineDataPersistence, VersionedListingsByValueStayInStep) {
  for (const Medium medium : {Medium::BYTES, Medium::NODES}) {
    EXPECT_EQ(copyInVersion(medium, 2, HEAD_AND_TABLE, AxisOrdering(3)), HEAD_AND_TABLE);
    // From version 1 come the two names X and C. They replace a target of one entry, but a target
    // that already has three keeps its own entries.
    EXPECT_EQ(copyInVersion(medium, 1, HEAD_AND_TABLE, AxisOrdering(1)), (AxisOrdering{{"", "X"}, {"", "C"}}));
    EXPECT_EQ(copyInVersion(medium, 1, HEAD_AND_TABLE, AxisOrdering(3)), AxisOrdering(3));

    EXPECT_EQ(copyInVersion(medium, 2, sampleContext(), {}), sampleContext());
    MotionContext otherMachine;
    otherMachine.setMachineId(8);
    MotionContext expected = sampleContext();
    expected.setMachineId(8);
    // Version 2 restores the whole context, while version 1 leaves the target's machine id 8 in
    // place.
    EXPECT_EQ(copyInVersion(medium, 1, sampleContext(), otherMachine), expected);
  }
}

}  // namespace
}  // namespace Tarn::Testing
