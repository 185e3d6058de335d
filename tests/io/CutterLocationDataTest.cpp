/*
 * Tests the reader and writer of cutter location data against records spelled out by hand and
 * against random programs. everyRecord lists what the events of everyEvent should become, and the
 * same list feeds the writer's comparison and the reader's cut and refusal checks, so both must
 * keep one order. The format holds less than a program does, with no feeds, flags or tool types,
 * so the random test first reduces its expected moves to their path. The other tests pin the rules
 * for headers, namespaces, unknown records and text lengths.
 */
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>

#include <numeric>

#include "Files.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using ::testing::ElementsAre;
using Reader = CutterLocationDataReader;
using Writer = CutterLocationDataWriter;

const std::string URI = TARN_PRIMARY_ROOT "nc/format/cutter-location-data";
const Bytes HEADER = header(URI, 1, 0);

Bytes text(const std::string& name, const std::string& value) { return u32(10) + narrow(name) + narrow(value); }
Bytes real(const std::string& name, double value) { return u32(13) + narrow(name) + f32(value); }
Imported fromBytes(const Bytes& records) { return imported<Reader>(HEADER + records); }

/// The records of `everyEvent`, in its order.
std::vector<Bytes> everyRecord() {
  // The x of the end points counts from 1 to 15 through the moves below, so a record out of place
  // shows. The tool axis (0, 0.6, 0.8) has length 1.
  const auto fiveAxis = [](double x) { return u32(120) + f32(x, 2, 3, 0, 0.6, 0.8); };
  const auto arc = [](int code, double x) { return u32(code) + f32(x, 2, 3, 0.5, 0.25, -1, 0, 0, 1); };
  return {
      text("xmlns:cld", URI),
      text("cld:byte-order", "le"),
      u32(18) + narrow("point") + f32(4, 5, 6),
      u32(12) + narrow("kind") + u32(3),
      real("angle", 1.5),
      real("real", 2.5),
      u32(12) + narrow("integer") + u32(-3),
      u32(11) + narrow("wide") + wide(u"wide value"),
      text("narrow", "narrow value"),
      text("cld:unit", "millimeters"),
      text("cld:compensation", "tip"),
      u32(14) + narrow("cld:origin") + f32(7, 8, 9),
      u32(15) + narrow("cld:plane") + f32(1, 0, 0, 0, 1, 0, 0, 0, 1),
      text("cld:tool-unit", "millimeters"),
      real("cld:cutter-diameter", 6),
      real("cld:corner-radius", 0),
      real("cld:taper-angle", 0),
      real("cld:flute-length", 0),
      u32(30),
      u32(31),
      u32(100) + f32(1, 2, 3),
      fiveAxis(2),
      fiveAxis(3),
      u32(100) + f32(4, 2, 3),
      fiveAxis(5),
      fiveAxis(6),
      u32(100) + f32(7, 2, 3),
      arc(111, 8),
      arc(110, 9),
      arc(114, 10) + f32(-1.25),
      arc(111, 11),
      arc(110, 12),
      arc(114, 13) + f32(1.75),
      arc(113, 14),
      arc(112, 15),
  };
}

Bytes everyEventFile() {
  // Kept in a variable because both iterators must come from the same vector; two calls of
  // everyRecord would give two.
  const std::vector<Bytes> records = everyRecord();
  return std::accumulate(records.begin(), records.end(), HEADER);
}

TEST(CutterLocationDataWriter, WritesEveryEventThatItHasAPlaceFor) {
  // These write nothing and are still answered with true. Other events that leave no bytes must be
  // answered with false.
  const std::set<std::string> acceptedUnwritten = {"onToolChange", "onClose"};
  const Bytes bytes = written<Writer>([&](Writer& writer) {
    // A result of false set beforehand must not keep the writer from taking the events that
    // follow.
    writer.setResult(false);
    for (const NCEvent& event : everyEvent()) {
      // Curves become lines from where the tool stands, and have a test of their own.
      if (event.move && event.move->isCurve()) {
        continue;
      }
      // A fresh writer gets the event alone. If it writes any bytes, the format has a place for
      // the event.
      const bool placed = !written<Writer>(event.sendTo).empty();
      EXPECT_EQ(event.sendTo(writer), placed || acceptedUnwritten.contains(event.name)) << event;
    }
  });
  EXPECT_EQ(bytes, everyEventFile());
}

TEST(CutterLocationData, HoldsMatricesColumnByColumn) {
  const Matrix3x3 matrix({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  // The numbers run from 1 to 9 in the order of the vectors given to the matrix. Writer and reader
  // are each checked against these bytes, since a swap of rows and columns in both would cancel
  // out in a round trip.
  const Bytes record = u32(15) + narrow("cld:plane") + f32(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(written<Writer>([&](Writer& w) { w.onMatrixParameter("cld:plane", matrix); }), record);
  EXPECT_EQ(fromBytes(text("xmlns:cld", URI) + record + u32(30)).events.at(1).context->getPlane(), matrix);
}

TEST(CutterLocationData, RandomProgramsKeepTheirPaths) {
  Random random;
  NCRecorder program;
  NCRecorder expected;
  program.onOpen() && expected.onOpen();
  for (int section = 0; section < 30; ++section) {
    NCContext context;
    context.setUnit(static_cast<NCUnit::Unit>(random.below(2)));
    context.setCompensation(static_cast<NCContext::Compensation>(random.below(2)));
    context.setOrigin(randomMove(random).end);
    NCTool tool;
    tool.setUnit(static_cast<NCUnit::Unit>(random.below(2)));
    tool.setCutterDiameter(10);
    tool.setCornerRadius(random.below(7));
    tool.setTaperAngle(random.below(2));
    tool.setFluteLength(random.below(50));
    program.onContext(context) && program.onTool(tool) && program.onSection();
    // Set after the program got its tool, so it goes just into the expected one. The file has no
    // record for the type, and the reader has to find it from the dimensions.
    tool.setType(NCTool::getMatchingMillingType(tool));
    expected.onContext(context) && expected.onTool(tool) && expected.onSection();

    for (int i = 0; i < 50; ++i) {
      NCMove move = randomMove(random);
      // Sent before it is changed: the program gets the full move, and `expected` gets what the
      // file can keep.
      move.sendTo(program);
      // Only the path is kept, of an extrusion too.
      constexpr std::pair<NCMove::Kind, NCMove::Kind> PATHS[] = {{NCMove::CW_ARC_EXTRUDE, NCMove::CW_ARC},
                                                                 {NCMove::CCW_ARC_EXTRUDE, NCMove::CCW_ARC},
                                                                 {NCMove::CIRCULAR_EXTRUDE, NCMove::CIRCULAR}};
      for (const auto& [extrusion, path] : PATHS) {
        move.kind = move.kind == extrusion ? path : move.kind;
      }
      // Arcs keep their kind, remaining moves with a tool axis become LINEAR_5D, and the rest,
      // rapids among them, come back as LINEAR.
      move.kind = move.isCircular() ? move.kind : move.isFiveAxis() ? NCMove::LINEAR_5D : NCMove::LINEAR;
      move.feedrate = move.extrusion = 0;
      move.flags = 0;
      move.sendTo(expected);
    }
    program.onSectionEnd() && expected.onSectionEnd();
  }
  // The program is replayed without a close; the reader sends onClose itself at the end of the
  // data.
  expected.onClose();

  const Imported copy = imported<Reader>(written<Writer>([&](Writer& w) { program.replay(w); }));
  EXPECT_TRUE(copy.result);
  EXPECT_EQ(copy.events, expected.events);
}

TEST(CutterLocationDataReader, HeedsOnlyNamesInItsOwnNamespace) {
  const Bytes inches = text("p:unit", "inches");
  // The first binding of a prefix stands: a later one neither undoes it nor mends a wrong one. It
  // has to come before the unit that uses it. An unknown unit, furlongs, leaves the inches in
  // place, and they carry over into the next section.
  const std::pair<Bytes, bool> recordsAndWhetherInches[] = {
      {text("xmlns:p", URI) + inches, true},
      {text("xmlns:p", URI) + text("xmlns:p", "other") + inches, true},
      {text("xmlns:p", URI) + inches + text("p:unit", "furlongs"), true},
      {text("xmlns:p", URI) + inches + u32(30, 31), true},
      {inches + text("xmlns:p", URI), false},
      {text("xmlns:p", "other") + text("xmlns:p", URI) + inches, false},
      {text("xmlns:p", URI) + text("unit", "inches"), false},
  };
  for (const auto& [records, isInches] : recordsAndWhetherInches) {
    const Imported file = fromBytes(records + u32(30));
    // Counted from the end, where the last section gives context, tool and section start before
    // onClose. An earlier section adds events of its own, so an index from the front would not do.
    EXPECT_EQ(file.events.at(file.events.size() - 4).context->getUnit() == NCUnit::UNIT_INCHES, isInches);
  }
}

TEST(CutterLocationDataReader, ChecksTheHeader) {
  // The number after the URI has to be 1, while those behind it can differ, as 7 and 3 do. The
  // alternate root is refused here, although the compact format takes it in parameter names.
  const std::pair<Bytes, bool> cases[] = {
      {header(URI, 1, 7, 3), true},
      {header(URI, 2, 0), false},
      {header(TARN_ALTERNATE_ROOT "nc/format/cutter-location-data", 1, 0), false},
      {narrow(URI) + u32(0, 1), false},
      {COMPACT_HEADER, false},
  };
  Reader reader;
  for (const auto& [bytes, accepted] : cases) {
    EXPECT_EQ(reader.isValid(TemporaryFile(bytes).path()), accepted);
    const Imported file = imported<Reader>(bytes);
    EXPECT_EQ(file.result, accepted);
    // An accepted header alone gives onOpen and onClose; a refused one leaves the target without
    // any event.
    EXPECT_EQ(file.events.size(), accepted ? 2u : 0u);
  }
  EXPECT_FALSE(reader.isValid(TemporaryFile().path()));
  EXPECT_FALSE(reader.isValid(L"no such file"));

  const NormalRun normal;
  // This reader was given no target, so the import throws even though the header is good.
  EXPECT_THROW(reader.import(TemporaryFile(HEADER).path()), NullPointerException);
}

TEST(CutterLocationDataReader, TakesNothingAfterAnUnknownRecordForAMove) {
  // A comment and a rapid as the compact format has them.
  for (const Bytes& record : {u32(16) + narrow(u32(100) + f32(1, 2, 3)), u32(101) + f32(0, 0, 0) + u32(0)}) {
    // A record does not state its length, so an unknown one cannot be stepped over. The text of
    // record 16 even holds a complete move, code 100 and three floats, which must not be taken for
    // one.
    const Imported file = fromBytes(record);
    EXPECT_FALSE(file.result);
    EXPECT_THAT(file.names(), ElementsAre("onOpen"));
  }
}

TEST(CutterLocationData, LimitsTheLengthOfTexts) {
  // 65536 characters is the limit on both sides. One more makes the writer throw, while the reader
  // answers false and still closes the target, unlike after an unknown record.
  const std::string longest(65536, 'x');
  EXPECT_TRUE(fromBytes(written<Writer>([&](Writer& w) { w.onParameter(longest.c_str(), 1); })).result);
  EXPECT_THROW(written<Writer>([&](Writer& w) { w.onParameter((longest + 'x').c_str(), 1); }), IOException);
  const Imported file = fromBytes(text("name", longest + 'x'));
  EXPECT_TRUE(!file.result && file.isClosed());
}

TEST(CutterLocationDataReader, SurvivesACutAtEveryOffset) {
  // One target serves for all the cuts, so if it is empty after the loop, no partial header was
  // enough to open it.
  NCRecorder target;
  for (std::size_t size = 0; size < HEADER.size(); ++size) {
    EXPECT_FALSE(importInto<Reader>(target, HEADER.substr(0, size))) << size;
  }
  EXPECT_TRUE(target.events.empty());
  expectSurvivesEveryCut<Reader>(HEADER, everyRecord());
}

TEST(CutterLocationDataReader, StopsWhereTheTargetRefusesOrThrows) {
  expectStopsAtEveryEvent<Reader>(everyEventFile());
}

}  // namespace
}  // namespace Tarn::Testing
