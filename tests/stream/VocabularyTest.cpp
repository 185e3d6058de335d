/*
 * Tests the codes and names that NC streams share: movements packed into flag bits, compensation
 * settings, paired commands and namespace texts. Most checks convert a value one way and back, or
 * give a code beyond the range.
 */
#include <tarn/nc/stream/NCStream.h>

#include <gmock/gmock.h>

#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

TEST(Movement, TravelsInTheFlagsAmongOtherBits) {
  EXPECT_EQ(NCStream::getMovementFlags(NCStream::MOVEMENT_HIGH_FEED), 0xF0000u);
  // The code is not one contiguous field: the 4 belongs to it just as the 5 does.
  EXPECT_EQ(NCStream::getMovementFlags(NCStream::MOVEMENT_GUIDED_RAPID), 0x50004u);
  std::vector<unsigned> cutting;
  for (unsigned m = 0; NCStream::isMovement(m); ++m) {
    // Sets all the bits outside the movement field as well, so that reading the code back proves
    // they are masked out.
    EXPECT_EQ(NCStream::getMovement(NCStream::getMovementFlags(NCStream::Movement(m)) | ~NCStream::MOVEMENT_FLAGS), m);
    if (NCStream::isCuttingMovement(m)) {
      cutting.push_back(m);
    }
  }
  EXPECT_THAT(cutting, testing::ElementsAre(2, 13, 14, 16, 18, 19));
}

TEST(Vocabulary, CodesOutOfRangeMeanNothing) {
  ExpectedReports reports;
  // The code F alone is the high feed, but together with the bit 4 it names no movement. The group
  // is then 0, and one report quotes the failed condition.
  EXPECT_EQ(NCStream::getMovementGroup(NCStream::getMovement(0xF0004)), 0u);
  EXPECT_THAT(reports.take(), testing::ElementsAre("isMovement(movement)"));
  EXPECT_EQ(NCStream::getRadiusCompensationFlags(NCStream::Compensation(3)), 0u);
  EXPECT_EQ(NCStream::getRadiusCompensation(0x180), NCStream::RADIUS_COMPENSATION_OFF);
  EXPECT_EQ(NCStream::getRadiusCompensation(0x101), NCStream::RADIUS_COMPENSATION_RIGHT);
}

TEST(Command, OppositesComeInPairs) {
  std::vector<unsigned> firstOfPair;
  for (unsigned code = 1; code <= NCStream::LIVE_ALIGNMENT; ++code) {
    if (const auto opposite = NCStream::getOppositeCommand(NCStream::Command(code))) {
      // Taking the opposite twice must lead back to the start. A zero means that there is no
      // opposite and is skipped.
      EXPECT_EQ(NCStream::getOppositeCommand(opposite), code);
      // Lists each pair of neighbouring codes once, by its lower code.
      if (opposite == code + 1) {
        firstOfPair.push_back(code);
      }
    }
  }
  EXPECT_THAT(firstOfPair, testing::ElementsAre(10, 12, 14, 17, 19, 29, 31, 33, 35, 38));
}

TEST(Namespaces, AreRemappedAndStripped) {
  std::string uri = "http://www.tarn.example/namespace/nc/marker";
  EXPECT_TRUE(NCStream::remapNamespace(uri));
  // The text is changed in place and the result says whether it was, so a second call finds
  // nothing to do.
  EXPECT_FALSE(NCStream::remapNamespace(uri));
  EXPECT_EQ(uri, "http://nc.tarn-system.example/namespace/nc/marker");
  EXPECT_STREQ(TARN_KERNEL_ROOT, "http://kernel.tarn.example/namespace/");

  EXPECT_STREQ(NCStream::stripNamespace(uri.c_str()), "marker");
  EXPECT_STREQ(NCStream::stripNamespace(TARN_PRIMARY_ROOT "nc/parameter/feed-unit"), "feed-unit");
  EXPECT_STREQ(NCStream::stripNamespace(TARN_ALTERNATE_ROOT "nc/cycle/drilling"), "drilling");
  for (const char* whole : {TARN_PRIMARY_ROOT "nc/cycle", TARN_PRIMARY_ROOT "nc/parameters/x", "nc/marker", ""}) {
    // Compares pointers and not characters: a text that cannot be stripped comes back as the very
    // same pointer. The cases are a missing last part, a category that only begins like a known
    // one, a missing root and an empty text.
    EXPECT_EQ(NCStream::stripNamespace(whole), whole);
  }
}

}  // namespace
}  // namespace Tarn::Testing
