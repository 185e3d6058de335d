/*
 * Checks the table that stores a toolpath as records and can replay, measure and search it. Events
 * go in through the stream calls, each stored one becomes a record with an index, and exportTo
 * sends the records to another stream. The table also remembers what is open, the unit and whether
 * a move with a tool axis has come, and this state decides what it accepts and how it stores later
 * moves.
 */
#include <tarn/nc/toolpath/ToolpathTable.h>

#include "support/RandomToolpath.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

constexpr auto RAPID = NCStream::MOVEMENT_RAPID;
constexpr auto CUTTING = NCStream::MOVEMENT_CUTTING;

// Overriding one overload hides the others of that name, so the using declarations bring them back
// for tests that call them on a Table directly.
struct Table : ToolpathTable {
  using ToolpathTable::onCircularMove;
  using ToolpathTable::onLinear5DMove;
  using ToolpathTable::onLinearMove;

  // Moves with a feed are refused, so a path sent to this table must leave them out.
  bool onLinearMove(const Vector3D&, double, Movement) override { return false; }
  bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, double, Movement) override { return false; }
  bool onLinear5DMove(const Vector3D&, const Vector3D&, double, Movement) override { return false; }
};

// Notes each report before it answers, so the report that stops an export is heard too.
struct Listener : ProgressListener {
  bool answer = true;
  std::vector<std::string> heard;

  bool onProgress(std::uint64_t done, std::uint64_t total) override {
    heard.push_back(showAll(done, total));
    return answer;
  }
};

std::string showState(const Validified<Table::SpatialState>& state) {
  return state ? showAll(state.get().position, state.get().toolAxis) : "none";
}

TEST(ToolpathTable, RandomToolpathsComeBackFromACopy) {
  Random random;
  for (const bool fiveAxis : {false, true}) {
    // Ten more than one block holds, so the records run into a second block.
    const ToolpathRecorder path =
        getRandomToolpath(random, Table::NUMBER_OF_RECORDS_PER_BLOCK + 10, [&](const ToolpathEvent& event) {
          if (event.move) {
            // A table that has seen a move with a tool axis stores later plain lines as five-axis
            // ones, so a mixed path would come back changed. Each round therefore keeps lines of
            // one sort; arcs fit both.
            return !event.move->feedrate && (event.move->isCircular() || event.move->isFiveAxis() == fiveAxis);
          }
          return event.name == "onDwell" || event.name == "onCommand" || event.name == "onParameter";
        });
    Table table;
    table.onGroup("first");
    table.onGroupEnd();
    // Taken while the table is nearly empty and compared after it has grown: adding a block must
    // not move records that are already stored.
    const Table::Record* first = &table.getRecord(0);
    ASSERT_TRUE(path.replay(table));
    EXPECT_EQ(&table.getRecord(0), first);
    const Table copy = table;
    // The copy must own its records, or the export below would find nothing.
    table.clear();

    ToolpathRecorder back;
    ASSERT_TRUE(copy.exportTo(&back));
    std::vector<std::string> expected = path.texts();
    // The group was stored before the path was opened, but an export sends the opening event
    // first, so the group is expected after it.
    expected.insert(expected.begin() + 1, {R"(onGroup("first"))", "onGroupEnd()"});
    EXPECT_EQ(back.texts(), expected);
  }
}

TEST(ToolpathTable, StoresRefusesOrIgnoresEachEvent) {
  Table table;
  std::vector<std::string> refused;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    // The table answers false to these through its own overrides above; they are left out so that
    // the list holds the refusals of ToolpathTable itself.
    const bool needsFeed = event.move && event.move->feedrate && !event.move->isExtrusion();
    if (!event.sendTo(table) && !needsFeed) {
      refused.push_back(event.name);
    }
  }
  // An extrusion move brings a feed and an extrusion, for which the table has no place.
  EXPECT_THAT(refused, ElementsAre("onToolpathEntityIndex", "onBreak", "onLinearExtrude", "onCircularExtrude"));
  std::vector<int> types, states;
  for (std::size_t i = 0; i < table.getNumberOfRecords(); ++i) {
    types.push_back(table.getRecord(i).type);
    states.push_back(table.getStateFlags(i));
  }
  // Records 1 to 4 are the four moves without a feed in the order they were sent: line, arc, full
  // orientation and tool axis.
  EXPECT_THAT(types, ElementsAre(8, 4, 7, 6, 5, 9, 10, 3, 3, 3, 3, 3, 2));
  EXPECT_THAT(states, ElementsAre(0, 5, 5, 7, 7, 5, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(table.getContentDescription().flags, 0x1FFu);
  EXPECT_TRUE(Table::isRapidMove(table.getRecord(1)));
  EXPECT_FALSE(Table::isRapidMove(table.getRecord(0)) || Table::isRapidMove(table.getRecord(2)));
  EXPECT_EQ(Table::getMovement(table.getRecord(3)), NCStream::MOVEMENT_TRANSITION);

  std::vector<std::string> values;
  // Record 6 has another type than the five after it, yet asking for its parameter gives an empty
  // value of kind 0 and no error.
  for (std::size_t i = 6; i < 12; ++i) {
    values.push_back(show(table.getParameter(i).getKind()) + ' ' + table.getParameter(i).getAsString());
  }
  EXPECT_THAT(values, ElementsAre("0 ", "0 ", "8 -3", "15 2.5", "19 narrow value", "20 wide value"));
}

TEST(ToolpathTable, KeepsTheOrderOfBrackets) {
  ExpectedReports reports;
  Table table;
  EXPECT_FALSE(table.onClose());
  EXPECT_TRUE(table.onOpen());
  EXPECT_FALSE(table.onOpen());
  EXPECT_THROW(table.onGroup(nullptr), NullPointerException);
  EXPECT_THROW(table.onParameter(nullptr, 1), NullPointerException);
  EXPECT_TRUE(table.onGroup("a"));
  EXPECT_FALSE(table.onGroup("b"));
  EXPECT_FALSE(table.onClose());
  EXPECT_TRUE(table.onGroupEnd() && table.onClose());
  // The group and its end. Opening, closing and the rejected calls leave no record.
  EXPECT_EQ(table.getNumberOfRecords(), 2u);
  EXPECT_THAT(reports.take(), ElementsAre("object", "object"));
}

TEST(ToolpathTable, ClearForgetsEverything) {
  NCContext inches;
  inches.setUnit(NCUnit::UNIT_INCHES);
  Table table;
  table.onContext(inches);
  table.onContext(NCContext());
  // The first context sets the unit and a later one does not replace it.
  EXPECT_EQ(table.getUnit(), NCUnit::UNIT_INCHES);
  table.onOpen();
  table.onGroup("g");
  table.onLinear5DMove({}, Vector3D::X, RAPID);
  table.onLinearMove({1, 2, 3}, RAPID);
  // The line is stored with the five-axis type because such a move came before it, but its own
  // tool axis is Z again, not the X of that move.
  EXPECT_EQ(table.getRecord(2).type, Table::TYPE_LINEAR_5D);
  EXPECT_EQ(showState(table.getSpatialState(2)), "(1, 2, 3), (0, 0, 1)");

  table.clear();
  EXPECT_EQ(table.getMemoryUsage(), 0u);
  EXPECT_EQ(table.getUnit(), NCUnit::UNIT_MILLIMETERS);
  EXPECT_TRUE(table.onOpen() && table.onLinearMove(Vector3D::O, RAPID) && table.onParameter("ab", L"cd") &&
              table.onClose());
  // The plain type shows that the table has forgotten the five-axis move from before it was
  // cleared.
  EXPECT_EQ(table.getRecord(0).type, Table::TYPE_LINEAR);
  // The line and the parameter take a record each, the name and the text value 6 bytes together;
  // opening and closing cost nothing.
  EXPECT_EQ(table.getMemoryUsage(), 2 * sizeof(Table::Record) + 6);
}

// A length runs from the end of the last move, past records that do not move. The first arc is a
// quarter of radius 3, 1.5 pi. The second turns clockwise from (0, 3) to (-3, 0), three quarters
// or 4.5 pi, while it drops by 4, hence the hypotenuse. The last is a half turn, 3 pi.
TEST(ToolpathTable, MeasuresEachMoveFromTheOneBefore) {
  Table table;
  EXPECT_EQ(showState(table.getSpatialState(0)), "(0, 0, 0), (0, 0, 1)");
  table.onLinearMove({3, 0, 4}, RAPID);
  table.onDwell(1);
  table.onCircularMove({}, {0, 3, 4}, Vector3D::Z, CUTTING);
  table.onCircularMove({}, {-3, 0, 0}, -Vector3D::Z, CUTTING);
  table.onLinear5DMove({-3, 0, 2}, Vector3D::Y, Vector3D::X, Vector3D::Z, CUTTING);
  table.onCircularMove({}, {3, 0, 2}, Vector3D::Z, CUTTING);
  table.onCommand(1);
  std::vector<double> lengths;
  for (std::size_t i = 0; i < table.getNumberOfRecords(); ++i) {
    lengths.push_back(table.getLength(i));
  }
  EXPECT_THAT(lengths,
              testing::Pointwise(testing::DoubleNear(1e-12),
                                 {5.0, 0.0, 1.5 * Math::PI, std::hypot(4.5 * Math::PI, 4), 2.0, 3 * Math::PI, 0.0}));
  EXPECT_EQ(showState(table.getSpatialState(1)), "(3, 0, 4), (0, 0, 1)");
  // An index past the end gives the final state, and the arc has kept the tool axis of the move
  // before it.
  EXPECT_EQ(showState(table.getSpatialState(SIZE_MAX)), "(3, 0, 2), (0, 1, 0)");
}

TEST(ToolpathTable, SearchesRanges) {
  Table table;
  table.onParameter("a", 1);
  table.onParameter(TARN_PRIMARY_ROOT "nc/parameter/b", 2);
  table.onLinearMove({2, 0, 0}, RAPID);
  table.onGroup("g");
  table.onLinear5DMove({4, 0, 0}, Vector3D::Y, RAPID);
  table.onGroupEnd();
  table.onCircularMove({5, 0, 0}, {6, 0, 0}, Vector3D::Z, CUTTING);
  table.onDwell(1);
  table.onGroup("empty");
  table.onGroupEnd();
  table.onLinear5DMove({10, 0, 0}, Vector3D::X, RAPID);

  // Passes the two parameters to reach the line in record 2; the next search passes the empty
  // group to reach record 10.
  EXPECT_EQ(showState(table.findFirstPosition(0, 11)), "(2, 0, 0), (0, 0, 1)");
  EXPECT_EQ(showState(table.findFirstPosition(8, 11)), "(10, 0, 0), (1, 0, 0)");
  // Starting at the dwell in record 7 finds nothing although record 10 is a move, so not all
  // records are passed over. 11 is an empty range.
  for (const std::size_t first : {3, 5, 7, 11}) {
    EXPECT_FALSE(table.findFirstPosition(first, 11)) << first;
  }
  // The end of a range is exclusive: 10 leaves out the last move and gives the arc in record 6,
  // and 6 leaves out that arc and gives record 4.
  EXPECT_EQ(showState(table.findLastPosition(0, 10)), "(6, 0, 0), (0, 0, 1)");
  EXPECT_EQ(showState(table.findLastPosition(0, 6)), "(4, 0, 0), (0, 1, 0)");
  EXPECT_FALSE(table.findLastPosition(7, 10) || table.findLastPosition(2, 2));

  EXPECT_EQ(table.findParameter(0, 11, "b", true), 1u);
  // The flag lets the short name match one stored with the root in front. A parameter that is not
  // found gives the end of the range, here 11.
  EXPECT_EQ(table.findParameter(0, 11, "b", false), 11u);
  EXPECT_EQ(table.findParameter(1, 5, "a", true), 5u);
  EXPECT_EQ(table.getNumberOfRecords(1, 11, Table::TYPE_PARAMETER), 1u);
  EXPECT_EQ(table.getNumberOfRecords(4, 4, Table::TYPE_PARAMETER), 0u);
  // Gives the index after the record it found, so 2 for record 1, and 0 when there is none; the
  // result is therefore not the index of the record.
  EXPECT_EQ(table.hasRecord(1, 11, Table::TYPE_PARAMETER), 2u);
  EXPECT_EQ(table.hasRecord(10, 11, Table::TYPE_LINEAR_5D), 11u);
  EXPECT_EQ(table.hasRecord(4, 4, Table::TYPE_PARAMETER), 0u);

  const NormalRun normal;
  // An end beyond the table is cut down to its size, whereas getLength throws for 11, one past the
  // last index.
  EXPECT_EQ(showState(table.findLastPosition(0, 100000)), "(10, 0, 0), (1, 0, 0)");
  EXPECT_EQ(table.findParameter(50, 20, "a", false), 20u);
  EXPECT_THROW(table.getLength(11), std::out_of_range);
}

TEST(ToolpathTable, AStoppedReplayStillCloses) {
  Table table;
  table.onDwell(1);
  table.onCommand(2);
  // The replay has four events: opening 0, dwell 1, command 2 and closing 3, so 9 refuses none.
  // Once the opening is accepted the closing follows, whether a record is refused or the listener
  // stops the export; a refused opening gets no closing and no progress.
  const struct {
    std::size_t refused;
    bool goOn;
    std::vector<std::string> events, progress;
  } cases[] = {
      {9, true, {"onOpen", "onDwell", "onCommand", "onClose"}, {"0, 2", "1, 1"}},
      {0, true, {"onOpen"}, {}},
      {1, true, {"onOpen", "onDwell", "onClose"}, {"0, 2", "1, 1"}},
      {3, true, {"onOpen", "onDwell", "onCommand", "onClose"}, {"0, 2"}},
      {9, false, {"onOpen", "onClose"}, {"0, 2", "1, 1"}},
  };
  for (const auto& c : cases) {
    ToolpathRecorder out;
    out.refuseAt(c.refused);
    Listener listener;
    listener.answer = c.goOn;
    // Just the first case succeeds. The comparison of addresses works because the loop takes the
    // case by reference; a copy would have another address.
    EXPECT_EQ(table.exportTo(&out, &listener), &c == cases);
    EXPECT_EQ(out.names(), c.events);
    EXPECT_EQ(listener.heard, c.progress);
  }
  const NormalRun normal;
  EXPECT_FALSE(table.exportTo(nullptr));
}

}  // namespace
}  // namespace Tarn::Testing
