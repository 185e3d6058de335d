/*
 * Runs cuts through a filter that holds moves back until it knows what follows, then marks those
 * before a sharp corner or on a tight arc as reduced, splitting a move where the slow stretch
 * begins. Most tests start at the origin, send a few points, close the stream to release the held
 * run and compare a string with one letter for each move sent. The others check order, refusals
 * and exceptions on the recorded events, and a long random toolpath checks that splitting keeps
 * path, length and attributes.
 */
#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

constexpr auto REDUCED = NCStream::MOVEMENT_REDUCED;

/// Stands at the origin, and slows corners of more than half a radian.
struct Slowing : Recorded<ToolpathStreamFeedOptimization> {
  explicit Slowing(double slowdownDistance = 0) {
    setResolution(0.01);
    setMaximumAngularChange(0.5);
    setSlowdownDistance(slowdownDistance);
    // The rapid gives the first cut a known start, without which it could not be split. Clearing
    // the recorder afterwards leaves only the events of the test, so that indexes given to
    // refuseAt and throwAt count from there.
    EXPECT_TRUE(onOpen() && onLinearMove(O, RAPID));
    out.events.clear();
  }

  /// Ends the run, and spells what it became: s for a slowed move, c for another, ! for an exact stop.
  std::string cut(const std::vector<Vector3D>& points, std::optional<Vector3D> toolAxis = {}) {
    for (const Vector3D& point : points) {
      EXPECT_TRUE(toolAxis ? onLinear5DMoveImpl(point, *toolAxis, CUTTING, {}) : onLinearMoveImpl(point, CUTTING, {}));
    }
    EXPECT_TRUE(onClose());
    std::string marks;
    for (const ToolpathEvent& event : out.events) {
      marks += event.move ? (event.move->movement == REDUCED ? "s" : "c") : event.text == "onCommand(16)" ? "!" : "";
    }
    return marks;
  }
};

TEST(FeedOptimization, FindsCorners) {
  const Vector3D a = X * 10;
  // With a slowdown distance of 0 the move into a corner is slowed whole, after the stop command:
  // "!sc". A turn of 0.4 is under the limit of 0.5 and only gets the stop, one of 0.04 neither.
  // The step of 0.001 is shorter than the resolution of 0.01 and makes no corner.
  const struct {
    std::vector<Vector3D> points;
    const char* all;
    // For inner corners only, a hairpin counts on both sides, as does a turn upwards; a turn
    // downwards from a level move counts on neither.
    const char* innerLeft;
    const char* innerRight;
  } cases[] = {
      {{a}, "c", "c", "c"},
      {{a, a + Y}, "!sc", "!sc", "cc"},
      {{a, a - Y}, "!sc", "cc", "!sc"},
      {{a, a + Z}, "!sc", "!sc", "!sc"},
      {{a, a - Z}, "!sc", "cc", "cc"},
      {{a, a + polar(1, 0.4)}, "!cc", "!cc", "cc"},
      {{a, a + polar(1, 0.04)}, "cc", "cc", "cc"},
      {{a, O}, "!sc", "!sc", "!sc"},
      {{a, a + polar(-10, 0.01)}, "!sc", "!sc", "!sc"},
      {{a, a + polar(-10, -0.01)}, "!sc", "!sc", "!sc"},
      {{Z * -5, O}, "!sc", "!sc", "!sc"},
      {{-Z, X - Z}, "!sc", "!sc", "!sc"},
      {{X, a, a + Y * 0.001, a + X}, "cccc", "cccc", "cccc"},
      {{X, a, a, a + Y}, "c!s!sc", "c!s!sc", "cccc"},
  };
  for (const auto& [points, all, innerLeft, innerRight] : cases) {
    for (int mode = 0; mode < 3; ++mode) {
      Slowing filter;
      filter.setUseExactStop(true);
      filter.setOnlyInner(mode > 0);
      filter.setLeftSide(mode < 2);
      EXPECT_EQ(filter.cut(points), mode == 0 ? all : mode == 1 ? innerLeft : innerRight) << points.back() << mode;
    }
  }
}

TEST(FeedOptimization, MeasuresFiveAxisCornersAboutTheToolAxis) {
  for (const double side : {1, -1}) {
    Slowing filter;
    filter.setOnlyInner(true);
    EXPECT_EQ(filter.cut({Y, Y + Z * side}, X), side > 0 ? "sc" : "cc");
  }
  // The length of the tool axis does not change the angle of a turn.
  for (const double length : {1.0, 0.25, 2.0}) {
    for (const double angle : {0.45, 0.55}) {
      Slowing filter;
      EXPECT_EQ(filter.cut({Y, Y + Y * std::cos(angle) + Z * std::sin(angle)}, X * length), angle > 0.5 ? "sc" : "cc")
          << length << ' ' << angle;
    }
  }
}

TEST(FeedOptimization, SlowsHairpinsWhoseCosineRoundsBelowMinusOne) {
  for (int angle = 0; angle < 50; ++angle) {
    Slowing filter;
    filter.setMaximumAngularChange(0);
    // Rounding can push the cosine of two nearly opposite directions just below -1, where an arc
    // cosine is NaN. A NaN is not greater than any limit, so the corner could go unnoticed. The 50
    // angles vary the rounding.
    EXPECT_EQ(filter.cut({polar(10, angle), polar(10, angle) - polar(7, angle + 1e-9)}), "sc");
  }
}

TEST(FeedOptimization, SlowsAHairpinMoreThanAnyGentlerTurn) {
  constexpr double SLOWDOWN = 5;
  // Degrees of the turn, to the left when positive; whether the corner is slowed, on every side and on the left only.
  const struct {
    double turn;
    bool slowed;
    bool slowedOnTheLeft;
  } cases[] = {
      {2, false, false},   {30, false, false},   {45, false, false}, {60, true, true},    {90, true, true},
      {-90, true, false},  {135, true, true},    {170, true, true},  {-170, true, false}, {178, true, true},
      {179.4, true, true}, {-179.4, true, true}, {180, true, true},
  };
  // The check on growing lengths needs the positive turns in rising order in the table.
  double slowedBefore = 0;
  for (const auto& [turn, slowed, slowedOnTheLeft] : cases) {
    for (const bool onlyInner : {false, true}) {
      SCOPED_TRACE(testing::Message() << turn << "° " << (onlyInner ? "inner only" : "all"));
      Slowing filter(SLOWDOWN);
      filter.setMaximumAngularChange(Math::toRadians(57));
      filter.setUseExactStop(true);
      filter.setOnlyInner(onlyInner);
      const Vector3D corner = X * 20;
      const std::string marks = filter.cut({corner, corner + polar(10, Math::toRadians(turn))});
      double slowedLength = 0;
      Vector3D start = O;
      for (const ToolpathMove& move : filter.out.moves()) {
        slowedLength += move.movement == REDUCED ? (move.end - start).getModulus() : 0;
        start = move.end;
      }
      const bool expected = onlyInner ? slowedOnTheLeft : slowed;
      EXPECT_NEAR(slowedLength, expected ? SLOWDOWN : 0, 1e-9);
      // A slowed corner splits the 20 long move at 15. Below the limit of 57 degrees the stop
      // still comes, unless the turn is tiny or its side doesn't count: 45 gives "!cc", 2 gives
      // "cc", and -90 with inner corners only gives "cc" too.
      EXPECT_EQ(marks, expected ? "c!sc" : std::abs(turn) > 3 && (!onlyInner || turn > 0) ? "!cc" : "cc");
      if (!onlyInner && turn > 0) {
        EXPECT_GE(slowedLength, slowedBefore);
        slowedBefore = slowedLength;
      }
    }
  }
}

TEST(FeedOptimization, SlowsTheGivenDistanceBeforeACorner) {
  const struct {
    std::vector<Vector3D> points;
    const char* marks;
    // Where the first move sent must end. A 5.005 long move would leave 0.005 at full speed, under
    // the resolution of 0.01, and is slowed whole. In the third case the 5 reach back over the 3
    // of the second move and 2 into the first, which is split at 15.
    Vector3D firstEnd;
  } cases[] = {
      {{X * 20, {20, 9, 0}}, "csc", X * 15},
      {{X * 5.005, {5.005, 9, 0}}, "sc", X * 5.005},
      {{X * 17, X * 20, {20, 9, 0}}, "cssc", X * 15},
      {{X * 20, {20, 2, 0}, {9, 2, 0}}, "cssc", X * 15},
  };
  for (const auto& [points, marks, firstEnd] : cases) {
    Slowing filter(5);
    EXPECT_EQ(filter.cut(points), marks);
    EXPECT_THAT(filter.out.moves().at(0).end, IsNear(firstEnd));
  }

  // The slow stretch ends at the outer corner before it: the move of 2 is slowed, and the 3 left
  // over are not taken from the first move.
  Slowing pastOuterCorner(5);
  pastOuterCorner.setOnlyInner(true);
  EXPECT_EQ(pastOuterCorner.cut({Y * 9, {2, 9, 0}, {2, 18, 0}}), "csc");

  Slowing unknownStart(5);
  // After a break the length of the first move is unknown, so it can't be split and stays whole at
  // full speed.
  unknownStart.onBreak();
  EXPECT_EQ(unknownStart.cut({X * 17, X * 20, {20, 9, 0}}), "csc");
}

TEST(FeedOptimization, SplitsArcsAndToolAxesOnTheirWay) {
  Slowing arc(Math::PI);
  arc.onCircularMoveImpl(Y * 2, Y * 4, Z, CUTTING, 300);
  EXPECT_EQ(arc.cut({Y * 9}), "csc");
  EXPECT_THAT(arc.out.moves().at(0).end, IsNear(Vector3D(2, 2, 0)));
  EXPECT_EQ(arc.out.moves().at(0).feedrate, 300);

  Slowing usedUp(5);
  usedUp.setResolution(0);
  usedUp.setMinimumRadius(1);
  usedUp.onCircularMove(Y * 2, Y * 4, Z, CUTTING);
  // The line of 5 uses up the whole slowdown distance, so nothing remains for the arc. Even with a
  // resolution of 0 no piece of no length may be split off its end.
  EXPECT_EQ(usedUp.cut({{-5, 4, 0}, {-5, 9, 0}}), "csc");

  for (const bool fourVectors : {false, true}) {
    Slowing tilting(5);
    EXPECT_TRUE(fourVectors ? tilting.onLinear5DMoveImpl(X * 10, -Y, X, O, CUTTING, {})
                            : tilting.onLinearMove(X * 10, CUTTING));
    EXPECT_EQ(tilting.cut({X * 30, {30, 0, 9}}, Y), "ccsc");
    // The move from x = 10 to 30 is split at 25, three quarters on, and the axis there is mixed in
    // the same ratio. After the plain linear move the axis it starts from is Z.
    const Vector3D toolAxis = (fourVectors ? -Y : Z) * 0.25 + Y * 0.75;
    EXPECT_THAT(tilting.out.moves().at(1).direction, IsNear(toolAxis.getNormalized()));
  }

  // Halfway between opposite axes the tool has no axis to take, so the move is slowed whole.
  for (const double slowdown : {10.0, 9.0}) {
    Slowing reversing(slowdown);
    EXPECT_TRUE(reversing.onLinear5DMoveImpl(X * 10, -Y, CUTTING, {}));
    // A slowdown of 10 splits the 20 long move halfway, where -Y and Y cancel out. With 9 the
    // split is at 0.55, which leaves 0.1 of Y and so an axis.
    EXPECT_EQ(reversing.cut({X * 30, {30, 0, 9}}, Y), slowdown == 10 ? "csc" : "ccsc");
    EXPECT_THAT(reversing.out.moves().at(1).direction, IsNear(Y)) << slowdown;
  }
}

TEST(FeedOptimization, SlowsSmallArcsOrScalesTheirFeed) {
  const auto send = [](Slowing& filter, double radius, NCStream::Movement movement,
                       std::optional<double> feedrate = {}) {
    filter.onLinearMove(X * 10, CUTTING);
    filter.onCircularMoveImpl({10, radius, 0}, {10, 2 * radius, 0}, radius > 0 ? Z : -Z, movement, feedrate);
    // The three moves join without a turn, the arc ending along -X as the last line runs, so
    // whatever is slowed is due to the arc's radius and not to a corner.
    return filter.cut({Y * 2 * radius});
  };
  for (const double radius : {0.5, -0.5, 2.0}) {
    Slowing filter(3);
    filter.setMinimumRadius(1);
    filter.setOnlyInner(true);
    EXPECT_EQ(send(filter, radius, CUTTING), radius == 0.5 ? "cssc" : "ccc");
  }

  constexpr auto FINISH = NCStream::MOVEMENT_FINISH_CUTTING;
  const struct {
    double radius;
    NCStream::Movement movement;
    std::optional<double> own;
    double feedrate;
  } cases[] = {{10, CUTTING, {}, 1000}, {-10, CUTTING, {}, 1440}, {1, CUTTING, {}, 600}, {-1, CUTTING, 100, 150},
               {10, FINISH, {}, 480},   {-10, FINISH, {}, 700},   {1, FINISH, {}, 150},  {-1, FINISH, {}, 750}};
  for (const auto& [radius, movement, own, feedrate] : cases) {
    Slowing filter;
    filter.setMinimumRadius(5);
    filter.enableOptimizeFeedOnArcs(true, 2, 600, 1200, 0.25, 1.25, 0.5, 1.5);
    EXPECT_EQ(send(filter, radius, movement, own), "ccc");
    // Cutting starts from 1200 and finishing from 600, unless the move has its own feed. Arcs of
    // radius 1 land on the bounds: 0.5 * 1200 = 600 inside, 1.5 * 100 = 150 outside. They are
    // under the minimum radius of 5 as well, yet stay unslowed, as their feed is scaled instead.
    EXPECT_NEAR(filter.out.moves().at(1).feedrate.value_or(0), feedrate, 1e-9) << radius;
  }
}

TEST(FeedOptimization, LetsOnlyReportsOvertakeHeldMoves) {
  std::vector<std::string> overtaking;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    Slowing filter;
    EXPECT_TRUE(filter.onLinearMove(O, CUTTING) && event.sendTo(filter) && filter.onContactNormal(Z) &&
                filter.onDwell(1));
    const auto& events = filter.out.events;
    EXPECT_EQ(std::ranges::count(events, event), 1) << event;
    // The dwell ends the run and the normal waits in it, so they are the last two. An event found
    // in front of the cut to the origin didn't wait.
    EXPECT_EQ(events.at(events.size() - 2).text, "onContactNormal((0, 0, 1))") << event;
    if (events.front() == event) {
      overtaking.push_back(event.name);
    }
  }
  EXPECT_THAT(overtaking, ElementsAre("onToolpathEntityIndex", "onProgress", "onExpandOpen", "onExpandClose"));

  Slowing afterExtrusion(5);
  afterExtrusion.onLinearExtrude(X * 10, 100, 1);
  EXPECT_EQ(afterExtrusion.cut({{10, 20, 0}, Y * 20}), "ccsc");
  EXPECT_THAT(afterExtrusion.out.moves().at(1).end, IsNear(Vector3D(10, 15, 0)));

  Slowing inGroup, switchedOff;
  inGroup.onGroup("drilling");
  switchedOff.enableOptimizeFeedOnArcs(false, 1, 1, 1, 1, 1, 1, 1);
  switchedOff.setResolution(0);
  EXPECT_EQ(inGroup.cut({X, Y}) + switchedOff.cut({X, Y}), "cccc");
}

TEST(FeedOptimization, ASecondOpenSendsTheHeldRunFirst) {
  Slowing filter;
  EXPECT_TRUE(filter.onLinearMove(X * 10, CUTTING) && filter.onLinearMove({10, 10, 0}, CUTTING) &&
              filter.onLinearMove({0, 10, 0}, CUTTING));
  EXPECT_TRUE(filter.onOpen());
  EXPECT_THAT(filter.out.texts(), ElementsAre("onLinearMove((10, 0, 0), reduced)", "onLinearMove((10, 10, 0), reduced)",
                                              "onLinearMove((0, 10, 0), cutting)", "onOpen()"));

  // A refused move refuses the open, which then does not reach the next stream.
  Slowing refused;
  EXPECT_TRUE(refused.onLinearMove(X, CUTTING));
  refused.out.refuseAt(0);
  EXPECT_FALSE(refused.onOpen());
  EXPECT_THAT(refused.out.names(), ElementsAre("onLinearMove"));
}

TEST(FeedOptimization, SendsNothingTwiceAfterARefusalOrAnException) {
  for (std::size_t refused = 0; refused < 5; ++refused) {
    for (const bool throws : {false, true}) {
      Slowing filter(5);
      filter.setUseExactStop(true);
      EXPECT_TRUE(filter.onLinearMove(X * 20, CUTTING) && filter.onContactNormal(Z) &&
                  filter.onLinearMove({20, 9, 0}, CUTTING));
      if (throws) {
        filter.out.throwAt(refused);
        EXPECT_THROW(filter.onDwell(1), RuntimeException);
      } else {
        filter.out.refuseAt(refused);
        EXPECT_FALSE(filter.onDwell(1));
      }
      EXPECT_TRUE(filter.onClose());
      // The run is five events long: the cut to 15, the stop, the slowed rest, the normal and the
      // last cut. The failing one is recorded as well, giving refused + 1, and the close adds one
      // more; what was left of the run is dropped.
      EXPECT_EQ(filter.out.events.size(), refused + 2);
    }
  }
}

TEST(FeedOptimization, KeepsPathOrderAndLengthOfRandomToolpaths) {
  Random random;
  Slowing filter(3);
  filter.setMinimumRadius(1);
  ToolpathRecorder in;
  Vector3D position;
  for (int i = 0; i < 2000; ++i) {
    ToolpathMove move{.kind = ToolpathMove::Kind(random.chance(0.5) ? 0 : random.below(6)),
                      .end = position + random.position(random.chance(0.2) ? 0.005 : 5),
                      .normal = random.direction(),
                      .direction = random.direction(),
                      .movement = random.chance(0.1) ? RAPID : CUTTING};
    if (move.isCircular()) {
      move.center = position + random.position(3);
      move.end = move.center +
                 Matrix3x3::getAxisRotation(move.normal, random.real(0.01, 6)) * (position - move.center) + move.normal;
    }
    if (random.chance(0.5)) {
      move.feedrate = i;
    }
    position = move.end;
    ASSERT_TRUE(move.sendTo(in) && (!random.chance(0.2) || in.onContactNormal(position)) &&
                (!random.chance(0.05) || in.onDwell(i)) && (!random.chance(0.02) || in.onBreak()) &&
                (!random.chance(0.01) || in.onGroup("marker")) && (!random.chance(0.1) || in.onGroupEnd()));
  }
  ASSERT_TRUE(in.onClose() && in.replay(filter));

  const auto getLength = [](const Vector3D& start, const ToolpathMove& move) {
    return move.isCircular() ? move.getHelix(start).getLength() : distance(start, move.end);
  };
  // The split moves must keep to the track of the whole ones, arcs and helices included.
  const auto getTrack = [](const ToolpathRecorder& recorder) {
    SampledPath track(1e-4);
    for (const ToolpathMove& move : recorder.moves()) {
      if (move.isCircular()) {
        track.follow(move.getHelix(track.getPosition()));
      } else {
        track.lineTo(move.end);
      }
    }
    return track;
  };
  EXPECT_LT(SampledPath::getDistanceBothWays(getTrack(in), getTrack(filter.out)), 3e-4);

  auto out = filter.out.events.begin();
  Vector3D start;
  for (const ToolpathEvent& event : in.events) {
    ASSERT_NE(out, filter.out.events.end());
    if (!event.move) {
      ASSERT_EQ(*out++, event);
      continue;
    }
    const double length = getLength(start, *event.move);
    double travelled = 0;
    // A move is split at most once. If the ends differ, this is its first piece, and the next one
    // must finish the move.
    if (out->move.value().end != event.move->end) {
      travelled = getLength(start, *out->move);
      start = out++->move->end;
    }
    ToolpathMove last = out++->move.value();
    ASSERT_NEAR(travelled + getLength(start, last), length, 1e-9) << event;
    // Undoing the slowdown must give back the original move. A slowed rapid would turn into a cut
    // here and fail the comparison.
    last.movement = last.movement == REDUCED ? CUTTING : last.movement;
    ASSERT_TRUE(last == *event.move) << event;
    start = last.end;
  }
  // Guards against passing without work: more than 300 moves must really have been split.
  EXPECT_GT(filter.out.events.size(), in.events.size() + 300);
}

}  // namespace
}  // namespace Tarn::Testing
