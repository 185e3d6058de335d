/*
 * Checks the moves that a machining cycle is turned into, whether it is called directly or written
 * as a group and expanded. An Expansion chains three parts: the generator writes a group with its
 * parameters and holes into the filter, the filter holds them until the group ends, and the moves
 * then reach the recorder. The tests compare this recording with a direct one, with that of an
 * unused filter, or with texts written out by hand. The order of the stream matters throughout:
 * tool or context, section, group, parameters, holes, group end. The OnCycle tests hand parameters
 * to a cycle without a filter.
 */
#include <tarn/nc/cycles/NCExpansionStream.h>

#include <functional>

#include "Cycles.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;
using Parameter = NCCycle::Parameter;

const NCCycle::Holes HOLES = {{10, 20, 0}, {30, 20, 0}};

Parameter real(const char* name, double value) { return {.name = name, .type = Parameter::TYPE_REAL, .real = value}; }
Parameter text(const char* name, const char* value) {
  return {.name = name, .type = Parameter::TYPE_TEXT, .text = value};
}

/// An expansion filter whose tool stands at (0, 0, 50).
struct Expansion {
  Expansion() { filter.setCurrentPosition({0, 0, 50}); }

  // The order of the members counts: filter takes the address of out, and generator that of
  // filter, so a target is built before its writer and destroyed after it.
  NCRecorder out;
  NCExpansionStream filter{&out};
  NCCycle generator{&filter};
};

// Optional values of 0, or as near to it as 1e-10, are left out of the group, while a stock of 0
// is written. A hole that repeats the one before it is dropped, so three positions give two
// onLinear events.
TEST(Generate, WritesAGroupWithItsParametersAndHoles) {
  RecordingCycle cycle(HOLES[0]);
  ASSERT_TRUE(cycle.generateChipBreaking({HOLES[0], HOLES[1], HOLES[1]}, 50, 5, 0, 10, 100, 4, 1e-10, 0, 8, 0, 0, 0));
  EXPECT_THAT(cycle.out.texts(),
              ElementsAre("onGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/chip-breaking\")", "onParameter(\"clearance\", 50)",
                          "onParameter(\"retract\", 5)", "onParameter(\"stock\", 0)", "onParameter(\"depth\", 10)",
                          "onParameter(\"feedrate\", 100)", "onParameter(\"incrementalDepth\", 4)",
                          "onParameter(\"accumulationDepth\", 8)", "onLinear((10, 20, 0), 0, 0x0)",
                          "onLinear((30, 20, 0), 0, 0x0)", "onGroupEnd()"));
  EXPECT_EQ(cycle.getCurrentPosition(), Vector3D(30, 20, 50));

  // Refuses one event after the other, from the group's start at k 0 to its end at k 10. The
  // recorder keeps the refused event too, so k + 1 events mean that the generator stopped at once.
  for (std::size_t k = 0; k < cycle.out.events.size(); ++k) {
    RecordingCycle refused;
    refused.out.refuseAt(k);
    EXPECT_FALSE(refused.generateChipBreaking(HOLES, 50, 5, 0, 10, 100, 4, 0, 0, 8, 0, 0, 0));
    EXPECT_EQ(refused.out.events.size(), k + 1);
  }
}

TEST(Expansion, OfAGeneratedCycleEqualsTheDirectCall) {
  const auto check = [](NCCycle::Cycle kind, auto generate, auto... further) {
    Expansion expansion;
    EXPECT_TRUE((expansion.generator.*generate)(HOLES, 50, 5, 0, 10, 100, further..., 0));

    RecordingCycle direct;
    auto hole = sampleHole(kind);
    // The calls below that have further arguments pass 0.5 among them, the others pass no dwell.
    // The hole for the direct call has to match, or the recordings would differ.
    hole.dwell = sizeof...(further) > 0 ? 0.5 : 0;
    hole.chipBreakDistance = 0;
    for (const Vector3D& position : HOLES) {
      hole.position = position;
      direct.onDrilling(hole);
    }
    EXPECT_EQ(expansion.out.events, direct.out.events) << kind;
    EXPECT_EQ(expansion.filter.getCurrentPosition(), Vector3D(30, 20, 50));
  };
  check(NCCycle::CYCLE_DRILLING, &NCCycle::generateDrilling);
  check(NCCycle::CYCLE_COUNTER_BORING, &NCCycle::generateCounterBoring, 0.5);
  check(NCCycle::CYCLE_BORING, &NCCycle::generateBoring, 0.5);
  check(NCCycle::CYCLE_STOP_BORING, &NCCycle::generateStopBoring, 0.5);
  check(NCCycle::CYCLE_FINE_BORING, &NCCycle::generateFineBoring, 0.5, 1);
  check(NCCycle::CYCLE_REAMING, &NCCycle::generateReaming);
  // No tool was sent to the filter, and tapping that names no hand then comes out as right-hand
  // tapping.
  check(NCCycle::CYCLE_RIGHT_TAPPING, &NCCycle::generateTapping);
  check(NCCycle::CYCLE_LEFT_TAPPING, &NCCycle::generateLeftTapping);
  check(NCCycle::CYCLE_RIGHT_TAPPING, &NCCycle::generateRightTapping);
  check(NCCycle::CYCLE_CHIP_BREAKING, &NCCycle::generateChipBreaking, 4, 0, 0, 8, 0.5, 0);
  check(NCCycle::CYCLE_DEEP_DRILLING, &NCCycle::generateDeepDrilling, 4, 0, 0, 0.5);
}

// The filter carries the tool's position into the next section and must convert it when the unit
// changes. Taken over as a bare 3, the return height would lie below the clearance of 50 instead
// of at 76.2.
TEST(Expansion, ReturnsToWhereTheToolStoodInTheSectionsUnit) {
  // The section before ends at (1, 2, 3) inches, which is 76.2 mm above the part.
  Expansion expansion;
  NCContext inches, millimetres;
  inches.setUnit(NCUnit::UNIT_INCHES);
  NCStream& filter = expansion.filter;
  filter.onOpen();
  filter.onContext(inches);
  filter.onSection();
  filter.onRapid({1, 2, 3}, 0);
  filter.onSectionEnd();
  filter.onContext(millimetres);
  filter.onSection();
  filter.onGroup(TARN_PRIMARY_ROOT "nc/cycle/drilling");
  // The first element names its type and so fixes it for the list, which lets the later ones be
  // bare braces.
  for (const auto& [name, value] :
       {std::pair("clearance", 50.0), {"retract", 5.0}, {"depth", 10.0}, {"feedrate", 100.0}}) {
    filter.onParameter(name, value);
  }
  filter.onLinear(HOLES[0], 0, NCCycle::FLAG_RETURN_TO_START);
  ASSERT_TRUE(filter.onGroupEnd());
  EXPECT_EQ(expansion.out.moves().back().end, Vector3D(10, 20, 3 * 25.4));
}

// generateTapping leaves the hand open, so it has to come from the tool, which is sent before the
// section starts.
TEST(Expansion, TapsWithTheHandOfTheSectionsTool) {
  Expansion expansion;
  NCTool tap;
  tap.setType(ToolGeometry::TOOL_TAP_LEFT_HAND);
  expansion.filter.onTool(tap);
  expansion.filter.onSection();
  expansion.generator.generateTapping({HOLES[0]}, 50, 5, 0, 10, 100, 0);
  const auto& events = expansion.out.events;
  EXPECT_EQ(std::ranges::find(events, "onCommand", &NCEvent::name)->text, "onCommand(5)");
}

// The group ends with false because of its direction, and its held hole must go with it. If it
// stayed, the next cycle would drill HOLES[0] as well as HOLES[1] and the recordings would differ.
TEST(Expansion, AFailedCycleLeavesNoHolesBehind) {
  Expansion clean;
  clean.generator.generateDrilling({HOLES[1]}, 50, 5, 0, 10, 100, 0);

  Expansion expansion;
  expansion.filter.onGroup("slot-milling");
  expansion.filter.onParameter("direction", "sideways");
  expansion.filter.onLinear(HOLES[0], 0, 0);
  EXPECT_FALSE(expansion.filter.onGroupEnd());
  EXPECT_TRUE(expansion.generator.generateDrilling({HOLES[1]}, 50, 5, 0, 10, 100, 0));
  EXPECT_EQ(expansion.out.events, clean.out.events);
}

TEST(Expansion, ACycleEndsInItsSection) {
  // A drilling group with its first hole, left open at one of the events below.
  const auto openCycle = [](Expansion& expansion) {
    NCStream& filter = expansion.filter;
    filter.onOpen();
    filter.onSection();
    filter.onGroup("drilling");
    for (const auto& [name, value] :
         {std::pair("clearance", 50.0), {"retract", 5.0}, {"depth", 10.0}, {"feedrate", 100.0}}) {
      filter.onParameter(name, value);
    }
    filter.onLinear(HOLES[0], 0, 0);
    // Drops the events up to the section, so that the checks see what comes later. The group and
    // its hole are still held in the filter.
    expansion.out.events.clear();
  };
  Expansion clean;
  openCycle(clean);
  clean.filter.onLinear(HOLES[1], 0, 0);
  ASSERT_TRUE(clean.filter.onGroupEnd());
  const std::vector<NCEvent> bothHoles = clean.out.events;

  // Refused, with nothing passed on: the cycle stays open, the next hole is held as a hole and never passed on as a
  // cut, and the group's end drills both holes in their section.
  const std::function<bool(NCStream&)> refused[] = {
      [](NCStream& s) { return s.onSectionEnd(); },
      [](NCStream& s) { return s.onOpen(); },
  };
  for (const auto& event : refused) {
    Expansion expansion;
    openCycle(expansion);
    EXPECT_FALSE(event(expansion.filter));
    EXPECT_TRUE(expansion.out.events.empty());
    EXPECT_TRUE(expansion.filter.onLinear(HOLES[1], 0, 0));
    EXPECT_TRUE(expansion.out.events.empty());
    EXPECT_TRUE(expansion.filter.onGroupEnd());
    EXPECT_EQ(expansion.out.events, bothHoles);
  }

  // A program closed inside a cycle is closed, but its holes cannot be drilled: the answer is false.
  Expansion closed;
  openCycle(closed);
  EXPECT_FALSE(closed.filter.onClose());
  EXPECT_THAT(closed.out.names(), ElementsAre("onClose"));
  // The next program drills its own hole only.
  closed.filter.onOpen();
  EXPECT_TRUE(closed.generator.generateDrilling({HOLES[1]}, 50, 5, 0, 10, 100, 0));
  const std::vector<NCMove> moves = closed.out.moves();
  // Stock 0 less depth 10 puts the bottom at -10. The first count finds the new hole drilled once;
  // the second shows that no other move goes below 0, so the old hole is not cut at any depth.
  EXPECT_EQ(std::ranges::count(moves, Vector3D(30, 20, -10), &NCMove::end), 1);
  EXPECT_EQ(std::ranges::count_if(moves, [](const NCMove& move) { return move.end.z < 0; }), 1);
}

TEST(Expansion, RefusesAGroupInsideACycle) {
  // A hole held for a cycle of depth 5 must neither become a cut nor be drilled as deep as the next cycle's holes.
  const auto nextProgram = [](Expansion& expansion) {
    expansion.out.events.clear();
    expansion.filter.onOpen();
    // Depth 12 and x 99 differ from the held cycle's 5 and 10, so that a leftover of either shows
    // in the comparison.
    expansion.generator.generateDrilling({{99, 0, 0}}, 50, 5, 0, 12, 100, 0);
    expansion.filter.onClose();
    return expansion.out.events;
  };
  Expansion clean;
  const std::vector<NCEvent> expected = nextProgram(clean);

  const std::function<bool(NCStream&)> innerGroups[] = {
      [](NCStream& s) { return s.onGroup("plain"); },
      [](NCStream& s) { return s.onGroup(TARN_PRIMARY_ROOT "nc/cycle/drilling"); },
      [](NCStream& s) { return s.onTurnGroup("finishing"); },
      [](NCStream& s) { return s.onTurnGroup(NCStream::getTurnGroupUri(NCStream::TURN_GROUP_CANNED_ROUGH)); },
  };
  for (std::size_t i = 0; i < std::size(innerGroups); ++i) {
    Expansion expansion;
    NCStream& filter = expansion.filter;
    filter.onOpen();
    filter.onGroup("drilling");
    for (const auto& [name, value] : {std::pair("clearance", 50.0), {"retract", 5.0}, {"depth", 5.0}}) {
      filter.onParameter(name, value);
    }
    filter.onLinear({10, 0, 0}, 0, 0);
    EXPECT_FALSE(innerGroups[i](filter)) << i;
    // The producer stops there and closes: the next stream has seen no move and no group.
    filter.onClose();
    EXPECT_THAT(expansion.out.names(), ElementsAre("onOpen", "onClose")) << i;
    EXPECT_EQ(nextProgram(expansion), expected) << i;
  }
}

// A turn group of another name arrives as a plain group with its content. Of the canned rough
// group the parameter and the linear move are kept back and the rapid alone goes through, which
// adds the last name to the list.
TEST(Expansion, PassesOnWhatIsNoPartOfACycle) {
  Expansion expansion;
  expansion.filter.onTurnGroup("finishing");
  expansion.filter.onParameter("depth", 1.0);
  expansion.filter.onLinear({1, 0, 0}, 100, 0);
  expansion.filter.onTurnGroupEnd();
  expansion.filter.onTurnGroup(NCStream::getTurnGroupUri(NCStream::TURN_GROUP_CANNED_ROUGH));
  expansion.filter.onParameter("depth", 1.0, NCStream::KIND_SPATIAL);
  expansion.filter.onLinear({2, 0, 0}, 100, 0);
  expansion.filter.onRapid({3, 0, 0}, 0);
  EXPECT_TRUE(expansion.filter.onTurnGroupEnd());
  EXPECT_THAT(expansion.out.names(), ElementsAre("onGroup", "onParameter", "onLinear", "onGroupEnd", "onRapid"));
}

TEST(OnCycle, CompletesAndRaisesTheHeights) {
  const auto heights = [](const std::vector<Parameter>& parameters) {
    // An infinite position stands for a tool whose place is unknown, so no height can come from
    // it.
    RecordingCycle cycle(Vector3D::getInfinity());
    EXPECT_TRUE(cycle.onCycle("drilling", {{HOLES[0]}}, parameters));
    std::vector<double> result;
    for (const NCMove& move : cycle.out.moves()) {
      result.push_back(move.end.z);
    }
    return result;
  };
  // Retract and stock are missing and take the clearance, which puts the bottom at 50 - 10 = 40.
  EXPECT_THAT(heights({real("clearance", 50), real("depth", 10)}), ElementsAre(50, 40, 50, 50));
  // Clearance 1 and retract 2 lie below the stock of 5 and are raised to it. The later of the two
  // depths counts: 5 - 3 = 2.
  EXPECT_THAT(heights({real("clearance", 1), real("retract", 2), real("stock", 5), real("depth", 1), real("depth", 3)}),
              ElementsAre(5, 2, 5, 5));
  // A clearance given as a point lends its z, 3. The missing stock takes the retract of 1 and the
  // missing depth is 0, so the bottom is at 1 too.
  EXPECT_THAT(heights({{.name = "clearance", .type = Parameter::TYPE_POINT, .point = {1, 2, 3}}, real("retract", 1)}),
              ElementsAre(3, 1, 1, 3, 3));
}

TEST(OnCycle, RefusesBadParametersBeforeAnyMove) {
  for (const Parameter& bad :
       {text("depth", "10"), text("stock", "0"), text("direction", "Climb"), text("compensation", "none"),
        real("threading", 0), real("repeatPass", 1), real("dwellBeforeRetract", 1), real("depth", Math::NOT_A_NUMBER),
        real("clearance", Math::INFINITE_VALUE), real("shift", Math::NOT_A_NUMBER),
        Parameter{.name = "numberOfSteps", .type = Parameter::TYPE_INTEGER, .integer = -1}}) {
    RecordingCycle cycle;
    EXPECT_FALSE(cycle.onCycle(NCCycle::CYCLE_DRILLING, {{HOLES[0]}}, {bad})) << bad.name;
    EXPECT_TRUE(cycle.out.events.empty());
  }
}

TEST(OnCycle, AnswersForCyclesThatItDoesNotExpand) {
  struct Case {
    unsigned cycle;
    bool answer;
    std::size_t holes;
    std::size_t errors;
  };
  // Two holes are given to every cycle. True can come with a line for each hole, one line for both
  // or none at all, and false can come with or without a reported error, so the answer alone does
  // not tell what was written.
  for (const Case c : {Case{0, false, 0, 0},
                       {19, false, 0, 0},
                       {25, true, 2, 0},
                       {26, true, 2, 0},
                       {30, true, 0, 0},
                       {42, true, 1, 0},
                       {63, true, 0, 0},
                       {69, false, 0, 1},
                       {71, true, 0, 0},
                       {72, false, 0, 1}}) {
    RecordingCycle cycle;
    EXPECT_EQ(cycle.onCycle(NCCycle::Cycle(c.cycle), {{HOLES[0]}, {HOLES[1]}}, sampleParameters()), c.answer)
        << c.cycle;
    EXPECT_EQ(cycle.out.count("onLinear"), c.holes) << c.cycle;
    EXPECT_EQ(cycle.errors.size(), c.errors) << c.cycle;
  }

  RecordingCycle cycle;
  const std::vector<Parameter> parameters = {
      real("a", 1.5), text("b", "x"), {.name = "c", .type = Parameter::TYPE_POINT}};
  // A name that is no known cycle passes as a group while it has no holes. The point parameter is
  // left out, yet the answer stays true.
  EXPECT_TRUE(cycle.onCycle("engraving", {}, parameters));
  EXPECT_THAT(cycle.out.texts(), ElementsAre("onGroup(\"engraving\")", "onParameter(\"a\", 1.5)",
                                             "onParameter(\"b\", \"x\")", "onGroupEnd()"));
  EXPECT_FALSE(cycle.onCycle("engraving", {{HOLES[0]}}, parameters));
}

// Both points lie 50 along their axis and both bottoms at -10, so heights count from the origin
// along the axis and not from the point. The second point has no axis of its own, and the tool
// must first be turned back to the spindle's.
TEST(OnCycle, APlainPointAmongTiltedOnesIsDrilledAlongTheSpindle) {
  RecordingCycle cycle;
  ASSERT_TRUE(
      cycle.onCycle(NCCycle::CYCLE_DRILLING, {{{50, 0, 0}, Vector3D::X, true}, {{0, 0, 50}}}, sampleParameters()));
  EXPECT_THAT(cycle.out.texts(),
              testing::IsSupersetOf({"onLinear((-10, 0, 0), 100, 0x20003)", "onRapid5D((0, 0, 50), (0, 0, 1), 0x0)",
                                     "onLinear((0, 0, -10), 100, 0x20003)"}));
}

// The increments are taken back from the end point: x 9 - 1 = 8 and z -20 + 25 = 5 give the start
// of the thread. The pitch is the feed of the cut. The clearance point lends its x of 15, but its
// z of 3 appears in no move.
TEST(OnCycle, ThreadTurningEndsAtItsStartingZ) {
  RecordingCycle cycle({40, 0, 10});
  ASSERT_TRUE(cycle.onCycle("thread-turning", {{{9, 0, -20}}},
                            {{.name = "clearance", .type = Parameter::TYPE_POINT, .point = {15, 0, 3}},
                             real("incrementalX", 1),
                             real("incrementalZ", -25),
                             real("pitch", 1.5)}));
  EXPECT_THAT(cycle.out.texts(), ElementsAre("onRapid((40, 0, 5), 0x0)", "onRapid((15, 0, 5), 0x0)",
                                             "onRapid((8, 0, 5), 0x0)", "onLinear((9, 0, -20), 1.5, 0x20003)",
                                             "onRapid((15, 0, -20), 0x0)", "onRapid((15, 0, 10), 0x0)"));
}

}  // namespace
}  // namespace Tarn::Testing
