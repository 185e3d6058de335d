/*
 * Winds flat toolpaths round a cylinder and compares what leaves the filter with the same path
 * wound point by point: y becomes the angle y / radius, z the distance from the axis and x the
 * height along it. The accuracy tests sample the ideal path densely, rebuild the sent one from the
 * recorded moves and bound the distance between them both ways. The limit tests only count lines,
 * through a stream put in after the start position is set. The rest pin down refusals, restarts
 * and events that pass unchanged.
 */
#include <tarn/nc/toolpath/filters/ToolpathAxisSubstitution.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

// Sets radius and tolerance up front, so that a test can send moves at once. Giving a radius is
// what switches the substitution on, even one the filter then refuses to work with.
struct Wrapping : Recorded<ToolpathAxisSubstitution> {
  Wrapping(double radius, double tolerance) {
    setAxisSubstitution(radius);
    setTolerance(tolerance);
  }
};

TEST(ToolpathAxisSubstitution, FollowsTheWrappedPathWithinTheTolerance) {
  constexpr double TOLERANCE = 0.01;
  // The 2 is the radius handed to the filter below, and both must change together. With it middle,
  // at y = 20, lies 10 radians round, more than one and a half turns.
  const auto wrap = [](const Vector3D& p) { return polar(p.z, p.y / 2, p.x); };
  const Vector3D start(0, 1, 2), middle(3, 20, 2.5), center(3, 22, 2.5), end(5, 22, 2.5);
  const Helix arc(center, middle, end, -Z, Helix::ARC_CCW);
  SampledPath expected(TOLERANCE / 20), found(TOLERANCE / 20);
  expected.jumpTo(wrap(start));
  for (int i = 1; i <= 2000; ++i) {
    expected.lineTo(wrap(i <= 1000 ? start + (middle - start) * (i / 1000.0) : arc.getP(i / 1000.0 - 1)));
  }

  Wrapping filter(2, TOLERANCE);
  filter.setGenerateMultiAxis(true);
  ASSERT_TRUE(filter.onLinearMove(start, 100, CUTTING) && filter.onLinearMove(middle, 100, CUTTING) &&
              filter.onCircularMove(center, end, -Z, 100, CUTTING));
  found.jumpTo(wrap(start));
  for (const ToolpathMove& move : filter.out.moves()) {
    found.lineTo(move.end);
    EXPECT_THAT(move.direction, IsNear(move.end.getAcross(Z).getNormalized()));
    EXPECT_EQ(move.feedrate, 100);
  }
  // An arc is cut into chords first, and those again.
  EXPECT_LT(SampledPath::getDistanceBothWays(expected, found), 2.5 * TOLERANCE);
  EXPECT_LT(filter.out.events.size(), 200u);
}

TEST(ToolpathAxisSubstitution, KeepsRandomLinesAndArcsWithinTheToleranceAtAnyDistanceFromTheAxis) {
  constexpr double TOLERANCE = 0.01;
  Random random(21);
  for (int round = 0; round < 12; ++round) {
    const double radius = random.real(0.5, 10);
    const auto wrap = [&](const Vector3D& p) { return polar(p.z, p.y / radius, p.x); };
    const auto point = [&] { return Vector3D(random.real(-5, 5), random.real(-15, 15), random.real(1, 10)); };
    Wrapping filter(radius, TOLERANCE);
    SampledPath expected(TOLERANCE / 20), found(TOLERANCE / 20);
    Vector3D position = point();
    ASSERT_TRUE(filter.onLinearMove(position, RAPID));
    expected.jumpTo(wrap(position));
    found.jumpTo(wrap(position));
    for (int i = 0; i < 20; ++i) {
      const Vector3D normal = std::array{Z, -Z, X, Y}[random.below(4)];
      const Vector3D center = position + (point() - position).getAcross(normal) * 0.2;
      const Vector3D end = center + Matrix3x3::getAxisRotation(normal, random.real(0.1, 6)) * (position - center);
      const Helix arc(center, position, end, normal, Helix::ARC_CCW);
      // An arc is used only when its whole circle stays more than 0.5 above the axis; otherwise a
      // line to a fresh point takes its place. Every position, and so every line, then keeps that
      // distance too.
      const bool isArc = random.chance(0.5) && std::min(center.z - arc.getMaximumRadius(), end.z) > 0.5;
      const Vector3D target = isArc ? end : point();
      for (int k = 1; k <= 2000; ++k) {
        expected.lineTo(wrap(isArc ? arc.getP(k / 2000.0) : position + (target - position) * (k / 2000.0)));
      }
      ASSERT_TRUE(isArc ? filter.onCircularMove(center, end, normal, CUTTING) : filter.onLinearMove(target, CUTTING));
      position = target;
    }
    for (const ToolpathMove& move : filter.out.moves()) {
      found.lineTo(move.end);
    }
    EXPECT_LT(SampledPath::getDistanceBothWays(expected, found), 1.5 * TOLERANCE) << "radius " << radius;
  }
}

struct Counter : ToolpathMoveStream<ToolpathStreamFilter> {
  // The count is at least 1 after the increment, so every move is accepted. No move is stored,
  // which matters for runs of 2^20 lines.
  bool onMove(const ToolpathMove&) override { return ++moves; }
  std::size_t moves = 0;
};

TEST(ToolpathAxisSubstitution, SplitsByWayAndAngleDownToALimit) {
  const struct {
    double radius, tolerance;
    Vector3D end;
    // Lines expected for the cut from (0, 0, 1), or 0 for a refusal. In the third case the angle
    // is y / radius = 4 pi - 1e-5, and steps of at most a quarter turn make that 8 pieces. A
    // tolerance of 0 can't be met by a line that goes round, so halving stops after 16 times, at
    // 65536 pieces; without any change in y one line is exact.
    std::size_t pieces;
  } cases[] = {{10, 0, {50, 0, 1}, 1},
               {10, 100, {0, 2, 1}, 2},
               {0.1, 0.5, {0, 0.4 * Math::PI - 1e-6, 1}, 8},
               {1, 0, {0, 1, 1}, 1u << 16},
               {1, 1, {0, 1e300, 1}, 0}};
  for (const auto& [radius, tolerance, end, pieces] : cases) {
    Wrapping filter(radius, tolerance);
    Counter counter;
    filter.onLinearMove(Z, RAPID);
    filter.setStream(&counter);
    EXPECT_EQ(filter.onLinearMove(end, CUTTING), pieces > 0) << end;
    EXPECT_EQ(counter.moves, pieces) << end;
  }
}

TEST(ToolpathAxisSubstitution, RefusesALineOrArcThatTheCapWouldLeaveOutsideTheTolerance) {
  // At a constant distance z from the axis the halving is even: the pieces of a line halved d times go (y1 - y0) / 2^d
  // round, and over the angle a the middle of a chord lies z (1 - cos(a / 2)) inside the wound path. The first d that
  // keeps 0.01 with steps of at most a quarter turn: 14 for 2e4 at radius and distance 20, 23 for 1e7; 17 for 1 at
  // radius 1e-4 and distance 10, 21 for 10; 20 for 2e5 at radius and distance 1, 21 for 4e5.
  const struct {
    double radius, z, way;
    // Worked for 2e5 at radius and distance 1: 2^20 pieces turn 0.19 radians each and miss by 1 -
    // cos(0.095), about 0.0046, while 2^19 pieces would miss by 0.018.
    int halvings;
  } lines[] = {{20, 20, 2e4, 14},  {20, 20, 1e7, 23}, {20, 20, 1e8, 27}, {1e-4, 10, 1, 17},
               {1e-4, 10, 10, 21}, {1, 1, 2e5, 20},   {1, 1, 4e5, 21}};
  for (const auto& [radius, z, way, halvings] : lines) {
    Wrapping filter(radius, 0.01);
    Counter counter;
    ASSERT_TRUE(filter.onLinearMove({0, 0, z}, RAPID));
    filter.setStream(&counter);
    // 20 halvings, 1048576 lines, still pass. One more and the filter refuses before it sends
    // anything, so a refused cut leaves no partial path behind.
    const bool kept = halvings <= 20;
    EXPECT_EQ(filter.onLinearMove({1, way, z}, 100, CUTTING), kept) << way;
    EXPECT_EQ(counter.moves, kept ? std::size_t{1} << halvings : 0) << way;
  }

  // An arc whose end lies 1e6 off its circle, and a half circle that goes 2e5 radians round at 10 from the axis.
  for (const auto& [radius, start, center, end] :
       {std::tuple(10.0, Z * 10, Vector3D(0, 5, 10), Vector3D(0, 1e6, 10)),
        std::tuple(0.01, Z * 10, Vector3D(1000, 0, 10), Vector3D(2000, 0, 10))}) {
    Wrapping filter(radius, 0.01);
    Counter counter;
    ASSERT_TRUE(filter.onLinearMove(start, RAPID));
    filter.setStream(&counter);
    EXPECT_FALSE(filter.onCircularMove(center, end, Z, CUTTING)) << end;
    EXPECT_EQ(counter.moves, 0u) << end;
  }
}

TEST(ToolpathAxisSubstitution, BoundsTheLinesOfEveryMoveWithoutATolerance) {
  // Without a tolerance an arc is a chord for each degree, and each chord that goes round the cylinder is halved 16
  // times: 16 degrees make the cap exactly, and anything more is refused before its first line.
  constexpr Vector3D START(0, 0, 10), CENTER(5, 0, 10);
  const auto endAfter = [&](double degrees) {
    // Turns the start about the center, so the end lies on the circle and the arc is exactly that
    // many degrees long. 16 degrees give 16 * 65536 = 1048576 lines; the half circle to (10, 0,
    // 10) would need 180 chords.
    return CENTER + Matrix3x3::getAxisRotation(Z, Math::toRadians(degrees)) * (START - CENTER);
  };
  for (const auto& [end, lines] :
       {std::pair(endAfter(16), std::size_t{Helix::MAXIMUM_SEGMENTS}), std::pair(endAfter(17), std::size_t{0}),
        std::pair(Vector3D(10, 0, 10), std::size_t{0})}) {
    Wrapping filter(10, 0);
    Counter counter;
    ASSERT_TRUE(filter.onLinearMove(START, RAPID));
    filter.setStream(&counter);
    EXPECT_EQ(filter.onCircularMove(CENTER, end, Z, CUTTING), lines > 0) << end;
    EXPECT_EQ(counter.moves, lines) << end;
  }
}

TEST(ToolpathAxisSubstitution, KeepsRandomHelicesWithinTwiceTheToleranceAtAnyRadiusAndDistanceFromTheAxis) {
  Random random(22);
  for (const double radius : {0.5, 5.0, 50.0}) {
    for (const double distance : {0.2, 1.0, 10.0, 100.0}) {  // from the axis to the nearest point, in radii
      for (int i = 0; i < 6; ++i) {
        // A helix or spiral about Z or any other normal, away from the axis of the cylinder all the way.
        const Vector3D normal = random.chance(0.5) ? Z : random.direction();
        const double startRadius = std::exp(random.real(std::log(0.05), std::log(30)));
        const double endRadius = random.chance(0.5) ? startRadius : startRadius * random.real(0.5, 1.5);
        const double rise = random.chance(0.5) ? 0 : random.real(-10, 10);
        const double sweep = random.real(0.01, Math::TWO_PI - 0.01);
        const Vector3D u = normal.getPerpendicular().getNormalized();
        const double reach = std::max(startRadius, endRadius) + std::abs(rise);
        // The path can sink below its center by at most the larger radius plus the rise, whatever
        // the normal. Lifting the center by that reach keeps z at distance * radius or more: with
        // radii up to 3 and a rise of -2 the center sits 5 higher than that.
        const Vector3D center(random.real(-20, 20), random.real(-20, 20), reach + distance * radius);
        const auto spiral = [&](double t) {
          const Vector3D across = Matrix3x3::getAxisRotation(normal, sweep * t) * u;
          return center + normal * (rise * t) + across * (startRadius + (endRadius - startRadius) * t);
        };
        const double tolerance = std::exp(random.real(std::log(1e-3), std::log(0.1)));
        Wrapping filter(radius, tolerance);
        ASSERT_TRUE(filter.onLinearMove(spiral(0), RAPID) && filter.onCircularMove(center, spiral(1), normal, CUTTING));
        const auto wrap = [&](const Vector3D& p) { return polar(p.z, p.y / radius, p.x); };
        const double travel = sweep * std::max(startRadius, endRadius) + std::abs(rise);
        // Travel / radius is roughly the most the path can wind, in radians, so this takes about
        // 100 samples for each: a travel of 200 at radius 0.5 gives 400 radians and 40000 samples.
        // Short paths still get 3000.
        const int samples = std::clamp(static_cast<int>(100 * travel / radius), 3000, 1000000);
        SampledPath expected(tolerance / 50), found(tolerance / 50);
        expected.jumpTo(wrap(spiral(0)));
        for (int k = 1; k <= samples; ++k) {
          expected.lineTo(wrap(spiral(static_cast<double>(k) / samples)));
        }
        const std::vector<ToolpathMove> moves = filter.out.moves();
        found.jumpTo(moves.front().end);
        for (const ToolpathMove& move : moves) {
          found.lineTo(move.end);
        }
        SCOPED_TRACE(testing::Message() << "radius " << radius << ", distance " << distance << ", case " << i);
        EXPECT_THAT(moves.back().end, IsNear(wrap(spiral(1)), 1e-9 * center.z));
        // One tolerance goes to cutting the helix into chords and one to winding them. The extra 4
        // percent, 0.08 of a tolerance, leaves room for the sampling of both paths.
        EXPECT_LE(SampledPath::getDistanceBothWays(expected, found), 2 * tolerance * 1.04);
      }
    }
  }
}

TEST(ToolpathAxisSubstitution, StartsAnewAfterABreakAndRefusesWhatItCannotWrap) {
  for (const auto restart : {&ToolpathStream::onOpen, &ToolpathStream::onBreak}) {
    Wrapping filter(1, 0.01);
    EXPECT_TRUE(filter.onLinearMove(Z, RAPID) && (filter.*restart)());
    // After the restart the filter no longer has a start point. An arc needs one and is refused; a
    // line doesn't, and goes out whole although its end is 50 radians round.
    EXPECT_FALSE(filter.onCircularMove(O, X, Z, CUTTING));
    EXPECT_TRUE(filter.onLinearMove({0, 50, 1}, RAPID));
    EXPECT_FALSE(filter.onLinearMove(Vector3D::getNaN(), CUTTING));
    EXPECT_FALSE(filter.onCircularMove(Vector3D::getInfinity(), X, Z, CUTTING));
    EXPECT_EQ(filter.out.count("onLinearMove"), 2u);

    // Three events are out by now: the first rapid, the restart and the second rapid. The way back
    // to angle 0 takes many lines, and refusing the event at index 5 must end them at once, which
    // leaves six. The start at y = 50 has to outlive the refused moves above for this.
    filter.out.refuseAt(5);
    EXPECT_FALSE(filter.onLinearMove(Z, CUTTING));
    EXPECT_EQ(filter.out.events.size(), 6u);
  }
  EXPECT_FALSE(Wrapping(0, 0.01).onLinearMove(Z, RAPID));
}

TEST(ToolpathAxisSubstitution, RefusesEveryMoveWithoutARadiusItCanWrapWith) {
  // An infinite radius would put every point at angle 0: a move along y would leave as lines of no length.
  for (const double radius : {Math::INFINITE_VALUE, -Math::INFINITE_VALUE, Math::NOT_A_NUMBER, 0.0, 1e-310, -10.0}) {
    Wrapping filter(radius, 0.01);
    // The substitution stays on with a radius that can't be used. Moves are then refused instead
    // of passing on unwrapped.
    EXPECT_TRUE(filter.isAxisSubstitution());
    EXPECT_FALSE(filter.onLinearMove({0, -50, 1}, RAPID)) << radius;
    EXPECT_FALSE(filter.onLinearMove({0, 50, 1}, 100, CUTTING)) << radius;
    EXPECT_FALSE(filter.onCircularMove({0, 50, 0}, {0, 50, 2}, X, CUTTING)) << radius;
    EXPECT_TRUE(filter.out.events.empty()) << radius;
  }
  // Tiny and huge radii that are finite still wrap: y = 0 stays at angle 0.
  for (const double radius : {std::numeric_limits<double>::min(), 1e300}) {
    Wrapping filter(radius, 0.01);
    EXPECT_TRUE(filter.onLinearMove({2, 0, 1}, RAPID) && filter.onLinearMove({3, 0, 1}, CUTTING)) << radius;
    EXPECT_THAT(filter.out.texts(), ElementsAre("onLinearMove((1, 0, 2), rapid)", "onLinearMove((1, 0, 3), cutting)"))
        << radius;
  }
}

TEST(ToolpathAxisSubstitution, PassesEverythingWhileOffAndFiveAxisEventsAlways) {
  Recorded<ToolpathAxisSubstitution> filter;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    event.sendTo(filter);
  }
  EXPECT_EQ(filter.out.events, everyToolpathEvent());

  Wrapping wrapping(1, 0.01);
  EXPECT_TRUE(wrapping.onLinear5DMove(Y, Z, CUTTING) && wrapping.onToolAxis(Y) && wrapping.onContactNormal(X));
  EXPECT_THAT(wrapping.out.texts(), ElementsAre("onLinear5DMove((0, 1, 0), (0, 0, 1), cutting)",
                                                "onToolAxis((0, 1, 0))", "onContactNormal((1, 0, 0))"));
}

}  // namespace
}  // namespace Tarn::Testing
