/*
 * Checks a binary record format from both sides: the bytes that CompactNCIWriter makes of events,
 * the events that CompactNCIReader makes of bytes, and whether events survive the way out and
 * back. Many expected bytes are put together by hand from u32, f32, f64, narrow and wide, so an
 * error that writer and reader share still shows. toBytes runs calls on a writer, and the header
 * is among its bytes only if onOpen was called; fromBytes therefore puts one in front. everyRecord
 * must keep step with everyEvent, since the writing test compares them in order.
 */
#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/values/TaggedFrame.h>

#include <numeric>

#include "Files.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using ::testing::ElementsAre;

constexpr auto toBytes = written<CompactNCIWriter>;
Imported fromBytes(const Bytes& records) { return imported<CompactNCIReader>(COMPACT_HEADER + records); }

// The three words after the code are written as zero. The reader drops them, as the test of old
// records shows with 1, 2 and 3.
const Bytes SECTION = u32(30) + zeros(12);
// The identity looks the same by rows and by columns, so it cannot show the order of the values.
// The context layout test uses rotations for that.
const Bytes IDENTITY = f32(1, 0, 0, 0, 1, 0, 0, 0, 1);

/// The records of `everyEvent`, in its order, but for the header.
std::vector<Bytes> everyRecord() {
  const Bytes cutting = u32(0x20000);
  // This has unit length, as 0.36 + 0.64 = 1.
  const Bytes tilted = f32(0, 0.6, 0.8);
  const Bytes threeAxes = tilted + f32(1, 0, 0, 0.8, 0, 0.6);
  // The arcs share these nine values and differ in what follows them.
  const auto arc = [](int code, double x) { return u32(code) + f32(x, 2, 3, 0.5, 0.25, -1, 0, 0, 1); };
  // Over the moves x counts from 1 to 15, and the feeds end in the same number, such as 104 at x =
  // 4, so records out of order do not match. The tool takes nine records: 1033 and eight texts,
  // which are written even when empty.
  return {
      u32(201) + wide(u"wide code"),
      u32(200) + narrow("narrow code"),
      u32(17) + wide(u"wide remark"),
      u32(16) + narrow("narrow remark"),
      u32(130, 2),
      u32(131, 77),
      u32(104, 4, 2),
      u32(103) + f32(12000),
      u32(18) + narrow("point") + f64(4, 5, 6),
      u32(12) + narrow("kind") + u32(3),
      u32(15) + narrow("angle") + f64(1.5),
      u32(15) + narrow("real") + f64(2.5),
      u32(12) + narrow("integer") + u32(-3),
      u32(11) + narrow("wide") + wide(u"wide value"),
      u32(10) + narrow("narrow") + narrow("narrow value"),
      u32(14) + f32(-10, -20, -30, 10, 20, 0),
      u32(24, 1, 0, 2) + f32(7, 8, 9) + IDENTITY + f32(0, 0, 0) + IDENTITY + u32(0, 0),
      u32(1033, 0) + f64(6) + zeros(56) + u32(12, 0) + f64(0) + u32(1) + zeros(32) + u32(1, 0, 0, 3, 1) + zeros(16),
      toolText("description", u""),
      toolText("comment", u""),
      toolText("vendor", u""),
      toolText("product-id", u""),
      toolText("holder-description", u""),
      toolText("holder-comment", u""),
      toolText("holder-vendor", u""),
      toolText("holder-product-id", u""),
      u32(32),
      SECTION,
      u32(300) + narrow(TARN_PRIMARY_ROOT "nc/cycle/drilling"),
      u32(300) + narrow(TARN_PRIMARY_ROOT "nc/cycle/turning-canned-rough"),
      u32(301),
      u32(301),
      u32(31),
      u32(102) + f32(0.75) + u32(0x8000),
      u32(101) + f32(1, 2, 3) + u32(0),
      u32(123) + f32(2, 2, 3) + threeAxes + u32(0),
      u32(121) + f32(3, 2, 3) + tilted + u32(0),
      u32(100) + f32(4, 2, 3, 104) + cutting,
      u32(122) + f32(5, 2, 3) + threeAxes + f32(105) + cutting,
      u32(120) + f32(6, 2, 3) + tilted + f32(106) + cutting,
      u32(140) + f32(7, 2, 3, 107, 0.125),
      arc(111, 8) + f32(108) + cutting,
      arc(110, 9) + f32(109) + cutting,
      arc(114, 10) + f32(-1.25, 110) + cutting,
      arc(152, 11) + f32(111, 0.25) + cutting,
      arc(151, 12) + f32(112, 0.375) + cutting,
      arc(150, 13) + f32(1.75, 113, 0.5) + cutting,
      arc(113, 14) + f32(114) + cutting,
      arc(112, 15) + f32(115) + cutting,
      u32(400, 2) + narrow("C") + narrow("table") + narrow("B") + narrow("head"),
      u32(401, 2) + f64(90, -15),
      u32(500) + narrow("WorkCS") + narrow("ModelCS") + f64(1, 2, 4, 0, 1, 0, 0, 0, 1),
  };
}

Bytes joined(const std::vector<Bytes>& records) { return std::accumulate(records.begin(), records.end(), Bytes()); }

TEST(CompactNCIWriter, WritesEveryEventThatItHasAPlaceFor) {
  const Bytes bytes = toBytes([](CompactNCIWriter& writer) {
    // With this setting the writer is expected to answer false to an event that it has no record
    // for.
    writer.setResult(false);
    for (const NCEvent& event : everyEvent()) {
      // Curves become lines from where the tool stands, and have a test of their own.
      if (event.move && event.move->isCurve()) {
        continue;
      }
      // An event has a place if it leaves bytes when sent to a writer of its own. onClose writes
      // nothing but must still be accepted. onOpen is not sent at all in this loop, which keeps
      // the header out of the compared bytes.
      const bool placed = !toBytes(event.sendTo).empty() || event.name == "onClose";
      const bool accepted = event.name == "onOpen" || event.sendTo(writer);
      EXPECT_EQ(accepted, placed) << event;
    }
  });
  EXPECT_EQ(bytes, joined(everyRecord()));
}

TEST(CompactNCI, HasTheSameBytesWhateverTheSizeOfAWideCharacter) {
  using namespace std::string_literals;
  // The length of a wide text counts 16-bit units: U+1F527 takes the pair D83D DD27, so the three
  // characters have length 4. The s suffix keeps the zero bytes, at the first of which a plain
  // literal would end.
  const Bytes file =
      "\x3D\0\0\0http://nc.tarn-system.example/namespace/nc/format/compact-nci\1\0\0\0\2\4\0"
      "\x11\0\0\0\4\0\0\0\xD8\0\x3D\xD8\x27\xDD!\0"s;
  EXPECT_EQ(toBytes([](CompactNCIWriter& w) { w.onOpen() && w.onComment(L"\u00D8\U0001F527!"); }), file);
  EXPECT_THAT(imported<CompactNCIReader>(file).texts(),
              ElementsAre("onOpen()", "onComment(" + show(L"\u00D8\U0001F527!") + ")", "onClose()"));
}

TEST(CompactNCI, RandomProgramsSurviveARoundTrip) {
  // Events that may stand anywhere in a random program and come back unchanged. onOpen and onClose
  // are sent once by hand. The angle parameter is skipped below because its code 15 also serves
  // plain reals, so the bytes do not tell the two apart.
  const std::set<std::string> plain = {
      "passThrough", "onComment",    "onCommand", "onMachineCommand",      "onCoolant",           "onSpindleSpeed",
      "onParameter", "onStock",      "onContext", "onToolChange",          "onSection",           "onGroup",
      "onGroupEnd",  "onSectionEnd", "onDwell",   "onMachineAxisOrdering", "onMachineAxisValues", "onFrame"};
  NCTool tool;
  tool.setToolId(L"42");
  Random random;
  NCRecorder program;
  program.onOpen();
  while (program.events.size() < 5000) {
    const NCEvent& event = everyEvent()[random.below(everyEvent().size())];
    if (event.move) {
      randomMove(random).sendTo(program);
    } else if (event.tool) {
      tool.setCutterDiameter(random.real(1, 20));
      program.onTool(tool);
    } else if (plain.contains(event.name) && !event.text.starts_with("onParameter(\"angle\"")) {
      event.sendTo(program);
    }
  }
  // The random draw may stop after an onSection without its end, so the program is completed
  // before onClose.
  if (endsInsideSection(program.names())) {
    program.onSectionEnd();
  }
  program.onClose();

  const Imported copy = imported<CompactNCIReader>(toBytes([&](CompactNCIWriter& w) { program.replay(w); }));
  EXPECT_TRUE(copy.result);
  EXPECT_EQ(copy.events, program.events);
}

TEST(CompactNCIWriter, EndsEachTurningGroupAsItBeganIt) {
  // A TNR group leaves no bytes, so the writer must remember for each open group whether its end
  // is to be written. In "RT).)" the first ) ends T silently, and the second writes 301 after the
  // mark. onOpen forgets the open groups: in "TO)" the ) no longer belongs to T and writes 301.
  const char* tnr = NCStream::getTurnGroupUri(NCStream::TURN_GROUP_TNR);
  const char* rough = NCStream::getTurnGroupUri(NCStream::TURN_GROUP_CANNED_ROUGH);
  const Bytes begin = u32(300) + narrow(rough);
  const Bytes end = u32(301);
  const Bytes mark = u32(32);
  // T and R begin a group, ) ends one, . is an event, and O starts a new program.
  const std::pair<std::string, Bytes> cases[] = {
      {"T.)", mark},
      {"TT).)", mark},
      {"TR).)", begin + end + mark},
      {"RT).)", begin + mark + end},
      {"TO)", COMPACT_HEADER + end},
  };
  for (const auto& c : cases) {
    const Bytes bytes = toBytes([&](CompactNCIWriter& w) {
      for (const char step : c.first) {
        EXPECT_TRUE(step == ')'   ? w.onTurnGroupEnd()
                    : step == '.' ? w.onToolChange()
                    : step == 'O' ? w.onOpen()
                                  : w.onTurnGroup(step == 'T' ? tnr : rough));
      }
    });
    EXPECT_EQ(bytes, c.second) << c.first;
  }
}

TEST(CompactNCIWriter, RefusesWhatItsReaderRefuses) {
  using Send = std::function<bool(NCStream&)>;
  using C = NCContext;
  const auto turningTool = [](char hand, NCTool::SpindleMode mode, NCTool::Type type = NCTool::TOOL_TURNING_GENERAL) {
    return [=](NCStream& s) {
      NCTool tool;
      tool.setType(type);
      tool.setSpindleMode(mode);
      tool.getTurningParameterization().hand = hand;
      return s.onTool(tool);
    };
  };
  const auto context = [](auto set, auto mode) -> Send {
    return [=](NCStream& s) {
      C c;
      (c.*set)(mode);
      return s.onContext(c);
    };
  };
  // One past the last enumerator is the smallest value out of range, so a limit that is off by one
  // shows up.
  const auto after = [](auto last) { return static_cast<decltype(last)>(last + 1); };
  const auto coolant = [](NCStream::CoolantLevel level) -> Send {
    return [=](NCStream& s) { return s.onCoolant(1, level); };
  };
  // A transform that flattens space leaves the axes of a frame zero or parallel.
  const auto frame = [](const Matrix3x3& linear) -> Send {
    return [=](NCStream& s) {
      // A quarter turn with a scale of 2 keeps the axes apart and is taken, whereas the matrix of
      // ones sends each axis to (1, 1, 1).
      return s.onFrame(TaggedFrame("WorkCS", "", Frame().transformedBy(Transform3D(linear, {1, 2, 3}))));
    };
  };
  const NCTool::SpindleMode surface = NCTool::SPINDLE_CONSTANT_SURFACE_SPEED;
  // Each with a value that the reader takes and, but for the last, one that it refuses.
  const std::tuple<const char*, Send, Send> cases[] = {
      {"hand", turningTool('N', surface), turningTool('X', surface)},
      {"lower-case hand", turningTool('R', surface), turningTool('r', surface)},
      {"no hand", turningTool('L', surface, NCTool::TOOL_TURNING_CUSTOM), turningTool('\0', surface)},
      {"spindle mode", turningTool('L', surface), turningTool('L', after(surface))},
      {"unit", context(&C::setUnit, NCUnit::UNIT_MILLIMETERS), context(&C::setUnit, after(NCUnit::UNIT_MILLIMETERS))},
      {"compensation", context(&C::setCompensation, C::COMPENSATION_CENTER),
       context(&C::setCompensation, after(C::COMPENSATION_CENTER))},
      {"tool axis", context(&C::setToolAxis, C::TOOL_AXIS_Z), context(&C::setToolAxis, after(C::TOOL_AXIS_Z))},
      {"type", context(&C::setType, C::LAST_TYPE), context(&C::setType, after(C::LAST_TYPE))},
      {"feed mode", context(&C::setFeedMode, C::FEED_PER_REVOLUTION),
       context(&C::setFeedMode, after(C::FEED_PER_REVOLUTION))},
      {"jet mode", context(&C::setJetMode, C::JET_MODE_VAPORIZE), context(&C::setJetMode, after(C::JET_MODE_VAPORIZE))},
      {"coolant level", coolant(NCStream::COOLANT_LEVEL_HIGH), coolant(after(NCStream::COOLANT_LEVEL_HIGH))},
      {"flattened frame", frame({{0, -2, 0}, {2, 0, 0}, {0, 0, 2}}), frame({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}})},
      {"collapsed frame", frame({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}), frame({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
      // The hand and spindle mode of a mill are not written, and a mill is taken whatever they were.
      {"mill", turningTool('X', after(surface), NCTool::TOOL_DRILL), nullptr},
  };
  // After a refusal the bytes must equal these, so the writer has to check the values before it
  // puts out even the code of the record.
  const Bytes opened = toBytes([](CompactNCIWriter& w) { w.onOpen(); });
  for (const auto& [name, taken, refused] : cases) {
    bool answer = false;
    const Imported copy =
        imported<CompactNCIReader>(toBytes([&](CompactNCIWriter& w) { answer = w.onOpen() && taken(w); }));
    EXPECT_TRUE(answer) << name;
    EXPECT_TRUE(copy.result) << name;
    // These are onOpen, the event itself and onClose. A tool counts once although it is spread
    // over several records.
    EXPECT_EQ(copy.events.size(), 3u) << name;
    // The nullptr of the mill makes an empty std::function, which tests as false.
    if (refused) {
      EXPECT_EQ(toBytes([&](CompactNCIWriter& w) { answer = w.onOpen() && refused(w); }), opened) << name;
      EXPECT_FALSE(answer) << name;
    }
  }
}

TEST(CompactNCI, LimitsTheLengthOfTexts) {
  const std::string longest(131072, 'x');
  EXPECT_TRUE(fromBytes(toBytes([&](CompactNCIWriter& w) { w.onComment(longest.c_str()); })).result);
  // The length is checked after the code has gone out, so the 16 stays in the bytes without a
  // text. Unlike a refused value, an overlong text is reported by an exception.
  EXPECT_EQ(toBytes([&](CompactNCIWriter& w) { EXPECT_THROW(w.onComment((longest + 'x').c_str()), IOException); }),
            u32(16));
  // The last character takes two units.
  const std::wstring tooLong = std::wstring(131071, L'x') + L"\U0001F527";
  // 131071 + 2 = 131073 units, one more than the limit, even where wchar_t holds the last
  // character in one element.
  EXPECT_THROW(toBytes([&](CompactNCIWriter& w) { w.onComment(tooLong.c_str()); }), IOException);
  // A null text is written like an empty one, with length 0.
  EXPECT_EQ(toBytes([](CompactNCIWriter& w) { w.onComment(static_cast<const char*>(nullptr)); }), u32(16, 0));
}

// Contexts.

TEST(CompactNCIContext, HasEachFieldInItsPlaceAndPlanesRowByRow) {
  // The constructor takes columns but the records hold rows: the second column of aboutZ, (-1, 0,
  // 0), puts the -1 in second place in aboutZRows. Neither rotation is symmetric, so a transposed
  // plane would not compare equal.
  const Matrix3x3 aboutZ({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  const Matrix3x3 aboutX({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
  const Bytes aboutZRows = f32(0, -1, 0, 1, 0, 0, 0, 0, 1);
  const Bytes aboutXRows = f32(1, 0, 0, 0, 0, -1, 0, 1, 0);

  NCContext c;
  // This grows along with c. From code 24 on, each newer record keeps the layout of the one before
  // and adds its fields at the end, so a misplaced field upsets the later checks too. Code 20
  // differs in that it has no tool axis before the origin.
  Bytes payload;
  const auto expectLayout = [&](int code) {
    const Imported file = fromBytes(u32(code) + payload);
    ASSERT_TRUE(file.result) << code;
    EXPECT_TRUE(*file.events.at(1).context == c) << code;
    // Code 20 is checked for reading alone, since the writer uses 24 even for a plain context.
    EXPECT_TRUE(code == 20 || toBytes([&](CompactNCIWriter& w) { w.onContext(c); }) == u32(code) + payload) << code;
  };

  c.setUnit(NCUnit::UNIT_INCHES);
  c.setCompensation(NCContext::COMPENSATION_CENTER);
  c.setOrigin({1, 2, 3});
  c.setPlane(aboutZ);
  payload = u32(0, 1) + f32(1, 2, 3) + aboutZRows;
  expectLayout(20);

  c.setWCSOrigin({4, 5, 6});
  c.setWCSPlane(aboutX);
  // The record has no place for the model origin and plane. Here they are the WCS origin negated
  // and the WCS plane transposed, and c must still equal what is read.
  c.setModelOrigin({-4, -5, -6});
  c.setModelPlane(aboutX.getTranspose());
  c.setWorkOffset(54);
  c.setDisjoint(true);
  payload = u32(0, 1, 2) + f32(1, 2, 3) + aboutZRows + f32(4, 5, 6) + aboutXRows + u32(54, 1);
  expectLayout(24);

  c.setAxisSubstitution(true);
  c.setAxisSubstitutionRadius(32);
  payload += u32(1) + f32(32);
  expectLayout(28);

  c.setType(NCContext::LAST_TYPE);
  c.setSpindle(7);
  c.setFeedMode(NCContext::FEED_PER_REVOLUTION);
  // The third word, 0, is the tailstock, which c leaves at its default.
  payload += u32(6, 7, 0, 1);
  expectLayout(29);

  c.setInternalId(8);
  c.setPatternId(9);
  c.setOptional(true);
  payload += u32(8, 9, 1);
  expectLayout(1031);

  c.setInternalGroupId(10);
  c.setPartCatcher(true);
  c.setQuality(11);
  c.setJetMode(NCContext::JET_MODE_VAPORIZE);
  c.setTurningToolOrientation(1.5);
  c.setChannel(12);
  payload += u32(0, 10, 1, 11, 2) + f32(1.5) + u32(12, 0, 0);
  expectLayout(1034);

  c.setDynamicWCSOrigin({13, 14, 15});
  c.setDynamicWCSPlane(aboutZ);
  c.setDynamicWorkOffset(16);
  payload += f32(13, 14, 15) + aboutZRows + u32(16);
  expectLayout(1036);

  c.setFCSOrigin({17, 18, 19});
  c.setFCSPlane(aboutX);
  payload += f32(17, 18, 19) + aboutXRows;
  expectLayout(1037);
}

TEST(CompactNCIContext, AnySingleFieldSelectsTheOldestRecordThatHoldsIt) {
  using C = NCContext;
  // Each change departs from the default in one field, and the number is the code that the writer
  // must then choose. For the dynamic work offset even 0 is a departure. The scale (-1, -1, 1) is
  // a half turn about Z, so the plane remains a rotation.
  const std::pair<int, void (*)(C&)> cases[] = {
      {24, [](C& c) { c.setToolAxis(C::TOOL_AXIS_X); }},
      {28, [](C& c) { c.setAxisSubstitution(true); }},
      {29, [](C& c) { c.setType(C::TYPE_TURNING); }},
      {29, [](C& c) { c.setTailstock(true); }},
      {29, [](C& c) { c.setSpindle(1); }},
      {29, [](C& c) { c.setFeedMode(C::FEED_PER_REVOLUTION); }},
      {1031, [](C& c) { c.setInternalId(1); }},
      {1031, [](C& c) { c.setPatternId(1); }},
      {1031, [](C& c) { c.setOptional(true); }},
      {1034, [](C& c) { c.setForceToolChange(true); }},
      {1034, [](C& c) { c.setInternalGroupId(1); }},
      {1034, [](C& c) { c.setPartCatcher(true); }},
      {1034, [](C& c) { c.setQuality(1); }},
      {1034, [](C& c) { c.setJetMode(C::JET_MODE_ETCHING); }},
      {1034, [](C& c) { c.setTurningToolOrientation(-1); }},
      {1034, [](C& c) { c.setChannel(1); }},
      {1036, [](C& c) { c.setDynamicWorkOffset(0); }},
      {1037,
       [](C& c) {
         c.setFCSOrigin({0, 0, 1});
       }},
      {1037, [](C& c) { c.setFCSPlane(Matrix3x3::getScale(-1, -1, 1)); }},
  };
  for (const auto& [code, change] : cases) {
    C context;
    change(context);
    // The plain context that follows must keep nothing of this one.
    const Bytes bytes = toBytes([&](CompactNCIWriter& w) { w.onContext(context) && w.onContext(C()); });
    EXPECT_EQ(bytes.substr(0, 4), u32(code));
    const Imported file = fromBytes(bytes);
    EXPECT_TRUE(*file.events.at(1).context == context) << code;
    EXPECT_TRUE(*file.events.at(2).context == C()) << code;
  }
}

TEST(CompactNCIContext, IsRepairedOrRefusedOnReading) {
  NCContext full;
  // A changed channel makes the writer use code 1034, which is long enough to hold the fields
  // damaged below.
  full.setChannel(1);
  const Bytes record = toBytes([&](CompactNCIWriter& w) { w.onContext(full); });
  const auto readWith = [&](std::size_t offset, const Bytes& value) {
    // The 4 skips the code, so offsets count from the start of the payload. The type is at 124:
    // three words, two origins with planes of 48 bytes each and four more words make 12 + 96 + 16.
    return fromBytes(Bytes(record).replace(4 + offset, value.size(), value));
  };
  // Unit, compensation, tool axis, type, feed mode and jet mode.
  for (const auto& [offset, value] : {std::pair{0, 2}, {4, 2}, {8, 3}, {124, 7}, {136, 2}, {168, 3}}) {
    EXPECT_TRUE(readWith(offset, u32(value - 1)).result) << offset;
    const Imported refused = readWith(offset, u32(value));
    EXPECT_FALSE(refused.result) << offset;
    EXPECT_THAT(refused.names(), ElementsAre("onOpen")) << offset;
  }
  // Offset 24 is the first value of the plane, after 12 bytes of words and 12 of origin. An axis
  // of length 3 is brought back to length 1, and the negative radius below is replaced by the one
  // that full has.
  EXPECT_TRUE(*readWith(24, f32(3)).events.at(1).context == full) << "a stretched plane";
  EXPECT_TRUE(*readWith(120, f32(-5)).events.at(1).context == full) << "a negative radius";
}

TEST(CompactNCIContext, TakesTheWritersSettings) {
  const char* force = TARN_PRIMARY_ROOT "nc/parameter/force-tool-change";
  NCContext context;
  context.setOrigin({1, 2, 3});
  context.setWCSOrigin({1, 1, 1});
  const Imported file = fromBytes(toBytes([&](CompactNCIWriter& w) {
    // The writer takes this parameter in without a record of its own and applies it to the next
    // context. The second context no longer has it, and in the last step the 0 takes back the 1
    // before it.
    w.onParameter(force, 1) && w.onContext(context);
    w.onSection() && w.onContext(context);
    // From here on the WCS origin is taken off the origin: (1, 2, 3) - (1, 1, 1) = (0, 1, 2).
    w.setMapToWCS(true);
    w.onParameter(force, 1) && w.onParameter(force, 0) && w.onContext(context);
  }));
  ASSERT_THAT(file.names(), ElementsAre("onOpen", "onContext", "onSection", "onContext", "onContext", "onClose"));
  EXPECT_TRUE(file.events[1].context->getForceToolChange());
  EXPECT_FALSE(file.events[3].context->getForceToolChange());
  EXPECT_FALSE(file.events[4].context->getForceToolChange());
  EXPECT_EQ(file.events[3].context->getOrigin(), Vector3D(1, 2, 3));
  EXPECT_EQ(file.events[4].context->getOrigin(), Vector3D(0, 1, 2));
}

// Reading.

TEST(CompactNCIReader, ChecksTheHeader) {
  using Version = CompactNCIReader::Version;
  // Version 2.4 is accepted but 2.5 and 3.0 are not, though getVersion still reports them. A wrong
  // name or a damaged header gives the empty version instead. The 200 makes sure that the byte is
  // not read as a negative number.
  const struct {
    Bytes bytes;
    bool accepted;
    Version version;
  } cases[] = {
      {header(COMPACT_URI, 2, 4, 200), true, {2, 4, 200}},
      {header(COMPACT_URI, 1, 9), true, {1, 9, 0}},
      {header(TARN_ALTERNATE_ROOT "nc/format/compact-nci", 2, 4), true, {2, 4, 0}},
      {header(COMPACT_URI, 2, 5), false, {2, 5, 0}},
      {header(COMPACT_URI, 3, 0), false, {3, 0, 0}},
      {header(COMPACT_URI + "2", 2, 4), false, {}},
      {narrow(COMPACT_URI) + u32(2) + "\2\4\1", false, {}},
      {u32(-1), false, {}},
  };
  // One reader serves all the cases, so nothing of an earlier file may show in a later answer.
  CompactNCIReader reader;
  NCRecorder target;
  reader.setNCStream(&target);
  for (const auto& c : cases) {
    const TemporaryFile file(c.bytes);
    target.events.clear();
    EXPECT_EQ(reader.isValid(file.path()), c.accepted);
    EXPECT_EQ(reader.getVersion(file.path()), c.version);
    EXPECT_EQ(reader.import(file.path()), c.accepted);
    EXPECT_EQ(target.names(), (c.accepted ? Texts{"onOpen", "onClose"} : Texts{}));
  }

  // The TemporaryFile is gone after this statement, so the path names no file. isValid and
  // getVersion answer without an exception, but import throws.
  const std::wstring missing = TemporaryFile().path();
  EXPECT_FALSE(reader.isValid(missing));
  EXPECT_EQ(reader.getVersion(missing), Version());
  EXPECT_THROW(reader.import(missing), IOException);

  const NormalRun normal;
  EXPECT_THROW(CompactNCIReader().import(TemporaryFile(COMPACT_HEADER).path()), NullPointerException);
}

TEST(CompactNCIReader, ReadsOldRecordsAndNames) {
  const std::string old = TARN_ALTERNATE_ROOT "nc/x";
  // Under version 2.3 an axis in a 400 record has one text, where the records of everyRecord have
  // two, so "X" and "C" are two axes here. The name of the 13 parameter moves to the primary root,
  // while those of the 18 point and the 300 group stay as they are.
  const Imported file = imported<CompactNCIReader>(header(COMPACT_URI, 2, 3) + u32(13) + narrow(old) + f32(1.5) +
                                                   u32(18) + narrow(old) + f64(1, 2, 3) + u32(300) + narrow(old) +
                                                   u32(30, 1, 2, 3) + u32(400, 2) + narrow("X") + narrow("C"));
  NCRecorder expected;
  expected.onOpen();
  expected.onParameter(TARN_PRIMARY_ROOT "nc/x", 1.5);
  expected.onParameter(old.c_str(), Point3D(1, 2, 3));
  expected.onGroup(old.c_str());
  expected.onSection();
  expected.onMachineAxisOrdering({AxisInfo("", "X"), AxisInfo("", "C")});
  expected.onClose();
  EXPECT_EQ(file.events, expected.events);
}

TEST(CompactNCIReader, FailsOnDamagedRecords) {
  // The flag tells whether onClose still comes. The codes 19, 1029 and 1048 and a coolant level of
  // 3 end the import without it. Overlong texts, huge counts, numbers that are not finite and a
  // frame with the parallel axes (0, 0, 1) and (0, 0, 2) are followed by it.
  const std::pair<Bytes, bool> recordsAndWhetherClosed[] = {
      {u32(19), false},
      {u32(1029), false},
      {u32(1048), false},
      {u32(104, 1, 3), false},
      {u32(16) + narrow(std::string(131073, 'x')), true},
      {u32(17) + wide(std::u16string(131073, u'x')), true},
      {u32(500, 0, 0) + f64(0, 0, 0, 0, 0, 1, 0, 0, 2), true},
      // Counts of axes, values and holder sections that would take gigabytes.
      {u32(400, -1), true},
      {u32(401, -1), true},
      {u32(21) + zeros(52) + u32(-1, 0, 0), true},
      // NaN and infinity outside a move: a dwell, a spindle speed, the stock, parameters and axis values.
      {u32(102) + f32(Math::NOT_A_NUMBER) + u32(0), true},
      {u32(103) + f32(Math::INFINITE_VALUE), true},
      {u32(14) + f32(0, 0, 0, 1, -Math::INFINITE_VALUE, 1), true},
      {u32(13) + narrow("depth") + f32(Math::INFINITE_VALUE), true},
      {u32(15) + narrow("depth") + f64(Math::NOT_A_NUMBER), true},
      {u32(18) + narrow("clearance") + f64(1, Math::NOT_A_NUMBER, 3), true},
      {u32(401, 2) + f64(90, -Math::INFINITE_VALUE), true},
  };
  for (const auto& [record, closed] : recordsAndWhetherClosed) {
    // The 31 would give onSectionEnd, so its absence from the names shows that reading ended at
    // the damaged record.
    const Imported file = fromBytes(SECTION + record + u32(31));
    EXPECT_FALSE(file.result);
    EXPECT_EQ(file.names(), (closed ? Texts{"onOpen", "onSection", "onClose"} : Texts{"onOpen", "onSection"}));
  }
}

TEST(CompactNCIReader, SurvivesACutAtEveryOffset) {
  // Without a whole header not even onOpen may reach the target.
  for (std::size_t size = 0; size < COMPACT_HEADER.size(); ++size) {
    const Imported cut = imported<CompactNCIReader>(COMPACT_HEADER.substr(0, size));
    EXPECT_TRUE(!cut.result && cut.events.empty()) << size;
  }
  // The records are handed over one by one, not joined, which keeps the borders between them known
  // to the check.
  expectSurvivesEveryCut<CompactNCIReader>(COMPACT_HEADER, everyRecord());
}

TEST(CompactNCIReader, StopsWhereTheTargetRefusesOrThrows) {
  // The texts of a tool follow it as records of their own, so the parameter right behind them
  // checks the step from a tool to the next event.
  const Bytes lastTool = toBytes([](CompactNCIWriter& w) { w.onTool(NCTool()) && w.onParameter("after", L"tool"); });
  expectStopsAtEveryEvent<CompactNCIReader>(COMPACT_HEADER + joined(everyRecord()) + lastTool);
}

}  // namespace
}  // namespace Tarn::Testing
