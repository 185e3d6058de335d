/*
 * Checks the geometry of milling cycles on the moves they write: radius, pitch and hand of
 * helices, the side of the compensation, the order of passes and the rings of a pocket. Most tests
 * take a sample hole, change one or two values, run it through a RecordingCycle and measure the
 * recorded moves. Unless a test changes them, the feature is 20 wide at (10, 20) and the tool 6,
 * which puts the tool's centre at radius 7. Bad values must give one error and no event at all,
 * since a cycle that stops halfway has already cut.
 */
#include <tarn/nc/cycles/NCExpansionStream.h>

#include "Cycles.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

/// The circular moves of a recording as helices.
std::vector<Helix> arcsOf(const NCRecorder& out) {
  std::vector<Helix> arcs;
  // An arc is stored without its start, which is the end of the move before it. So this follows
  // straight moves as well as arcs; if it skipped them, the radii would be measured from the wrong
  // point.
  Vector3D at;
  for (const NCMove& move : out.moves()) {
    if (move.isCircular()) {
      arcs.push_back(move.getHelix(at));
    }
    at = move.end;
  }
  return arcs;
}

TEST(Milling, HelicesHaveTheRadiusPitchAndHandAsked) {
  for (const auto kind :
       {NCCycle::CYCLE_BORE_MILLING, NCCycle::CYCLE_THREAD_MILLING, NCCycle::CYCLE_LEFT_THREAD_MILLING}) {
    for (const auto direction : {NCCycle::DIRECTION_CLIMB, NCCycle::DIRECTION_CONVENTIONAL}) {
      auto hole = sampleHole(kind);
      hole.direction = direction;
      hole.depth = 9;
      RecordingCycle cycle;
      ASSERT_TRUE(cycle.onDrilling(hole));

      // Climb milling runs counter-clockwise about +Z here and conventional milling clockwise. A
      // bore descends either way, so its hand changes with the direction, while the hand of a
      // thread is fixed and its lead keeps its sign.
      const double sense = direction == NCCycle::DIRECTION_CLIMB ? 1 : -1;
      // The rise of one turn counter-clockwise about +Z. A bore always descends.
      const double lead = kind == NCCycle::CYCLE_BORE_MILLING     ? -4 * sense
                          : kind == NCCycle::CYCLE_THREAD_MILLING ? 4
                                                                  : -4;
      double turns = 0;
      for (const Helix& arc : arcsOf(cycle.out)) {
        EXPECT_NEAR(arc.getStartRadius(), arc.getEndRadius(), 1e-9);
        EXPECT_EQ(arc.getNormal().z, sense);
        // Arcs without height are the ways in and out and the circle at the bottom. Their radius
        // may differ from 7, and they must not count as turns of the helix.
        if (arc.getHeight() != 0) {
          EXPECT_NEAR(arc.getStartRadius(), 7, 1e-9);
          EXPECT_NEAR(arc.getHeight() / arc.getSweep() * Math::TWO_PI, lead, 1e-9) << kind << direction;
          turns += arc.getSweep() / Math::TWO_PI;
        }
      }
      // A depth of 9 at a pitch of 4 makes 9 / 4 = 2.25 turns, however many arcs they are split
      // into.
      EXPECT_NEAR(turns, 2.25, 1e-9);
    }
  }
}

TEST(Milling, CompensationChoosesRadiusAndSide) {
  struct Case {
    NCCycle::Compensation compensation;
    bool force;
    double radius;
    unsigned side;
  };
  // The bore has radius 10 and the tool radius 3. With compensation in the control the path is the
  // bore's own edge at 10; in the other cases the tool's radius is already taken off, 10 - 3 = 7.
  // Both wear settings still name a side, and forcing the computer's compensation removes the side
  // as well as the larger radius.
  for (const Case c : {Case{NCCycle::COMPENSATION_COMPUTER, false, 7, 0},
                       {NCCycle::COMPENSATION_CONTROL, false, 10, 0x80},
                       {NCCycle::COMPENSATION_WEAR, false, 7, 0x80},
                       {NCCycle::COMPENSATION_INVERSE_WEAR, false, 7, 0x100},
                       {NCCycle::COMPENSATION_CONTROL, true, 7, 0}}) {
    auto hole = sampleHole(NCCycle::CYCLE_BORE_MILLING);
    hole.compensation = c.compensation;
    RecordingCycle cycle;
    cycle.setForceComputerCompensation(c.force);
    ASSERT_TRUE(cycle.onDrilling(hole));
    const std::vector<NCMove> moves = cycle.out.moves();
    const NCMove circle = *std::ranges::find(moves, NCMove::CCW_CIRCLE, &NCMove::kind);
    // The circle at the bottom starts and ends on the +X side of the hole, so its radius can be
    // read from the x of its end.
    EXPECT_EQ(circle.end, Vector3D(10 + c.radius, 20, -10));
    EXPECT_EQ(circle.flags, 0x20002 | c.side);
  }
}

TEST(Milling, PassesWidenAndOnlyTheLastIsRepeated) {
  const auto circleRadii = [](NCCycle::Cycle kind) {
    auto hole = sampleHole(kind);
    hole.numberOfSteps = 3;
    // The bottom is at -10, so with a pitch of 40 a pass is a quarter of a turn. A pass of the
    // thread then has a single counter-clockwise arc, and a pass of the bore is counted by its
    // full circle.
    hole.pitch = 40;
    hole.incrementalDepth = 6;
    hole.flags = NCCycle::FLAG_REPEAT_PASS;
    RecordingCycle cycle;
    EXPECT_TRUE(cycle.onDrilling(hole));
    std::vector<double> radii;
    for (const NCMove& move : cycle.out.moves()) {
      if (move.kind == (kind == NCCycle::CYCLE_THREAD_MILLING ? NCMove::CCW_ARC : NCMove::CCW_CIRCLE)) {
        // Rounded to six decimals, because ElementsAre compares the radii with the whole numbers
        // exactly.
        radii.push_back(std::round(distance(move.end.getXY(), {10, 20}) * 1e6) / 1e6);
      }
    }
    return radii;
  };
  // The passes are laid out backwards from the final radius of 7 in steps of 2: 7 - 4 = 3, 7 - 2 =
  // 5, then 7. The second 7 is the repeated pass.
  EXPECT_THAT(circleRadii(NCCycle::CYCLE_BORE_MILLING), ElementsAre(3, 5, 7, 7));
  EXPECT_THAT(circleRadii(NCCycle::CYCLE_THREAD_MILLING), ElementsAre(3, 5, 7, 7));
  // A pocket goes down by levels instead: steps of 6 reach -6 and then -10, each with its circle
  // at 7, and the last one is repeated. The number of steps adds nothing here.
  EXPECT_THAT(circleRadii(NCCycle::CYCLE_CIRCULAR_POCKET_MILLING), ElementsAre(7, 7, 7));
}

// The last radius is 11 / 2 - 3 = 2.5. A half circle ends 1 further out than the one before, half
// the stepover, on alternate sides: 1, then -2, then 3, which is cut down to 2.5. A full circle
// there cleans the wall. The level lies at the tool's own z of -2; the z of 9 in the given centre
// is not used.
TEST(Milling, APocketLevelSpiralsOutInHalfCircles) {
  RecordingCycle cycle({0, 0, -2});
  ASSERT_TRUE(cycle.onClearCircularPocket({0, 0, 9}, 2, 11, 100, NCCycle::DIRECTION_CLIMB, 0));
  EXPECT_THAT(cycle.out.texts(), ElementsAre("onCCWArc((0, 0.5, -2), (0, 1, -2), (0, 0, 1), 100, 0x20001)",
                                             "onCCWArc((0, -0.5, -2), (0, -2, -2), (0, 0, 1), 100, 0x20000)",
                                             "onCCWArc((0, 0.25, -2), (0, 2.5, -2), (0, 0, 1), 100, 0x20000)",
                                             "onCCWCircle((0, 0, -2), (0, 2.5, -2), (0, 0, 1), 100, 0x20002)"));
}

// With equal heights there is no plunge between planes to bring the tool over the hole. If the way
// across were lost with it, the first arc would begin at x -100 and its radius would be far beyond
// 7.
TEST(Milling, ABoreStartsOnItsOwnCircleWhenAllHeightsAreEqual) {
  auto hole = sampleHole(NCCycle::CYCLE_BORE_MILLING);
  hole.clearance = hole.retract = hole.stock;
  RecordingCycle cycle({-100, 0, 0});
  ASSERT_TRUE(cycle.onDrilling(hole));
  EXPECT_NEAR(arcsOf(cycle.out).front().getMaximumRadius(), 7, 1e-9);
}

TEST(Milling, ATiltedCycleIsTheUprightOneTurned) {
  Random random;
  for (const NCCycle::Cycle kind : drillingCycles()) {
    const auto radiiAndHeights = [&](const Vector3D& axis, unsigned spindleAxis, bool pointHasAxis) {
      RecordingCycle cycle(axis * 50);
      cycle.setSpindleAxis(spindleAxis);
      EXPECT_TRUE(cycle.onCycle(kind, {{axis * 50, axis, pointHasAxis}}, sampleParameters()));
      std::vector<double> values;
      for (const NCMove& move : cycle.out.moves()) {
        // Distance from the axis and height along it do not change when the whole cycle is turned,
        // so they can be compared without knowing the angle about the axis.
        values.insert(values.end(), {move.end.getAcross(axis).getModulus(), Vector3D::dot(move.end, axis)});
      }
      return values;
    };
    // The upright cycle is the reference. Pointwise also demands lists of equal length, so a
    // tilted cycle may not have a move more or less. A tilt comes in two ways: from another
    // spindle axis, or from the point itself while the spindle stays on Z.
    const auto same = testing::Pointwise(testing::DoubleNear(1e-9), radiiAndHeights(Vector3D::Z, 2, false));
    EXPECT_THAT(radiiAndHeights(Vector3D::X, 0, false), same) << kind;
    EXPECT_THAT(radiiAndHeights(Vector3D::Y, 1, false), same) << kind;
    for (int i = 0; i < 5; ++i) {
      EXPECT_THAT(radiiAndHeights(random.direction(), 2, true), same) << kind;
    }
  }
}

TEST(Milling, AFeatureNarrowerThanTheToolIsRefusedBeforeAnyMove) {
  // A 10 mm end mill. What it plunges is 10 wide, so only a bore or pocket of 10 may be plunged.
  struct Case {
    NCCycle::Cycle kind;
    double diameter;
    bool cut;
  };
  // The limit has a small tolerance: a bore 5e-10 too narrow is still plunged, one 2e-9 too narrow
  // is refused. Threads are refused even at 10, where the tool fits but has no room left to go
  // round.
  const Case cases[] = {
      {NCCycle::CYCLE_BORE_MILLING, 8, false},
      {NCCycle::CYCLE_BORE_MILLING, 9.9999, false},
      {NCCycle::CYCLE_BORE_MILLING, 10 - 2e-9, false},
      {NCCycle::CYCLE_BORE_MILLING, 10 - 5e-10, true},
      {NCCycle::CYCLE_BORE_MILLING, 10, true},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, 8, false},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, 9.9999, false},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, 10, true},
      {NCCycle::CYCLE_THREAD_MILLING, 8, false},
      {NCCycle::CYCLE_THREAD_MILLING, 10, false},
      {NCCycle::CYCLE_LEFT_THREAD_MILLING, 10, false},
  };
  for (const Case& c : cases) {
    for (const bool asCycle : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.kind << " diameter " << c.diameter << (asCycle ? " as a cycle" : ""));
      auto hole = sampleHole(c.kind);
      hole.diameter = c.diameter;
      RecordingCycle cycle;
      cycle.setTool(endMill(10));
      if (asCycle) {
        auto parameters = sampleParameters();
        // Appended last on purpose: of two parameters with the same name the later one counts, so
        // this diameter replaces one from the sample.
        parameters.push_back({.name = "diameter", .type = NCCycle::Parameter::TYPE_REAL, .real = c.diameter});
        EXPECT_EQ(cycle.onCycle(c.kind, {{hole.position}}, parameters), c.cut);
      } else {
        EXPECT_EQ(cycle.onDrilling(hole), c.cut);
      }
      if (!c.cut) {
        EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_BAD_RADIUS));
        EXPECT_TRUE(cycle.out.events.empty());
        continue;
      }
      // Nothing but a straight plunge along the axis of the hole.
      EXPECT_TRUE(cycle.errors.empty());
      for (const NCMove& move : cycle.out.moves()) {
        EXPECT_FALSE(move.isCircular());
        if (move.end.z < 0) {
          EXPECT_EQ(move.end, Vector3D(10, 20, -10));
        }
      }
    }
  }

  // Before the last pass of a bore, a pass narrower than the tool is a plunge: the bore itself leaves room.
  auto hole = sampleHole(NCCycle::CYCLE_BORE_MILLING);
  // The final radius is 10 - 5 = 5, so the three passes have radii 5 - 6 = -1, 5 - 3 = 2 and 5.
  // The first becomes a plunge and the other two have their circles, which makes the count 2.
  hole.numberOfSteps = 3;
  hole.stepover = 3;
  RecordingCycle cycle;
  cycle.setTool(endMill(10));
  ASSERT_TRUE(cycle.onDrilling(hole));
  EXPECT_EQ(std::ranges::count(cycle.out.moves(), NCMove::CCW_CIRCLE, &NCMove::kind), 2);
}

TEST(Milling, AToolOfATypeWithoutACutterShapeIsAsWideAsItsDiameter) {
  // A 10 mm tool of a type that names no cutter, as hosts send a tool they do not classify: a bore of 14 is cut to
  // radius 7 with the tool's centre 2 from the axis, as with an end mill, and one of 8 is refused.
  for (const auto type : {ToolGeometry::TOOL_UNSPECIFIED, ToolGeometry::TOOL_ROTARY_BROACH,
                          ToolGeometry::TOOL_SLOT_BROACH, ToolGeometry::TOOL_GRINDER, ToolGeometry::TOOL_BLOCK_ONLY}) {
    NCTool tool = endMill(10);
    tool.setType(type);
    for (const NCCycle::Cycle kind : {NCCycle::CYCLE_BORE_MILLING, NCCycle::CYCLE_CIRCULAR_POCKET_MILLING}) {
      for (const double diameter : {14.0, 8.0}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " cycle " << kind << " diameter " << diameter);
        auto parameters = sampleParameters();
        parameters.push_back({.name = "diameter", .type = NCCycle::Parameter::TYPE_REAL, .real = diameter});
        const auto hole = sampleHole(kind);

        RecordingCycle cycle;
        cycle.setTool(tool);
        const bool direct = cycle.onCycle(kind, {{hole.position}}, parameters);

        NCRecorder out;
        NCExpansionStream expansion(&out);
        expansion.setCurrentPosition({0, 0, 50});
        NCStream& filter = expansion;
        // The tool has to be known before the group ends, since the filter needs its width to turn
        // the diameter into a path.
        filter.onTool(tool);
        filter.onSection();
        EXPECT_TRUE(filter.onGroup(kind == NCCycle::CYCLE_BORE_MILLING ? "bore-milling" : "circular-pocket-milling"));
        for (const auto& parameter : parameters) {
          filter.onParameter(parameter.name.c_str(), parameter.real);
        }
        filter.onLinear(hole.position, 0, 0);
        const bool expanded = filter.onGroupEnd();

        EXPECT_EQ(direct, diameter == 14);
        EXPECT_EQ(expanded, diameter == 14);
        if (diameter != 14) {
          EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_BAD_RADIUS));
          EXPECT_TRUE(out.moves().empty());
          continue;
        }
        // How far the tool's centre goes from the axis, measured on the written moves, which all end on their widest
        // circle; and the moves of the group are those of the cycle.
        const auto movesOf = [](const NCRecorder& recorder) {
          std::vector<std::string> texts;
          for (const NCEvent& event : recorder.events) {
            if (event.move) {
              texts.push_back(event.text);
            }
          }
          return texts;
        };
        // Texts of moves are compared and other events left aside, so the check is about the path
        // alone.
        EXPECT_EQ(movesOf(out), movesOf(cycle.out));
        double widest = 0;
        for (const NCMove& move : out.moves()) {
          widest = std::max(widest, Vector2D(move.end.x - 10, move.end.y - 20).getModulus());
        }
        // The tool's radius of 5 is added to the path of its centre: 2 + 5 = 7, half of the bore
        // of 14.
        EXPECT_NEAR(widest + 5, 7, 1e-9);
      }
    }
  }
}

TEST(Milling, PassesThatWouldWidenTheFeatureAreRefused) {
  // Bores and threads of 20 in three passes: a stepover that is not positive would make the first passes wider.
  for (const auto kind :
       {NCCycle::CYCLE_BORE_MILLING, NCCycle::CYCLE_THREAD_MILLING, NCCycle::CYCLE_LEFT_THREAD_MILLING}) {
    // Passes are counted back from the final radius of 7, so a stepover of -2 would start at 7 + 4
    // = 11 and cut past the wall. A value of 0 or 1e-10 would not widen anything, but it is no
    // step either and is refused with the same error.
    for (const double stepover : {-2.0, -20.0, 0.0, 1e-10, 2.0}) {
      SCOPED_TRACE(testing::Message() << kind << " stepover " << stepover);
      auto hole = sampleHole(kind);
      hole.numberOfSteps = 3;
      hole.stepover = stepover;
      auto parameters = sampleParameters();
      parameters.push_back({.name = "stepover", .type = NCCycle::Parameter::TYPE_REAL, .real = stepover});
      parameters.push_back({.name = "numberOfSteps", .type = NCCycle::Parameter::TYPE_INTEGER, .integer = 3});
      for (const bool asCycle : {false, true}) {
        RecordingCycle cycle;
        const bool done = asCycle ? cycle.onCycle(kind, {{hole.position}}, parameters) : cycle.onDrilling(hole);
        EXPECT_EQ(done, stepover == 2);
        if (!done) {
          EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_BAD_STEPOVER));
          EXPECT_TRUE(cycle.out.events.empty());
          continue;
        }
        // The widest pass, measured from the written moves, is the feature: 20 less the 6 mm tool.
        double widest = 0;
        for (const Helix& arc : arcsOf(cycle.out)) {
          widest = std::max(widest, arc.getMaximumRadius());
        }
        EXPECT_NEAR(2 * widest, 14, 1e-9);
      }
    }
  }
  // One pass does not step over, and needs no stepover.
  auto single = sampleHole(NCCycle::CYCLE_BORE_MILLING);
  single.stepover = -2;
  EXPECT_TRUE(RecordingCycle().onDrilling(single));
}

TEST(Milling, APocketStepoverWiderThanTheToolIsRefused) {
  // A pocket of 50 with a 10 mm end mill: rings 15 or 30 apart would leave the floor standing between them.
  for (const double stepover : {15.0, 30.0, 10.0 + 1e-6, 10.0, 7.0}) {
    SCOPED_TRACE(stepover);
    auto hole = sampleHole(NCCycle::CYCLE_CIRCULAR_POCKET_MILLING);
    hole.diameter = 50;
    hole.stepover = stepover;
    RecordingCycle cycle;
    cycle.setTool(endMill(10));
    const bool done = cycle.onDrilling(hole);
    // The level is also called by itself, as its check must hold without the one made for the
    // whole cycle. It starts at the pocket's centre, where the spiral begins.
    RecordingCycle level({10, 20, 0});
    level.setTool(endMill(10));
    const bool levelDone = level.onClearCircularPocket({10, 20, 0}, stepover, 50, 100, NCCycle::DIRECTION_CLIMB, 0);
    EXPECT_EQ(done, stepover <= 10);
    EXPECT_EQ(levelDone, stepover <= 10);
    if (!done) {
      EXPECT_THAT(cycle.errors, ElementsAre(NCCycle::ERROR_BAD_STEPOVER));
      EXPECT_THAT(level.errors, ElementsAre(NCCycle::ERROR_BAD_STEPOVER));
      EXPECT_TRUE(cycle.out.events.empty());
      EXPECT_TRUE(level.out.events.empty());
      continue;
    }
    // The radii at which the half circles end on either side of the centre, from the written moves, up to the last
    // full circle: on neither side are two rings more than a tool apart.
    for (const double side : {1.0, -1.0}) {
      // The list starts with the centre and the final circle at 25 - 5 = 20, so that the gaps at
      // both ends are measured too. With a stepover of 10 the half circles end at 5 and 15 on one
      // side and at 10 and 20 on the other, and no gap is wider than the tool.
      std::vector<double> rings{0, 20};
      for (const NCMove& move : level.out.moves()) {
        const Vector3D offset = move.end - Vector3D(10, 20, 0);
        EXPECT_NEAR(offset.x, 0, 1e-9);
        EXPECT_LE(std::abs(offset.y), 20 + 1e-9);
        if (offset.y * side > 0) {
          rings.push_back(std::abs(offset.y));
        }
      }
      std::ranges::sort(rings);
      for (std::size_t i = 1; i < rings.size(); ++i) {
        EXPECT_LE(rings[i] - rings[i - 1], 10 + 1e-9);
      }
    }
  }
}

TEST(Milling, BadValuesAreReportedBeforeAnyMove) {
  using Hole = NCCycle::DrillCycleProperties;
  struct Case {
    NCCycle::Cycle kind;
    double Hole::*field;
    double value;
    NCCycle::ErrorCode error;
  };
  // Each row spoils one field of a good hole. A depth of 5000 at a pitch of 4 would be 1250 turns,
  // which is over the limit, and for a thread a negative depth counts by its size. A pitch that is
  // not a number is reported for a thread as too many turns. The pocket's stepover of 1e-6 is
  // positive but would need millions of half circles. Slot milling is refused for its kind, not
  // for its depth of 10.
  const Case cases[] = {
      {NCCycle::CYCLE_BORE_MILLING, &Hole::pitch, 1e-10, NCCycle::ERROR_BAD_PITCH},
      {NCCycle::CYCLE_BORE_MILLING, &Hole::depth, 5000, NCCycle::ERROR_TOO_MANY_TURNS},
      {NCCycle::CYCLE_BORE_MILLING, &Hole::stepover, Math::NOT_A_NUMBER, NCCycle::ERROR_BAD_STEPOVER},
      {NCCycle::CYCLE_THREAD_MILLING, &Hole::depth, -5000, NCCycle::ERROR_TOO_MANY_TURNS},
      {NCCycle::CYCLE_THREAD_MILLING, &Hole::pitch, Math::NOT_A_NUMBER, NCCycle::ERROR_TOO_MANY_TURNS},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, &Hole::incrementalDepth, 0, NCCycle::ERROR_BAD_STEPDOWN},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, &Hole::diameter, 0, NCCycle::ERROR_BAD_DIAMETER},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, &Hole::stepover, Math::NOT_A_NUMBER, NCCycle::ERROR_BAD_STEPOVER},
      {NCCycle::CYCLE_CIRCULAR_POCKET_MILLING, &Hole::stepover, 1e-6, NCCycle::ERROR_BAD_STEPOVER},
      {NCCycle::CYCLE_SLOT_MILLING, &Hole::depth, 10, NCCycle::ERROR_CANNOT_EXPAND},
  };
  for (const Case& c : cases) {
    Hole hole = sampleHole(c.kind);
    hole.*c.field = c.value;
    RecordingCycle cycle;
    EXPECT_FALSE(cycle.onDrilling(hole));
    EXPECT_THAT(cycle.errors, ElementsAre(c.error)) << c.kind << ' ' << c.value;
    EXPECT_TRUE(cycle.out.events.empty());
  }

  // Both calls start their path from where the tool stands, so with an unknown position they have
  // to answer false and write nothing.
  RecordingCycle lost(Vector3D::getInfinity());
  EXPECT_FALSE(lost.onClearCircularPocket({}, 2, 20, 100, NCCycle::DIRECTION_CLIMB, 0));
  EXPECT_FALSE(lost.onThreadTurning({}, 30, 0, -20, 1.5, 0));
  EXPECT_TRUE(lost.out.events.empty());
}

}  // namespace
}  // namespace Tarn::Testing
