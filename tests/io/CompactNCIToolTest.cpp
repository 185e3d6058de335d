/*
 * Checks how tools travel through the compact NCI format, in both directions and byte by byte.
 * Hand-built records go behind COMPACT_HEADER and are imported, and the tool that comes out is
 * compared with one built by sampleTool and the `with...` functions. The other way, a tool goes
 * through CompactNCIWriter and its bytes are compared with the same constants. Constants and
 * functions mirror one another value for value, so a number changed on one side must change on the
 * other.
 */
#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CuttingToolData.h>
#include <tarn/utils/io/BufferedInputStream.h>

#include "Files.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using ::testing::ElementsAre;
using T = NCTool;

Imported fromBytes(const Bytes& records) { return imported<CompactNCIReader>(COMPACT_HEADER + records); }
// Event 0 is onOpen, so the tool has to be the first thing that the records report. A section end
// before it would shift it; such tests index the events themselves.
T readTool(const Bytes& records) { return *fromBytes(records).events.at(1).tool; }

Bytes toBytes(const T& tool) {
  return written<CompactNCIWriter>([&](CompactNCIWriter& writer) { writer.onTool(tool); });
}

/// Up to the first text.
Bytes toRecords(const T& tool) {
  // The search is for an empty description, so call this before one is set. If nothing matches,
  // `find` gives npos and all the bytes are returned.
  const Bytes bytes = toBytes(tool);
  return bytes.substr(0, bytes.find(toolText("description", u"")));
}

/// Also in the values that `isSame` leaves out.
bool isIdentical(const T& a, const T& b) { return a.isSame(b, {}) && toBytes(a) == toBytes(b); }

// One tool as it grew from layout to layout. No two of its values are alike.

const Bytes SHAFT = f32(30, 31);
// Two sections of two floats. They stay 32-bit in the later layouts too, where the dimensions are
// 64-bit.
const Bytes HOLDER = f32(32, 33, 34, 35);

// The tool that a record of layout `code` is expected to give. Where a layout lacks a field, the
// value is what the reader should put in its place, so the thresholds below are the codes at which
// fields were added.
T sampleTool(int code, T::Type type = T::TOOL_DRILL) {
  T t;
  // Record 21 starts with the diameter and has no word for the type; its tool is expected to be a
  // tapered mill.
  t.setType(code == 21 ? T::TOOL_TAPERED_MILL : type);
  t.setToolId(code == 21 ? L"" : L"T17");
  t.setCutterDiameter(10);
  t.setCornerRadius(2);
  t.setTaperAngle(45);
  t.setFluteLength(14);
  t.setShoulderLength(15);
  t.setShoulderDiameter(code == 21 ? 40 : 0);
  t.setShaftDiameter(6);
  t.setBodyLength(16);
  t.setNumber(17);
  t.setSpindleRPM(1800);
  t.setDiameterOffset(19);
  t.setLengthOffset(20);
  t.setCoolant(T::COOLANT_FLOOD_TOOL);
  t.setNumberOfFlutes(4);
  t.setCapabilities(5);
  t.setUnit(NCUnit::UNIT_INCHES);
  t.setHolder({{32, 33}, {34, 35}});
  t.setTipDiameter(code >= 23 ? 0.1 : 0);
  t.setBoringBarOrientation(code >= 25 ? 0.2 : 0);
  t.setThreadPitch(code >= 26 ? 0.3 : 0);
  if (code >= 27) {
    t.setShaft({{30, 31}});
  }
  // From 1032 on the record has a field for this, with 21. Record 1030 has none and takes the
  // tool's number, 17. Before that the offset stays 0.
  t.setCompensationOffset(code >= 1032 ? 21 : code == 1030 ? 17 : 0);
  if (code >= 1032) {
    t.setTurret(3);
    t.setRampingSpindleRPM(900);
    t.setSurfaceSpeed(120);
  }
  t.setSpindleDirection(code < 1033);
  return t;
}

const Bytes DIMENSIONS = f64(10, 0.1, 2, 45, 14, 15, 6, 16);
// Seven floats, the number, the speed and two offsets fill the first 44 bytes. Then come coolant
// 8, 4 flutes, the count of holder sections, capabilities 5 and unit 0. The count, 2, must match
// the pairs in HOLDER.
const Bytes V21 = f32(10, 2, 45, 14, 15, 6, 16) + u32(17) + f32(1800) + u32(19, 20, 8, 4, 2, 5, 0);
const Bytes V23 = u32(1) + DIMENSIONS + u32(17) + f64(1800) + u32(19, 20, 8, 4, 2, 5, 0);
// The 1 before the 2 counts the sections of SHAFT, which precede those of HOLDER.
const Bytes V27 = u32(1) + DIMENSIONS + u32(17) + f64(1800) + u32(19, 20, 8, 4, 1, 2, 5, 0) + f64(0.2, 0.3);
// Starts at the ramping speed so that V1032 and `geometry` can share the rest, though `geometry`
// has one more word before it. That word, 0, goes with the spindle direction that sampleTool sets
// to false from 1033 on.
const Bytes FROM_RAMPING_SPEED = f64(900, 120) + u32(19, 20, 21, 8, 4, 1, 2, 5, 0) + f64(0.2, 0.3) + SHAFT + HOLDER;
const Bytes V1032 = u32(1) + DIMENSIONS + u32(17, 3) + f64(1800) + FROM_RAMPING_SPEED;

Bytes geometry(int type) { return u32(type) + DIMENSIONS + u32(17, 3) + f64(1800) + u32(0) + FROM_RAMPING_SPEED; }

// The id is a 32-bit number here, 43, and comes back as text.
const Bytes SETTINGS = u32(1, 0, 41, 42, 1, 43) + zeros(16) + f64(44, 45, 46) + zeros(40);

T withSettings(T t) {
  t.setManualToolChange(true);
  t.setSecondaryLengthOffset(41);
  t.setSecondaryCompensationOffset(42);
  t.setLiveTool(false);
  t.setToolId(L"43");
  t.setMaximumSpindleSpeed(44);
  t.setJetDiameter(45);
  t.setJetDistance(46);
  return t;
}

// -23 is the '\xE9' of withTurning, sign-extended to 32 bits: 0xE9 is 233, and 233 - 256 = -23.
const Bytes SHORT_TURNING = u32(1, 4) + f64(50, 51, 52, 53) + u32('G', -23) + f64(54) + u32(9, 'K', 'L') +
                            f64(55, 56, 57, 58, 59) + u32(3) + f64(60) + u32(1, 1);
const Bytes FULL_TURNING = SHORT_TURNING + f64(61, 62, 63) + u32(1, 0) + f64(64, 65) + u32(1) + f64(66, 67, 68, 69, 70);

T withTurning(T t, bool full = false) {
  t.setSpindleMode(T::SPINDLE_CONSTANT_SURFACE_SPEED);
  // A reference into `t`, so the assignments below change the tool that is returned.
  T::TurningParameterization& p = t.getTurningParameterization();
  p.insertType = T::INSERT_ISO_D;
  std::tie(p.angle, p.diameter, p.cornerRadius, p.reliefAngle, p.thickness) = std::tuple(50, 51, 52, 53, 54);
  std::tie(p.toleranceClass, p.crossSection, p.holderCode, p.hand) = std::tuple('G', '\xE9', 'K', 'L');
  p.holderType = T::HOLDER_ISO_J;
  std::tie(p.insertLength, p.headLength, p.holderThickness, p.headThickness, p.holderWidth) =
      std::tuple(55, 56, 57, 58, 59);
  std::tie(p.turningOriginMode, p.toolAngle, p.orientationFlag) = std::tuple(3, 60, true);
  if (full) {
    std::tie(p.grooveWidth, p.bodyWidth, p.pitch, p.internalThread) = std::tuple(61, 62, 63, true);
    std::tie(p.holderLength, p.holderHeadLength, p.roundShank, p.auxiliaryAngle) = std::tuple(64, 65, true, 66);
    std::tie(p.holderDimensionA, p.holderDimensionB, p.customHolderSideAngle, p.holderAngleA) =
        std::tuple(67, 68, 69, 70);
  }
  return t;
}

// The id comes last and as text, so "J 1" survives, which the number in SETTINGS could not hold.
const Bytes CUTTING_DATA = f64(71, 72, 73, 74, 0, 75, 76, 77, 78, 79) + wide(u"argon") + wide(u"fine") + wide(u"J 1");

T withCuttingData(T t) {
  t.setKerfWidth(71);
  t.setJetDiameter(72);
  t.setCutHeight(73);
  t.setPierceHeight(74);
  t.setPressure(75);
  t.setPierceTime(76);
  t.setAbrasiveFlowRate(77);
  t.setCutPower(78);
  t.setPiercePower(79);
  t.setAssistGas(L"argon");
  t.setMachineQualityControl(L"fine");
  t.setToolId(L"J 1");
  return t;
}

TEST(CompactNCITool, ReadsEveryOldLayout) {
  // Records 1030 and 1032 have the turning block even for a drill. From 1033 on, the cases have it
  // just with the turning types, 23 and 25.
  const std::tuple<int, Bytes, T> cases[] = {
      {22, u32(1) + V21 + HOLDER, sampleTool(22)},
      {23, V23 + HOLDER, sampleTool(23)},
      {25, V23 + f64(0.2) + HOLDER, sampleTool(25)},
      {26, V23 + f64(0.2, 0.3) + HOLDER, sampleTool(26)},
      {27, V27 + SHAFT + HOLDER, sampleTool(27)},
      {1030, V27 + SHAFT + HOLDER + SHORT_TURNING, withTurning(sampleTool(1030))},
      {1032, V1032 + SHORT_TURNING, withTurning(sampleTool(1032))},
      {1033, geometry(25) + SHORT_TURNING, withTurning(sampleTool(1033, T::TOOL_TURNING_BORING))},
      {1038, SETTINGS + geometry(1), withSettings(sampleTool(1038))},
  };
  for (const auto& [code, payload, tool] : cases) {
    // The section end, code 31, shows that the reader took exactly the bytes of the payload. With
    // a field too few or too many it would look for the next code in the wrong place.
    const Imported file = fromBytes(u32(code) + payload + u32(31));
    ASSERT_THAT(file.names(), ElementsAre("onOpen", "onTool", "onSectionEnd", "onClose")) << code;
    EXPECT_TRUE(isIdentical(*file.events[1].tool, tool)) << code;
  }
  // Kept out of the table because the shoulder diameter, 40, reaches this tool through a 1045
  // record sent ahead. No section end follows, so the tool must also come when the data stops
  // right after it.
  EXPECT_TRUE(isIdentical(readTool(u32(1045) + f64(40) + u32(21) + V21 + HOLDER), sampleTool(21)));
}

TEST(CompactNCITool, WritesAndReadsEveryCurrentLayout) {
  T depositing = sampleTool(1039, T::TOOL_LASER_WIRE);
  // Record 1039 starts with the id as a number, so the text must be one to come back unchanged.
  depositing.setToolId(L"80");
  depositing.setBeadWidth(81);
  depositing.setLayerThickness(82);
  depositing.setStandoffDistance(83);
  const std::tuple<int, Bytes, T> cases[] = {
      {1035, SETTINGS + geometry(48), withSettings(sampleTool(1035, T::TOOL_STATION_ONLY))},
      {1038, SETTINGS + geometry(23) + FULL_TURNING,
       withTurning(withSettings(sampleTool(1038, T::TOOL_TURNING_THREADING)), true)},
      {1039, u32(80) + f64(81, 82, 83) + geometry(40), depositing},
      {1040, CUTTING_DATA + geometry(30), withCuttingData(sampleTool(1040, T::TOOL_LASER_CUTTER))},
  };
  for (const auto& [code, payload, tool] : cases) {
    // The bytes are compared as well as the round trip, since a mistake shared by reader and
    // writer would pass the round trip alone.
    EXPECT_EQ(toRecords(tool), u32(code) + payload);
    EXPECT_TRUE(isIdentical(readTool(u32(code) + payload), tool)) << code;
  }
}

TEST(CompactNCITool, AnySingleSettingSelectsTheExtendedRecord) {
  T plain = sampleTool(1033);
  plain.setToolId(L"");
  EXPECT_EQ(toRecords(plain), u32(1033) + geometry(1));
  // Record 1033 has no id, and an empty one comes back made from the tool's number, 17.
  EXPECT_EQ(readTool(toBytes(plain)).getToolId(), L"T17");

  // Each change is made alone. If the writer overlooked one when it chose the record, the value
  // would be lost and the copy would differ.
  void (*const changes[])(T&) = {
      [](T& t) { t.setManualToolChange(true); },
      [](T& t) { t.setBreakControl(true); },
      [](T& t) { t.setLiveTool(false); },
      [](T& t) { t.setSecondaryLengthOffset(1); },
      [](T& t) { t.setSecondaryCompensationOffset(1); },
      [](T& t) { t.setMaximumSpindleSpeed(1); },
      [](T& t) { t.setToolId(L"no number"); },
  };
  for (const auto change : changes) {
    T tool = plain;
    change(tool);
    const T copy = readTool(toBytes(tool));
    // The extended record holds the id as a number, so an empty id and "no number" both read back
    // as 0.
    tool.setToolId(L"0");
    EXPECT_TRUE(isIdentical(copy, tool));
  }
}

TEST(CuttingToolData, StandsAlone) {
  MemoryOutputStream memory;
  BufferedOutputStream output(&memory);
  CuttingToolData::write(withCuttingData({}), output);
  // Bytes may still sit in the buffer until the flush, and `memory` would then be compared too
  // early.
  output.flush();
  EXPECT_EQ(memory.getBytes(), CUTTING_DATA);

  MemoryInputStream bytes(CUTTING_DATA);
  BufferedInputStream input(&bytes);
  // Starts from a tool with values of its own, to show that `read` replaces the id T17 and leaves
  // values outside the cutting data, such as the number 17, as they were.
  T tool = sampleTool(1040);
  CuttingToolData::read(input, tool);
  EXPECT_TRUE(isIdentical(tool, withCuttingData(sampleTool(1040))));
}

TEST(CompactNCITool, AttributesGoBeforeTheirToolAndNoOther) {
  // The record expected before the tool, and the change that calls for it. The other value of a
  // shared record keeps its default: 3 teeth go with an angle of 60, and 60.01 degrees with 1
  // tooth. An angle of 60.0000000005 is too near to 60 to get a record. A chamfer angle of -90
  // degrees is stored as 270.
  const std::pair<Bytes, void (*)(T&)> cases[] = {
      {u32(1041) + f64(1, 0), [](T& t) { t.setHolderGaugeLength(1); }},
      {u32(1041) + f64(0, 1), [](T& t) { t.setAssemblyGaugeLength(1); }},
      {u32(1042) + f64(1, 0), [](T& t) { t.setTaperAngle2(1); }},
      {u32(1042) + f64(0, 1), [](T& t) { t.setTipLength2(1); }},
      {u32(1043, 3) + f64(60), [](T& t) { t.setNumberOfTeeth(3); }},
      {u32(1043, 1) + f64(60.01), [](T& t) { t.setThreadProfileAngle(60.01); }},
      {"", [](T& t) { t.setThreadProfileAngle(60.0000000005); }},
      {u32(1044) + f64(1, 0, 0, 0), [](T& t) { t.setProfileRadius(1); }},
      {u32(1044) + f64(0, 1, 0, 0), [](T& t) { t.setLowerRadius(1); }},
      {u32(1044) + f64(0, 0, 1, 0), [](T& t) { t.setAxialDistance(1); }},
      {u32(1044) + f64(0, 0, 0, 1), [](T& t) { t.setUpperRadius(1); }},
      {u32(1045) + f64(1), [](T& t) { t.setShoulderDiameter(1); }},
      {u32(1046) + f64(1), [](T& t) { t.setMaximumCutterDiameter(1); }},
      {u32(1047) + f64(1, 0), [](T& t) { t.setChamferWidth(1); }},
      {u32(1047) + f64(0, 270), [](T& t) { t.setChamferAngle(Angle::fromDegrees(-90)); }},
  };
  // The id 43 of the settings reads back as it is, where an empty one would come back changed.
  const T plain = withSettings({});
  for (const auto& [attribute, change] : cases) {
    T tool = plain;
    change(tool);
    EXPECT_EQ(toBytes(tool), attribute + toBytes(plain));
    // The events are onOpen, onSectionEnd and two tools, at 2 and 3. The attribute must outlast
    // the section end, reach the first tool and then be dropped, or the second would have it too.
    const Imported file = fromBytes(attribute + u32(31) + toBytes(plain) + toBytes(plain));
    EXPECT_TRUE(file.events.at(2).tool->isSame(tool, {}));
    EXPECT_EQ(toBytes(*file.events.at(2).tool), toBytes(tool));
    EXPECT_TRUE(isIdentical(*file.events.at(3).tool, plain));
  }

  // The later 1043 record replaces the earlier one. Its 0 teeth are read as 1, and its angle,
  // 5e-10 away from 60, as exactly 60.
  const T overruled = readTool(u32(1043, 3) + f64(55) + u32(1043, 0) + f64(60.0000000005) + toBytes(plain));
  EXPECT_EQ(overruled.getNumberOfTeeth(), 1u);
  EXPECT_EQ(overruled.getThreadProfileAngle(), 60);
}

TEST(CompactNCITool, HasNineTexts) {
  T tool = withSettings({});
  const Bytes records = toRecords(tool);
  tool.setDescription(L"1");
  tool.setComment(L"2");
  tool.setVendor(L"3");
  tool.setProductId(L"4");
  tool.setNestedDescription(L"5");
  tool.setNestedComment(L"6");
  tool.setNestedVendor(L"7");
  tool.setNestedProductId(L"8");
  tool.setAggregateId(L"9");
  // The digits 1 to 9 tell the texts apart, so two swapped names would show.
  EXPECT_EQ(toBytes(tool),
            records + toolText("description", u"1") + toolText("comment", u"2") + toolText("vendor", u"3") +
                toolText("product-id", u"4") + toolText("holder-description", u"5") + toolText("holder-comment", u"6") +
                toolText("holder-vendor", u"7") + toolText("holder-product-id", u"8") + toolText("aggregate-id", u"9"));
  EXPECT_TRUE(isIdentical(readTool(toBytes(tool)), tool));
}

TEST(CompactNCITool, OtherWideParametersFollowTheToolEvenAtTheEndOfTheData) {
  const Bytes records = u32(1033) + geometry(1) + u32(11) + narrow("first") + wide(u"a") + u32(11) +
                        narrow(TARN_ALTERNATE_ROOT "nc/format/compact-nci/parameter/tool-vendor") + wide(u"maker") +
                        u32(11) + narrow(TARN_ALTERNATE_ROOT "second") + wide(u"b");
  const Imported file = fromBytes(records);
  EXPECT_TRUE(file.result);
  // "first" lies between the tool and its vendor, so the reader has to hold back both until the
  // texts are in. The vendor goes into the tool without an event of its own, and the alternate
  // root of "second" becomes the primary one.
  ASSERT_THAT(file.texts(), ElementsAre("onOpen()", "onTool(T17)", "onParameter(\"first\", L\"a\")",
                                        "onParameter(\"" TARN_PRIMARY_ROOT "second\", L\"b\")", "onClose()"));
  EXPECT_EQ(file.events[1].tool->getVendor(), L"maker");

  // One lacks the last byte of a text, the other has a single byte where a 4-byte code should be.
  // Both end inside a record, and the tool held back is dropped with its parameters.
  for (const Bytes& cut : {records.substr(0, records.size() - 1), records + "\x1F"}) {
    EXPECT_THAT(fromBytes(cut).names(), ElementsAre("onOpen", "onClose"));
  }

  // Cut between its texts, the tool comes with those read so far.
  const Imported beforeVendor = fromBytes(records.substr(0, records.find(u32(11), records.find("first"))));
  EXPECT_TRUE(beforeVendor.result);
  ASSERT_THAT(beforeVendor.texts(),
              ElementsAre("onOpen()", "onTool(T17)", "onParameter(\"first\", L\"a\")", "onClose()"));
  EXPECT_EQ(beforeVendor.events[1].tool->getVendor(), L"");
}

TEST(CompactNCITool, ReplacesOrRefusesValuesOutOfRange) {
  // Record 22 has a type but no spindle direction, which for type 16 is expected to be false. Type
  // 25 is a boring tool in record 1033 but reads as a tapered mill here.
  const auto readOld = [](int type) { return readTool(u32(22, type) + V21 + HOLDER); };
  EXPECT_FALSE(readOld(16).getSpindleDirection());
  EXPECT_EQ(readOld(20).getType(), T::TOOL_COUNTER_SINK);
  EXPECT_EQ(readOld(25).getType(), T::TOOL_TAPERED_MILL);
  EXPECT_EQ(readTool(u32(1033) + geometry(49)).getType(), T::TOOL_TAPERED_MILL);

  // The words put after the first 44 bytes are coolant 9, 4 flutes, no holder sections,
  // capabilities 5 and unit 7. With a count of 0, no HOLDER follows.
  const T odd = readTool(u32(21) + V21.substr(0, 44) + u32(9, 4, 0, 5, 7));
  EXPECT_EQ(odd.getCoolant(), T::COOLANT_DISABLED);
  EXPECT_EQ(odd.getUnit(), NCUnit::UNIT_MILLIMETERS);

  // A speed below 0 takes its magnitude, and one that is no number none. An infinite one is damage: the writer refuses
  // it, and the reader closes the target and answers false.
  const auto withSpeeds = [](double spindle, double ramping) {
    // `substr(8)` drops the 900 at the start of the shared part, because `ramping` takes its
    // place.
    return u32(1033, 5) + DIMENSIONS + u32(17, 3) + f64(spindle) + u32(0) + f64(ramping) + FROM_RAMPING_SPEED.substr(8);
  };
  const T negative = readTool(withSpeeds(-1800, -900));
  EXPECT_EQ(negative.getSpindleRPM(), 1800);
  EXPECT_EQ(negative.getRampingSpindleRPM(), 900);
  const T unknown = readTool(withSpeeds(Math::NOT_A_NUMBER, Math::NOT_A_NUMBER));
  EXPECT_EQ(unknown.getSpindleRPM(), 0);
  EXPECT_EQ(unknown.getRampingSpindleRPM(), 0);
  EXPECT_EQ(readTool(withSpeeds(1800, 900)).getRampingSpindleRPM(), 900);
  for (const auto& [spindle, ramping] : {std::pair(Math::INFINITE_VALUE, 900.), std::pair(-Math::INFINITE_VALUE, 900.),
                                         std::pair(1800., Math::INFINITE_VALUE)}) {
    const Imported infinite = fromBytes(withSpeeds(spindle, ramping) + u32(31));
    EXPECT_FALSE(infinite.result) << spindle << " " << ramping;
    EXPECT_THAT(infinite.names(), ElementsAre("onOpen", "onClose")) << spindle << " " << ramping;
  }
  T tool = sampleTool(1033);
  tool.setSpindleRPM(Math::INFINITE_VALUE);
  EXPECT_FALSE(CompactNCIWriter(nullptr).onTool(tool));
  // Restored, so that the second refusal can come just from the ramping speed.
  tool.setSpindleRPM(1800);
  tool.setRampingSpindleRPM(Math::INFINITE_VALUE);
  EXPECT_FALSE(CompactNCIWriter(nullptr).onTool(tool));

  // The first word of the turning block becomes 2, where the accepted blocks have 1. Unlike an
  // infinite speed, this leaves the target without onClose.
  const Imported refused = fromBytes(u32(1032) + V1032 + u32(2) + SHORT_TURNING.substr(4));
  EXPECT_FALSE(refused.result);
  EXPECT_THAT(refused.names(), ElementsAre("onOpen"));
}

TEST(CompactNCITool, ATurningToolWithoutAHandIsRefused) {
  // The hand is the letter after the holder type and code.
  const auto withHand = [](Bytes records, char hand) {
    const std::size_t holder = records.find(u32(9, 'K', 'L'));
    // Two words of 4 bytes precede the hand. Its low byte comes first, so changing one byte is
    // enough: 'L' is stored as 4C 00 00 00.
    records[holder + 8] = hand;
    return records;
  };
  const Bytes turning = u32(1038) + SETTINGS + geometry(23) + FULL_TURNING;
  for (const char hand : {'L', 'N', 'R'}) {
    const Imported file = fromBytes(withHand(turning, hand) + u32(31));
    ASSERT_THAT(file.names(), ElementsAre("onOpen", "onTool", "onSectionEnd", "onClose")) << hand;
    EXPECT_EQ(file.events[1].tool->getTurningParameterization().getHand(), T::Hand(hand));
  }
  for (const char hand : {'X', 'r', '\0', '?'}) {
    const Imported file = fromBytes(withHand(turning, hand) + u32(31));
    EXPECT_FALSE(file.result) << int(hand);
    EXPECT_THAT(file.names(), ElementsAre("onOpen")) << int(hand);
  }
  // A mill does not use the hand of the turning block that an older record always has.
  const T mill = readTool(withHand(u32(1032) + V1032 + SHORT_TURNING, 'X'));
  EXPECT_EQ(mill.getTurningParameterization().hand, 'X');
}

TEST(CompactNCITool, AMillWithoutAShoulderDiameterGetsTheOneOfItsShape) {
  // Cutter diameter 10, corner radius 2, flute length 14, shoulder length 15, pitch 0.3.
  const struct {
    T::Type type;
    double taper;
    double shaft;
    // Tapered mill: 10 + 2 * 15 * tan 45° = 40, by the shoulder length. Face mill: 10 + 2 * 14 =
    // 38, by the flute length. Radius mill: 10 + 2 * 2 = 14. Thread mill: 10 - 2 * 0.3 * 0.866 =
    // 9.48. Dovetail at 10°: the side leaves the corner arc at radius 3 + 2 cos 10° = 4.97 and
    // height 2 + 2 sin 10° = 2.35, then loses 11.65 * tan 10° = 2.05 up to height 14, which gives
    // 2 * 2.915 = 5.83.
    double shoulder;
  } cases[] = {
      {T::TOOL_FLAT_END_MILL, 45, 8, 10},
      {T::TOOL_BALL_END_MILL, 45, 8, 10},
      {T::TOOL_BULL_NOSE_END_MILL, 45, 8, 10},
      {T::TOOL_CORNER_CHAMFER_END_MILL, 45, 8, 10},
      {T::TOOL_TAPERED_MILL, 45, 8, 40},
      {T::TOOL_FACE_MILL, 45, 8, 38},
      {T::TOOL_RADIUS_MILL, 45, 8, 14},
      {T::TOOL_DOVETAIL_MILL, 10, 8, 5.83},
      {T::TOOL_DOVETAIL_MILL, 0, 8, 10},
      {T::TOOL_THREAD_MILL, 45, 8, 9.48},
      {T::TOOL_CHAMFER_MILL, 45, 12, 10},
      {T::TOOL_LOLLIPOP_MILL, 45, 8, 8},
      {T::TOOL_SLOT_MILL, 45, 12, 12},
      {T::TOOL_CIRCLE_SEGMENT_OVAL, 45, 12, 12},
      {T::TOOL_CIRCLE_SEGMENT_OVAL, 45, 0, 10},
      {T::TOOL_FORM_MILL, 45, 8, 0},
      {T::TOOL_DRILL, 45, 8, 0},
  };
  for (const auto& c : cases) {
    T tool = sampleTool(1033, c.type);
    tool.setTaperAngle(c.taper);
    // Follows the sample's own section {30, 31}. The lollipop, slot and oval mills get the
    // diameter of this one, not 31; when it is 0, the oval gets the cutter diameter, 10.
    tool.addShaftSection({5, c.shaft});
    EXPECT_NEAR(readTool(toBytes(tool)).getShoulderDiameter(), c.shoulder, 0.01) << c.type;
  }

  // A tool of no size is legal, and reads back without a report.
  for (unsigned type = 0; type <= T::TOOL_STATION_ONLY; ++type) {
    T shapeless;
    shapeless.setType(static_cast<T::Type>(type));
    // A NaN from a formula fed with zeros would fail here too, as it equals nothing.
    EXPECT_EQ(readTool(toBytes(shapeless)).getShoulderDiameter(), 0) << type;
  }
}

}  // namespace
}  // namespace Tarn::Testing
