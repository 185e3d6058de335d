/*
 * Sends moves and other events into ToolpathStreamOptimizationFilter and checks what reaches the
 * recorder behind it: which moves are joined into arcs, which are kept, split or dropped, and in
 * what order held moves and other events come out. Most tests start from Fitting, whose recorder
 * is emptied once the opening rapid has gone through, and end with finish(), because moves can
 * stay held until the close. The extrusion tests also follow the running total of the extruder
 * along the output. The last test replays random toolpaths through a single filter and measures
 * the distance between input and output paths.
 */
#include <tarn/nc/toolpath/filters/ToolpathStreamOptimizationFilter.h>

#include <functional>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

using Math::PI;

constexpr double TOLERANCE = 0.01;

/// Has sent a rapid to (10, 0, 0), or to another start.
struct Fitting : Recorded<ToolpathStreamOptimizationFilter> {
  // The flush sends the opening rapid on at once. Were it still held when the events are cleared,
  // it would come out later and raise the count of moves in the tests by one.
  explicit Fitting(const Vector3D& start = X * 10) {
    setMaximumError(TOLERANCE);
    EXPECT_TRUE(onOpen() && onLinearMove(start, RAPID) && flush(true));
    out.events.clear();
  }

  // Closing comes first because the filter may still hold moves, and reading the recorder before
  // that would miss them. The result covers all moves since the constructor, also those sent
  // before an earlier close.
  std::vector<ToolpathMove> finish() {
    EXPECT_TRUE(onClose());
    return out.moves();
  }

  using ToolpathStreamOptimizationFilter::dispatchEntity;
};

TEST(ToolpathOptimization, FitsArcsEitherWayRoundExceptToLinksAndGroups) {
  enum Setting { PLAIN, LINKING, GROUP };
  for (const Setting setting : {PLAIN, LINKING, GROUP}) {
    for (const double sense : {1, -1}) {
      Fitting filter(X * 20);
      filter.setPreserveLinking(setting == LINKING);
      // This radial line from 20 to 10 does not lie on the circle, so it stays a move of its own.
      // The group opens after it and holds the 100 short moves that follow.
      EXPECT_TRUE(filter.onLinearMove(X * 10, CUTTING) && (setting != GROUP || filter.onGroup("marker")));
      // The points lie 0.2 apart on a circle of radius 10, and each chord strays about 0.0005 from
      // it, well within the tolerance. One arc of 2 radians can therefore replace all 100, which
      // makes 2 moves with the line; kept apart they make 101.
      for (int i = 1; i <= 100; ++i) {
        filter.onLinearMove(polar(10, sense * i * 0.02), NCStream::MOVEMENT_LEAD_IN);
      }
      const std::vector<ToolpathMove> moves = filter.finish();
      ASSERT_EQ(moves.size(), setting == PLAIN ? 2u : 101u);
      EXPECT_EQ(moves.back().movement, NCStream::MOVEMENT_LEAD_IN);
      if (setting == PLAIN) {
        // A falling angle runs clockwise seen from +Z, which is counter-clockwise about -Z, so the
        // normal carries the sense of the arc.
        EXPECT_EQ(moves.back().normal, Z * sense);
        EXPECT_THAT(moves.back().center, IsNear(O, TOLERANCE));
        EXPECT_FALSE(moves.back().feedrate);
      }
    }
  }
}

TEST(ToolpathOptimization, LetsOnlyReportsOvertakeHeldMoves) {
  // Moves with a feed, which a kernel sends, are ordinary input: no contract check fires on them.
  std::vector<std::string> overtaking;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    Fitting filter;
    // The line to Y is held when the event arrives, and the dwell then forces out whatever is
    // still waiting. Without the dwell, a held move could be missing from the record.
    EXPECT_TRUE(filter.onLinearMove(Y, CUTTING) && event.sendTo(filter) && filter.onDwell(1));
    // The comparison yields 1 or 0, which is the expected count: the event comes out once, or not
    // at all if it is a contact normal.
    EXPECT_EQ(std::ranges::count(filter.out.events, event), event.name != "onContactNormal") << event;
    // If the event had waited its turn, the move to Y would stand first. Finding the event in
    // front shows that it went past the held move.
    if (filter.out.events.front() == event) {
      overtaking.push_back(event.name);
    }
  }
  EXPECT_THAT(overtaking, ElementsAre("onToolpathEntityIndex", "onProgress", "onExpandOpen", "onExpandClose"));
}

TEST(ToolpathOptimization, ASecondOpenSendsWhatIsHeldFirst) {
  Recorded<ToolpathStreamOptimizationFilter> filter;
  filter.setMaximumError(TOLERANCE);
  EXPECT_TRUE(filter.onOpen() && filter.onLinearMove(X * 10, RAPID));
  for (int i = 1; i <= 100; ++i) {
    EXPECT_TRUE(filter.onLinearMove(polar(10, i * 0.02), CUTTING));
  }
  // No close comes between the two opens, so this second one alone has to push out the rapid and
  // the cuts.
  EXPECT_TRUE(filter.onOpen());
  // The rapid, and the cut fitted by a few arcs and lines.
  const std::vector<ToolpathMove> moves = filter.out.moves();
  ASSERT_GE(moves.size(), 2u);
  EXPECT_LT(moves.size(), 10u);
  EXPECT_EQ(moves.front(), (ToolpathMove{.end = X * 10, .movement = RAPID}));
  EXPECT_THAT(moves.back().end, IsNear(polar(10, 2), TOLERANCE));
  EXPECT_EQ(filter.out.names().back(), "onOpen");

  // A refused move refuses the open, which then does not reach the next stream.
  Fitting refused;
  EXPECT_TRUE(refused.onLinearMove(Y, CUTTING));
  // The recorder also records the event that it refuses. The single name expected below is thus
  // the refused move, and the open behind it was not sent.
  refused.out.refuseAt(0);
  EXPECT_FALSE(refused.onOpen());
  EXPECT_THAT(refused.out.names(), ElementsAre("onLinearMove"));
}

TEST(ToolpathOptimization, ContinuesFromAMoveThatPassedThroughAndNotAcrossABreak) {
  // The five-axis rapid is not fitted but still moves the tool to Y * 10, from where the arc runs
  // 270 degrees to X * 10. Had the filter kept its old start, X * 10, the arc would begin and end
  // at the same point.
  Fitting arcBack;
  EXPECT_TRUE(arcBack.onLinear5DMove(Y * 10, Z, RAPID) && arcBack.onCircularMove(O, X * 10, Z, CUTTING));
  EXPECT_EQ(arcBack.finish().back().kind, ToolpathMove::CIRCULAR);

  // From X, the line to O and the line on to -Z form a corner, so three moves remain. Measured
  // from the old start, Z * 10, the two lines would be collinear and could be joined.
  Fitting plunge(Z * 10);
  EXPECT_TRUE(plunge.onLinear5DMove(X, Z, RAPID) && plunge.onLinearMove(O, CUTTING) &&
              plunge.onLinearMove(-Z, CUTTING));
  EXPECT_EQ(plunge.finish().size(), 3u);

  // After either event the filter must not rely on the earlier position. If it did, the lines from
  // X * 10 to X * 11 and X * 12 would be one straight run and could leave as a single move; here
  // both ends must appear.
  for (const auto restart : {&ToolpathStream::onOpen, &ToolpathStream::onBreak}) {
    Fitting filter;
    EXPECT_TRUE((filter.*restart)() && filter.onCircularMove(O, X * 10, Z, CUTTING) && (filter.*restart)() &&
                filter.onLinearMove(X * 11, CUTTING) && filter.onLinearMove(X * 12, CUTTING));
    EXPECT_THAT(filter.finish(), ElementsAre(ToolpathMove{.kind = ToolpathMove::CIRCULAR, .end = X * 10, .normal = Z},
                                             ToolpathMove{.end = X * 11}, ToolpathMove{.end = X * 12}));
  }
}

TEST(ToolpathOptimization, DropsStraightensOrSplitsInputArcs) {
  const struct {
    double sweep, rise, minimumChord;
    std::size_t lines, arcs;
  } cases[] = {{0, 0, 0, 0, 0},    {1e-5, 0, 0, 0, 0},         {0, 3, 0, 1, 0},    {0.004, 0, 0, 1, 0},
               {0.05, 0, 0, 0, 1}, {0.05, 0, 1, 1, 0},         {0.09, 0, 1, 0, 1}, {5.9, 2, 0, 0, 1},
               {6.1, 2, 0, 0, 2},  {2 * PI - 1e-5, 0, 0, 0, 2}};
  // On a radius of 10, a sweep of 0.05 strays 0.003 from its chord and one of 0.09 strays 0.0101,
  // just over the tolerance. With a minimum chord of 1 the first becomes a line, while the second,
  // whose chord of 0.9 is also too short, stays an arc. A sweep of 1e-5 is only 0.0001 long and
  // vanishes; a rise of 3 without sweep is a plain line.
  for (const auto& [sweep, rise, minimumChord, lines, arcs] : cases) {
    SCOPED_TRACE(sweep);
    Fitting filter;
    filter.setMinimumArcLength(1);
    filter.setMinimumChordLength(minimumChord);
    // Zero sets no limit on the sweep: 5.9 radians go out in one piece. Arcs closer to a full
    // turn, such as 6.1, are still halved.
    filter.setMaximumSweep(0);
    EXPECT_TRUE(filter.onCircularMove(O, polar(10, sweep, rise), Z, CUTTING));
    const std::vector<ToolpathMove> moves = filter.finish();
    EXPECT_EQ(filter.out.count("onLinearMove"), lines);
    ASSERT_EQ(filter.out.count("onCircularMove"), arcs);
    if (arcs == 2) {
      // The first half ends at half the sweep and half the rise, and its centre is lifted to the
      // height of that end.
      EXPECT_THAT(moves[0].end, IsNear(polar(10, sweep / 2, rise / 2)));
      EXPECT_THAT(moves[0].center, IsNear(Z * rise / 2));
    }
  }

  Fitting creeping;
  creeping.setMinimumArcLength(1);
  // Each arc is 0.0001 long, and the table above shows that one such arc alone is dropped. Their
  // sum is 0.1, so drops must be measured from the last point sent; otherwise the whole creep
  // would be lost.
  for (int i = 1; i <= 1000; ++i) {
    creeping.onCircularMove(O, polar(10, i * 1e-5), Z, CUTTING);
  }
  EXPECT_THAT(creeping.finish().back().end, IsNear(polar(10, 0.01), TOLERANCE / 5));
}

TEST(ToolpathOptimization, SpreadsAnExtrusionOverThePiecesOfItsArc) {
  for (const bool passedThrough : {false, true}) {
    Fitting filter(O);
    filter.setPreserveLinking(passedThrough);
    filter.setMaximumSweep(PI / 4);
    EXPECT_TRUE(filter.onLinearExtrude(X, 50, 10) && filter.onCircularExtrude(O, -X, Z, 60, 14));
    const std::vector<ToolpathMove> moves = filter.finish();
    ASSERT_EQ(moves.size(), 5u);
    // Extrusions are running totals. The half turn adds 14 - 10 = 4, and a maximum sweep of 45
    // degrees cuts it into four pieces, which end at 11, 12, 13 and 14. Each keeps the arc's feed
    // of 60.
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(moves[i].extrusion, 10 + i);
      EXPECT_EQ(moves[i].feedrate, 60);
    }
  }

  // The arc is so flat that it enters as two lines, while the move before it is still held.
  Fitting filter(O);
  // The arc is 4 long and strays only 0.002 from its chord. Its first line must end at 10 + 4 / 2
  // = 12, counted from the held move's 10 and not from an extruder that has not yet been brought
  // up to date.
  filter.setMinimumArcLength(10);
  EXPECT_TRUE(filter.onLinearExtrude(X * 1000, 50, 10) && filter.onCircularExtrude(O, polar(1000, 0.004), Z, 50, 14));
  const std::vector<ToolpathMove> moves = filter.finish();
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[1].extrusion, 12);
}

TEST(ToolpathOptimization, SpreadsAnExtrusionThatStaysOrFallsOverThePiecesOfItsArc) {
  // At 10 the arc lays nothing and each piece ends at 10. At 6 it draws back 4, so the pieces end
  // at 9, 8, 7 and 6.
  for (const double extrusion : {10.0, 6.0}) {
    Fitting filter(O);
    filter.setMaximumSweep(PI / 4);
    EXPECT_TRUE(filter.onLinearExtrude(X, 50, 10) && filter.onCircularExtrude(O, -X, Z, 60, extrusion));
    const std::vector<ToolpathMove> moves = filter.finish();
    ASSERT_EQ(moves.size(), 5u);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(moves[i].extrusion, 10 + (extrusion - 10) * i / 4) << extrusion;
    }
  }
}

TEST(ToolpathOptimization, KeepsARetractAndItsPrime) {
  Fitting filter(O);
  // The second and third moves stay at X and only turn the extruder, from 10 back to 8 and up to
  // 10 again. Dropping them as moves of no length would lose the retract.
  for (const auto& [end, extrusion] : {std::pair(X, 10), {X, 8}, {X, 10}, {X * 2, 20}}) {
    EXPECT_TRUE(filter.onLinearExtrude(end, 50, extrusion));
  }
  const std::vector<ToolpathMove> moves = filter.finish();
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[1].extrusion, 8);
}

/// Where the output leaves the extruder at a point of the input: at the nearest point of the path, where each move
/// runs its extrusion evenly from the end of the one before. Also where it stood at the start of that move.
struct OutputExtrusion {
  double at;
  // The material from here to the program's total sets how much error is allowed at that point.
  double before;
};

OutputExtrusion getOutputExtrusion(const std::vector<ToolpathMove>& moves, const Vector3D& start,
                                   const Vector3D& point) {
  // The first move beats this starting distance. With no moves at all, the result stays zero for
  // both fields.
  double nearest2 = Math::INFINITE_VALUE;
  OutputExtrusion found{};
  Vector3D from = start;
  double before = 0;
  for (const ToolpathMove& move : moves) {
    double t = 0;
    Vector3D foot;
    if (move.isCircular()) {
      // Sampled finely: the arcs here are short, and a thousandth of one is far below the tolerance.
      const Helix path = move.getHelix(from);
      for (int i = 0; i <= 4000; ++i) {
        const double u = i / 4000.0;
        // The first sample is taken unconditionally, because `foot` holds no point of this arc
        // yet.
        if (const Vector3D p = path.getP(u);
            i == 0 || (p - point).getSquareModulus() < (foot - point).getSquareModulus()) {
          foot = p, t = u;
        }
      }
    } else {
      const Vector3D chord = move.end - from;
      // A foot beyond either end is drawn back to that end. A move of no length has no chord to
      // divide by; its whole extrusion counts as done.
      t = chord.getSquareModulus() > 0
              ? std::clamp(Vector3D::dot(point - from, chord) / chord.getSquareModulus(), 0.0, 1.0)
              : 1;
      foot = from + chord * t;
    }
    // Strictly nearer, so a point where two moves meet belongs to the earlier one, and `before` is
    // the total at the start of that move.
    if (const double distance2 = (foot - point).getSquareModulus(); distance2 < nearest2) {
      nearest2 = distance2;
      // A quarter of the way along a move that goes from 2 to 6, the extruder stands at 2 + 0.25 *
      // 4 = 3.
      found = {before + t * (move.extrusion - before), before};
    }
    from = move.end;
    before = move.extrusion;
  }
  return found;
}

/// 40 points on a circle of radius 20, 0.4 apart, each move laying `laid(i)` of material.
struct Perimeter {
  std::vector<Vector3D> points;
  std::vector<double> extrusions;

  explicit Perimeter(const std::function<double(int)>& laid) {
    double extrusion = 0;
    for (int i = 1; i <= 40; ++i) {
      points.push_back(polar(20, 0.02 * i));
      // Stores the running total, as onLinearExtrude takes it: 0.02 per move gives 0.02, 0.04 and
      // so on up to 0.8.
      extrusions.push_back(extrusion += laid(i));
    }
  }
};

TEST(ToolpathOptimization, JoinsOnlyExtrusionsThatLayMaterialAlike) {
  struct Case {
    const char* what;
    double (*laid)(int);
    std::size_t mostMoves;
  };
  // The last number is an upper bound on the moves that come out. The totals show the shapes:
  // doubling reaches 0.4 half way and 1.2 at the end, coasting stays at 0.4, the wipe climbs to
  // 0.64 and falls to -0.16, and priming starts at 2 and ends at 2.78.
  const Case cases[] = {
      {"even", [](int) { return 0.02; }, 2},
      {"alternating a tenth either way", [](int i) { return i % 2 ? 0.018 : 0.022; }, 2},
      {"alternating the other way", [](int i) { return i % 2 ? 0.022 : 0.018; }, 3},
      {"doubling half way", [](int i) { return i <= 20 ? 0.02 : 0.04; }, 3},
      {"coasting half way", [](int i) { return i <= 20 ? 0.02 : 0.0; }, 3},
      {"ending in a wipe", [](int i) { return i <= 32 ? 0.02 : -0.1; }, 3},
      {"priming the first move", [](int i) { return i == 1 ? 2.0 : 0.02; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Perimeter perimeter(c.laid);
    Fitting filter(polar(20, 0));
    for (std::size_t i = 0; i < perimeter.points.size(); ++i) {
      ASSERT_TRUE(filter.onLinearExtrude(perimeter.points[i], 50, perimeter.extrusions[i]));
    }
    const std::vector<ToolpathMove> moves = filter.finish();
    ASSERT_FALSE(moves.empty());
    EXPECT_LE(moves.size(), c.mostMoves);
    EXPECT_EQ(moves.back().extrusion, perimeter.extrusions.back());
    for (std::size_t i = 0; i < perimeter.points.size(); ++i) {
      const OutputExtrusion output = getOutputExtrusion(moves, polar(20, 0), perimeter.points[i]);
      const double program = perimeter.extrusions[i];
      // The error may be a tenth of the material laid since the output move began, and 1e-12
      // covers rounding. In the even case the tenth point stands at 0.2, so a move from zero may
      // be off by 0.02 there.
      EXPECT_LE(std::abs(output.at - program), 0.1 * std::abs(program - output.before) + 1e-12) << i;
    }
    // Where the program never draws material back, no move does.
    if (std::ranges::is_sorted(perimeter.extrusions)) {
      double before = 0;
      for (const ToolpathMove& move : moves) {
        EXPECT_GE(move.extrusion, before);
        before = move.extrusion;
      }
    }
  }
}

/// A toolpath that ends at 50, then an arc to 52 in the next: its pieces go on from 50.
TEST(ToolpathOptimization, KeepsTheExtruderAcrossAnOpen) {
  for (const double maximumSweep : {0.0, PI / 2}) {
    Fitting filter(O);
    filter.setMaximumSweep(maximumSweep);
    ASSERT_TRUE(filter.onLinearExtrude(X * 10, 50, 50) && filter.onClose() && filter.onOpen() &&
                filter.onLinearMove(X * 10, RAPID));
    // A limit of 90 degrees cuts 270 into three pieces, ending at 50.67, 51.33 and 52. Without a
    // limit, 350 degrees is near enough to a full turn to be halved, giving 51 and 52.
    const double degrees = maximumSweep > 0 ? 270 : 350;
    ASSERT_TRUE(filter.onCircularExtrude(O, polar(10, Math::toRadians(degrees)), Z, 60, 52));
    std::vector<ToolpathMove> moves = filter.finish();
    // Takes off the extruded line of the first toolpath and the rapid of the second, which leaves
    // the pieces of the arc.
    moves.erase(moves.begin(), moves.begin() + 2);
    ASSERT_EQ(moves.size(), maximumSweep > 0 ? 3u : 2u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      EXPECT_NEAR(moves[i].extrusion, 50 + 2.0 * (i + 1) / moves.size(), 1e-12) << i;
    }
    EXPECT_EQ(moves.back().extrusion, 52);
  }
}

TEST(ToolpathOptimization, ReturnsToTheTrueStartOfAnArcThatADropWouldCollapse) {
  const NormalRun normal;
  for (const std::optional<double> feedrate : {std::optional<double>(), std::optional(100.0)}) {
    Fitting filter;
    filter.setMinimumArcLength(1);
    const ToolpathMove nearlyFull{
        .kind = ToolpathMove::CIRCULAR, .end = polar(10, 1e-5), .normal = Z, .feedrate = feedrate};
    // The first arc is only 0.0002 long and is dropped, which leaves the output at X * 10. Seen
    // from there, the second arc would run from angle 0 to 1e-5, almost nothing, though it really
    // goes nearly all the way round from 2e-5.
    EXPECT_TRUE(filter.onCircularMove(O, polar(10, 2e-5), Z, CUTTING) && nearlyFull.sendTo(filter));
    // A line to the true start has to come first, and it takes the feed of the arc that needs it,
    // or none if that has none.
    EXPECT_EQ(filter.finish().at(0), (ToolpathMove{.end = polar(10, 2e-5), .feedrate = feedrate}));
  }
}

TEST(ToolpathOptimization, TurnsEachKindOfEntityIntoItsEvent) {
  Fitting filter(X);
  // The dispatch reaches the recorder without a close or flush, even for a line to X, where the
  // tool already stands. Types 0 and 14 return false and send nothing; 9 and 10 both give an arc,
  // the latter with its normal reversed.
  for (const unsigned type : {0, 1, 4, 5, 9, 10, 14}) {
    EXPECT_EQ(
        filter.dispatchEntity(
            {.type = type, .end = X, .toolAxis = Z, .xAxis = X, .contactNormal = Y, .normal = {1, 2, 3}, .feed = 9}, 0),
        type != 0 && type != 14);
  }
  EXPECT_THAT(filter.out.texts(),
              ElementsAre("onLinearMove((1, 0, 0), rapid)", "onLinear5DMove((1, 0, 0), (0, 0, 1), rapid)",
                          "onLinear5DMove((1, 0, 0), (0, 0, 1), (1, 0, 0), (0, 1, 0), rapid)",
                          "onCircularMove((0, 0, 0), (1, 0, 0), (1, 2, 3), rapid)",
                          "onCircularMove((0, 0, 0), (1, 0, 0), (-1, -2, -3), rapid)"));
}

/// Noisy polygons, reversals and arcs of nearly nothing or nearly a turn, among all that interrupts the fitting.
void sendRandomToolpath(Random& random, ToolpathStream& out) {
  // Even on a logarithmic scale, so each power of ten between the bounds is equally likely and
  // tiny values come up often. The minimum must be above zero.
  const auto scale = [&](double minimum, double maximum) {
    return std::exp(random.real(std::log(minimum), std::log(maximum)));
  };
  Vector3D position = random.position(20);
  out.onOpen();
  out.onLinearMove(position, RAPID);
  for (int shape = 0; shape < 25; ++shape) {
    const Vector3D normal = std::array{Z, -Z, Y, -X, random.direction()}[random.below(5)];
    const Vector3D radial = random.direction().getAcross(normal).getNormalized() * scale(0.01, 8);
    // Placing the centre this way puts the current position on the circle, so every shape begins
    // where the last one ended.
    const Vector3D center = position - radial;
    const auto around = [&](double angle) { return center + Matrix3x3::getAxisRotation(normal, angle) * radial; };
    const auto movement =
        random.chance(0.7) ? CUTTING : NCStream::Movement(random.below(NCStream::NUMBER_OF_MOVEMENTS));
    const bool extrudes = random.chance(0.15);
    const auto send = [&](ToolpathMove::Kind kind, const Vector3D& end) {
      // Also moves `position` on to the new end, which the next shape starts from. The centre
      // stays that of the shape, whatever moves were sent since.
      ToolpathMove move{.kind = kind,
                        .end = position = end,
                        .center = center,
                        .normal = normal,
                        .direction = Z,
                        .movement = movement};
      // Extrusions always get a feed. For lines it is rare, so that about three in four runs of 60
      // go through without one.
      if (random.chance(kind == ToolpathMove::CIRCULAR ? 0.2 : 0.005) || move.isExtrusion()) {
        move.feedrate = 100;
      }
      move.sendTo(out);
    };
    const auto line = extrudes ? ToolpathMove::LINEAR_EXTRUDE : ToolpathMove::LINEAR;

    const bool grouped = random.chance(0.15) && out.onGroup("marker");
    switch (random.below(8)) {
      case 0: send(ToolpathMove::LINEAR_5D, position + random.position(2)); break;
      case 1:
        out.onBreak();
        send(random.chance(0.3) ? ToolpathMove::CIRCULAR : line, around(1));
        break;
      case 2:
        // Steps of a twentieth of the radius run along one straight line, and about three in ten
        // go backwards.
        for (int i = 0; i < 20; ++i) {
          send(line, position + radial * (random.chance(0.7) ? 0.05 : -0.05));
        }
        break;
      case 3:
      case 4:
        send(extrudes ? ToolpathMove::CIRCULAR_EXTRUDE : ToolpathMove::CIRCULAR,
             around(random.chance(0.5) ? scale(1e-5, 6) : -scale(1e-5, 1)));
        break;
      default: {
        const double sweep = scale(0.05, 15);
        const double noise = random.chance(0.5) ? 0 : random.real(0, TOLERANCE);
        // The sweep reaches 15 radians, more than two turns. Half the runs get noise up to the
        // tolerance, kept in the plane of the circle.
        for (int i = 1; i <= 60; ++i) {
          send(line, around(sweep * i / 60) + random.position(noise).getAcross(normal));
        }
      }
    }
    if (grouped) {
      out.onGroupEnd();
    }
  }
  out.onClose();
}

/// The track after each event that is no move.
std::vector<SampledPath> getTracks(const ToolpathRecorder& recorder) {
  std::vector<SampledPath> tracks;
  std::optional<Vector3D> position;
  for (const ToolpathEvent& event : recorder.events) {
    // Each event that is no move begins a new track, so moves are compared only between the same
    // two events. The track starts at the last position, except after a break, where none is
    // known. An event must come before the first move, as a track has to exist by then.
    if (!event.move) {
      tracks.emplace_back(TOLERANCE / 20);
      position = event.name == "onBreak" ? std::nullopt : position;
      if (position) {
        tracks.back().jumpTo(*position);
      }
      continue;
    }
    if (!position) {
      // With no known position, the first move only gives the track its starting point; how the
      // tool got there is not compared.
      tracks.back().jumpTo(event.move->end);
    } else if (event.move->isCircular()) {
      tracks.back().follow(event.move->getHelix(*position));
    } else {
      tracks.back().lineTo(event.move->end);
    }
    position = event.move->end;
  }
  return tracks;
}

TEST(ToolpathOptimization, OneFilterFollowsManyRandomToolpathsBothWays) {
  const NormalRun normal;
  // The same filter takes all the toolpaths, so state left over from one would show up in the
  // next.
  Fitting filter;
  std::size_t eventsIn = 0;
  std::size_t eventsOut = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    ToolpathRecorder in;
    sendRandomToolpath(random, in);
    filter.setMaximumLinearError(random.chance(0.6) ? 0 : TOLERANCE);
    filter.setMinimumArcLength(random.chance(0.5) ? 0 : 0.5);
    filter.setLookAhead(random.chance(0.3) ? 1 + random.below(12) : 200);
    filter.setMaximumSweep(random.chance(0.7) ? 0 : random.real(0.5, 9));
    filter.setPreserveArcs(random.chance(0.5));
    filter.setPreserveLinking(random.chance(0.3));
    filter.out.events.clear();
    ASSERT_TRUE(in.replay(filter));

    const std::vector<SampledPath> before = getTracks(in);
    const std::vector<SampledPath> after = getTracks(filter.out);
    // The tracks can be paired by index only if as many events other than moves came out as went
    // in.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      // The distance both ways also catches a detour in the output, which lies far from the input
      // even if every input point is still near the output.
      EXPECT_LE(SampledPath::getDistanceBothWays(before[i], after[i]),
                2 * TOLERANCE + 2 * filter.getMaximumLinearError())
          << "after event " << i;
    }
    eventsIn += in.events.size();
    eventsOut += filter.out.events.size();
  }
  // A filter that passed everything through would meet the distances above, so more than a quarter
  // of all events must be saved.
  EXPECT_LT(eventsOut, eventsIn * 3 / 4);
}

}  // namespace
}  // namespace Tarn::Testing
