/*
 * Tests the five-axis machine model, the filter that maps part positions and angles to machine
 * positions, and the filter that collects ranges of angles. The model is checked against results
 * worked out apart from it, and then often serves as the reference for the mapping filter. That
 * filter carries state from call to call, namely position, angles and plane, so the order of calls
 * within a test matters. Tests often read its angles indirectly: the number of steps a turn takes
 * tells where it began.
 */
#include <tarn/nc/filters/NCABCInputRange.h>
#include <tarn/nc/filters/NCMap5D.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

using Machine = ConfigurableNCTransform5D;

enum Mount { NONE, HEAD, TABLE };

/// A about X through (0, 2, 3) and C about Z through (5, 7, 0); a tool of length 10, and the WCS at (100, 0, 0).
Machine makeMachine(Mount u, Mount v, bool pivot = false) {
  // The X axis has length 3, so an axis need not come as a unit vector. The last number of each
  // axis is the index of its angle: 0 reads A and 2 reads C, and B is not used.
  Machine machine({pivot, {u != NONE, u == TABLE, X * 3, {0, 2, 3}, 0}, {v != NONE, v == TABLE, Z, {5, 7, 0}, 2}});
  machine.setToolAxis(Z);
  machine.setToolLength(10);
  machine.setWCS({100, 0, 0});
  return machine;
}

TEST(ConfigurableNCTransform5D, PlacesThePartAndFindsItAgainOnEveryKindOfMachine) {
  const Matrix3x3 a = turn(X, 90), c = turn(Z, 90), fixed;
  // Worked out by hand for the point (1, 2, 3), with A and C at 90 degrees.
  const struct {
    Mount u, v;
    Vector3D position, direction;
    Matrix3x3 orientation;
  } cases[] = {
      {NONE, NONE, {1, 2, 3}, Z, fixed},  {HEAD, HEAD, {-7, -3, 4}, X, fixed},    {HEAD, TABLE, {-129, -1, 14}, X, c},
      {TABLE, HEAD, {-87, -8, 3}, -Y, a}, {TABLE, TABLE, {-97, 99, 8}, X, c * a}, {TABLE, NONE, {106, -8, 8}, -Y, a},
      {HEAD, NONE, {1, 2, 3}, -Y, fixed}, {NONE, TABLE, {-107, -6, 3}, Z, c},     {NONE, HEAD, {6, -3, 6}, Z, fixed}};
  Random random;
  // The orientation holds the turns of the table axes alone, the direction those of heads too.
  // With both on heads, A turns Z to -Y and C turns that to X, while the orientation stays fixed.
  // With A on the table and C on the head, C leaves Z as it is and A gives -Y.
  for (const auto& [u, v, position, direction, orientation] : cases) {
    SCOPED_TRACE(showAll(u, v));
    const Machine machine = makeMachine(u, v);
    // The 33 is a B angle that no axis of these machines reads, so it must not affect the result.
    const Machine::State state = machine.transform({1, 2, 3}, {90, 33, 90}, {});
    EXPECT_THAT(state.position, IsNear(position));
    EXPECT_THAT(state.direction, IsNear(direction));
    EXPECT_THAT(state.orientation, IsNear(orientation));
    EXPECT_EQ(machine.getNumberOfAxis(), 3u + (u != NONE) + (v != NONE));
    for (int round = 0; round < 20; ++round) {
      const Vector3D point = random.position(), angles = random.position(400);
      EXPECT_THAT(machine.getPosition(machine.transform(point, angles).position, angles), IsNear(point));
    }
  }

  // Has to exist before the two calls below, as it gathers the checks they fire. Each machine with
  // a pivot fires one and still returns a position.
  ExpectedReports reports;
  EXPECT_THAT(makeMachine(HEAD, HEAD, true).transform({1, 2, 3}, {90, 0, 90}).position, IsNear(Vector3D(6, -3, 6)));
  EXPECT_THAT(makeMachine(HEAD, TABLE, true).transform({1, 2, 3}, {90, 0, 90}).position, IsNear(Vector3D(-127, -1, 1)));
  EXPECT_THAT(reports.take(), ElementsAre("configuration.pivot == false", "configuration.pivot == false"));
}

TEST(ConfigurableNCTransform5D, StartsAsANutatingTableWithLimits) {
  const Machine machine;
  EXPECT_THAT(machine.transform(X, {0, 0, 90}).position, IsNear(Y));
  // The point lies on the B axis, so half a turn leaves it in place. Its direction does change: B
  // turns Z to -Y, and C at 90 turns that to X.
  EXPECT_THAT(machine.transform(Z * 155, {0, 180, 0}).position, IsNear(Z * 155));
  EXPECT_THAT(machine.getDirection({0, 180, 90}), IsNear(X));
  // The limits themselves are valid, 100000 for a position and 180 for B, and the smallest step
  // beyond tried here is not. NaN angles are invalid too.
  EXPECT_TRUE(machine.isValid({100000, -100000, 0}, {180, -180, 0}));
  EXPECT_FALSE(machine.isValid({0, 0, 100001}, O));
  EXPECT_FALSE(machine.isValid(O, {0, -180.001, 0}));
  EXPECT_FALSE(machine.isValid(O, Vector3D::getNaN()));
}

TEST(ConfigurableNCTransform5D, ClampsEveryCoordinateAndTurnsTheDirectionByTheThirdAxis) {
  // The coordinates 7, 8 and 9 all become 2, so U and W both read the third angle. At 90, U turns
  // Z about X to -Y and W turns that about Z to X.
  Machine machine({.axisU = {true, true, X, O, 7}, .axisV = {.coordinate = 8}, .axisW = {true, false, Z, O, 9}});
  const Machine::Configuration& kept = machine.getConfiguration();
  EXPECT_EQ(std::tie(kept.axisU.coordinate, kept.axisV.coordinate, kept.axisW.coordinate), std::tuple(2u, 2u, 2u));
  EXPECT_EQ(machine.getToolAxis(), O);
  machine.setToolAxis(Z);
  EXPECT_THAT(machine.getDirection({0, 0, 90}), IsNear(X));
}

TEST(ConfigurableNCTransform5D, WritesTheAnglesOfValidAxesOnly) {
  // Turns about Z but names coordinate 0, so its angle is written to A. In V a turn of 130 comes
  // back as 90, so the result is not always the angle that went in.
  const Machine::Axis tilt{true, true, Z, O, 0};
  EXPECT_THAT(Machine({.axisU = tilt}).getABC(turn(X, 30)), IsNear(X * 30));
  EXPECT_THAT(Machine({.axisV = tilt}).getABC(turn(X, 130)), IsNear(X * 90));
  EXPECT_THAT(makeMachine(TABLE, TABLE).getABC(turn(Y, 40) * turn(X, 90)), IsNear(Vector3D(90, 0, 40)));
  EXPECT_EQ(makeMachine(NONE, NONE).getABC(turn(X, 30)), O);
}

/// The default machine, whose C axis turns the part about Z, in a program's first section.
struct Mapping : Recording<NCMap5D> {
  explicit Mapping(const Machine& machine = {}) {
    setMachineConfiguration5D(machine);
    EXPECT_TRUE(onOpen() && onSection());
    // The context is the filter's own addition, as no call here sends one. The recorder is emptied
    // afterwards so that a test sees only its own moves.
    EXPECT_THAT(out.names(), ElementsAre("onOpen", "onContext", "onSection"));
    out = {};
  }

  /// The steps of a feed move to X.
  std::vector<NCMove> turnTo(double c, unsigned flags = 0) {
    // Drops earlier events, so the count covers this turn alone. The turn starts from the angles
    // the filter holds, which makes successive calls depend on each other.
    out = {};
    EXPECT_TRUE(onLinear5D(X, Z * c, 100, flags));
    return takeMoves();
  }
};

TEST(NCMap5D, TurnsInEqualStepsOfLessThanADegree) {
  Mapping filter;
  // With no earlier position to step from, the first move goes out whole, even at 90 degrees.
  EXPECT_TRUE(filter.onRapid5D({0, 0, 91}, {0, 0, 90}, 0));
  EXPECT_EQ(filter.takeMoves().size(), 1u);
  // The travel of 90 degrees takes 91 steps, the whole degrees plus one, which keeps each below a
  // degree. Position and angle advance together, so step i is at (i, 0, 91 - i) in the part. The A
  // angle of 500 adds no steps.
  EXPECT_TRUE(filter.onLinear5D({91, 0, 0}, {500, 0, 180}, 100, BREAK | START | END));
  const std::vector<NCMove> steps = filter.takeMoves();
  ASSERT_EQ(steps.size(), 91u);
  expectPieceFlags(steps);
  for (int i = 1; i <= 91; ++i) {
    EXPECT_THAT(steps[i - 1].end, IsNear(turn(Z, 90 + 90.0 * i / 91) * Vector3D(i, 0, 91 - i)));
    EXPECT_THAT(steps[i - 1].direction, IsNear(Z));
    EXPECT_EQ(steps[i - 1].feedrate, 100);
  }
  EXPECT_EQ(filter.turnTo(180.75).size(), 1u);
  // Exactly one degree already needs two steps; the 0.75 degrees before it needed one.
  EXPECT_EQ(filter.turnTo(181.75).size(), 2u);

  // The turn back to 0 would take 182 steps. The fourth is refused, and the filter must stop there
  // and pass the refusal on.
  filter.out.refuseAt(3);
  EXPECT_FALSE(filter.onRapid5D(X, O, 0));
  EXPECT_EQ(filter.out.count("onRapid5D"), 4u);
}

TEST(NCMap5D, TakesTheShorterWayAndUnwindsOnRequest) {
  Mapping filter;
  filter.turnTo(350);
  // By default the angle is taken as written: 350 to 10 is 340 degrees and 341 steps. With the
  // shorter way chosen, 10 back to 350 is 20 degrees and 21 steps.
  EXPECT_EQ(filter.turnTo(10).size(), 341u);
  filter.onParameter(TARN_PRIMARY_ROOT "nc/choose-shorter-angular-sweep", 1);
  EXPECT_EQ(filter.turnTo(350).size(), 21u);
  // Adds the shortest turn to the previous angle: 350 to 10 is 20 forward, giving 370. An exact
  // half turn keeps its sign, so 540 gives 180 and -540 gives -180, and a huge multiple of 360
  // adds nothing.
  EXPECT_EQ(filter.getMappedAngles({350, 0, 0}, {10, 540, -540}), Vector3D(370, 180, -180));
  EXPECT_EQ(filter.getMappedAngles(O, {0x1p900 * 360, 180, -181}), Vector3D(0, 180, 179));

  const struct {
    double angle;
    int code;
    double unwound;
  } cases[] = {{370, 2, 10},   {360, 2, 0},     {-10, 2, 350}, {190, 6, -170},       {180, 6, 180},
               {540, 6, -180}, {-540, 6, -180}, {370, 1, 370}, {0x1p900 * 360, 2, 0}};
  for (const auto& [angle, code, unwound] : cases) {
    Mapping reset;
    reset.turnTo(angle);
    EXPECT_TRUE(reset.onParameter(TARN_PRIMARY_ROOT "nc/reset-rotational-axis", code));
    // One step shows that the filter already stands at the unwound angle. Had 370 not become 10,
    // the turn to 10 would take 361 steps.
    EXPECT_EQ(reset.turnTo(unwound).size(), 1u) << angle;
  }
}

TEST(NCMap5D, RefusesWhatItCannotMap) {
  for (const bool closest : {false, true}) {
    Mapping filter;
    filter.setChooseClosestAngle(closest);
    EXPECT_FALSE(filter.onRapid5D(X, Vector3D::getNaN(), 0));
    // Gives the filter known angles, so the refusals that follow are not due to a missing start.
    // It also empties the recorder for the check that they write nothing.
    filter.turnTo(0);
    EXPECT_FALSE(filter.onLinear5D(X, {0, 0, Math::INFINITE_VALUE}, 100, 0));
    EXPECT_FALSE(filter.onLinear5D(X, Z, 100, DIRECTION));
    EXPECT_FALSE(filter.onParameter(TARN_PRIMARY_ROOT "nc/reset-rotational-axis", 3));
    EXPECT_THAT(filter.out.events, IsEmpty());
    // Taken as written, this turn needs far more steps than the cap. The shorter way accepts it:
    // 5e9 is 320 degrees past a whole number of turns, so 40 degrees backwards are enough.
    EXPECT_EQ(filter.onLinear5D(X, Z * 5e9, 100, 0), closest);
  }
}

TEST(NCMap5D, RefusesATurnOfMoreStepsThanTheCapBeforeItsFirstStep) {
  // Counts the steps without storing them, as the first turn alone sends about a million.
  struct Counting : NCStreamDefaultImpl {
    bool onLinear5D(const Vector3D&, const Vector3D&, double, unsigned) override { return ++steps, true; }
    std::uint64_t steps = 0;
  } sink;
  NCMap5D filter(&sink);
  ASSERT_TRUE(filter.onOpen() && filter.onSection() && filter.onLinear5D(X, O, 100, 0));
  // One step per started degree: a turn of 2^20 - 1 degrees takes exactly the cap, one degree more does not.
  constexpr double CAP = Helix::MAXIMUM_SEGMENTS;
  const struct {
    double c;
    bool accepted;
    // The rows build on each other. The second goes from CAP - 1 to 2 * CAP, a turn of CAP + 1
    // degrees, and is refused. The last takes two steps for one degree, which shows that the
    // refused turns left the angles at CAP - 1.
    std::uint64_t steps;
  } turns[] = {{CAP - 1, true, Helix::MAXIMUM_SEGMENTS}, {2 * CAP, false, 0}, {1e9, false, 0}, {CAP - 2, true, 2}};
  for (const auto& turn : turns) {
    sink.steps = 0;
    EXPECT_EQ(filter.onLinear5D(X, Z * turn.c, 100, 0), turn.accepted) << turn.c;
    EXPECT_EQ(sink.steps, turn.steps) << turn.c;
  }
}

TEST(NCMap5D, KeepsTheAnglesForLinesAndArcs) {
  for (const Machine& machine : {makeMachine(TABLE, NONE), makeMachine(NONE, TABLE), makeMachine(TABLE, TABLE)}) {
    Mapping filter(machine);
    const Vector3D angles(30, 0, 45);
    const auto place = [&](const Vector3D& p) {
      return filter.getMachineConfiguration5D().transform(p, angles).position;
    };
    filter.onRapid5D(O, angles, 0);
    filter.onLinear(X, 100, 0);
    EXPECT_EQ(filter.lastMove().kind, NCMove::LINEAR_5D);
    EXPECT_THAT(filter.lastMove().end, IsNear(place(X)));
    filter.onCWArc(O, Z, Y, 100, 0);
    // The middle of the arc tells the right quarter circle from the long way round, which has the
    // same ends.
    EXPECT_THAT(filter.lastMove().getHelix(place(X)).getP(0.5), IsNear(place((X + Z).getNormalized())));

    for (const NCEvent& event : specialMoves()) {
      EXPECT_TRUE(event.sendTo(filter));
      EXPECT_EQ(filter.out.events.back(), event);
    }
  }
}

TEST(NCMap5D, StepsFromWhereTheToolIs) {
  // After moves that went on unchanged.
  for (const NCMove::Kind kind : {NCMove::LINEAR, NCMove::CW_ARC}) {
    for (const unsigned flags : {0u, MACHINE}) {
      Mapping filter;
      NCMove{.kind = kind, .end = X * 9, .normal = Z}.sendTo(filter);
      EXPECT_EQ(filter.lastMove().kind, kind);
      // The turn goes from X * 9 at 0 degrees to X at 1 degree in two steps, so the first ends at
      // X * 5 and half a degree. In machine coordinates the position is not turned.
      EXPECT_THAT(filter.turnTo(1, flags).front().end, IsNear(turn(Z, flags ? 0 : 0.5) * X * 5));
    }
  }
  // After a machine position, which is not the position in the part.
  for (const NCMove::Kind kind : {NCMove::LINEAR, NCMove::CW_ARC}) {
    Mapping filter;
    filter.turnTo(90);
    NCMove{.kind = kind, .end = Y * 9, .normal = Z, .flags = MACHINE}.sendTo(filter);
    EXPECT_EQ(filter.lastMove().end, Y * 9);
    // At C 90 the machine position Y * 9 is X * 9 in the part, and the first of two steps
    // therefore ends at X * 5. Reading Y * 9 as a part position would start the turn elsewhere.
    EXPECT_THAT(filter.turnTo(91).front().end, IsNear(turn(Z, 90.5) * X * 5));
  }
}

TEST(NCMap5D, DoesNotReadAnAbsoluteDirectionAsAngles) {
  Mapping filter;
  filter.turnTo(90);
  EXPECT_TRUE(filter.onLinear5D(Y, {-2, 0, 0}, 100, MACHINE | DIRECTION));
  // The last move left a direction but no angles, so these moves cannot be placed and are refused
  // without output. A move in machine coordinates needs no angles and repeats the direction,
  // brought to unit length.
  EXPECT_FALSE(filter.onRapid(Z, 0));
  EXPECT_FALSE(filter.onCCWArc(O, X, Z, 100, 0));
  EXPECT_EQ(filter.takeMoves().size(), 1u);
  EXPECT_TRUE(filter.onParameter(TARN_PRIMARY_ROOT "nc/reset-rotational-axis", 0) && filter.onRapid(Z, MACHINE));
  EXPECT_EQ(filter.out.events.back().text, "onRapid5D((0, 0, 1), (-1, 0, 0), 0x30)");
  // There are no angles to step from, so this takes one step; the next turn starts at 40 again.
  EXPECT_EQ(filter.turnTo(40).size(), 1u);
  EXPECT_EQ(filter.turnTo(50).size(), 11u);
}

TEST(NCMap5D, StartsTheAnglesAfreshWithThePlaneAndLeavesFiveAxisModeOnATiltedOne) {
  for (const Vector3D& axis : {Z, X}) {
    Mapping filter;
    filter.turnTo(0);
    EXPECT_TRUE(filter.onContext({}) && filter.onSection());
    // A context with the same plane keeps the angles, hence 11 steps for 10 degrees. After the
    // change of plane below, the turn to 50 takes one step, not 41.
    EXPECT_EQ(filter.turnTo(10).size(), 11u);
    EXPECT_TRUE(filter.onContext(frameAt(O, turn(axis, 20))) && filter.onSection());
    EXPECT_EQ(filter.is5DContext(), axis == Z);
    EXPECT_TRUE(filter.onRapid(X, 0));
    EXPECT_EQ(filter.lastMove().kind, axis == Z ? NCMove::RAPID_5D : NCMove::RAPID);
    EXPECT_EQ(filter.turnTo(50).size(), 1u);
  }
}

/// Where the default machine, a table turned by B about (0, 1, -1) through (0, 0, -155) and then by C about Z, puts a
/// point of the part, worked out with Rodrigues' formula.
Vector3D placeOnNutatingTable(const Vector3D& point, double b, double c) {
  const auto rotate = [](const Vector3D& v, Vector3D axis, double degrees) {
    // The formula holds for unit axes only, and (0, 1, -1) is longer. The axis is passed by value,
    // so the caller's is not changed.
    axis.normalize();
    const double angle = Math::toRadians(degrees);
    return v * std::cos(angle) + Vector3D::cross(axis, v) * std::sin(angle) +
           axis * Vector3D::dot(axis, v) * (1 - std::cos(angle));
  };
  const Vector3D pivot(0, 0, -155);
  return rotate(rotate(point + pivot, {0, 1, -1}, b) - pivot, Z, c);
}

TEST(NCMap5D, PlacesASectionAfterAChangeOfPlaneAtTheAnglesWhereTheMachineStands) {
  NCContext otherAxis;
  otherAxis.setToolAxis(NCContext::TOOL_AXIS_X);
  // A plane turned about Z, and a change of the tool-axis kind alone.
  for (const NCContext& next : {frameAt(O, turn(Z, 90)), otherAxis}) {
    for (const Machine& machine : {Machine(), makeMachine(TABLE, TABLE), makeMachine(HEAD, HEAD)}) {
      Mapping filter(machine);
      // The default machine reads the 30 as B; the other two have A and C, so only the 45 turns
      // them.
      const Vector3D angles(0, 30, 45);
      const auto place = [&](const Vector3D& p) { return filter.getMachineConfiguration5D().transform(p, angles); };
      ASSERT_TRUE(filter.onLinear5D({10, 0, 0}, angles, 100, 0));
      ASSERT_TRUE(filter.onSectionEnd() && filter.onContext(next) && filter.onSection());
      filter.out = {};
      EXPECT_TRUE(filter.onRapid({0, 0, 50}, 0));
      EXPECT_TRUE(filter.onLinear({20, 0, 0}, 100, START));
      EXPECT_TRUE(filter.onCCWArc({25, 0, 0}, {30, 0, 0}, Z, 100, END));
      const std::vector<NCMove> moves = filter.takeMoves();
      ASSERT_EQ(moves.size(), 3u);
      EXPECT_EQ(std::tie(moves[0].kind, moves[0].flags), std::tuple(NCMove::RAPID_5D, 0u));
      EXPECT_EQ(std::tie(moves[1].kind, moves[1].feedrate, moves[1].flags), std::tuple(NCMove::LINEAR_5D, 100, START));
      EXPECT_EQ(std::tie(moves[2].kind, moves[2].flags), std::tuple(NCMove::CCW_ARC, END));
      EXPECT_THAT(moves[0].end, IsNear(place({0, 0, 50}).position));
      EXPECT_THAT(moves[1].end, IsNear(place({20, 0, 0}).position));
      EXPECT_THAT(moves[0].direction, IsNear(place(O).direction));
      EXPECT_THAT(moves[1].direction, IsNear(place(O).direction));
      EXPECT_THAT(moves[2].center, IsNear(place({25, 0, 0}).position));
      EXPECT_THAT(moves[2].end, IsNear(place({30, 0, 0}).position));
      // A normal is turned but not shifted, so the orientation is applied to it and not the whole
      // placement.
      EXPECT_THAT(moves[2].normal, IsNear(place(O).orientation * Z));
      // The next angles take one step from there, as at the start of a program, and the section's moves follow them.
      EXPECT_EQ(filter.turnTo(10).size(), 1u);
      EXPECT_EQ(filter.turnTo(20).size(), 11u);
      EXPECT_TRUE(filter.onLinear({0, 0, 10}, 100, 0));
      EXPECT_THAT(filter.lastMove().end,
                  IsNear(filter.getMachineConfiguration5D().transform({0, 0, 10}, Z * 20).position));
    }
  }

  // On the default machine, worked out apart from the kinematics.
  Mapping filter;
  ASSERT_TRUE(filter.onLinear5D({10, 0, 0}, {0, 30, 45}, 100, 0));
  ASSERT_TRUE(filter.onSectionEnd() && filter.onContext(frameAt(O, turn(Z, 90))) && filter.onSection());
  filter.out = {};
  EXPECT_TRUE(filter.onLinear({20, 0, 0}, 100, 0) && filter.onRapid({0, 0, 50}, 0));
  const std::vector<NCMove> moves = filter.takeMoves();
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_THAT(moves[0].end, IsNear(placeOnNutatingTable({20, 0, 0}, 30, 45)));
  // B at 30 takes (20, 0, 0) to about (-37.480, 3.312, 3.312), and C at 45 turns that to this
  // point. The tolerance matches the four decimals given.
  EXPECT_THAT(moves[0].end, IsNear(Vector3D(-28.8445, -24.1606, 3.3120), 1e-4));
  EXPECT_THAT(moves[1].end, IsNear(Vector3D(-31.2236, -21.2764, 57.0337), 1e-4));
  // The difference of two placed points cancels the shift and leaves Z turned by both axes.
  EXPECT_THAT(moves[1].direction, IsNear(placeOnNutatingTable(Z, 30, 45) - placeOnNutatingTable(O, 30, 45)));

  // Where the machine stands at a direction rather than at angles, no angles place them: they are refused.
  Mapping absolute;
  ASSERT_TRUE(absolute.onLinear5D(Y, {0, 0.6, 0.8}, 100, MACHINE | DIRECTION));
  ASSERT_TRUE(absolute.onSectionEnd() && absolute.onContext(frameAt(O, turn(Z, 90))) && absolute.onSection());
  absolute.out = {};
  EXPECT_FALSE(absolute.onLinear({20, 0, 0}, 100, 0));
  EXPECT_FALSE(absolute.onCCWArc({25, 0, 0}, {30, 0, 0}, Z, 100, 0));
  EXPECT_TRUE(absolute.onRapid(Z, MACHINE));
  EXPECT_EQ(absolute.out.texts(), std::vector<std::string>{"onRapid5D((0, 0, 1), (0, 0.6, 0.8), 0x30)"});
}

TEST(NCMap5D, TakesTheToolLengthInTheUnitOfTheSection) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
  tool.setUnit(NCUnit::UNIT_INCHES);
  tool.setCutterDiameter(0.5);
  tool.setShaftDiameter(0.5);
  tool.setFluteLength(1);
  tool.setShoulderLength(1);
  tool.setBodyLength(2);
  for (const bool remap : {false, true}) {
    Mapping filter;
    filter.onTool(tool);
    EXPECT_EQ(filter.getMachineConfiguration5D().getToolLength(), 0);
    // The tool alone does not change the length; the start of a section or the remap parameter
    // does. The body of 2 inches then counts as 50.8 mm.
    EXPECT_TRUE(remap ? filter.onParameter(TARN_PRIMARY_ROOT "nc/remap-tool", 0) : filter.onSection());
    EXPECT_DOUBLE_EQ(filter.getMachineConfiguration5D().getToolLength(), 50.8);
  }
}

TEST(NCABCInputRange, CollectsTheTravelOfEachSectionAndOfAll) {
  using ABC = NCABCInputRange::ABC;
  Recording<NCABCInputRange> filter;
  const auto section = [&](const NCMove& first, const std::vector<Vector3D>& angles) {
    EXPECT_TRUE(filter.onSection() && first.sendTo(filter));
    for (const Vector3D& abc : angles) {
      filter.onLinear5D(O, abc, 100, 0);
      EXPECT_EQ(filter.lastMove().direction, abc);
    }
    filter.onSectionEnd();
  };
  // The first move of this section has a direction but no angles and adds nothing: the A range
  // starts at 10. The plain rapid of the next section counts as angles of zero, which is why its
  // ranges reach 0.
  section({.kind = NCMove::RAPID_ZXN, .direction = -X}, {{10, 0, 1}, {30, -5, 2}, {20, 0, 90}});
  EXPECT_EQ(filter.getTotalRanges(), (ABC{{10, 30}, {-5, 0}, {1, 90}}));
  section({.kind = NCMove::RAPID}, {{-20, 4, 3}, {-5, 4, 3}});
  EXPECT_EQ(filter.getSectionRanges(1), (ABC{{-20, 0}, {0, 4}, {0, 3}}));
  // Sections count from zero, and an index past the last gives empty ranges.
  EXPECT_EQ(filter.getSectionRanges(2), ABC());
  EXPECT_EQ(filter.getBRange(), Range<double>(0, 4));
  // Opening again clears the current ranges but keeps the totals and the number of sections.
  filter.onOpen();
  EXPECT_EQ(filter.getBRange(), Range<double>());
  EXPECT_EQ(filter.getTotalRanges(), (ABC{{-20, 30}, {-5, 4}, {0, 90}}));
  EXPECT_EQ(filter.getNumberOfSections(), 2u);

  // A move with an absolute direction is read as angles like any other, and no check fires on it.
  filter.onSection();
  EXPECT_TRUE(filter.onRapid5D(O, {7, 8, 9}, DIRECTION) && filter.onLinear5D(O, {1, 2, 3}, 100, DIRECTION));
  // Covers the current section alone, so the -20 of an earlier one does not show.
  EXPECT_EQ(filter.getARange(), Range<double>(1, 7));
  EXPECT_EQ(filter.lastMove().flags, DIRECTION);
}

}  // namespace
}  // namespace Tarn::Testing
