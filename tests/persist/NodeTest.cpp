/*
 * Checks the tree form of persisted data: listings are written into a PersistNode, which is then
 * inspected, or changed by hand and read back. Names, types, versions and object ids live in the
 * nodes, so a test can alter one of them to imitate old or damaged data. Most values need an
 * enclosing struct or object, and each start call needs its end call to lead back to the parent
 * node.
 */
#include <gmock/gmock.h>

#include "Samples.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using persist::ReadPersistException;

TEST(NodePersist, SizesPointersAndQuantitiesHaveTheirShape) {
  std::size_t size = 0x100000005;
  Quantity::Time time(1.5);
  Pin pin;
  Pin* none = nullptr;
  PersistNode root;
  writeNodes(root, inStruct(all({member(size, "size"), member(time, "time"), pointerTo(pin, "first"),
                                 pointerTo(pin, "again"), reference(none, "none")})));
  EXPECT_EQ(root.getChild("size").getChild("LowValue").get<unsigned>(), 5u);
  EXPECT_EQ(root.getChild("size").getChild("HighValue").get<unsigned>(), 1u);
  EXPECT_EQ(root.getChild("time").getChild("val").get<double>(), 1.5);
  // The second pointer to the same pin holds nothing but the id. Unlike in the binary form, the
  // class takes no id, so the first object has 1.
  EXPECT_EQ(root.getChild("again").getNumberOfChildren(), 1u);
  EXPECT_EQ(root.getChild("again").getChild("objectId").get<unsigned>(), 1u);
  EXPECT_EQ(root.getChild("none").getNumberOfChildren(), 0u);
  EXPECT_EQ(root.getChild("none").getFlags(), 1u);
}

TEST(NodePersist, ArrayElementsAreNumberedWhateverTheirKind) {
  // The array announces two elements, and the same function serves writing and reading, so both
  // sides agree on the structure.
  const auto array = [](const Listing& elements) {
    return inStruct([elements](const Persist& p) {
      p.startArrayMember("array", 2);
      elements(p);
      p.endArrayMember();
    });
  };
  Pin pin(7);
  int number = 8;
  PersistNode root;
  writeNodes(root, array(all({pointerTo(pin, "item"), member(number, "item")})));
  // A pointer's object sits one level below its numbered element, under its own name, whereas a
  // plain value is stored in the numbered element itself.
  EXPECT_EQ(root.getChild("array").getChild("item1").getChild("item").getType(), "Pin");
  EXPECT_EQ(root.getChild("array").getChild("item2").get<int>(), 8);

  std::unique_ptr<Pin> readPin;
  int readNumber = 0;
  readNodes(root, SAMPLES, array(all({pointerInto(readPin, "item"), member(readNumber, "item")})));
  EXPECT_EQ(readPin->number, 7);
  EXPECT_EQ(readNumber, 8);
}

TEST(NodePersist, ASecondTopLevelMemberTakesTheRootAgain) {
  int width = 1;
  int height = 2;
  Pin pin;
  PersistNode root;
  writeNodes(root, [&](const Persist& p) {
    p.startStruct("Size", "size");
    serialize(p, "width", width);
    serialize(p, "height", height);
    p.endStruct();
    serializeObject(p, "pin", pin);
  });
  // The pin renames and retypes the root but keeps the children already there: width and height
  // from the struct and one from the pin make three.
  EXPECT_EQ(std::tuple(root.getName(), root.getType(), root.getNumberOfChildren()), std::tuple("pin", "Pin", 3u));
}

TEST(NodePersist, TheVersionOfTheNodeGatesItsMembers) {
  Clamp clamp;
  clamp.width = 3;
  clamp.height = 4;
  PersistNode root;
  writeNodes(root, pointerTo(clamp));
  // Both members are in the tree, but the changed version makes the reader skip height, which
  // keeps its initial -1 instead of becoming 4.
  root.getChild("object").setVersion(0x10001);
  std::unique_ptr<Clamp> read;
  readNodes(root, SAMPLES, pointerInto(read));
  EXPECT_EQ(std::pair(read->width, read->height), std::pair(3, -1));
}

TEST(NodePersist, AStructIsLeftEvenIfAVersionInsideItClosesTheGate) {
  const auto listing = [](int& after) {
    return inStruct([&after](const Persist& p) {
      p.startObjectMember("object", Pin::ekoStaticClass());
      p.startStruct("Group", "group");
      // Pin has version 1, so asking for 2 shuts out what follows. The endStruct must still step
      // back up; otherwise endObjectMember would leave the wrong node and after would be looked
      // for in the wrong place.
      p.version(2);
      p.endStruct();
      p.endObjectMember();
      serialize(p, "after", after);
    });
  };
  int written = 5;
  int read = 0;
  PersistNode root;
  writeNodes(root, listing(written));
  readNodes(root, SAMPLES, listing(read));
  EXPECT_EQ(read, 5);
}

TEST(NodePersist, RefusesATreeThatDoesNotFitTheListing) {
  std::vector<Pin> pins = {1, 2};
  int number = 0;
  PersistNode root;
  writeNodes(root, inStruct(all({member(pins, "pins"), member(number, "number")})));
  const auto read = [&](const Listing& listing) { readNodes(root, SAMPLES, inStruct(listing)); };

  EXPECT_THROW(read(member(number, "missing")), ReadPersistException);
  double real = 0;
  EXPECT_THROW(read(member(real, "number")), RuntimeException);

  // The size becomes 2^40 + 2 while the tree still holds two pins, so the reader must fail on the
  // missing elements without first reserving room for all of them.
  root.getChild("pins").getChild("m_size").getChild("HighValue").set(0x100u);
  EXPECT_THROW(read(member(pins, "pins")), ReadPersistException);
  EXPECT_LT(pins.capacity(), 100u);

  // This read enters no object before the pointer, so id 1 refers to nothing.
  root.addChild("pointer").addChild("objectId").set(1u);
  Pin* pointer = nullptr;
  EXPECT_THROW(read(reference(pointer, "pointer")), std::out_of_range);
}

TEST(NodePersist, MisuseThrows) {
  int number = 0;
  std::size_t size = 0;
  // Values and an array with no struct around them, and an end without a start. Each must be
  // refused in writing as well as in reading.
  const Listing misuses[] = {member(number), member(size), [](const Persist& p) { p.startArrayMember("array", 0); },
                             [](const Persist& p) { p.endObjectMember(); }};
  for (const Listing& misuse : misuses) {
    PersistNode root;
    EXPECT_THROW(writeNodes(root, misuse), RuntimeException);
    EXPECT_THROW(readNodes(root, SAMPLES, misuse), RuntimeException);
  }
}

TEST(NodePersist, AMemberLeftOpenIsReportedUnlessTheDataWasAtFault) {
  PersistNode root;
  ExpectedReports reports;
  // The struct is never ended, so both closing conditions fail: the current node is not back above
  // the root, and an array index is still held.
  writeNodes(root, [](const Persist& p) { p.startStruct("Top", "top"); });
  EXPECT_THAT(reports.take(), testing::ElementsAre("EXPECTS:!m_currentNode || m_currentNode == m_rootNode->getParent()",
                                                   "EXPECTS:m_arrayIndices.empty()"));
  int number = 0;
  // The tree has no number, so the exception skips the end of the struct. Though it is caught
  // inside the listing and readNodes returns normally, the open struct must go unreported, because
  // the data caused it.
  readNodes(root, SAMPLES, [&](const Persist& p) { EXPECT_THROW(inStruct(member(number))(p), ReadPersistException); });
  EXPECT_THAT(reports.take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tarn::Testing
