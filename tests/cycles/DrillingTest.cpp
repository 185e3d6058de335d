/*
 * Runs drilling cycles on sample holes and checks the recorded moves, commands and errors. Some
 * tests compare the exact output of chosen cycles, while others loop over drillingCycles() and
 * check rules such as the depth reached, the height of sideways rapids and the final position.
 * Holes that must be refused are expected to leave the recorder empty, so the generator has to
 * validate a hole before it writes its first move. The lathe and spindle axis tests repeat the
 * geometry with the height along another axis.
 */
#include <tarn/nc/cycles/NCController.h>
#include <tarn/nc/cycles/NCExpansionStream.h>

#include <array>
#include <functional>

#include "Cycles.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(CycleNames, AreLookedUpUnderEitherRootOrBare) {
  // The value 0 means that no cycle was recognised. Lookup is exact: a different case, a missing
  // slash after the root or a mere beginning of a name such as "probe-x" does not match.
  const std::pair<const char*, unsigned> cases[] = {{TARN_PRIMARY_ROOT "nc/cycle/drilling", 1},
                                                    {TARN_ALTERNATE_ROOT "nc/cycle/back-boring", 17},
                                                    {"right-thread-milling", 23},
                                                    {"probe-xy-circular-hole-with-z", 48},
                                                    {"probing-xy-pcd-boss", 53},
                                                    {"turning-TNR", 69},
                                                    {"tool-call", 71},
                                                    {"probe-x", 0},
                                                    {"Drilling", 0},
                                                    {TARN_PRIMARY_ROOT "nc/cycledrilling", 0},
                                                    {"", 0},
                                                    {nullptr, 0}};
  for (const auto& [uri, value] : cases) {
    EXPECT_EQ(NCCycle::getWellKnownCycle(uri), value) << show(uri);
  }
  // Guards the loops over this list below, which would pass without testing anything if it came
  // back empty.
  EXPECT_EQ(drillingCycles().size(), 21u);
}

// Chip breaking shows most of the numbers. The first peck feeds to -4, backs off 0.25 to -3.75 and
// rapids to -3.875 before feeding on. At -8 the accumulated depth of 8 is reached, so the tool
// leaves the hole to 5, returns to -7.875 and finishes at -10. Fine boring moves aside by the
// shift of 1, from x 10 to 11, before it withdraws. Back boring goes down at x 11, centres itself
// at -10 and cuts upwards by 2 to -8.
TEST(Drilling, CyclesComeOutAsAMachinistWouldWriteThem) {
  // What follows the rapids to (10, 20, 50) and (10, 20, 5).
  const std::pair<NCCycle::Cycle, std::vector<std::string>> cases[] = {
      {NCCycle::CYCLE_DRILLING,
       {"onLinear((10, 20, -10), 100, 0x20003)", "onRapid((10, 20, 50), 0x0)", "onRapid((10, 20, 50), 0x0)"}},
      {NCCycle::CYCLE_LEFT_TAPPING,
       {"onCommand(5)", "onCommand(12)", "onLinear((10, 20, -10), 100, 0x20001)", "onDwell(0.5, 0x0)", "onCommand(4)",
        "onLinear((10, 20, 5), 100, 0x30002)", "onCommand(13)", "onRapid((10, 20, 50), 0x0)"}},
      {NCCycle::CYCLE_FINE_BORING,
       {"onLinear((10, 20, -10), 100, 0x20003)", "onDwell(0.5, 0x0)", "onCommand(7)", "onCommand(8)",
        "onLinear((11, 20, -10), 100, 0x20000)", "onRapid((11, 20, 50), 0x0)", "onRapid((10, 20, 50), 0x0)",
        "onCommand(6)", "onRapid((10, 20, 50), 0x0)"}},
      {NCCycle::CYCLE_CHIP_BREAKING,
       {"onLinear((10, 20, -4), 100, 0x20003)", "onLinear((10, 20, -3.75), 100, 0x20000)",
        "onRapid((10, 20, -3.875), 0x8000000)", "onLinear((10, 20, -8), 100, 0x20003)", "onRapid((10, 20, 5), 0x0)",
        "onRapid((10, 20, -7.875), 0x8000000)", "onLinear((10, 20, -10), 100, 0x20003)", "onDwell(0.5, 0x0)",
        "onRapid((10, 20, 50), 0x0)"}},
      {NCCycle::CYCLE_BACK_BORING,
       {"onRapid((11, 20, 5), 0x0)", "onCommand(7)", "onRapid((11, 20, -10), 0x0)", "onRapid((10, 20, -10), 0x0)",
        "onCommand(6)", "onLinear((10, 20, -8), 100, 0x20003)", "onDwell(0.5, 0x0)", "onCommand(7)", "onCommand(8)",
        "onRapid((11, 20, -8), 0x0)", "onRapid((11, 20, 5), 0x0)", "onRapid((10, 20, 5), 0x0)", "onCommand(6)",
        "onRapid((10, 20, 50), 0x0)"}},
  };
  // Taken by value because the common rapids are inserted into the expected list.
  for (auto [kind, expected] : cases) {
    RecordingCycle cycle;
    EXPECT_TRUE(cycle.onDrilling(sampleHole(kind)));
    expected.insert(expected.begin(), {"onRapid((10, 20, 50), 0x0)", "onRapid((10, 20, 5), 0x0)"});
    EXPECT_THAT(cycle.out.texts(), ElementsAreArray(expected)) << kind;
  }
}

TEST(Drilling, EveryCycleReachesTheBottomAndRapidsSafely) {
  Random random;
  for (const NCCycle::Cycle kind : drillingCycles()) {
    for (int i = 0; i < 10; ++i) {
      auto hole = sampleHole(kind);
      hole.stock = random.real(-5, 5);
      hole.retract = hole.stock + (i % 3) * 2;
      // Over the ten rounds the two remainders combine in six ways, including the tight ones where
      // retract equals stock and clearance equals retract.
      hole.clearance = hole.retract + (i % 2) * 20;
      hole.depth = random.real(1, 20);
      hole.incrementalDepthReduction = random.real(0, 1);
      // Keeps the pecks from shrinking towards nothing, which would make the cycle refuse the hole
      // for needing too many steps.
      hole.minimumIncrementalDepth = 0.5;
      // Starts at or above the retract height, since the check on sideways rapids below looks at
      // both ends of the move.
      Vector3D at(-30, 0, hole.retract + random.real(0, 40));
      RecordingCycle cycle(at);
      ASSERT_TRUE(cycle.onDrilling(hole)) << kind;

      double lowest = at.z;
      for (const NCMove& move : cycle.out.moves()) {
        // A rapid that changes x or y must have both ends at or above the retract height. Back
        // boring is exempt because it rapids sideways at the bottom to centre the tool under the
        // hole.
        if (move.isRapid() && move.end.getXY() != at.getXY() && kind != NCCycle::CYCLE_BACK_BORING) {
          EXPECT_GE(std::min(at.z, move.end.z), hole.retract) << kind;
        }
        at = move.end;
        lowest = std::min(lowest, at.z);
      }
      EXPECT_EQ(lowest, hole.stock - hole.depth) << kind;
      EXPECT_EQ(at, Vector3D(10, 20, hole.clearance)) << kind;
      EXPECT_EQ(cycle.getCurrentPosition(), at) << kind;
    }
  }
}

TEST(Drilling, ReturnsToAKnownStartOnly) {
  for (const NCCycle::Cycle kind : drillingCycles()) {
    for (const bool known : {true, false}) {
      auto hole = sampleHole(kind);
      hole.flags = NCCycle::FLAG_RETURN_TO_START;
      // An infinite position stands for an unknown start. There is then no height to return to,
      // and the cycle ends at the clearance of 50 instead of 80.
      RecordingCycle cycle(known ? Vector3D(0, 0, 80) : Vector3D::getInfinity());
      ASSERT_TRUE(cycle.onDrilling(hole));
      EXPECT_EQ(cycle.out.moves().back().end, Vector3D(10, 20, known ? 80 : 50)) << kind;
    }
  }
}

TEST(Drilling, NeverReturnsIntoTheHoleFromAStartBelowTheRetractHeight) {
  for (const NCCycle::Cycle kind : drillingCycles()) {
    auto hole = sampleHole(kind);
    hole.flags = NCCycle::FLAG_RETURN_TO_START;
    RecordingCycle cycle({0, 0, -30});
    ASSERT_TRUE(cycle.onDrilling(hole)) << kind;
    // The start at -30 is below even the bottom at -10. The return height is therefore held at the
    // retract height: 5 rather than -30.
    EXPECT_EQ(cycle.out.moves().back().end, Vector3D(10, 20, hole.retract)) << kind;
  }
}

TEST(Drilling, HolesThatCannotBeReachedWriteNothing) {
  using Hole = NCCycle::DrillCycleProperties;
  struct Case {
    NCCycle::Cycle kind;
    double Hole::*field;
    double value;
  };
  // A cut downward from the bottom, and steps so small that a hundred thousand do not reach it.
  const Case cases[] = {
      {NCCycle::CYCLE_BACK_BORING, &Hole::backBoreDistance, -1},
      {NCCycle::CYCLE_DEEP_DRILLING, &Hole::incrementalDepth, 1e-5},
      {NCCycle::CYCLE_CHIP_BREAKING, &Hole::minimumIncrementalDepth, 1e-5},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, &Hole::incrementalDepth, 1e-5},
  };
  for (const Case& c : cases) {
    Hole hole = sampleHole(c.kind);
    // With this reduction the chip breaking pecks are 4, 2.5 and 1, then stay at the minimum of
    // 1e-5. The first three reach 7.5, and the remaining 2.5 would take 250,000 steps. The other
    // cases fail through the field they replace.
    hole.incrementalDepthReduction = 1.5;
    // Applied last, so that it overrides both the sample values and the reduction.
    hole.*c.field = c.value;
    RecordingCycle cycle;
    EXPECT_FALSE(cycle.onDrilling(hole)) << c.kind;
    EXPECT_TRUE(cycle.out.events.empty()) << c.kind;
  }
}

TEST(Drilling, DirectCallsRefuseHolesThatCannotBeDrilled) {
  // Each operation as a reader calls it, on a hole at (10, 20) with clearance 50, retract 5, stock 0 and depth 10.
  using Call = std::function<bool(NCCycle&, double, double, double, double)>;
  const Vector3D at(10, 20, 0);
  const std::pair<const char*, Call> operations[] = {
      {"drilling",
       [&](NCCycle& c, double cl, double r, double s, double d) { return c.onDrilling(at, cl, r, s, d, 100, 0); }},
      {"counter boring", [&](NCCycle& c, double cl, double r, double s,
                             double d) { return c.onCounterBoring(at, cl, r, s, d, 100, 0.5, 0); }},
      {"boring", [&](NCCycle& c, double cl, double r, double s,
                     double d) { return c.onBoring(at, cl, r, s, d, 100, 100, 0.5, 0); }},
      {"fine boring", [&](NCCycle& c, double cl, double r, double s,
                          double d) { return c.onFineBoring(at, cl, r, s, d, 100, 0.5, 1, 0, 0); }},
      {"right tapping", [&](NCCycle& c, double cl, double r, double s,
                            double d) { return c.onRightTapping(at, cl, r, s, d, 100, 0, 0); }},
      {"back boring", [&](NCCycle& c, double cl, double r, double s,
                          double d) { return c.onBackBoring(at, cl, r, s, d, 100, 2, 0, 1, 0, 0); }},
      {"deep drilling", [&](NCCycle& c, double cl, double r, double s,
                            double d) { return c.onDeepDrilling(at, cl, r, s, d, 100, 4, 0, 0, 0, 0); }},
      {"chip breaking", [&](NCCycle& c, double cl, double r, double s,
                            double d) { return c.onChipBreaking(at, cl, r, s, d, 100, 4, 0, 0, 8, -1, 0, 0, 0); }},
  };
  constexpr double NAN_ = Math::NOT_A_NUMBER, INF = Math::INFINITE_VALUE;
  // Clearance, retract, stock and depth: values that are not finite, and depths that put the bottom above the retract
  // height, from which the tool would feed upwards.
  const std::array<double, 4> refused[] = {
      {NAN_, 5, 0, 10}, {50, NAN_, 0, 10}, {50, 5, NAN_, 10}, {50, 5, 0, NAN_}, {INF, 5, 0, 10},     {50, -INF, 0, 10},
      {50, 5, INF, 10}, {50, 5, 0, INF},   {50, 5, 0, -INF},  {50, 5, 0, -10},  {50, 5, 0, -5.0001}, {50, 5, 8, 2},
  };
  // A depth of 0, or one that ends between the stock and the retract height, feeds down from the retract height.
  const std::array<double, 4> sound[] = {{50, 5, 0, 10}, {50, 5, 0, 0}, {50, 5, 0, -5}, {50, 5, 5, 0}};
  // The limit is the bottom, stock minus depth, against the retract height of 5. A depth of -5
  // puts it exactly at 5 and is accepted, -5.0001 puts it just above and is refused, and stock 8
  // with depth 2 gives 6 and is refused although the depth is positive.
  for (const auto& [name, operation] : operations) {
    for (const auto& [clearance, retract, stock, depth] : refused) {
      SCOPED_TRACE(testing::Message() << name << ' ' << clearance << ' ' << retract << ' ' << stock << ' ' << depth);
      RecordingCycle cycle;
      EXPECT_FALSE(operation(cycle, clearance, retract, stock, depth));
      EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_CANNOT_EXPAND));
      EXPECT_TRUE(cycle.out.events.empty());
    }
    for (const auto& [clearance, retract, stock, depth] : sound) {
      SCOPED_TRACE(testing::Message() << name << ' ' << clearance << ' ' << retract << ' ' << stock << ' ' << depth);
      RecordingCycle cycle;
      EXPECT_TRUE(operation(cycle, clearance, retract, stock, depth));
      for (const NCMove& move : cycle.out.moves()) {
        EXPECT_TRUE(move.end.isFinite());
        EXPECT_LE(move.end.z, clearance);
        // For a negative depth the floor is the stock, so the case of depth -5 is held to 0 here
        // although its bottom is at 5.
        EXPECT_GE(move.end.z, stock - std::max(depth, 0.0));
      }
    }
  }

  // The same cycle of depth -10 through the expansion of its group feeds nowhere.
  NCRecorder out;
  NCExpansionStream filter(&out);
  // Writes into the expansion stream, which in turn writes into the recorder. The start is
  // therefore set on the filter, and the declaration order matters: each object must outlive the
  // one that points to it.
  NCCycle generator(&filter);
  filter.setCurrentPosition({0, 0, 50});
  EXPECT_FALSE(generator.generateDrilling({at}, 50, 5, 0, -10, 100, 0));
  EXPECT_TRUE(out.moves().empty());
}

TEST(Drilling, APeckingCycleWithoutAPositivePeckIsRefusedBeforeAnyMove) {
  for (const auto kind : {NCCycle::CYCLE_DEEP_DRILLING, NCCycle::CYCLE_CHIP_BREAKING,
                          NCCycle::CYCLE_TAPPING_WITH_CHIP_BREAKING, NCCycle::CYCLE_RIGHT_TAPPING_WITH_CHIP_BREAKING}) {
    // The tiny values are positive but still refused: a peck of 1e-5 needs a million steps for a
    // depth of 10. NaN is listed because it compares false with everything, so a test for peck <=
    // 0 alone would let it through.
    for (const double peck : {0.0, -1.0, 1e-12, 1e-5, Math::NOT_A_NUMBER}) {
      auto hole = sampleHole(kind);
      hole.incrementalDepth = peck;
      RecordingCycle cycle;
      EXPECT_FALSE(cycle.onDrilling(hole)) << kind << ' ' << peck;
      EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_BAD_STEPDOWN)) << kind << ' ' << peck;
      EXPECT_TRUE(cycle.out.events.empty()) << kind << ' ' << peck;
    }
  }

  // A record of the cycle that names no peck.
  std::vector<NCCycle::Parameter> parameters = sampleParameters();
  std::erase_if(parameters, [](const NCCycle::Parameter& p) { return p.name == "incrementalDepth"; });
  RecordingCycle cycle;
  // The missing peck must be noticed before the first of the two holes, with a single error for
  // the whole call.
  EXPECT_FALSE(cycle.onCycle("deep-drilling", {{{10, 0, 0}}, {{20, 0, 0}}}, parameters));
  EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_BAD_STEPDOWN));
  EXPECT_TRUE(cycle.out.events.empty());

  // A lathe never pecks, and drills the hole in one feed.
  RecordingCycle lathe({20, 0, 0});
  lathe.setTurning(true);
  // The same peck of 0 that is refused on a mill is accepted here. Height is measured along x, so
  // the single feed runs from 5 to 0 - 10 = -10.
  EXPECT_TRUE(lathe.onDeepDrilling({0, 0, 0}, 30, 5, 0, 10, 100, 0, 0, 0, 0, 0));
  EXPECT_THAT(lathe.out.texts(),
              ElementsAre("onRapid((30, 0, 0), 0x0)", "onRapid((30, 0, 0), 0x0)", "onRapid((5, 0, 0), 0x0)",
                          "onLinear((-10, 0, 0), 100, 0x20003)", "onRapid((30, 0, 0), 0x0)"));
}

TEST(Drilling, StopsAtARefusal) {
  for (const NCCycle::Cycle kind : drillingCycles()) {
    RecordingCycle whole;
    whole.onDrilling(sampleHole(kind));
    // Refuses each event of a complete run in turn. The refused event is itself recorded, so k + 1
    // events mean that nothing was sent after it, not even a closing retract or command.
    for (std::size_t k = 0; k < whole.out.events.size(); ++k) {
      RecordingCycle cycle;
      cycle.out.refuseAt(k);
      EXPECT_FALSE(cycle.onDrilling(sampleHole(kind))) << kind << " at " << k;
      EXPECT_EQ(cycle.out.events.size(), k + 1) << kind;
    }
  }
  const NormalRun normal;
  // This generator was given no stream, so a move has nowhere to go and must throw rather than be
  // dropped.
  EXPECT_THROW(NCCycle().onRapid({}, 0), NullPointerException);
}

TEST(Drilling, TheApproachMovesTheCurrentPosition) {
  // The tool starts where the retract point is, rises for the approach, and must rapid down again.
  RecordingCycle cycle({10, 20, 5});
  cycle.onDrilling(sampleHole(NCCycle::CYCLE_DRILLING));
  // The approach takes events 0 and 1. If the generator still compared with the start position, it
  // would take the retract point as already reached and leave out this move.
  EXPECT_EQ(cycle.out.events[2].text, "onRapid((10, 20, 5), 0x0)");
}

TEST(Drilling, PecksShrinkToTheirMinimum) {
  RecordingCycle cycle;
  cycle.setUnit(NCUnit::UNIT_INCHES);
  cycle.onDeepDrilling({}, 50, 5, 0, 11, 100, 4, 1.5, 2, 0, 0);
  std::vector<double> levels;
  for (const NCMove& move : cycle.out.moves()) {
    // Drops the plain rapids, whose flags are 0, and keeps the feeds together with the flagged
    // rapids that return close to the last bottom.
    if (move.flags != 0) {
      levels.push_back(move.end.z);
    }
  }
  // The pecks are 4, then 4 - 1.5 = 2.5, then 2 because 1 would be under the minimum, then 2 again
  // and a final 0.5 to reach -11. Each return stops 0.005 above the previous bottom. The levels
  // are written as sums because the comparison is exact.
  EXPECT_THAT(levels, ElementsAre(-4, -4 + 0.005, -6.5, -6.5 + 0.005, -8.5, -8.5 + 0.005, -10.5, -10.5 + 0.005, -11));
}

TEST(Drilling, OnALatheTheHeightIsX) {
  RecordingCycle cycle({20, 7, 3});
  cycle.setTurning(true);
  // The z values of start and hole, 3 and 9, are dropped and the output stays at 0. The tool rises
  // to x 30 at its old y of 7, crosses to y 1 and only then goes down. Reaming feeds back out to
  // 5, and the return flag ends the cycle at the starting x of 20.
  EXPECT_TRUE(cycle.onReaming({0, 1, 9}, 30, 5, 0, 10, 100, 0, NCCycle::FLAG_RETURN_TO_START));
  EXPECT_THAT(cycle.out.texts(), ElementsAre("onRapid((30, 7, 0), 0x0)", "onRapid((30, 1, 0), 0x0)",
                                             "onRapid((5, 1, 0), 0x0)", "onLinear((-10, 1, 0), 100, 0x20001)",
                                             "onLinear((5, 1, 0), 100, 0x20002)", "onRapid((20, 1, 0), 0x0)"));
  EXPECT_FALSE(cycle.onDrilling(sampleHole(NCCycle::CYCLE_BACK_BORING)));
  EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_NOT_FOR_TURNING));
}

TEST(Drilling, FollowsTheSpindleAxis) {
  // The depth of 10 runs along the selected axis: x for 0, y for 1 and z for 2. The shift of 1 at
  // a quarter turn shows which direction the angle is measured towards: z for the first two, y for
  // the others. The value 7 is treated like 2.
  const std::pair<unsigned, Vector3D> shiftedBottoms[] = {
      {0, {-10, 0, 1}}, {1, {0, -10, 1}}, {2, {0, 1, -10}}, {7, {0, 1, -10}}};
  for (const auto& [axis, expected] : shiftedBottoms) {
    RecordingCycle cycle(Vector3D::getInfinity());
    cycle.setSpindleAxis(axis);
    cycle.onFineBoring({}, 50, 5, 0, 10, 100, 0, 1, Math::HALF_PI, 0);
    // Move 3 is the sideways shift, after the rapids to clearance and retract and the feed to the
    // bottom. It is compared with a tolerance because the cosine of a rounded quarter turn is not
    // exactly 0.
    EXPECT_THAT(cycle.out.moves().at(3).end, IsNear(expected)) << axis;
  }
}

TEST(NCCycleDefinition, KeepsOneParameterForEachName) {
  NCCycleDefinition definition("drilling");
  definition.setParameter("depth", L"Depth", 1);
  definition.setParameter("dwell", L"Dwell", 2);
  // Reusing a name replaces the earlier entry in its place: "depth" stays first with the default
  // 3, and the count stays at 2.
  definition.setParameter("depth", L"Hole depth", 3);
  NCController controller;
  controller.setCycleDefinitions({definition});

  const NCCycleDefinition& kept = controller.getCycleDefinitions().at(0);
  ASSERT_EQ(kept.getParameters().size(), 2u);
  EXPECT_EQ(kept.getParameters()[0].defaultValue, 3);
  // The lookup key is the name, with its case, and not the description shown to the user.
  EXPECT_FALSE(kept.hasParameter("Depth"));
  EXPECT_EQ(kept.getParameter("shift").name, "");
}

}  // namespace
}  // namespace Tarn::Testing
