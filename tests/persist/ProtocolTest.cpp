/*
 * Pins down what the persistence layer keeps, skips and refuses when members are written to a
 * medium and read back. Most tests build one listing over source variables and one over targets
 * and give both to copy, which runs transfer for the medium of the test instance, so that each
 * case holds for bytes and for nodes alike. A listing is a callable that takes a Persist, and the
 * order of its calls is the order of the data. Targets start with values that differ from the
 * expected result wherever a read has to be proved.
 */
#include <gmock/gmock.h>

#include "Samples.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using persist::ReadPersistException;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

class BothMedia : public testing::TestWithParam<Medium> {
 protected:
  // Registers the whole sample database. A test that needs a class to be unknown has to call
  // transfer itself.
  void copy(const Listing& write, const Listing& read) const { transfer(GetParam(), SAMPLES, write, read); }

  // Both values are copies, so literals can be passed. The target has to differ from the written
  // value, or a read that stored nothing would pass.
  template <typename T>
  void expectRead(T written, T target) const {
    copy(member(written), member(target));
    EXPECT_EQ(target, written);
  }
};

INSTANTIATE_TEST_SUITE_P(Persist, BothMedia, testing::Values(Medium::BYTES, Medium::NODES),
                         [](const auto& run) { return run.param == Medium::BYTES ? "Bytes" : "Nodes"; });

TEST_P(BothMedia, ValuesReplaceWhatTheTargetHeld) {
  expectRead(true, false);
  // The smallest int is spelled as a subtraction because the literal 2147483648 does not fit an
  // int.
  expectRead(-2147483647 - 1, 0);
  expectRead(std::size_t{0xFEDCBA9876543210}, {});
  expectRead(0.1, 0.0);
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after "a".
  expectRead(std::string("a\0\xFF", 3), std::string("longer"));
  expectRead(std::string(), std::string("old"));
  expectRead(Quantity::Speed(2.5), {});
  expectRead<std::optional<int>>(54, std::nullopt);
  expectRead<std::optional<int>>(std::nullopt, 54);
  expectRead<std::vector<Pin>>({1, 2, 3}, {9});
  // A shorter list into a longer one: 7, 8 and 9 must all go, leaving one element.
  expectRead<std::vector<Pin>>({1}, {7, 8, 9});
}

TEST_P(BothMedia, PointersKeepTheirClassSharingAndCycles) {
  Vice vice;
  vice.height = 7;
  // The object points to itself, which is the shortest possible cycle.
  vice.partner = &vice;
  Clamp* none = nullptr;
  std::unique_ptr<Clamp> first;
  Vice* again = nullptr;
  Clamp* third = &vice;
  // The owner comes first and creates the object; the second entry must then resolve to that same
  // object instead of making another. The third target starts out non-null, so that the null has
  // to be stored to be seen.
  copy(all({pointerTo<Clamp>(vice, "objectId"), pointerTo(vice, "b"), reference(none, "c")}),
       all({pointerInto(first, "objectId"), reference(again, "b"), reference(third, "c")}));
  ASSERT_NE(again, nullptr);
  // The target was declared as a pointer to Clamp, so the cast succeeds only if the derived class
  // was created.
  EXPECT_EQ(dynamic_cast<Vice*>(first.get()), again);
  EXPECT_EQ(again->height, 7);
  EXPECT_EQ(again->partner, again);
  EXPECT_EQ(third, nullptr);
}

TEST_P(BothMedia, AnObjectNeverLandsInAPointerToAnotherClass) {
  Clamp clamp;
  std::unique_ptr<Clamp> owner;
  Pin* unrelated = nullptr;
  Vice* derived = nullptr;
  const Listing twice = all({pointerTo(clamp, "a"), pointerTo(clamp, "b")});
  EXPECT_THROW(copy(twice, reference(unrelated, "a")), ReadPersistException);
  EXPECT_THROW(copy(twice, reference(derived, "a")), ReadPersistException);
  // Here the object has already been read as a Clamp through the owner, so the failure has to come
  // from the second, repeated mention of it.
  EXPECT_THROW(copy(twice, all({pointerInto(owner, "a"), reference(derived, "b")})), ReadPersistException);
  EXPECT_EQ(unrelated, nullptr);
  EXPECT_EQ(derived, nullptr);
}

TEST_P(BothMedia, AnUnknownClassIsNamed) {
  Pin pin;
  std::unique_ptr<Pin> read;
  // The empty database is what makes the class unknown, although the listing itself refers to a
  // Pin.
  EXPECT_THAT([&] { transfer(GetParam(), {}, pointerTo(pin), pointerInto(read)); },
              ThrowsMessage<persist::ClassPersistException>(StrEq("Unknown class: Pin")));
}

TEST_P(BothMedia, AnObjectHeldByValueIsReadInItsFirstVersionAndWrittenOnlyInIt) {
  // Written as the first version listed it, it reads back with the later members left as they were.
  int width = 3;
  int after = 12345;
  Clamp read;
  int readAfter = 0;
  // The writer lists the object by hand with its width alone, while the reader uses the full
  // listing of the class. The height stays at its default -1, and the 12345 behind the object
  // shows that the reader is still in step.
  copy(
      [&](const Persist& p) {
        p.startObjectMember("clamp", Clamp::ekoStaticClass());
        serialize(p, "width", width);
        p.endObjectMember();
        serialize(p, "after", after);
      },
      [&](const Persist& p) {
        serializeObject(p, "clamp", read);
        serialize(p, "after", readAfter);
      });
  EXPECT_EQ(std::tuple(read.width, read.height, readAfter), std::tuple(3, -1, 12345));

  // A writer refuses the later member, which a reader would not read, where it would leave the rest out of step.
  Clamp written;
  written.width = 3;
  written.height = 4;
  EXPECT_THROW(copy([&](const Persist& p) { serializeObject(p, "clamp", written); }, [](const Persist&) {}),
               persist::WritePersistException);
  // The same rule outside any object: a member listed after version(2) is refused at the top level
  // too.
  EXPECT_THROW(copy(
                   [&](const Persist& p) {
                     p.version(2);
                     serialize(p, "after", after);
                   },
                   [](const Persist&) {}),
               persist::WritePersistException);
}

TEST_P(BothMedia, SkippedMembersKeepTheirValuesAndConsumeNothing) {
  bool flag = true;
  double real = 1.5;
  std::string text = "kept";
  std::optional<int> held = 54;
  std::optional<int> empty;
  Quantity::Force force(8);
  std::vector<Pin> pins = {1, 2};
  Pin pin;
  Pin* pointer = &pin;
  int written = 11;
  int read = 0;
  // The listing is captured by value because the returned callable outlives the parameter. Calling
  // version(1) is enough to have the members skipped in an object held by value.
  const auto inObject = [](Listing members) {
    return [members](const Persist& p) {
      p.startObjectMember("object", Pin::ekoStaticClass());
      p.version(1);
      members(p);
      p.endObjectMember();
    };
  };
  // One member of each kind, since each kind has its own way of being read and so of being
  // skipped.
  const Listing newer = all({member(flag), member(real), member(text), member(held), member(empty), member(force),
                             member(pins), reference(pointer, "pointer")});
  // The written object is empty and followed by 11. If a skipped member consumed anything, the
  // final read could not yield 11.
  copy(all({inObject(all({})), member(written)}), all({inObject(newer), member(read)}));
  EXPECT_EQ(std::tuple(flag, real, text, force.get(), pointer), std::tuple(true, 1.5, "kept", 8.0, &pin));
  EXPECT_EQ(held, 54);
  EXPECT_EQ(empty, std::nullopt);
  EXPECT_THAT(pins, ElementsAre(1, 2));
  EXPECT_EQ(read, 11);
}

TEST_P(BothMedia, AVersionInsideASkippedObjectDoesNotOpenTheOuterGate) {
  int number = 5;
  copy([](const Persist&) {},
       [&](const Persist& p) {
         // Closes the gate for the outer members. The version(0) inside the object concerns that
         // object alone, so number is still skipped after endObjectMember and keeps its 5.
         p.version(3);
         p.startObjectMember("skipped", Pin::ekoStaticClass());
         p.version(0);
         p.endObjectMember();
         serialize(p, "number", number);
       });
  EXPECT_EQ(number, 5);
}

TEST_P(BothMedia, AnIllegalEnumConstantIsReportedButStored) {
  int written = 4;
  int read = 9;
  ExpectedReports reports;
  // With the bounds 0 and 3 the value 4 is illegal. Exactly one report is expected, the one from
  // writing; reading under another enum name stores the 4 without adding a second.
  copy([&](const Persist& p) { p.enumMember("Side", 0, 3, "side", written); },
       [&](const Persist& p) { p.enumMember("Other", 0, 3, "side", read); });
  EXPECT_THAT(reports.take(), ElementsAre(HasSubstr("Writing illegal enum constant")));
  EXPECT_EQ(read, 4);
}

TEST(PersistClassDatabase, KeepsTheLastRecordOfAName) {
  persist::PersistClassDatabase database;
  database.addClass("Clamp", &Clamp::ekoStaticClass());
  // The lookup goes by the name given here and not by the name in the record, so "Clamp" now finds
  // the record of Vice while "Vice" finds nothing.
  database.addClass("Clamp", &Vice::ekoStaticClass());
  EXPECT_EQ(database.lookUpClass("Clamp"), &Vice::ekoStaticClass());
  EXPECT_EQ(database.lookUpClass("Vice"), nullptr);
}

}  // namespace
}  // namespace Tarn::Testing
