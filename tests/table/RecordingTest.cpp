/*
 * Checks how NCTable turns events into records, which events it refuses, and how it stores,
 * copies, clears and iterates over what it holds. The expected ids rest on which events add a
 * record: opening, line numbers, contexts and tools add none. A section's lastRecord is one past
 * its last record, and it is kept up to date while the section is open. Results are read from the
 * table directly or through exported(), whose recorder shows what a replay would send.
 */
#include <tarn/nc/table/NCTableIterator.h>

#include "Tables.h"

namespace Tarn::Testing {
namespace {

using T = NCTable;

// Sends each event to a fresh table whose record 0 is an open section, then compares the outcome
// with the case at the same place in the list.
TEST(TableRecording, EachEventLeavesItsRecordAndContent) {
  struct Case {
    bool accepted;
    T::Type type;  // of the last record added
    unsigned content;
    // The flags of the whole table, equal to those of the section unless a case gives both.
    unsigned description = content;
  };
  // Accepted, but without a record of its own.
  constexpr Case TAKEN{true, T::TYPE_NONE, 0};
  constexpr Case REFUSED{false, T::TYPE_NONE, 0};
  // In the order of NCStream's events.
  const Case cases[] = {
      {true, T::TYPE_WIDE_PASS_THROUGH, 0x80000},
      {true, T::TYPE_PASS_THROUGH, 0x80000},
      {true, T::TYPE_WIDE_COMMENT, 0x40000},
      {true, T::TYPE_COMMENT, 0x40000},
      {true, T::TYPE_COMMAND, 0x800},
      TAKEN,  // entity index
      {true, T::TYPE_MACHINE_COMMAND, 0x1000},
      {true, T::TYPE_COOLANT, 0x4000, 0x2000},
      {true, T::TYPE_SPINDLE_SPEED, 0x2000, 0x4000},
      REFUSED,  // compensation mode
      REFUSED,  // compensation side
      TAKEN,    // open
      {true, T::TYPE_PARAMETER, 1},
      {true, T::TYPE_PARAMETER, 1},
      {true, T::TYPE_PARAMETER, 1},
      {true, T::TYPE_PARAMETER, 1},
      {true, T::TYPE_PARAMETER, 1},
      {true, T::TYPE_PARAMETER, 1},
      TAKEN,    // stock
      TAKEN,    // context
      TAKEN,    // tool
      REFUSED,  // tool change
      {true, T::TYPE_SECTION, 0},
      {true, T::TYPE_GROUP, 0x400},
      {true, T::TYPE_GROUP, 0x400},
      {true, T::TYPE_GROUP_END, 0},
      {true, T::TYPE_GROUP_END, 0},
      {true, T::TYPE_SECTION_END, 0},
      {true, T::TYPE_DWELL, 0x80},
      {true, T::TYPE_LINEAR, 0x200002, 0x200004},
      {true, T::TYPE_LINEAR_ZXN, 0x200020, 0x200040},
      {true, T::TYPE_LINEAR_5D, 0x200008, 0x200010},
      {true, T::TYPE_LINEAR, 0x200004},
      {true, T::TYPE_LINEAR_ZXN, 0x200040},
      {true, T::TYPE_LINEAR_5D, 0x200010},
      {true, T::TYPE_LINEAR_EXTRUDE, 0x800000},
      {true, T::TYPE_CIRCULAR, 0x100, 0x300},
      {true, T::TYPE_CIRCULAR, 0x200, 0x300},
      {true, T::TYPE_CIRCULAR, 0x100, 0x300},
      {true, T::TYPE_CIRCULAR_EXTRUDE, 0x1000000, 0x3000000},
      {true, T::TYPE_CIRCULAR_EXTRUDE, 0x2000000, 0x3000000},
      {true, T::TYPE_CIRCULAR_EXTRUDE, 0x2000000, 0x3000000},
      {true, T::TYPE_CIRCULAR, 0x100, 0x300},
      {true, T::TYPE_CIRCULAR, 0x200, 0x300},
      {true, T::TYPE_SPLINE, 0x8000},
      {true, T::TYPE_BEZIER, 0x10000},
      {false, T::TYPE_NURBS, 0x20000},
      {true, T::TYPE_SKIP, 0x100000, 0},
      TAKEN,  // line number
      {true, T::TYPE_MACHINE_AXIS_ORDERING, 0},
      {true, T::TYPE_MACHINE_AXIS_VALUES, 0},
      {true, T::TYPE_FRAME, 0},
      REFUSED,  // close
  };
  // The two lists are walked in step, so a new event needs a case at its own place. With unequal
  // sizes `c` could run past the end.
  ASSERT_EQ(std::size(cases), everyEvent().size());
  const Case* c = cases;
  for (const NCEvent& event : everyEvent()) {
    SCOPED_TRACE(event.text);
    NCTable table;
    table.onSection();
    EXPECT_EQ(event.sendTo(table), c->accepted);
    // Never looks at the section in record 0: if the event added nothing, id 1 is past the end and
    // reads as TYPE_NONE.
    const T::Record& record = std::as_const(table).getRecord(std::max(table.getNumberOfRecords() - 1, 1u));
    EXPECT_EQ(record.type, c->type);
    EXPECT_EQ(table.getSection(0).content, c->content);
    // The two sets of flags do not agree bit for bit: a spindle speed sets 0x2000 in the section
    // and 0x4000 here, and a coolant the reverse.
    EXPECT_EQ(table.getContentDescription().flags, c->description);
    EXPECT_EQ(T::isMove(record), event.move.has_value());
    EXPECT_EQ(T::isRapidMove(record), event.move && event.move->isRapid());
    EXPECT_EQ(T::getFeedrate(record), event.move ? event.move->feedrate : 0);
    if (const auto& move = event.move) {
      // Five-axis moves add 0x2 to the plain 0x5, extrusions add 0x20.
      EXPECT_EQ(table.getStateFlags(1), move->isFiveAxis() ? 0x7u : move->isExtrusion() ? 0x25u : 0x5u);
      NCTable withoutSection;
      withoutSection.setTolerance(1);
      // Outside a section a move is refused, even with a tolerance set.
      EXPECT_FALSE(event.sendTo(withoutSection));
      EXPECT_FALSE(withoutSection.hasToolpath());
    }
    ++c;
  }
}

TEST(TableRecording, RefusesWhatBreaksTheProtocol) {
  NCTable table;
  EXPECT_FALSE(table.onClose());
  EXPECT_TRUE(table.onOpen());
  EXPECT_FALSE(table.onOpen());
  EXPECT_FALSE(table.onGroup("outside"));
  EXPECT_FALSE(table.onSectionEnd());

  EXPECT_TRUE(table.onSection() && table.onGroup("cycle"));
  EXPECT_FALSE(table.onTurnGroup("nested"));
  EXPECT_FALSE(table.onClose());
  // Section and group are records 0 and 1; the refused calls added nothing.
  EXPECT_EQ(table.getSection(0).lastRecord, 2u);
  // A section may end while its group is open, but the table cannot close until the group has
  // ended too.
  EXPECT_TRUE(table.onSectionEnd());
  EXPECT_FALSE(table.onClose());
  EXPECT_TRUE(table.onGroupEnd() && table.onClose() && table.onOpen());
}

TEST(TableRecording, SectionKnowsWhereItBeginsAndEnds) {
  NCTable table = startedTable();
  ASSERT_TRUE(table.onLinear(at(90), 100, T::FLAG_COMPENSATION_LEFT) && table.onLinear5D(at(180), {0, 2, 0}, 100, 0) &&
              table.onSkip() && table.onSectionEnd());
  const T::Section& section = table.getSection(0);
  EXPECT_TRUE(section.valid);
  EXPECT_EQ(section.initialPosition, at(0));
  EXPECT_EQ(section.initialDirection, Vector3D::Z);
  EXPECT_EQ(section.finalPosition, at(180));
  EXPECT_EQ(section.finalDirection, Vector3D::Y);
  EXPECT_EQ(section.lastRecord, 6u);
  EXPECT_TRUE(section.content & T::CONTENT_RADIUS_COMPENSATION);

  // The arc is the first move of its section, so the section has no position from which it could
  // start. Inside a group the section can still end; outside one, onSectionEnd() refuses.
  for (const bool inCycle : {true, false}) {
    table.onSection();
    ASSERT_TRUE(!inCycle || table.onGroup("cycle"));
    // onGroupEnd() is accepted without an open group, so both rounds can share this line.
    ASSERT_TRUE(table.onCWArc({}, at(90), Vector3D::Z, 100, 0) && table.onGroupEnd());
    EXPECT_EQ(table.onSectionEnd(), inCycle);
  }
  EXPECT_TRUE(table.onRapid({}, 0)) << "the refused section is still open";
}

TEST(TableRecording, DiscardsOnlySectionsWithoutAMove) {
  NCTable table;
  table.setDiscardEmptySections(true);
  // One move is enough to keep the section, even inside a group.
  ASSERT_TRUE(table.onSection() && table.onGroup("drilling") && table.onRapid(at(0), 0) && table.onGroupEnd() &&
              table.onSectionEnd());
  const NCRecorder drillingOnly = exported(table);
  EXPECT_EQ(drillingOnly.moves().size(), 1u);
  EXPECT_EQ(table.getSection(0).finalPosition, at(0));

  ASSERT_TRUE(table.onSection() && table.onComment("empty") && table.onGroup("cycle") && table.onGroupEnd() &&
              table.onSectionEnd());
  EXPECT_EQ(exported(table).events, drillingOnly.events);
  // Discarding takes the section out of the export, but it keeps its number and its records.
  EXPECT_EQ(table.getNumberOfSections(), 2u);
  // Records 5 to 9 are the discarded section. It has no move, so record 7 gets the origin and not
  // at(0), where section 0 ended.
  EXPECT_EQ(table.getSpatialState(7).position, Vector3D::O) << "no walk into the section before";
}

/// Rotary angles are no direction: a table in such a context gives them back as they came, all three 0 among them.
TEST(TableRecording, KeepsRotaryAnglesAsTheyCame) {
  NCContext angles;
  angles.setMultiAxisMode(NCContext::MULTI_AXIS_ANGLES);
  const Vector3D impeller(-71.841, 0, -35.93), upright(0, 0, 0), tilted(12.5, -90, 400);
  NCTable table;
  ASSERT_TRUE(table.onOpen() && table.onContext(angles) && table.onSection());
  ASSERT_TRUE(table.onRapid5D({1, 2, 3}, impeller, 0) && table.onLinear5D({4, 5, 6}, upright, 100, 0) &&
              table.onLinear5D({7, 8, 9}, tilted, Vector3D::X, {}, 100, 0) && table.onLinear({1, 1, 1}, 100, 0));
  // Angles may have any size, but they must be numbers.
  EXPECT_FALSE(table.onLinear5D({4, 5, 6}, {Math::NOT_A_NUMBER, 0, 0}, 100, 0));
  ASSERT_TRUE(table.onSectionEnd() && table.onClose());

  std::vector<Vector3D> replayed;
  for (const NCMove& move : exported(table).moves()) {
    replayed.push_back(move.direction);
  }
  // The last move came without angles and repeats those of the move before it.
  EXPECT_THAT(replayed, testing::ElementsAre(impeller, upright, tilted, tilted));
  EXPECT_EQ(table.getSpatialState(table.getNumberOfRecords() - 1).direction, tilted);

  // Where the context holds directions, they still come back of unit length, and one of no length is refused.
  NCTable directions;
  ASSERT_TRUE(directions.onOpen() && directions.onSection() && directions.onLinear5D({}, {0, 0, 2}, 100, 0));
  EXPECT_FALSE(directions.onLinear5D({}, upright, 100, 0));
  EXPECT_EQ(directions.getRecord(1).linear5D.direction.z, 1);
}

TEST(TableRecording, PlainMovesFollowTheLastToolAxisToTheEndOfTheSection) {
  NCTable table = startedTable();
  EXPECT_TRUE(table.onLinear5D(at(10), {0, 3, 0}, Vector3D::O, {0, 0, 4}, 100, 0));
  // None of these can be brought to unit length: the last is finite, but its square, 1e400,
  // overflows a double.
  for (const Vector3D& unusable : {Vector3D::O, Vector3D::getNaN(), Vector3D(1e200, 0, 0)}) {
    EXPECT_FALSE(table.onRapid5D(at(20), unusable, 0));
  }
  EXPECT_TRUE(table.onRapid(at(30), 0) && table.onLinear(at(40), 100, 0));
  // The tool axis is not carried into the next section, so this rapid stays a plain one.
  EXPECT_TRUE(table.onSectionEnd() && table.onSection() && table.onRapid(at(50), 0));

  const auto moves = exported(table).moves();
  // The first move comes from startedTable(); the three refused ones left nothing.
  ASSERT_EQ(moves.size(), 5u);
  // Unlike a direction, an x axis of no length is accepted and stays zero. The contact normal is
  // brought to unit length.
  EXPECT_EQ(moves[1].xAxis, Vector3D::O);
  EXPECT_EQ(moves[1].contactNormal, Vector3D::Z);
  // The direction is stored at unit length, and the length it came with is kept beside it.
  EXPECT_EQ(table.getRecord(2).linearZXN.zAxisLength, 3);
  EXPECT_EQ(moves[2].kind, NCMove::RAPID_5D);
  EXPECT_EQ(moves[3].kind, NCMove::LINEAR_5D);
  EXPECT_EQ(moves[3].direction, Vector3D::Y);
  EXPECT_EQ(moves[4].kind, NCMove::RAPID);
}

TEST(TableRecording, ToolsTakeTheUnitOfTheFirstContext) {
  NCContext inches;
  inches.setUnit(NCUnit::UNIT_INCHES);
  NCTool tool;
  tool.setCutterDiameter(12.7);
  NCTable table;
  // The first context fixes the unit of tools, 12.7 / 25.4 = 0.5, while the section takes the last
  // context before it.
  ASSERT_TRUE(table.onContext(inches) && table.onContext(NCContext()) && table.onTool(tool) && table.onSection());
  EXPECT_DOUBLE_EQ(table.getSection(0).tool.getCutterDiameter(), 0.5);
  EXPECT_EQ(table.getSection(0).context.getUnit(), NCUnit::UNIT_MILLIMETERS);
}

TEST(TableRecording, DrawsATurningCutterUnlessItWasSpecified) {
  NCTool tool;
  tool.setTurning();
  NCTool drawn = tool;
  drawn.updateTurningProfilesForPostProcessor(false);
  // If this were empty, the comparison with section 0 would prove nothing.
  ASSERT_NE(drawn.getTurningCutter().size(), 0u);

  NCTable table;
  table.onTool(tool);
  table.onSection();
  // The setting takes effect as a section begins: the same tool enters section 1 without a drawn
  // cutter, and section 0 keeps its own.
  table.setTurningCutterSpecified(true);
  table.onSection();
  EXPECT_EQ(table.getSection(0).tool.getTurningCutter().size(), drawn.getTurningCutter().size());
  EXPECT_EQ(table.getSection(1).tool.getTurningCutter().size(), 0u);
}

TEST(TableStorage, EverythingKeepsItsAddressAsTheTableGrows) {
  NCTable table = startedTable();
  table.onComment("abc");
  table.onComment(L"abc");
  table.onMachineAxisValues(AxisValues(2));
  // One address from each kind of storage: records, sections, both kinds of text, and axis values.
  const auto addresses = [&] {
    return std::vector<const void*>{&table.getRecord(1), &table.getSection(0), table.getText(0).c_str(),
                                    table.getWideText(0).c_str(), &table.machineAxisValues(0)};
  };
  const auto before = addresses();
  // Each pass adds exactly one record, because a line number only marks the records that follow
  // it. So `id` is also the id of the record added.
  for (unsigned id = table.getNumberOfRecords(); id < 9000; ++id) {
    table.onLineNumber(id);
    if (id % 100 == 0) {
      table.onSection();
    } else if (id % 100 == 1) {
      table.onMachineAxisValues(AxisValues(2));
    } else {
      table.onParameter("n", L"w");
    }
  }
  EXPECT_EQ(addresses(), before);
  EXPECT_EQ(table.getRecord(8191).lineNumber, 8191u);
  EXPECT_EQ(table.getRecord(8192).lineNumber, 8192u);
  const std::uint64_t parameters = table.getNumberOfRecords(0, 9000, T::TYPE_PARAMETER);
  // Of the 8995 passes, 89 add a section (100 to 8900) and 89 add axis values (101 to 8901).
  EXPECT_EQ(parameters, 8995u - 2 * 89);
  // Text counts without terminators, and a wide character counts as two bytes: the two comments
  // take 3 + 6 = 9, and each parameter takes 1 for its name and 2 for its value. Repeated text
  // counts every time; axis values do not count.
  EXPECT_EQ(table.getMemoryUsage(), 90 * sizeof(T::Section) + 9000 * sizeof(T::Record) + 9 + 3 * parameters);
}

TEST(TableStorage, CopiesAndSwapsCarryTheOpenSection) {
  auto source = std::make_unique<NCTable>(startedTable(0.25));
  source->onComment("kept");
  NCTable copy = *source;
  // Goes into the copy's open section, and must not reach the section of the source.
  copy.onSkip();
  EXPECT_FALSE(source->getSection(0).content & T::CONTENT_SKIP);
  // From here on the copy can only work if it shares nothing with the source.
  source.reset();

  NCTable swapped;
  swapped.swap(copy);
  // The swap leaves `copy` as a new table, without an open section to take the move.
  EXPECT_FALSE(copy.onRapid({}, 0));
  EXPECT_EQ(copy.getTolerance(), 0);
  EXPECT_EQ(swapped.getTolerance(), 0.25);
  EXPECT_TRUE(swapped.onSectionEnd() && swapped.onClose());
  // Section, move, comment, skip and section end make five records.
  EXPECT_EQ(swapped.getSection(0).lastRecord, 5u);
  EXPECT_EQ(swapped.getText(0), "kept");
}

TEST(TableStorage, ClearForgetsTheProgramAndKeepsTheSettings) {
  NCTable table = startedTable(0.25);
  Boundary2D contour;
  contour.addArc({1, 0}, {0, 1}, {}, true);
  table.onTurningContour(contour);
  table.setTurningCutterSpecified(true);
  // The results are ignored, since some of the events are refused here; they only have to fill the
  // table with a bit of everything.
  for (const NCEvent& event : everyEvent()) {
    event.sendTo(table);
  }
  table.clear();
  EXPECT_THAT(exported(table).names(), ElementsAre("onOpen", "onClose"));
  EXPECT_EQ(table.getMemoryUsage(), 0u);
  // This one is forgotten with the program, unlike the tolerance and the contour below.
  EXPECT_FALSE(table.isTurningCutterSpecified());
  EXPECT_EQ(table.getTolerance(), 0.25);
  EXPECT_EQ(table.getTurningContour(), contour);
  EXPECT_TRUE(table.onOpen());
}

TEST(TableIterator, WalksBothWaysWhileTheTableGrows) {
  NCTable table = startedTable();
  NCTableIterator iterator(&table);
  EXPECT_TRUE(iterator.atBegin() && iterator.hasNext() && !iterator.hasPrevious());
  iterator.next();
  EXPECT_FALSE(iterator.hasNext() || iterator.atEnd());
  iterator.next();
  EXPECT_TRUE(iterator.atEnd());
  EXPECT_EQ(iterator.getRecord().type, T::TYPE_NONE);
  // The iterator holds a position, not a record: standing at the end, it sees the record that is
  // added there.
  table.onSkip();
  EXPECT_EQ(iterator.getRecord().type, T::TYPE_SKIP);
  iterator.previous();
  EXPECT_EQ(iterator.getRecord().type, T::TYPE_LINEAR);

  const NormalRun normalRun;
  EXPECT_THROW(NCTableIterator(nullptr).atEnd(), NullPointerException);
}

}  // namespace
}  // namespace Tarn::Testing
