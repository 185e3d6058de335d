/*
 * Fills tables through their event interface and checks the answers of the read side: lengths,
 * times and feedrates, parameters and their kinds, section membership, machine positions, and bad
 * ids. Record ids are counted by hand, so the expectations depend on which events add a record: a
 * context adds none, while a parameter given with a kind adds two. Several queries search
 * backwards from an id, and the tests pin where that search stops. The closed forms rest on
 * `at(angle, z)` lying on a circle of radius 10 about the origin.
 */
#include <tarn/nc/stream/NCMove.h>

#include "Tables.h"

namespace Tarn::Testing {
namespace {

using T = NCTable;
using Math::PI;

TEST(TableQueries, LengthsAndTimesFollowTheClosedForms) {
  NCTable table = startedTable();
  EXPECT_EQ(NCTable().getFeedrateRange(), Range(0.0, 0.0));
  const auto expectLast = [&](bool accepted, double length, double time) {
    const unsigned id = table.getNumberOfRecords() - 1;
    EXPECT_TRUE(accepted);
    EXPECT_NEAR(table.getLength(id), length, 1e-9) << id;
    EXPECT_NEAR(table.getLength2(id), length * length, 1e-9) << id;
    EXPECT_NEAR(table.getTime(id), time, 1e-9) << id;
  };
  // Times are in seconds for feedrates per minute: 10 units at 600 take 10 * 60 / 600 = 1.
  expectLast(table.onLinear(at(0, 10), 600, 0), 10, 1);
  expectLast(table.onDwell(5, 0), 0, 0);
  expectLast(table.onRapid(at(0, 2), 0), 8, 0);
  expectLast(table.onLinearExtrude(at(0), 60, 1), 2, 2);
  // Clockwise from at(0) to at(90) is the long way round: 270 degrees at radius 10, so 15 pi.
  expectLast(table.onCWArc({}, at(90), Vector3D::Z, 60, 0), 15 * PI, 15 * PI);
  // Start and end are the same point, which makes one full turn and not an empty move.
  expectLast(table.onCCWCircle({}, at(90), Vector3D::Z, 1200, 0), 20 * PI, PI);
  // A move flagged as a break counts no length, yet its 3 units at 60 still take 3 seconds.
  expectLast(table.onLinear(at(90, 3), 60, T::FLAG_BREAK), 0, 3);
  // A feedrate of 0 gives a time of 0, not a division by zero.
  expectLast(table.onLinear5D(at(90, 4), Vector3D::X, 0, 0), 1, 0);
  expectLast(table.onSpline({}, {}, at(0), 60, 0), 0, 0);
  EXPECT_EQ(table.getFeedrateRange(), Range(0.0, 1200.0));

  table.clear();
  ASSERT_TRUE(table.onSection() && table.onLinear({}, 70, 0) && table.onLinear({}, 50, 0));
  EXPECT_EQ(table.getFeedrateRange(), Range(50.0, 70.0));
}

/// Random moves, big arcs and circles among them: each record is as long, and takes as long, as the events that
/// replay it.
TEST(TableQueries, LengthsAndTimesAreThoseOfTheReplayedPath) {
  Random random(8);
  for (int trial = 0; trial < 20; ++trial) {
    NCTable table;
    table.setTolerance(trial % 3 == 0 ? 0.01 : 0);
    ASSERT_TRUE(table.onOpen());
    for (int section = 0; section < 3; ++section) {
      table.onSection();
      // Gives the section a position first, from which the random moves can start.
      table.onRapid(random.position(), 0);
      for (int i = 0; i < 40; ++i) {
        const Vector3D center = random.position();
        switch (random.below(6)) {
          case 0: table.onRapid(random.position(), 0); break;
          case 1: table.onLinear(random.position(), 100, CUTTING); break;
          case 2: {
            const Vector3D normal = random.direction();
            // In radians, so up to about three turns either way (20 / 2 pi = 3.18).
            const double sweep = random.real(-20, 20);
            const Vector3D start = table.getPosition(table.getNumberOfRecords() - 1);
            // The end has to agree with the sweep: the start is turned about the axis through the
            // center, then shifted along the normal to make a helix.
            const Vector3D end =
                center + Matrix3x3::getAxisRotation(normal, sweep) * (start - center) + normal * random.real(-5, 5);
            table.onCircular(center, end, normal, sweep, 100, CUTTING);
            break;
          }
          case 3: table.onCWArc(center, random.position(), random.direction(), 100, CUTTING); break;
          case 4: table.onLinear5D(random.position(), random.direction(), 100, CUTTING); break;
          default: table.onCCWCircle(center, random.position(), Vector3D::Z, 100, CUTTING);
        }
      }
      ASSERT_TRUE(table.onSectionEnd());
    }
    ASSERT_TRUE(table.onClose());
    for (unsigned id = 0; id < table.getNumberOfRecords(); ++id) {
      const T::Record& record = table.getRecord(id);
      // Record 0 is a section and is skipped here, so `id - 1` below does not wrap around.
      if (!T::isMove(record)) {
        continue;
      }
      const Vector3D start = table.getPosition(id - 1);
      NCRecorder replayed;
      table.pushRecord(&replayed, record, start);
      double length = 0;
      // Each replayed move starts where the one before it ended, so a record replayed as several
      // moves adds up too.
      Vector3D at = start;
      for (const NCMove& move : replayed.moves()) {
        length += move.isCircular() ? move.getHelix(at).getLength() : (move.end - at).getModulus();
        at = move.end;
      }
      EXPECT_NEAR(table.getLength(id), length, 1e-6 * (1 + length)) << trial << ' ' << id;
      EXPECT_NEAR(table.getTime(id), T::isRapidMove(record) ? 0 : length * 60 / 100, 1e-6 * (1 + length)) << id;
    }
  }
}

TEST(TableQueries, ParametersAreFoundWithTheirKinds) {
  NCTable table;
  table.onParameter("tolerance", 0.5, T::KIND_SPATIAL);  // 0 and 1
  table.onSection();
  table.onParameter(TARN_PRIMARY_ROOT "nc/parameter/depth", 2.5);  // 3
  table.onParameter("dwell", 1.5, T::KIND_TIME);                   // 4 and 5
  table.onParameter("kind", "no integer");
  table.onParameter("depth", 3.5);  // 7
  table.onParameter("note", L"wide");
  table.onParameter("point", Point3D(1, 2, 3));

  // The second id is excluded and is also the answer when nothing is found: from 4 to 7, record 7
  // is not searched. The flag chooses the first or the last match. The short name also finds
  // record 3, which was recorded under the primary root.
  EXPECT_EQ(table.findParameter(0, 10, "depth", true), 3u);
  EXPECT_EQ(table.findParameter(0, 10, "depth", false), 7u);
  EXPECT_EQ(table.findParameter(4, 7, "depth", true), 7u);
  EXPECT_EQ(table.hasRecord(0, 10, T::TYPE_SECTION), 2u);
  EXPECT_EQ(table.hasRecord(3, 9, T::TYPE_SECTION), 9u);
  EXPECT_FALSE(table.hasMarkers());

  // Record 4 is the kind of "dwell", kept as an integer ahead of the value in record 5.
  EXPECT_EQ(table.getParameter(4).getAsInt(), 4);
  EXPECT_EQ(table.getParameter(5).getAsDouble(), 1.5);
  EXPECT_EQ(table.getParameter(6).getAsString(), "no integer");
  EXPECT_EQ(table.getParameter(8).getAsWideString(), L"wide");
  EXPECT_EQ(table.getParameter(9).getKind(), Variant::KIND_EMPTY);
  EXPECT_EQ(table.getParameter(2).getKind(), Variant::KIND_EMPTY);

  EXPECT_EQ(table.getFloatParameter(1), std::pair(0.5, T::KIND_SPATIAL));
  // This value came without a kind, so the last kind before it holds, even across the start of the
  // section. For record 7 that is record 4, because record 6 is named "kind" but holds text.
  EXPECT_EQ(table.getFloatParameter(3), std::pair(2.5, T::KIND_SPATIAL));
  EXPECT_EQ(table.getFloatParameter(7), std::pair(3.5, T::KIND_TIME));
  EXPECT_TRUE(std::isnan(table.getFloatParameter(4).first));

  EXPECT_EQ(table.getParameterKind(1, nullptr), T::KIND_UNITLESS) << "in no section";
  EXPECT_EQ(table.getParameterKind(3, nullptr), T::KIND_UNITLESS) << "the kind lies before the section";
  EXPECT_EQ(table.getParameterKind(7, &table.getSection(0)), T::KIND_TIME);
  // A kind stored in the record itself wins over the search backwards.
  table.getRecord(7).parameter.integerValue = T::KIND_AREA;
  EXPECT_EQ(table.getParameterKind(7, nullptr), T::KIND_AREA);
}

TEST(TableQueries, ARecordBelongsToTheLastSectionBegun) {
  NCTable table;
  NCContext context;
  EXPECT_EQ(table.getSectionByRecord(0), -1);
  // Each round adds three records, so sections begin at 1, 4 and 7. The skip ahead of a section
  // still belongs to the section before, or to none (-1).
  for (const unsigned workOffset : {5, 5, 6}) {
    EXPECT_FALSE(table.hasMultipleWorkOffsets());
    context.setWorkOffset(workOffset);
    ASSERT_TRUE(table.onSkip() && table.onContext(context) && table.onSection() && table.onSectionEnd());
  }
  EXPECT_TRUE(table.hasMultipleWorkOffsets());
  std::vector<int> sections;
  for (unsigned id = 0; id <= 9; ++id) {
    sections.push_back(table.getSectionByRecord(id));
  }
  EXPECT_THAT(sections, ElementsAre(-1, 0, 0, 0, 1, 1, 1, 2, 2, 2));
}

TEST(TableQueries, AMoveHidesEarlierMachinePositions) {
  NCTable table;
  ASSERT_TRUE(table.onMachineAxisValues(AxisValues(1)) && table.onSection() &&
              table.onMachineAxisValues(AxisValues(2)) && table.onRapid({}, 0) && table.onSkip());
  std::vector<int> axes;
  // Only records before `id` count. Id 2 finds record 0 through the section at 1, id 3 finds
  // record 2, and from id 4 on the move in record 3 hides both.
  for (int id = -1; id <= 6; ++id) {
    const auto found = table.precedingMachineAxisValues(id);
    axes.push_back(found ? table.machineAxisValues(found->index).size() : 0);
  }
  EXPECT_THAT(axes, ElementsAre(0, 0, 1, 1, 2, 0, 0, 0));
  table.setMachineAxisValues(1, AxisValues(5));
  EXPECT_EQ(table.machineAxisValues(1).size(), 5);
}

TEST(TableQueries, WalksEndInADiscardedFirstSection) {
  NCTable table;
  table.setDiscardEmptySections(true);
  ASSERT_TRUE(table.onSection() && table.onSectionEnd() && table.onParameter("real", 1.0));
  EXPECT_EQ(table.getSpatialState(2).position, Vector3D::O);
  EXPECT_EQ(table.getParameterKind(2, nullptr), T::KIND_UNITLESS);
}

TEST(TableQueries, BadIdsGiveEmptyValuesAndBadRangesAreCut) {
  NCTable table = startedTable();
  {
    // The table has two records and one section, so both calls reach past the end.
    ExpectedReports reports;
    table.getSection(1);
    table.hasRecord(0, 3, T::TYPE_SKIP);
    EXPECT_EQ(reports.take().size(), 2u);
  }
  const NormalRun normalRun;
  // What is written through a bad id must not show up in the next answer for one.
  table.getRecord(2).type = T::TYPE_SKIP;
  table.getSection(1).valid = true;
  table.setMachineAxisOrdering(0, AxisOrdering(3));
  EXPECT_EQ(table.getRecord(0).type, T::TYPE_SECTION);
  EXPECT_EQ(table.getRecord(2).type, T::TYPE_NONE);
  EXPECT_FALSE(table.getSection(1).valid);
  EXPECT_EQ(table.machineAxisOrdering(0).size(), 0);
  EXPECT_EQ(table.frame(0).tag(), "");
  EXPECT_EQ(table.getText(0), "");
  EXPECT_EQ(table.getLength(~0u), 0);
  EXPECT_EQ(T::getCategories(static_cast<T::Type>(29)), 0u);

  EXPECT_EQ(table.getNumberOfRecords(0, ~0u, T::TYPE_NONE), 0u);
  // The end comes back as it was given, not cut to the number of records, so a caller can compare
  // it with what it passed.
  EXPECT_EQ(table.hasRecord(0, ~0u, T::TYPE_NONE), ~0u);
  EXPECT_EQ(table.findParameter(9000, 1, "x", false), 1u);
  EXPECT_EQ(table.findFirstPosition(0, ~0u).get().position, at(0));
  EXPECT_EQ(table.findLastPosition(0, ~0u).get().position, at(0));
  EXPECT_FALSE(table.findFirstPosition(2, 9000) || table.findLastPosition(2, 1));
}

}  // namespace
}  // namespace Tarn::Testing
