/*
 * Checks the binary form of persisted data byte for byte, writing values and objects to a string,
 * reading handwritten bytes, or doing both. Within one run, classes and objects take ids from a
 * single sequence that starts at 1; a zero tag is null and the top bit marks a class id. The bytes
 * of a pointer therefore depend on what went before it, and a listing has to be read in the order
 * in which it was written.
 */
#include <tarn/nc/persist/BinaryPersistRead.h>

#include <gmock/gmock.h>

#include "Samples.h"
#include "support/Reports.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using persist::ReadPersistException;
using testing::StrEq;
using testing::ThrowsMessage;

template <typename T>
T readValue(const std::string& bytes) {
  T value{};
  readBytes(bytes, SAMPLES, member(value));
  return value;
}

// Compares with literal bytes in both directions, so a mistake shared by writer and reader cannot
// cancel itself out.
template <typename T>
void expectStoredAs(T value, const std::string& bytes) {
  EXPECT_EQ(writeBytes(member(value)), bytes);
  EXPECT_EQ(readValue<T>(bytes), value);
}

TEST(BinaryPersist, ValuesAreLittleEndianAndPacked) {
  expectStoredAs(true, bytesOf("01"));
  expectStoredAs(-2, bytesOf("FE FF FF FF"));
  expectStoredAs(std::size_t{0x100000005}, bytesOf("05 00 00 00 01 00 00 00"));
  expectStoredAs(Quantity::Distance(-2), bytesOf("00 00 00 00 00 00 00 C0"));
  // Goes round expectStoredAs because true is written as 01: 02 is accepted but never comes back
  // out.
  EXPECT_TRUE(readValue<bool>(bytesOf("02")));
}

// A 16-bit length reaches 0xFFFD, or 65533. From 65534 on, FE FF announces a 32-bit length. The
// last check shows that FF FF is read as an escape too.
TEST(BinaryPersist, LongStringsTakeAnEscapedLength) {
  const std::string longestShort(65533, 's');
  const std::string shortestLong(65534, 'l');
  expectStoredAs(longestShort, bytesOf("FD FF") + longestShort);
  expectStoredAs(shortestLong, bytesOf("FE FF FE FF 00 00") + shortestLong);
  EXPECT_EQ(readValue<std::string>(bytesOf("FF FF 02 00 00 00 'ab")), "ab");
}

TEST(BinaryPersist, AFalseCountTakesNoMemory) {
  // The stored count has 0x100 in its high word, so it claims 2^40 pins while the bytes of just
  // one follow. The vector has to grow with the data that arrives, not with the count.
  std::vector<Pin> pins;
  EXPECT_THROW(readBytes(bytesOf("00 00 00 00 00 01 00 00 07 00 00 00"), SAMPLES, member(pins)), ReadPersistException);
  EXPECT_LT(pins.capacity(), 100u);

  // Records the largest single request. The six bytes are the escape and a length of 0xFFFFFFFF
  // with no text behind it, so asking for the whole string at once would break the 1 MiB bound
  // below.
  struct Empty : InputStream {
    std::size_t readSome(void* data, std::size_t size) override {
      largestRequest = std::max(largestRequest, size);
      return length.readSome(data, size);
    }
    MemoryInputStream length{"\xFF\xFF\xFF\xFF\xFF\xFF"};
    std::size_t largestRequest = 0;
  } stream;
  std::string text = "kept";
  EXPECT_THROW(persist::BinaryPersistRead(&stream, nullptr, nullptr).stringMember("text", text), ReadPersistException);
  EXPECT_LT(stream.largestRequest, 1u << 20);
  EXPECT_EQ(text, "kept");
}

TEST(BinaryPersist, LargeIdsTakeAnEscapedTag) {
  // The class has id 1, so these take the ids up to 0x7FFF.
  std::vector<Pin> pins(0x7FFE);
  Clamp clamps[2];
  const std::string bytes = writeBytes([&](const Persist& p) {
    for (Pin& pin : pins) {
      pointerTo(pin)(p);
    }
    all({pointerTo(pins[0x7FFC]), pointerTo(pins[0x7FFD]), pointerTo(clamps[0]), pointerTo(clamps[1])})(p);
  });
  // The pin with id 0x7FFE still fits a short tag. The next has 0x7FFF, which is the escape
  // itself, so it needs the 32-bit form. The class Clamp then takes 0x8000 and clamps[0] takes
  // 0x8001; clamps[1] names its class with 0x80008000, the class bit having moved to the top of
  // the longer tag.
  const std::string members = " FF FF FF FF FF FF FF FF ";
  EXPECT_TRUE(bytes.ends_with(
      bytesOf("FE 7F  FF 7F FF 7F 00 00  FF FF 02 00 05 00 'Clamp" + members + "FF 7F 00 80 00 80" + members)));

  std::vector<std::unique_ptr<Pin>> readPins(pins.size());
  Pin* again[2] = {};
  std::unique_ptr<Clamp> readClamps[2];
  readBytes(bytes, SAMPLES, [&](const Persist& p) {
    for (auto& pin : readPins) {
      pointerInto(pin)(p);
    }
    all({reference(again[0], "a"), reference(again[1], "b"), pointerInto(readClamps[0]), pointerInto(readClamps[1])})(
        p);
  });
  EXPECT_EQ(again[0], readPins[0x7FFC].get());
  EXPECT_EQ(again[1], readPins[0x7FFD].get());
  EXPECT_NE(readClamps[1], nullptr);
}

// Version 1 is stored once, with the class name. The second object names only class 1, by the tag
// 01 80, yet it too must be read without a height, which stays at -1.
TEST(BinaryPersist, TheStoredVersionHoldsForEveryObjectOfItsClass) {
  std::unique_ptr<Clamp> first;
  std::unique_ptr<Clamp> second;
  readBytes(bytesOf("FF FF 01 00 05 00 'Clamp 03 00 00 00  01 80 04 00 00 00"), SAMPLES,
            all({pointerInto(first), pointerInto(second)}));
  EXPECT_EQ(std::tuple(first->width, first->height, second->width, second->height), std::tuple(3, -1, 4, -1));
}

TEST(BinaryPersist, RefusesIdsOfTheWrongKindOrOfNothing) {
  // The leading bytes give the class Pin id 1 and the first pin id 2; the tag under test comes
  // next. The zeros after it serve as members should the tag start a new object.
  const auto readAfterAPin = [](const std::string& tag) {
    std::unique_ptr<Pin> first;
    Pin* second = nullptr;
    readBytes(bytesOf("FF FF 01 00 03 00 'Pin 00 00 00 00 " + tag + " 00 00 00 00"), SAMPLES,
              all({pointerInto(first), reference(second, "second")}));
    return second;
  };
  EXPECT_EQ(readAfterAPin("FF 7F 00 00 00 00"), nullptr);
  // Here the id exists but is of the other kind: 1 is a class used as an object, 2 an object used
  // as a class. The escaped forms repeat both cases.
  for (const char* tag : {"01 00", "02 80", "FF 7F 01 00 00 00", "FF 7F 02 00 00 80"}) {
    EXPECT_THROW(readAfterAPin(tag), ReadPersistException) << tag;
  }
  for (const char* tag : {"00 80", "03 00", "03 80", "FF 7F FF FF FF FF"}) {
    EXPECT_THROW(readAfterAPin(tag), std::out_of_range) << tag;
  }
}

TEST(BinaryPersist, AClassNameEndsAtAZeroAndHasAtMost63Bytes) {
  std::unique_ptr<Pin> pin;
  // Pin and 60 zeros fill the 63 bytes (3F) exactly, so the number 7 is found only if the padding
  // is consumed with the name.
  const std::string rest = "Pin" + std::string(60, '\0') + bytesOf("07 00 00 00");
  readBytes(bytesOf("FF FF 01 00 3F 00") + rest, SAMPLES, pointerInto(pin));
  EXPECT_EQ(pin->number, 7);
  EXPECT_THAT([&] { readBytes(bytesOf("FF FF 01 00 40 00") + rest, SAMPLES, pointerInto(pin)); },
              ThrowsMessage<persist::NameLengthPersistException>(StrEq("Invalid name length64")));
}

TEST(BinaryPersist, RefersToObjectsThatTheHostEnteredAndLeavesTheRestOfTheStream) {
  const std::string bytes = bytesOf("01 00 'x");
  TrickleInputStream stream(bytes);
  Pin known;
  persist::SequentialPersistReadContext context;
  EXPECT_EQ(context.makeObjectId(&known), 1u);
  const persist::BinaryPersistRead server(&stream, &context, &SAMPLES);
  // The tag 1 resolves through the context, with no class or members in the stream. The x must
  // still be there afterwards, so the reader may not read ahead.
  Pin* pointer = nullptr;
  serializePointer(Persist(&server), "pin", pointer);
  EXPECT_EQ(pointer, &known);
  char next = 0;
  stream.read(&next, 1);
  EXPECT_EQ(next, 'x');
}

TEST(BinaryPersist, StringFrontEndsGoOnAfterAMove) {
  Pin pin(7);
  persist::BinaryWriteToString writer;
  {
    persist::BinaryWriteToString first;
    pointerTo(pin)(first);
    persist::BinaryWriteToString second(std::move(first));
    writer = std::move(second);
    const NormalRun run;
    EXPECT_THROW(pointerTo(pin)(second), NullPointerException);
  }
  // The ids have to travel with the move: the pin was written through first, so only its id 2
  // follows here. A writer that had lost them would store class and members again.
  pointerTo(pin)(writer);
  EXPECT_EQ(writer.str(), bytesOf("FF FF 01 00 03 00 'Pin 07 00 00 00 02 00"));

  std::unique_ptr<Pin> read;
  Pin* again = nullptr;
  persist::BinaryReadFromString reader("", nullptr);
  {
    persist::BinaryReadFromString first(writer.str(), &SAMPLES);
    pointerInto(read)(first);
    persist::BinaryReadFromString second(std::move(first));
    reader = std::move(second);
  }
  serializePointer(reader, "again", again);
  EXPECT_EQ(again, read.get());
}

}  // namespace
}  // namespace Tarn::Testing
