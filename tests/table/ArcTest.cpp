/*
 * Tests how an NCTable merges arcs that continue each other into one record, and how it splits
 * long records into arc events on replay. The tests send arcs into a table, then look at its
 * records or compare the exported moves with the path, sweep and extrusion that went in.
 * `startedTable` leaves two records, so the first arc after it is record 2, and the first exported
 * move is the rapid to the start. Merging depends on the tolerance of the table, and replaying a
 * long sweep as one event on `setAllowBigArcs`. Tests of whole paths measure the distance between
 * them with SampledPath.
 */
#include "Tables.h"
#include "support/PathDistance.h"

namespace Tarn::Testing {
namespace {

using T = NCTable;
using Math::toRadians;

constexpr double TOLERANCE = 0.01;
const Vector3D& Z = Vector3D::Z;

// The first arc runs from 0 to 90 degrees and the second, before its change, from 90 to 180. Each
// case changes the second arc and tells whether the two may still share a record.
TEST(TableArcs, MergeOnlyWhereOneArcContinuesTheOther) {
  struct Case {
    const char* what;
    bool merges;
    void (*change)(NCMove&);
  };
  // The radius of 10 turns small changes into distances: a normal tilted by 0.002 shifts the far
  // side by 0.02, twice the tolerance, and an end scaled by 1.01 lies 0.1 too far out. Where the
  // centre moves by 0.02 the end moves along, so the radius at the end stays 10 and the centre
  // alone is off. A sweep of 450 degrees ends at the same point as one of 90, so only the sweep
  // tells them apart.
  const Case cases[] = {
      {"plain", true, [](NCMove&) {}},
      {"with a sweep", true, [](NCMove& m) { m.kind = NCMove::CIRCULAR, m.sweep = toRadians(90); }},
      {"centre higher on the axis", true, [](NCMove& m) { m.center.z = 7; }},
      {"centre within tolerance", true, [](NCMove& m) { m.center.x = 0.002; }},
      {"centre beyond it", false, [](NCMove& m) { m.center.x = 0.02, m.end.x += 0.02; }},
      {"other way round", false, [](NCMove& m) { m.kind = NCMove::CW_ARC; }},
      {"other feed", false, [](NCMove& m) { m.feedrate += 0.001; }},
      {"tilted", false, [](NCMove& m) { m.normal.x = 0.002; }},
      {"tilted, with a long normal", false,
       [](NCMove& m) {
         // The same direction as (0.002, 0, 1) at twice the length, so the tilt is again 0.02 at
         // the radius of 10.
         m.normal = {0.004, 0, 2};
       }},
      {"rising", false, [](NCMove& m) { m.end.z = 0.1; }},
      {"widening", false, [](NCMove& m) { m.end *= 1.01; }},
      {"without sweep", false, [](NCMove& m) { m.end = at(90); }},
      {"with a whole turn more", false, [](NCMove& m) { m.kind = NCMove::CIRCULAR, m.sweep = toRadians(450); }},
      {"a circle", false, [](NCMove& m) { m.kind = NCMove::CCW_CIRCLE; }},
      {"extruding", false, [](NCMove& m) { m.kind = NCMove::CCW_ARC_EXTRUDE; }},
      {"compensated", false, [](NCMove& m) { m.flags |= T::FLAG_COMPENSATION_RIGHT; }},
  };
  for (const Case& c : cases) {
    // A tolerance of 0 turns merging off, even for arcs that fit exactly.
    for (const double tolerance : {0.0, TOLERANCE}) {
      NCTable table = startedTable(tolerance);
      NCMove second{.kind = NCMove::CCW_ARC, .end = at(180), .normal = Z, .feedrate = 100};
      c.change(second);
      ASSERT_TRUE(table.onCCWArc({}, at(90), Z, 100, 0) && second.sendTo(table));
      const bool merged = c.merges && tolerance > 0;
      // Two records come from the start, and the arcs add one or two. Record 2 is the first arc,
      // which a merge extends from 90 to 180 degrees.
      EXPECT_EQ(table.getNumberOfRecords(), merged ? 3u : 4u) << c.what;
      EXPECT_NEAR(table.getRecord(2).circular.angle, toRadians(merged ? 180 : 90), 1e-3) << c.what;
    }
  }
}

TEST(TableArcs, QuartersBecomeACircleThatStillEndsTheCut) {
  for (const double sense : {1.0, -1.0}) {
    NCTable table = startedTable(TOLERANCE);
    const auto arc = sense > 0 ? &NCStream::onCCWArc : &NCStream::onCWArc;
    const unsigned flags = CUTTING | T::FLAG_START_CUTTING | T::FLAG_END_CUTTING;
    for (int i = 1; i <= 4; ++i) {
      // Clockwise, the ends lie at -90, -180, -270 and -360 degrees. Only the first quarter is
      // passed as the first piece and only the fourth as the last, so no single quarter stands for
      // the whole cut.
      ASSERT_TRUE((table.*arc)({}, at(sense * 90 * i), Z, 100, T::getPieceFlags(flags, i == 1, i == 4)));
    }
    const auto moves = exported(table).moves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].kind, sense > 0 ? NCMove::CCW_CIRCLE : NCMove::CW_CIRCLE);
    // The circle has to start the cut as its first quarter did and end it as its fourth did, so a
    // merge must carry over the flags of the later arc too.
    EXPECT_EQ(moves[1].flags, flags);
  }
}

TEST(TableArcs, AMergedHelixReplaysAsTheSamePath) {
  for (const bool bigArcs : {false, true}) {
    NCTable table = startedTable(TOLERANCE);
    table.setAllowBigArcs(bigArcs);
    // Ten quarters that each go down by 1 make 900 degrees, or two and a half turns, over a height
    // of 10.
    for (int i = 1; i <= 10; ++i) {
      ASSERT_TRUE(table.onCWArc({}, at(-90 * i, -i), Z, 100, CUTTING));
    }
    ASSERT_EQ(table.getNumberOfRecords(), 3u);
    // Unrolled, a helix is the hypotenuse of its arc length and its height: hypot(157.08, 10) is
    // about 157.4.
    EXPECT_NEAR(table.getLength(2), std::hypot(10 * toRadians(900), 10), 1e-9);

    // Starting at the arc's own record, the replay still has to know where the rapid left the tool.
    NCRecorder target;
    ASSERT_TRUE(table.exportTo(&target, 2, 3, nullptr));
    const auto moves = target.moves();
    // Without big arcs the 900 degrees come back as four arcs of 225 degrees, which end at the
    // heights -2.5, -5, -7.5 and -10.
    ASSERT_EQ(moves.size(), bigArcs ? 1u : 4u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const double fraction = (i + 1.0) / moves.size();
      EXPECT_THAT(moves[i].end, IsNear(at(-900 * fraction, -10 * fraction)));
      EXPECT_EQ(moves[i].kind, bigArcs ? NCMove::CIRCULAR : NCMove::CW_ARC);
      // A plain arc event states no sweep, so the recorded move has 0 there; the circular event
      // states it with its sign.
      EXPECT_NEAR(moves[i].sweep, bigArcs ? toRadians(-900) : 0, 1e-9);
    }
  }
}

/// An extrusion is where the extruder stands at the end of the move: a merged record ends where its last arc did.
TEST(TableArcs, MergedExtrusionsCanAlwaysBeReplayed) {
  struct Case {
    double step;
    bool bigArcs;
    std::vector<double> extrusions;
  };
  // With steps of 90 degrees the fourth arc would close a full circle. It starts a new record
  // instead, even with big arcs, so the records end at 3 and 5. With steps of 80, four arcs make
  // 320 degrees and a fifth would make 400, which only big arcs allow in one record.
  for (const Case& c :
       {Case{90, false, {3, 5}}, Case{90, true, {3, 5}}, Case{80, false, {4, 5}}, Case{80, true, {5}}}) {
    NCTable table = startedTable(TOLERANCE);
    table.setAllowBigArcs(c.bigArcs);
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(table.onCCWArcExtrude({}, at(c.step * i), Z, 100, i, 0));
    }
    std::vector<double> extrusions;
    for (const NCMove& move : exported(table).moves()) {
      if (move.isExtrusion()) {
        extrusions.push_back(move.extrusion);
      }
    }
    EXPECT_EQ(extrusions, c.extrusions) << c.step << ' ' << c.bigArcs;
  }
}

TEST(TableArcs, AMergedRecordEndsAtTheExtrusionOfItsLastArc) {
  // The extrusion rises, stays the same or falls. Two or three quarters make at most 270 degrees,
  // so the record replays as a single arc.
  for (const std::vector<double>& extrusions : {std::vector<double>{2, 4}, {1, 1, 1}, {5, 4.5, 4}}) {
    NCTable table = startedTable(TOLERANCE);
    for (std::size_t i = 0; i < extrusions.size(); ++i) {
      ASSERT_TRUE(table.onCCWArcExtrude({}, at(90.0 * (i + 1)), Z, 100, extrusions[i], 0));
    }
    ASSERT_EQ(table.getNumberOfRecords(), 3u);
    const auto moves = exported(table).moves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].kind, NCMove::CCW_ARC_EXTRUDE);
    EXPECT_EQ(moves[1].extrusion, extrusions.back());
  }
}

/// An extruding sweep that no single arc event holds: the arcs follow the recorded path, and the extruder runs evenly
/// with the sweep from where the extrusion before it left it to the record's own. The replay goes on after them.
TEST(TableArcs, ABigExtrusionReplaysAsArcsThatShareItsExtrusion) {
  struct Case {
    NCMove::Kind kind;
    double degrees;
  };
  // The sweeps go from just under one turn to 7.3 turns, or 2628 degrees. The plain arc kinds
  // state no sweep, so theirs has to follow from the start and the end.
  for (const Case c : {Case{NCMove::CCW_ARC_EXTRUDE, 359.5}, Case{NCMove::CW_ARC_EXTRUDE, -359.5},
                       Case{NCMove::CIRCULAR_EXTRUDE, 359.5}, Case{NCMove::CIRCULAR_EXTRUDE, 540},
                       Case{NCMove::CIRCULAR_EXTRUDE, -540}, Case{NCMove::CIRCULAR_EXTRUDE, 360 * 7.3}}) {
    // The extruder runs forward to 2.5 from 0 and from 1.5, but back to it from 7.
    for (const double before : {0.0, 1.5, 7.0}) {
      for (const bool bigArcs : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.kind << ' ' << c.degrees << " from " << before
                                        << (bigArcs ? " big arcs" : ""));
        NCTable table = startedTable();
        table.setAllowBigArcs(bigArcs);
        // Where the extruder stands is told by the last move that extrudes, whatever moves come after it.
        if (before != 0) {
          // Both moves stay at the start point, so the arc begins at the same place whatever
          // `before` is.
          ASSERT_TRUE(table.onLinearExtrude(at(0), 100, before) && table.onLinear(at(0), 100, 0));
        }
        constexpr double EXTRUSION = 2.5;
        const NCMove arc{.kind = c.kind,
                         .end = at(c.degrees),
                         .normal = Z,
                         .sweep = toRadians(c.degrees),
                         .feedrate = 100,
                         .extrusion = EXTRUSION};
        ASSERT_TRUE(arc.sendTo(table));
        ASSERT_TRUE(table.onLinear({0, 0, 5}, 100, 0) && table.onSectionEnd() && table.onClose());

        const NCRecorder replay = exported(table);
        EXPECT_EQ(replay.names().back(), "onClose");
        EXPECT_EQ(std::ranges::count(replay.names(), "onSectionEnd"), 1);
        auto moves = replay.moves();
        if (before != 0) {
          // Takes out the two moves sent ahead of the arc, so that the pieces of the arc start at
          // index 1 in every case.
          moves.erase(moves.begin() + 1, moves.begin() + 3);
        }
        ASSERT_GE(moves.size(), 3u);
        EXPECT_EQ(moves.back().end, Vector3D(0, 0, 5));
        double sweep = 0;
        Vector3D position = at(0);
        // Leaves out the rapid at the front and the line to (0, 0, 5) at the back. The start of a
        // piece is where the piece before it ended.
        for (std::size_t i = 1; i + 1 < moves.size(); ++i) {
          const NCMove& piece = moves[i];
          ASSERT_TRUE(piece.isExtrusion() && piece.isCircular());
          const Helix path = piece.getHelix(position);
          EXPECT_NEAR(path.getStartRadius(), 10, 1e-9);
          EXPECT_NEAR(path.getEndRadius(), 10, 1e-9);
          sweep += path.getSweep();
          const double reached = sweep / std::abs(toRadians(c.degrees));
          // The extrusion follows the share of the sweep done so far. For 540 degrees in three
          // equal arcs from 7 to 2.5, the pieces end at 5.5, 4 and 2.5. The helix counts its sweep
          // as positive either way round, hence the absolute value.
          EXPECT_NEAR(piece.extrusion, before + reached * (EXTRUSION - before), 1e-12);
          position = piece.end;
        }
        // Compared exactly, as is the extrusion below: the last piece has to end on the recorded
        // values, not on interpolated ones that carry rounding errors.
        EXPECT_EQ(position, at(c.degrees));
        EXPECT_NEAR(sweep, std::abs(toRadians(c.degrees)), 1e-9);
        EXPECT_EQ(moves[moves.size() - 2].extrusion, EXTRUSION);
        if (bigArcs) {
          EXPECT_EQ(moves.size(), 3u);
        } else {
          EXPECT_GT(moves.size(), 3u);
        }
      }
    }
  }
}

/// The fixed cases: arcs that continue each other at 2 and then 4, and one and a half turns to 10 after a move at 0.
TEST(TableArcs, MergedAndSplitExtrusionsEndWhereTheProgramDoes) {
  NCTable merged = startedTable(TOLERANCE);
  ASSERT_TRUE(merged.onLinearExtrude(at(0), 100, 0) && merged.onCCWArcExtrude({}, at(90), Z, 100, 2, 0) &&
              merged.onCCWArcExtrude({}, at(180), Z, 100, 4, 0));
  const auto mergedMoves = exported(merged).moves();
  ASSERT_EQ(mergedMoves.size(), 3u);
  EXPECT_EQ(mergedMoves[2].extrusion, 4);

  NCTable split = startedTable();
  ASSERT_TRUE(split.onLinearExtrude(at(0), 100, 0) &&
              split.onCircularExtrude({}, at(540), Z, toRadians(540), 100, 10, 0));
  const auto splitMoves = exported(split).moves();
  // These are the rapid, the extrusion at 0 and three arcs that share the 540 degrees, so the arcs
  // start at index 2.
  ASSERT_EQ(splitMoves.size(), 5u);
  std::vector<double> extrusions;
  for (std::size_t i = 2; i < splitMoves.size(); ++i) {
    extrusions.push_back(splitMoves[i].extrusion);
  }
  EXPECT_THAT(extrusions,
              testing::ElementsAre(testing::DoubleNear(10.0 / 3, 1e-12), testing::DoubleNear(20.0 / 3, 1e-12), 10.0));
}

TEST(TableArcs, ANonFiniteExtrusionIsRefused) {
  for (const double extrusion : {Math::INFINITE_VALUE, -Math::INFINITE_VALUE, Math::NOT_A_NUMBER}) {
    NCTable table = startedTable();
    EXPECT_FALSE(table.onCircularExtrude({}, at(3600), Z, toRadians(3600), 100, extrusion, 0)) << extrusion;
    EXPECT_FALSE(table.onCCWArcExtrude({}, at(90), Z, 100, extrusion, 0)) << extrusion;
    EXPECT_FALSE(table.onCWArcExtrude({}, at(-90), Z, 100, extrusion, 0)) << extrusion;
    EXPECT_FALSE(table.onLinearExtrude(at(0), 100, extrusion)) << extrusion;
    // A refused event must leave nothing behind: the two records are those of `startedTable`.
    EXPECT_EQ(table.getNumberOfRecords(), 2u);
  }
}

/// A spiral that ends on its axis has no direction there, from which an arc event could tell its sweep.
TEST(TableArcs, ASpiralThatEndsOnItsAxisKeepsItsSweep) {
  struct Case {
    NCMove::Kind kind;
    double degrees;
    Vector3D start;
    Vector3D end;
  };
  // The last case turns this round: it starts on the axis and so lacks a direction at its start.
  const Case cases[] = {{NCMove::CIRCULAR, 270, at(0), {0, 0, 0}},
                        {NCMove::CIRCULAR, -270, at(0), {0, 0, -2}},
                        {NCMove::CIRCULAR_EXTRUDE, 270, at(0), {0, 0, 0}},
                        {NCMove::CIRCULAR, 200, {0, 0, 0}, at(200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << ' ' << c.degrees);
    NCTable table;
    ASSERT_TRUE(table.onOpen() && table.onSection() && table.onRapid(c.start, 0));
    const NCMove spiral{
        .kind = c.kind, .end = c.end, .normal = Z, .sweep = toRadians(c.degrees), .feedrate = 100, .extrusion = 3};
    ASSERT_TRUE(spiral.sendTo(table));
    const auto moves = exported(table).moves();
    ASSERT_EQ(moves.size(), 2u);
    // Sweeps of 200 and 270 degrees are short enough for one arc event, but the replay must use
    // the circular kind, because that one states its sweep.
    EXPECT_EQ(moves[1].kind, c.kind);
    EXPECT_EQ(moves[1].sweep, toRadians(c.degrees));
    EXPECT_EQ(moves[1].end, c.end);
    // What a reader takes from the replayed event is the recorded path, not a straight move.
    EXPECT_NEAR(moves[1].getHelix(c.start).getSweep(), std::abs(toRadians(c.degrees)), 1e-12);
  }
}

TEST(TableArcs, OnlyASweepUpToTheLimitStaysOneArc) {
  struct Case {
    NCMove::Kind kind;
    double degrees;
    std::size_t arcs;  // none where the table refuses the sweep
  };
  // The limit lies between 358.9 and 359.5 degrees in either sense. The CCW_ARC case reaches it by
  // its end point, without a circular event. Sweeps that are not a number or as huge as 1e300 have
  // to be refused on entry.
  const Case cases[] = {
      {NCMove::CIRCULAR, 358.9, 1},         {NCMove::CIRCULAR, -359.5, 2},
      {NCMove::CCW_ARC, 359.5, 2},          {NCMove::CIRCULAR_EXTRUDE, -358.9, 1},
      {NCMove::CIRCULAR_EXTRUDE, 359.5, 2}, {NCMove::CIRCULAR, Math::NOT_A_NUMBER, 0},
      {NCMove::CIRCULAR, 1e300, 0},         {NCMove::CIRCULAR_EXTRUDE, -1e300, 0},
  };
  for (const Case& c : cases) {
    NCTable table = startedTable();
    const NCMove move{.kind = c.kind, .end = at(c.degrees), .normal = Z, .sweep = toRadians(c.degrees), .feedrate = 1};
    // The table takes only what it can give back.
    ASSERT_EQ(move.sendTo(table), c.arcs > 0) << c.degrees;
    NCRecorder target;
    EXPECT_TRUE(table.exportTo(&target, nullptr)) << c.degrees;
    // The rapid comes on top of the arcs. After a refused move it is the only one left, and the
    // export still succeeds.
    EXPECT_EQ(target.moves().size(), 1 + c.arcs) << c.degrees;
  }
}

/// Pieces of helices and spirals in any plane, either way round, merged and replayed: the path stays within the
/// tolerance of the pieces.
TEST(TableArcs, MergedPiecesOfAHelixOrASpiralReplayAsTheirPath) {
  Random random(11);
  for (int trial = 0; trial < 60; ++trial) {
    // Every third trial is a spiral. The angle stays below 31 radians, so the radius changes by
    // less than 0.62 and keeps well away from zero.
    const double widening = trial % 3 == 0 ? random.real(-0.02, 0.02) : 0;
    const double rise = random.real(-1, 1);
    const double sense = random.chance(0.5) ? 1 : -1;
    const Matrix3x3 rotation = trial % 4 == 0 ? Matrix3x3::getIdentity() : random.rotation();
    const Vector3D center = random.position(10);
    const Vector3D normal = rotation * Z;
    // The angle counts along the direction of travel and always grows; `sense` alone decides which
    // way round the path goes. Rise and widening are per radian.
    const auto point = [&](double angle) {
      const double radius = 10 + widening * angle;
      return center +
             rotation * Vector3D(radius * std::cos(sense * angle), radius * std::sin(sense * angle), rise * angle);
    };
    NCTable table;
    table.setTolerance(TOLERANCE);
    table.setAllowBigArcs(trial % 5 == 0);
    ASSERT_TRUE(table.onOpen() && table.onSection() && table.onRapid(point(0), 0));
    SampledPath original(1e-3);
    original.jumpTo(point(0));
    const double total = random.real(1, 30);
    for (double angle = 0; angle < total;) {
      // The last piece may go past `total` by up to 40 degrees, which does no harm because both
      // paths are built from the same pieces.
      const double next = angle + toRadians(random.real(2, 40));
      const Vector3D start = point(angle);
      // The centre is the start projected onto the axis, so it moves along with the rise. What a
      // piece climbs then shows as the offset of its end along the normal.
      const NCMove piece{.kind = sense > 0 ? NCMove::CCW_ARC : NCMove::CW_ARC,
                         .end = point(next),
                         .center = center + normal * Vector3D::dot(start - center, normal),
                         .normal = normal,
                         .feedrate = 100,
                         .flags = CUTTING};
      ASSERT_TRUE(piece.sendTo(table));
      original.follow(piece.getHelix(start));
      angle = next;
    }
    ASSERT_TRUE(table.onSectionEnd() && table.onClose());
    const auto moves = exported(table).moves();
    SampledPath replayed(1e-3);
    replayed.jumpTo(moves.at(0).end);
    for (std::size_t i = 1; i < moves.size(); ++i) {
      // A move holds no start of its own, so it is traced from where the move before it ended, as
      // a machine would run it.
      replayed.follow(moves[i].getHelix(replayed.getPosition()));
    }
    // At this resolution the distance is right to about 0.002, small against the limit of 0.02.
    EXPECT_LT(SampledPath::getDistanceBothWays(original, replayed), 2 * TOLERANCE) << trial;
  }
}

/// Each merge compares the new piece with the record alone; a pitch or a widening that keeps changing a little must not
/// let the record drift from the earlier pieces.
TEST(TableArcs, MergedPiecesStayWithinTheToleranceOfAPathThatSlowlyChanges) {
  struct Case {
    const char* what;
    double (*radius)(double angle);
    double (*height)(double angle);
  };
  // The 180 pieces of 10 degrees make five turns, or 31.4 radians. Over these the rise per radian
  // of the first case grows from 0.5 to about 0.63, the radius of the second from 10 to about
  // 10.5, and that of the third shrinks from 20 to about 19.6.
  const Case cases[] = {
      {"pitch rising slowly", [](double) { return 10.0; }, [](double a) { return 0.5 * a + 0.002 * a * a; }},
      {"radius growing quadratically", [](double a) { return 10 + 0.0005 * a * a; }, [](double) { return 0.0; }},
      {"both, shrinking and falling", [](double a) { return 20 - 0.0004 * a * a; },
       [](double a) { return -0.3 * a - 0.001 * a * a; }},
  };
  for (const Case& c : cases) {
    for (const double sense : {1.0, -1.0}) {
      const auto point = [&](double angle) {
        return Vector3D::getFromVector(Vector2D::getPolar(c.radius(angle), sense * angle), c.height(angle));
      };
      NCTable table;
      table.setTolerance(TOLERANCE);
      ASSERT_TRUE(table.onOpen() && table.onSection() && table.onRapid(point(0), 0));
      SampledPath original(1e-4);
      original.jumpTo(point(0));
      constexpr int PIECES = 180;
      for (int i = 0; i < PIECES; ++i) {
        const double angle = toRadians(10 * i);
        const NCMove piece{.kind = sense > 0 ? NCMove::CCW_ARC : NCMove::CW_ARC,
                           .end = point(angle + toRadians(10)),
                           .center = {0, 0, c.height(angle)},
                           .normal = Z,
                           .feedrate = 100,
                           .flags = CUTTING};
        ASSERT_TRUE(piece.sendTo(table));
        original.follow(piece.getHelix(point(angle)));
      }
      ASSERT_TRUE(table.onSectionEnd() && table.onClose());
      // Most pieces still merge.
      EXPECT_LT(table.getNumberOfRecords(), PIECES / 4u) << c.what;

      const auto moves = exported(table).moves();
      SampledPath replayed(1e-4);
      replayed.jumpTo(moves.at(0).end);
      for (std::size_t i = 1; i < moves.size(); ++i) {
        replayed.follow(moves[i].getHelix(replayed.getPosition()));
      }
      // The extra 1e-3 leaves room for the error of the sampling, which is about 2e-4 here.
      EXPECT_LT(SampledPath::getDistanceBothWays(original, replayed), TOLERANCE + 1e-3) << c.what << ' ' << sense;
    }
  }
}

/// What a merge remembers of the earlier pieces goes with the table: a copy or a moved table merges on as its source
/// would have, and a cleared table as a new one.
TEST(TableArcs, ACopyMergesOnAsItsSourceWould) {
  // Sends the pieces from `first` up to but not including `last`. The pitch rises slowly, so where
  // a record ends depends on the pieces that it has already taken in.
  const auto sendPieces = [](NCTable& table, int first, int last) {
    for (int i = first; i < last; ++i) {
      const double angle = toRadians(10 * (i + 1));
      const Vector3D end(10 * std::cos(angle), 10 * std::sin(angle), 0.5 * angle + 0.002 * angle * angle);
      ASSERT_TRUE(table.onCCWArc({}, end, Z, 100, CUTTING));
    }
  };
  const auto arcs = [](const NCTable& table) {
    std::vector<double> angles;
    for (unsigned id = 0; id < table.getNumberOfRecords(); ++id) {
      if (table.getRecord(id).type == T::TYPE_CIRCULAR) {
        angles.push_back(table.getRecord(id).circular.angle);
      }
    }
    return angles;
  };
  NCTable whole = startedTable(TOLERANCE);
  sendPieces(whole, 0, 60);
  // Sixty pieces give three records, so merging stops twice on the way. Equal angles below
  // therefore mean that it stopped at the same pieces.
  ASSERT_EQ(arcs(whole).size(), 3u);

  NCTable source = startedTable(TOLERANCE);
  sendPieces(source, 0, 45);
  NCTable copy(source);
  // Moving from a spare copy keeps `source` whole for the swap below.
  NCTable movedFrom(source);
  NCTable moved(std::move(movedFrom));
  NCTable swapped;
  swapped.swap(source);
  for (NCTable* table : {&copy, &moved, &swapped}) {
    sendPieces(*table, 45, 60);
    EXPECT_EQ(arcs(*table), arcs(whole));
  }

  copy.clear();
  // The tolerance is not set again, so the same records can only come out if `clear` keeps it; at
  // 0 the sixty pieces would stay apart.
  ASSERT_TRUE(copy.onOpen() && copy.onSection() && copy.onRapid(at(0), 0));
  sendPieces(copy, 0, 60);
  EXPECT_EQ(arcs(copy), arcs(whole));
}

}  // namespace
}  // namespace Tarn::Testing
