/*
 * Drives the filter with streams of moves and checks the entities it dispatches. `Engine` records
 * what arrives in `out`, and `run` pushes moves, flushes, and returns the ends collected since the
 * engine was made. Pushed moves wait in a buffer, where searches replace runs of them by arcs or
 * longer lines. A change of feed sends a run on, and the last entity waits until its successor is
 * known or a final flush comes. `round` and `alongX` supply paths whose deviations can be worked
 * out by hand.
 */
#include <tarn/nc/optimization/CommonOptimizationFilter.h>

#include <functional>

#include "support/Geometry.h"
#include "support/PathDistance.h"

namespace Tarn::Testing {
namespace {

using Math::PI;
using testing::ElementsAre;
using Points = std::vector<Vector3D>;

/// The engine at a maximum error of 0.01, keeping what it dispatches.
struct Engine : CommonOptimizationFilter {
  // The plane error follows from this value as a hundredth of it, 0.0001 here.
  Engine() { setMaximumError(0.01); }

  // `movement` belongs to the entity that follows, with 0 when none does, so the filter must know
  // the next entity before it can dispatch one. Returning false refuses the entity, and the
  // refusal comes back through `flush` and `reset`.
  bool dispatchEntity(const Entity& entity, unsigned movement) override {
    if (accepts) {
      out.push_back(entity);
      following.push_back(movement);
    }
    return accepts;
  }

  void add(const Points& ends, EntityType type = MOTION_LINEAR, const Vector3D& toolAxis = {}) {
    for (const Vector3D& end : ends) {
      EXPECT_TRUE(push({.type = type, .end = end, .toolAxis = toolAxis, .feed = 100, .movement = 2}));
    }
  }

  /// Adds the moves, flushes, and returns the ends of all output so far.
  Points run(const Points& ends = {}, EntityType type = MOTION_LINEAR) {
    add(ends, type);
    EXPECT_TRUE(flush(true));
    Points result;
    for (const Entity& entity : out) {
      result.push_back(entity.end);
    }
    return result;
  }

  using CommonOptimizationFilter::clearMergePoint;
  using CommonOptimizationFilter::fitPointsToCircle;
  using CommonOptimizationFilter::optimize;
  using CommonOptimizationFilter::optimizeArc;
  using CommonOptimizationFilter::setMergePoint;

  bool accepts = true;
  std::vector<Entity> out;
  std::vector<unsigned> following;
};

// Off the origin by a different amount on each axis, so a lost or swapped coordinate shows in the
// result.
constexpr Vector3D CENTRE(3, 4, 5);

/// The ends of equal moves about CENTRE, from the direction `u` towards `v`, and first their start.
Points round(double radius, double sweep, int moves, const Vector3D& u = Vector3D::X, const Vector3D& v = Vector3D::Y) {
  Points points;
  for (int i = 0; i <= moves; ++i) {
    // Gives one point more than there are moves; a negative sweep turns the other way. `round(10,
    // PI / 2, 20)` runs from (13, 4, 5) to (3, 14, 5).
    points.push_back(CENTRE + (u * std::cos(sweep * i / moves) + v * std::sin(sweep * i / moves)) * radius);
  }
  return points;
}

Points alongX(const std::vector<double>& xs) {
  Points points;
  for (const double x : xs) {
    points.emplace_back(x, 0, 0);
  }
  return points;
}

TEST(ArcSearch, FitsOneArcInEachPlaneAndSense) {
  // Where `u` cross `v` equals the normal, the arc is counter-clockwise, otherwise clockwise: Y
  // cross X is -Z, so that case expects a clockwise arc about Z. The sweep of 15 is more than two
  // full turns and still has to come out as one arc.
  const Vector3D X = Vector3D::X, Y = Vector3D::Y, Z = Vector3D::Z, slant(0.6, 0.8, 0);
  const struct {
    Vector3D u, v, normal;
    double sweep;
    Engine::EntityType in, out;
  } cases[] = {
      {X, Y, Z, PI / 2, Engine::MOTION_LINEAR, Engine::MOTION_ARC_CCW},
      {Y, X, Z, 5, Engine::MOTION_LINEAR, Engine::MOTION_ARC_CW},
      {Z, X, Y, PI, Engine::MOTION_LINEAR, Engine::MOTION_ARC_CCW},
      {Z, Y, X, 6.2, Engine::MOTION_LINEAR, Engine::MOTION_ARC_CW},
      {slant, Z, {0.8, -0.6, 0}, 2, Engine::MOTION_LINEAR, Engine::MOTION_ARC_CCW},
      {X, Y, Z, 15, Engine::MOTION_LINEAR_EXTRUDE, Engine::MOTION_ARC_EXTRUDE_CCW},
      {Y, X, Z, 1, Engine::MOTION_LINEAR_EXTRUDE, Engine::MOTION_ARC_EXTRUDE_CW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sweep);
    Engine engine;
    engine.setCreateArbitraryArcs(true);
    const Points points = round(10, c.sweep, 200, c.u, c.v);
    engine.setCurrentPosition(CENTRE);
    for (unsigned i = 0; i < points.size(); ++i) {
      // The factor 1.0 makes the value a double, since braces forbid narrowing an unsigned
      // variable. Extrusion and flags grow with the points, and the arc has to carry those of the
      // last one, 200, not a sum.
      engine.push({.type = c.in, .end = points[i], .feed = 100, .extrusion = 1.0 * i, .movement = 2, .flags = i});
    }
    ASSERT_THAT(engine.run(), ElementsAre(points.front(), IsNear(points.back())));
    const Engine::Entity& arc = engine.out[1];
    EXPECT_EQ(arc.type, c.out);
    EXPECT_THAT(arc.centre, IsNear(CENTRE));
    EXPECT_THAT(arc.normal, IsNear(c.normal));
    EXPECT_TRUE(arc.hasSweep);
    EXPECT_NEAR(arc.sweep, c.sweep, 1e-9);
    EXPECT_NEAR(arc.radius, 10, 1e-9);
    EXPECT_EQ(arc.extrusion, 200);
    EXPECT_EQ(arc.flags, 200u);
  }
}

TEST(ArcSearch, RespectsItsLimits) {
  // Each step turns by 0.0785, so a chord misses the circle by 10 * (1 - cos(0.0393)), about
  // 0.0077 and below 0.01. With 15 moves instead of 20 it is about 0.0137, too much. The quarter
  // is 15.7 long and sweeps 1.571, just short of the limits 16 and 1.6 below.
  const Points quarter = round(10, PI / 2, 20);
  const struct {
    const char* why;
    Points points;
    std::function<void(Engine&)> configure = [](Engine&) {};
  } cases[] = {
      {"three moves", round(10, 0.2, 3)},
      {"chords too far from the circle", round(10, PI / 2, 15)},
      {"steps too long", round(1000, 0.06, 10)},
      {"an upright plane", round(10, 1, 20, {0.6, 0.8, 0}, Vector3D::Z)},
      {"a tilted plane", round(10, 1, 20, Vector3D::X, {0, 0.9998, 0.02})},
      {"radius", quarter, [](Engine& e) { e.setMinimumRadius(10.1); }},
      {"radius", quarter, [](Engine& e) { e.setMaximumRadius(9.9); }},
      {"sweep", quarter, [](Engine& e) { e.setMinimumSweep(1.6); }},
      {"length", quarter, [](Engine& e) { e.setMinimumArcLength(16); }},
      {"plane", quarter, [](Engine& e) { e.setCreateXYArcs(false); }},
      {"fitting", quarter, [](Engine& e) { e.setApplyFullArcFitting(false); }},
      {"all planes were off", quarter,
       [](Engine& e) {
         // Switching XY on again after all three were off does not bring the arcs back; the moves
         // still come out unchanged.
         e.setCreateXYArcs(false);
         e.setCreateXZArcs(false);
         e.setCreateYZArcs(false);
         e.setCreateXYArcs(true);
       }},
  };
  for (const auto& c : cases) {
    Engine engine;
    c.configure(engine);
    EXPECT_EQ(engine.run(c.points), c.points) << c.why;
  }
  EXPECT_EQ(Engine().run(round(10, 0.2, 4)).size(), 2u);
}

TEST(ArcSearch, TakesOnlyPointsWithinThePlaneError) {
  for (const double error : {0.01, 0.5}) {
    for (const double lift : {0.9, 1.1}) {
      Engine engine;
      engine.setMaximumError(error);
      EXPECT_DOUBLE_EQ(engine.getMaximumPlaneError(), error / 100);
      Points points = round(10, PI / 2, 20);
      points[10].z += lift * engine.getMaximumPlaneError();
      // One arc from the first point to the last, or none across the lifted one.
      EXPECT_EQ(engine.run(points).size() == 2, lift < 1) << error << ' ' << lift;
    }
  }
}

TEST(ArcSearch, KeepsTheTurningPointOfAPathThatGoesBack) {
  const Points forth = round(10, 1, 60);
  Engine engine;
  engine.add(forth);
  // Starts one before the turning point, which `add` has already pushed. The way there may take
  // more than one entity, but the way back must be a single clockwise arc from the turning point.
  const Points ends = engine.run({forth.rbegin() + 1, forth.rend()});
  ASSERT_GE(ends.size(), 3u);
  EXPECT_EQ(ends[ends.size() - 2], forth.back());
  EXPECT_EQ(engine.out.back().type, Engine::MOTION_ARC_CW);
}

TEST(ArcSearch, GivenRadiusFindsOnlyCentresOnTheRightAndSkipsNoMoveOffThePlane) {
  const auto run = [](const Points& points) {
    Engine engine;
    // Without fitting, arcs come from the exact search alone, which takes the cutter radius as
    // given. A clockwise path has its centre on the right; the same path counter-clockwise, or one
    // with radius 4.5, must come out as its 21 ends.
    engine.setApplyFullArcFitting(false);
    engine.setCreateExactArcs(true);
    engine.setCutterRadius(4);
    engine.run(points);
    return engine.out;
  };
  Points clockwise = round(4, -2, 20);
  ASSERT_EQ(run(clockwise).size(), 2u);
  EXPECT_EQ(run(clockwise)[1].radius, 4);
  EXPECT_EQ(run(round(4, 2, 20)).size(), 21u);
  EXPECT_EQ(run(round(4.5, -2, 20)).size(), 21u);

  clockwise[1].z -= 3;
  EXPECT_EQ(run(clockwise).at(1).end, clockwise[1]);
}

TEST(ArcSearch, CircleThroughPoints) {
  Engine engine;
  // The first four lie on the unit circle, the fifth 1.1 from its centre. Radius 0 stands for no
  // circle, as for two points or for points in line, even when one of them is 1e-10 off.
  const Vector2D points[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.66, -0.88}};
  const Vector2D straight[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1e-10}};
  EXPECT_EQ(engine.fitPointsToCircle(points, 2, false).getRadius(), 0);
  EXPECT_NEAR(engine.fitPointsToCircle(points, 3, false).getRadius(), 1, 1e-12);
  EXPECT_EQ(engine.fitPointsToCircle(straight, 3, false).getRadius(), 0);
  EXPECT_EQ(engine.fitPointsToCircle(straight, 4, false).getRadius(), 0);
  for (const bool fixedEnds : {false, true}) {
    const Circle2D circle = engine.fitPointsToCircle(points, 5, fixedEnds);
    EXPECT_EQ(std::abs(distance(points[4], circle.getCenter()) - circle.getRadius()) < 1e-3, fixedEnds);
  }
}

TEST(ArcSearch, RestsAfterRejectingANoisyLineAndStillFindsTheArcAfterIt) {
  Random random;
  Engine engine;
  const Points corner = round(10, PI / 2, 100);
  for (int i = 1000; i > 0; --i) {
    engine.add({corner.front() + Vector3D(random.real(-0.002, 0.002), -0.2 * i, 0)});
  }
  engine.setMinimumSweep(0.1);
  engine.optimize();

  // Any search would now succeed.
  engine.setMinimumSweep(0);
  // With the minimum at 0, getting no arc shows that the search is resting, not that it looked and
  // failed. `pop` shortens the buffer between the calls, yet the arc added afterwards must be
  // found.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(engine.optimizeArc(), Engine::RESULT_NO_ARC);
    engine.pop();
  }
  engine.setMinimumSweep(0.1);
  engine.run(corner);
  EXPECT_EQ(engine.out.back().type, Engine::MOTION_ARC_CCW);
  EXPECT_NEAR(engine.out.back().radius, 10, 0.1);
}

TEST(LineSearch, MergesWithinTheLinearErrorAndStopsBeforeACurve) {
  Engine zigzag;
  zigzag.setMaximumLinearError(0.1);
  // The points in between lie about 0.04 off the line to (3, 3, 3). A line on to (4, 4, 5) would
  // miss that point by 0.56, so a new one starts there.
  EXPECT_EQ(zigzag.run({{}, {1, 1, 1.05}, {2, 2, 1.95}, {3, 3, 3}, {4, 4, 5}}), (Points{{}, {3, 3, 3}, {4, 4, 5}}));

  // The line could run 0.4 into the fillet and stay within its tolerance.
  Engine fillet;
  fillet.setMaximumLinearError(0.01);
  const Points curve = round(10, PI / 2, 200);
  // A run-up of 20 along the tangent, from (13, -16, 5) to (13, 4, 5), where the line has to stop
  // and leave the rest to the arc.
  fillet.add({curve[0] - Vector3D::Y * 20});
  EXPECT_THAT(fillet.run(curve), ElementsAre(testing::_, curve[0], IsNear(curve.back())));
}

TEST(Merging, CollinearMovesBecomeOneButNoneThatTurnsBack) {
  const struct {
    // The step back from 0.2 to 0.1 survives a linear error of 0.09 and disappears at 0.11. Even
    // at 0, collinear moves merge, and of the overshoot to 1.00005 just the corner at 1 remains.
    std::vector<double> in, out;
    double linearError = 0;
  } cases[] = {
      {{0, 1, 2, 3, 4}, {0, 4}},
      {{0, 0.1, 0.2, 0.3}, {0, 0.3}},
      {{0, 1, 1.00005, 0}, {0, 1, 0}},
      {{0, 1, 9, 2}, {0, 9, 2}},
      {{0, 5, 0}, {0, 5, 0}},
      {{0, 0.1, 0.2, 0.1, 0}, {0, 0.2, 0}},
      {{0, 0.2, 0.1, 0.3}, {0, 0.2, 0.1, 0.3}},
      {{0, 0.2, 0.1, 0.3}, {0, 0.2, 0.1, 0.3}, 0.09},
      {{0, 0.2, 0.1, 0.3}, {0, 0.3}, 0.11},
      // The line to 0.3 stays on the moves, but one of them runs back along it further than the linear error.
      {{0, 0.2, 0.1, 0.3, 0.4}, {0, 0.2, 0.1, 0.4}, 0.09},
      {{0, 0.2, 0.1, 0.3, 0.4}, {0, 0.4}, 0.11},
  };
  for (const auto& c : cases) {
    Engine engine;
    engine.setMaximumLinearError(c.linearError);
    EXPECT_EQ(engine.run(alongX(c.in)), alongX(c.out));
  }
}

TEST(Merging, KeepsKindsApart) {
  for (const double step : {1.0, 0.1, 0.00001}) {
    Engine engine;
    engine.add(alongX({-5, 0}));
    engine.add(alongX({step}));
    // The extruding move between plain ones has to stay even when it is 0.00001 long, a length at
    // which a plain step gets merged.
    engine.add(alongX({2 * step}), Engine::MOTION_LINEAR_EXTRUDE);
    EXPECT_THAT(engine.run(alongX({3 * step})), testing::Contains(Vector3D(2 * step, 0, 0))) << step;
    EXPECT_EQ(engine.out.size(), 4u) << step;
  }

  Engine mixed;
  const Points points = round(10, 1, 20);
  mixed.add({points.begin(), points.begin() + 11});
  EXPECT_THAT(mixed.run({points.begin() + 11, points.end()}, Engine::MOTION_LINEAR_EXTRUDE),
              ElementsAre(points[0], IsNear(points[10]), IsNear(points[20])));

  // A buffered circle ends where the line before it does.
  Engine buffered;
  buffered.setPreserveArcs(false);
  buffered.add(alongX({0, 1}));
  buffered.push(
      {.type = Engine::MOTION_CIRCLE_CW, .end = Vector3D::X, .normal = Vector3D::Z, .feed = 100, .movement = 2});
  EXPECT_EQ(buffered.run(alongX({2})), alongX({0, 1, 1, 2}));
}

TEST(Merging, KeepsEveryTurnOfTheToolAxis) {
  const Vector3D tilted(0, 0.6, 0.8);
  Engine engine;
  engine.add(alongX({0, 1, 2, 3}), Engine::MOTION_LINEAR_5D, Vector3D::Z);
  // From 3 to 4 the axis turns during the move, so both ends stay. After that, 5 and the repeated
  // 6 bring neither a new direction nor a new axis and go; the last 6 only turns the axis back and
  // is kept.
  engine.add(alongX({4, 5, 6, 6}), Engine::MOTION_LINEAR_5D, tilted);
  engine.add(alongX({6}), Engine::MOTION_LINEAR_5D, Vector3D::Z);
  EXPECT_EQ(engine.run(), alongX({0, 3, 4, 6, 6}));
  EXPECT_EQ(engine.out.at(3).toolAxis, tilted);
  EXPECT_EQ(engine.getCurrentToolAxis(), Vector3D::Z);
}

TEST(Merging, StartsAfreshAfterInitializeAndResetAndFollowsTheMergePoint) {
  // With the merge point at 1, the end at 2 lies on the way to 3 and goes, even though a flush
  // came before it. The other cases take that point away or move it off the line, so 2 stays.
  const std::pair<std::function<void(Engine&)>, std::vector<double>> cases[] = {
      {[](Engine&) {}, {0, 1, 3}},
      {[](Engine& e) { e.initialize(); }, {0, 1, 2, 3}},
      {[](Engine& e) { e.reset(); }, {0, 1, 2, 3}},
      {[](Engine& e) { e.clearMergePoint(); }, {0, 1, 2, 3}},
      {[](Engine& e) { e.setMergePoint(Vector3D::Y); }, {0, 1, 2, 3}},
  };
  for (const auto& [between, expected] : cases) {
    Engine engine;
    engine.setApplyLinearFilter(false);
    engine.run(alongX({0, 1}));
    between(engine);
    EXPECT_EQ(engine.run(alongX({2, 3})), alongX(expected));
  }
}

TEST(Engine, HoldsOneRunAndOneEntityBack) {
  Engine engine;
  engine.add({{}, {1, 1, 0}, {2, 0, 0}, {2, 0, 0.00001}});
  EXPECT_EQ(engine.getNumberOfEntities(), 2u);
  EXPECT_EQ(engine.getCurrentPositionInput(), Vector3D(2, 0, 0.00001));
  engine.push({.type = Engine::MOTION_LINEAR, .end = {3, 1, 0}, .feed = 100 + 1e-10, .movement = 2});
  EXPECT_TRUE(engine.out.empty());
  engine.push({.type = Engine::MOTION_LINEAR, .end = {4, 0, 0}, .feed = 101, .movement = 2});
  EXPECT_EQ(engine.out.size(), 3u);
  engine.push({.type = Engine::MOTION_LINEAR, .end = {4, 1, 0}, .feed = 101, .movement = 7});

  // Taken in mid-stream, with entities still waiting. Both engines must end with the same output,
  // though just one of them gets the extra flush in between.
  Engine copy = engine;
  EXPECT_TRUE(engine.flush(false));
  EXPECT_EQ(engine.out.size(), 5u);
  EXPECT_EQ(engine.getCurrentDirection(), Vector3D::Y);
  EXPECT_EQ(engine.run(), copy.run());
  EXPECT_THAT(engine.following, ElementsAre(2, 2, 2, 2, 7, 0));
}

TEST(Engine, FlatInputArcsJoinTheBufferAsLines) {
  // The chord misses the arc by about 0.0008 at a sweep of 0.025 and by 0.0011 at 0.03. The first
  // arc is cut into three lines, the second stays an arc. Bit 0x01 goes to the first piece alone,
  // 0x02 to the last, and 0x10 to all three.
  for (const auto& [sweep, pieces] : {std::pair(0.025, 3u), std::pair(0.03, 0u)}) {
    Engine engine;
    const Points ends = round(10, sweep, 1);
    engine.add({{}, ends[0]});
    engine.push({.type = Engine::MOTION_ARC_CCW,
                 .end = ends[1],
                 .centre = CENTRE,
                 .normal = Vector3D::Z,
                 .feed = 100,
                 .movement = 2,
                 .flags = 0x13});
    EXPECT_EQ(engine.run().back(), ends[1]);
    std::vector<unsigned> flags;
    for (const Engine::Entity& entity : engine.out) {
      flags.push_back(entity.flags);
    }
    EXPECT_EQ(flags, pieces ? (std::vector<unsigned>{0, 0, 0x11, 0x10, 0x12}) : (std::vector<unsigned>{0, 0, 0x13}));
  }
}

TEST(Engine, RefusesWithoutRoomAndPassesARefusalBack) {
  const Engine::Entity move{.type = Engine::MOTION_LINEAR};
  Engine engine;
  engine.release();
  EXPECT_FALSE(engine.push(move));
  for (const std::uint32_t lookAhead : {0u, 0xFFFFFFFFu}) {
    engine.setLookAhead(lookAhead);
    engine.initialize();
    EXPECT_FALSE(engine.push(move));
  }

  // The limit may change while the buffer is in use; the storage does not.
  engine.setLookAhead(8);
  engine.initialize();
  Random random;
  Points points;
  // Storage was made for 8, so a limit of 100 must not let more in, and lowering it to 2 must lose
  // nothing: all 60 points come out in order.
  for (const std::uint32_t lookAhead : {8, 2, 100}) {
    engine.setLookAhead(lookAhead);
    for (int i = 0; i < 20; ++i) {
      engine.add({points.emplace_back(random.position())});
      ASSERT_LE(engine.getNumberOfEntities(), 8u);
    }
  }
  EXPECT_EQ(engine.run(), points);

  Engine refused;
  refused.add(round(10, 1, 20));
  refused.accepts = false;
  EXPECT_FALSE(refused.flush(false));
  EXPECT_FALSE(refused.reset());
}

TEST(Engine, StateAndPlanes) {
  Engine engine;
  // With no earlier position there is no direction yet. The repeated move to (1, 5, 0) has no
  // length and leaves Y in place, and a move without a tool axis keeps the last one.
  engine.moveTo({1, 0, 0}, Vector3D::X);
  EXPECT_FALSE(engine.hasUnknownState());
  EXPECT_EQ(engine.getCurrentDirection(), Vector3D());
  engine.moveTo({1, 5, 0});
  engine.moveTo({1, 5, 0});
  EXPECT_EQ(engine.getCurrentDirection(), Vector3D::Y);
  EXPECT_EQ(engine.getCurrentToolAxis(), Vector3D::X);

  EXPECT_EQ(Engine::getPlane({1e-10, 0, -1}), Engine::PLANE_XY);
  EXPECT_EQ(Engine::getPlane(Vector3D::X), Engine::PLANE_YZ);
  EXPECT_EQ(Engine::getPlane(Vector3D::Y), Engine::PLANE_XZ);
  EXPECT_EQ(Engine::getPlane({1, 1, 0}), Engine::PLANE_NONE);
}

TEST(SampledPath, MeasuresBothWays) {
  SampledPath arc(1e-4), chord(1e-4), spiked(1e-4);
  for (SampledPath* path : {&arc, &chord, &spiked}) {
    path->jumpTo({10, 0, 0});
  }
  arc.follow(Helix({}, {10, 0, 0}, {0, 10, 0}, Vector3D::Z, Helix::ARC_CCW));
  chord.lineTo({0, 10, 0});
  // The spike dips 1 below the middle of the chord and comes back. Measured from the chord alone
  // it would not show, because the spiked path covers the whole chord; both orders of the
  // arguments must therefore give 1.
  for (const Vector3D& end : Points{{5, 5, 0}, {5, 5, -1}, {5, 5, 0}, {0, 10, 0}}) {
    spiked.lineTo(end);
  }
  EXPECT_NEAR(SampledPath::getDistanceBothWays(arc, chord), 10 - std::sqrt(50), 2e-4);
  EXPECT_NEAR(SampledPath::getDistanceBothWays(chord, spiked), 1, 2e-4);
  EXPECT_NEAR(SampledPath::getDistanceBothWays(spiked, chord), 1, 2e-4);
}

}  // namespace
}  // namespace Tarn::Testing
