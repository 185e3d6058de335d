/*
 * Checks radius compensation by geometry instead of by exact texts. A contour, drawn by hand or at
 * random, goes through the filter; then the wall and the written path are both sampled, and each
 * point of the path is measured against the wall. The first move is left out on both sides, since
 * it is the approach and not part of the wall. Contours too tight for the cutter must either keep
 * the distance or be refused with one report. Further tests compare whole paths with each other:
 * scaled, mirrored, turned into the lathe plane, or with height changes at the corners.
 */
#include "Contours.h"
#include "support/PathDistance.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

constexpr double TOLERANCE = RADIUS / 1000;

/// Compensates moves given in XY, as seen through a map of the axes, and maps the result back.
std::vector<NCMove> compensate(const std::vector<NCMove>& moves, unsigned side, const Matrix3x3& axes = {},
                               const NCContext& context = {}) {
  return withinTimeLimit([=] {
    const auto mapped = [](NCMove move, const Matrix3x3& m) {
      move.end = m * move.end;
      move.center = m * move.center;
      // A normal turns with the sense of rotation. Under a mirror in Y the matrix leaves Z as it
      // is, and the determinant of -1 makes it -Z, so a counter-clockwise arc becomes a clockwise
      // one, as its mirror image is.
      move.normal = m * move.normal * m.getDeterminant();
      return move;
    };
    Compensating run(context);
    for (NCMove move : moves) {
      move.flags |= side;
      EXPECT_TRUE(mapped(move, axes).sendTo(run.filter));
    }
    run.finish();
    std::vector<NCMove> result = run.out.moves();
    for (NCMove& move : result) {
      // The transpose undoes the map just because the maps used here are mirrors and rotations.
      // With a scale other than 1 or -1 the result would not come back to the contour's own size.
      move = mapped(move, axes.getTranspose());
    }
    return result;
  });
}

/// Points along everything after the first move.
std::vector<Vector3D> samplePastApproach(const std::vector<NCMove>& moves, int perMove) {
  std::vector<Vector3D> points;
  // Each move gives `perMove + 1` points from t = 0 to t = 1, so a joint appears twice. Fewer than
  // two moves give no points. Tests that compare two samplings by index rely on both paths having
  // equally many moves.
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const Vector3D& start = moves[i - 1].end;
    const Helix helix = moves[i].getHelix(start);
    for (int k = 0; k <= perMove; ++k) {
      const double t = static_cast<double>(k) / perMove;
      points.push_back(moves[i].isCircular() ? helix.getP(t) : start + (moves[i].end - start) * t);
    }
  }
  return points;
}

/// The distance to the nearest chord of a polyline, positive on its left.
double signedDistance(const std::vector<Vector3D>& polyline, const Vector3D& point) {
  // Keeps the smallest squared distance so far and the side that goes with it; chords that tie
  // within 1e-9 add their sides. Take (0, 0), (10, 0), (5, -5) and the point (12, -1), which is
  // nearest to the corner from both chords. The first chord alone says right, -1, and the second
  // left, about 2.12. The sum is positive, so the point is on the left, outside the sharp corner.
  double best2 = Math::INFINITE_VALUE;
  double side = 0;
  for (std::size_t i = 1; i < polyline.size(); ++i) {
    const double distance2 = Line(polyline[i - 1], polyline[i]).getSquareSegmentDistance(point);
    const double chordSide = Vector3D::cross((polyline[i] - polyline[i - 1]).getNormalized(), point - polyline[i]).z;
    // Two chords are equally near at a corner, and together they know the side.
    side = distance2 < best2 - 1e-9 ? chordSide : distance2 < best2 + 1e-9 ? side + chordSide : side;
    best2 = std::min(best2, distance2);
  }
  return std::copysign(std::sqrt(best2), side);
}

/// The cutter keeps its radius from the contour, touches it, and is given no arc that a control would reject.
void expectNoGouge(const Contour& contour, unsigned side, bool checkSide = true) {
  const std::vector<NCMove> output = compensate(contour.moves, side);
  // The wall is a polyline, and its chords must stay much closer to the arcs than the tolerance of
  // 0.002. On a full circle of radius 10 a chord spans 1.5 degrees and misses the arc by about
  // 0.0009. The output itself needs fewer points.
  const std::vector<Vector3D> wall = samplePastApproach(contour.moves, 240);
  for (const Vector3D& point : samplePastApproach(output, 12)) {
    const double distance = signedDistance(wall, point) * (side == LEFT ? 1 : -1);
    // Checked both ways: a smaller distance means a cut into the wall, a larger one means material
    // left standing. For the right side the sign was turned above, so the expected value is the
    // positive radius on either side.
    ASSERT_NEAR(checkSide ? distance : std::abs(distance), RADIUS, TOLERANCE) << "at " << point;
  }
  for (std::size_t i = 1; i < output.size(); ++i) {
    if (output[i].isCircular()) {
      const Helix arc = output[i].getHelix(output[i - 1].end);
      EXPECT_NEAR(arc.getStartRadius(), arc.getEndRadius(), TOLERANCE);
      EXPECT_GT(arc.getSweep(), 0);
    }
  }
  EXPECT_NEAR(distance(output.back().end, contour.moves.back().end), RADIUS, 1e-9);
}

/// Lines and arcs that are long beside the cutter, with sharp, slight and no corners, heading roughly along X.
Contour randomContour(Random& random) {
  Contour contour;
  contour.line(12);
  for (int i = 0; i < 12; ++i) {
    // No corner, a slight kink or a sharp corner. The sharp one leans against the current heading:
    // at 40 degrees it is drawn from -80 to 40, which brings the contour back towards X.
    const double corners[] = {0, random.real(-1.5, 1.5), random.real(-60, 60) - contour.heading() / 2};
    contour.turn(std::clamp(corners[random.below(3)], -80.0, 80.0));
    if (random.chance(0.5)) {
      contour.line(random.real(10, 40));
    } else {
      // The sign is drawn against the heading as well. Above 30 degrees the second number is
      // negative whatever is drawn, so the arc bends right and back towards X; below -30 it bends
      // left.
      contour.arc(random.real(15, 30), std::copysign(random.real(40, 60), random.real(-30, 30) - contour.heading()));
    }
  }
  return contour;
}

TEST(RadiusCompensation, KeepsItsDistanceFromHandMadeContours) {
  Contour facetted;
  facetted.line(20);
  // Nine turns here and one after the loop make 90 degrees. Facets of 0.15 at 9 degrees follow a
  // fillet of radius about 0.96, tighter than the cutter, so on the inside the whole row has to be
  // trimmed away.
  for (int i = 0; i < 9; ++i) {
    facetted.turn(9).line(0.15);
  }
  facetted.turn(9).line(20);

  const std::pair<const char*, Contour> contours[] = {
      {"steps, longer than the window", Contour().line(100).turn(90).line(100).turn(-90).line(100)},
      {"outside corner after the approach", Contour().turn(-90).line(20).turn(45).line(20)},
      {"fillets tighter than the cutter", Contour().line(20).arc(1, 90).line(20).arc(2.0005, -90).line(20)},
      {"facetted fillet", facetted},
      {"small chamfer", Contour().line(20).turn(45).line(0.5).turn(45).line(20)},
      {"small round notch", Contour().line(20).turn(-60).arc(1, 120).turn(-60).line(20)},
      {"arcs meeting in a point", Contour().arc(20, -60).turn(100).arc(20, -60).turn(-30).line(20)},
      {"tiny arc after a slight kink",
       Contour().line(20).turn(0.9).arc(5, 0.05).line(20).turn(-0.9).arc(5, -0.05).line(20)},
      {"full circle", Contour().arc(10, 360)},
      {"facetted inside corner, facets shorter than the radius",
       Contour().line(20).turn(20).line(0.5).turn(20).line(0.5).turn(20).line(0.5).turn(20).line(20)},
      {"notch narrower than the cutter", Contour().line(20).turn(60).line(1).turn(-120).line(1).turn(60).line(20)},
      {"round-bottomed notch", Contour().line(20).turn(70).line(1).arc(0.4, -140).line(1).turn(70).line(20)},
      {"outside corner, a very short line and a kink back",
       Contour().line(20).turn(-80).line(0.0002).turn(60).line(20)},
      {"outside corner, a very short arc and a kink back",
       Contour().line(20).turn(-80).arc(3, -0.004).turn(50).line(20)},
  };
  for (const auto& [name, contour] : contours) {
    for (const unsigned side : {LEFT, RIGHT}) {
      SCOPED_TRACE(std::string(name) + (side == LEFT ? ", left" : ", right"));
      expectNoGouge(contour, side);
    }
  }
}

TEST(RadiusCompensation, KeepsItsDistanceAroundAnArcBetweenTwoLines) {
  // Tighter and wider than the cutter, on either side, tangent or met at a corner. Each contour turns less than a
  // right angle from the first line, so that it cannot come back near itself.
  for (const double before : {-60, -20, 0, 20, 60}) {
    // The values close to the cutter's radius matter most. On the inside, an arc of radius 2
    // shrinks to a point, 2.0011 leaves an offset arc of 0.0011, which is below the tolerance, and
    // 2.01 leaves one of 0.01.
    for (const double radius : {0.3, 1.0, 2.0, 2.0011, 2.01, 3.0, 10.0}) {
      for (const double degrees : {-120, -45, -5, 5, 45, 120}) {
        for (const double after : {-60, 0, 60}) {
          Contour contour;
          contour.line(20).turn(before).arc(radius, degrees).turn(after);
          const double heading = contour.heading();
          if (std::abs(before) > 90 || std::abs(before + degrees) > 90 || std::abs(heading) > 90) {
            continue;
          }
          contour.line(20);
          for (const unsigned side : {LEFT, RIGHT}) {
            SCOPED_TRACE(testing::Message() << before << " " << radius << " " << degrees << " " << after << " "
                                            << (side == LEFT ? "left" : "right"));
            expectNoGouge(contour, side);
          }
        }
      }
    }
  }
}

TEST(RadiusCompensation, GoesAroundThePointOfAReversal) {
  for (const unsigned side : {LEFT, RIGHT}) {
    const double away = side == LEFT ? 1 : -1;
    // After a half turn the second line lies on the first, so the nearest chords disagree about
    // the side. The sign means nothing there, and just the distance is checked. `away` mirrors the
    // arcs, so both sides of the cutter see the same shapes.
    expectNoGouge(Contour().line(20).turn(180).line(15), side, false);
    expectNoGouge(Contour().line(20).turn(180).arc(10, 60 * away), side, false);
    expectNoGouge(Contour().arc(10, 60 * away).turn(180).line(8), side, false);
    // And stays out of the wedge when it is on the inside.
    expectNoGouge(Contour().line(40).turn(180).arc(20, -80 * away), side);
  }
}

TEST(RadiusCompensation, KeepsItsDistanceFromRandomContours) {
  Random random;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    expectNoGouge(randomContour(random), i % 2 ? LEFT : RIGHT);
  }
}

/// Short lines and small arcs, against which the offsets cross over several moves. The contour never turns back, so
/// it cannot cross itself.
Contour smallFeatures(Random& random) {
  Contour contour;
  contour.line(12);
  for (int i = 0; i < 8; ++i) {
    double turn, radius = 0, degrees = 0;
    // Draws again until the heading stays within 85 degrees both before and after the arc. At a
    // heading of 50, a turn of 40 would give 90 and is thrown away together with its radius and
    // its sweep.
    do {
      turn = random.real(-80, 80);
      radius = random.chance(0.5) ? random.real(0.5, 8) : 0;
      degrees = radius > 0 ? random.real(-120, 120) : 0;
    } while (std::abs(contour.heading() + turn) > 85 || std::abs(contour.heading() + turn + degrees) > 85);
    contour.turn(turn);
    if (radius > 0) {
      contour.arc(radius, degrees);
    } else {
      contour.line(random.real(0.3, 8));
    }
  }
  return contour.line(12);
}

TEST(RadiusCompensation, KeepsItsDistanceFromSmallFeatures) {
  Random random(7);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    expectNoGouge(smallFeatures(random), i % 2 ? LEFT : RIGHT);
  }
}

TEST(RadiusCompensation, TreatsASmallCutterAsALargeOne) {
  // As with a jet of small kerf, or a small cutter in inches. The contours are those that keep their distance above.
  constexpr double SHRINK = 100;
  // The same seed, calls and sides as in the test above give its first 100 contours again, so
  // changing the seed or the draws here breaks that link. Each is run at full size and at a
  // hundredth, where the shortest line is 0.003. A length limit that ignored the cutter's size
  // would show up as a different number of moves.
  Random random(7);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    const unsigned side = i % 2 ? LEFT : RIGHT;
    const Contour contour = smallFeatures(random);
    const std::vector<Vector3D> expected = samplePastApproach(compensate(contour.moves, side), 2);
    const std::vector<NCMove> output = withinTimeLimit([=] {
      Compensating small({}, cutter(RADIUS / SHRINK));
      for (NCMove move : contour.moves) {
        move.end = move.end / SHRINK;
        move.center = move.center / SHRINK;
        move.flags |= side;
        EXPECT_TRUE(move.sendTo(small.filter));
      }
      small.finish();
      return small.out.moves();
    });
    const std::vector<Vector3D> points = samplePastApproach(output, 2);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      ASSERT_THAT(points[k] * SHRINK, IsNear(expected[k], 1e-6));
    }
  }
}

/// Sends the contour with a line number before each move, and answers whether every event was taken, with the
/// reports that came of it.
std::pair<bool, std::vector<std::string>> compensateReporting(const Contour& contour, unsigned side) {
  return withinTimeLimit([=] {
    // Has to exist before the moves are sent, since a report can come with any of them. Sending
    // stops at the first refusal, and the section is ended just when all moves were taken: a gouge
    // in moves still held back comes out there.
    ExpectedReports reports;
    Compensating run;
    bool accepted = true;
    for (std::size_t i = 0; i < contour.moves.size() && accepted; ++i) {
      NCMove move = contour.moves[i];
      move.flags |= side;
      accepted = run.filter.onLineNumber(static_cast<unsigned>(i + 1)) && move.sendTo(run.filter);
    }
    accepted = accepted && run.filter.onSectionEnd();
    return std::pair(accepted, reports.take());
  });
}

// The slot of 3 is narrower than the cutter's 4, and so is the neck. In the wedge the sides are 10
// degrees apart, so their offsets would meet 2 / tan(5) = 22.9 from the tip, beyond the ends of
// the sides at 20. The slot at the end of the test is 5 wide and lets the cutter in.
TEST(RadiusCompensation, RefusesAPathThatCutsIntoTheContour) {
  // Each feature is too small for a cutter of radius 2, and lies where trimming cannot cut it out.
  const std::tuple<const char*, Contour, unsigned> contours[] = {
      {"slot narrower than the cutter and deeper than the loop limit",
       Contour().line(20).turn(-90).line(20).turn(90).line(3).turn(90).line(20).turn(-90).line(20), LEFT},
      {"wedge whose sides end before their offsets meet", Contour().line(20).turn(170).line(20).turn(-90).line(20),
       LEFT},
      {"neck between two pockets, narrower than the cutter",
       Contour().line(20).turn(90).line(30).turn(-90).line(3).turn(-90).line(30).turn(90).line(20), RIGHT},
  };
  for (const auto& [name, contour, side] : contours) {
    SCOPED_TRACE(name);
    const auto [accepted, reports] = compensateReporting(contour, side);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(reports.size(), 1u);
    unsigned line = 0;
    EXPECT_EQ(std::sscanf(reports[0].c_str(), "Gouge at line %u.", &line), 1) << reports[0];
    EXPECT_GE(line, 2u);
    EXPECT_LE(line, contour.moves.size());
  }
  // A slot that the cutter fits into is cut.
  EXPECT_TRUE(compensateReporting(
                  Contour().line(20).turn(-90).line(20).turn(90).line(5).turn(90).line(20).turn(-90).line(20), LEFT)
                  .first);
}

TEST(RadiusCompensation, TakesContoursWrittenToFourDecimals) {
  // Rounding leaves the ends of an arc at different distances from its centre, and tangent joints slightly kinked.
  const auto rounded = [](const Vector3D& v) {
    const auto round = [](double x) { return std::round(x * 1e4) / 1e4; };
    return Vector3D(round(v.x), round(v.y), round(v.z));
  };
  Random random(13);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    const unsigned side = i % 2 ? LEFT : RIGHT;
    // `i % 4` and `i % 2` together give each kind of contour on each side in turn.
    Contour contour = i % 4 < 2 ? randomContour(random) : smallFeatures(random);
    for (NCMove& move : contour.moves) {
      move.end = rounded(move.end);
      move.center = rounded(move.center);
    }
    const auto [accepted, reports] = compensateReporting(contour, side);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(reports.empty());
    const std::vector<Vector3D> wall = samplePastApproach(contour.moves, 240);
    for (const Vector3D& point : samplePastApproach(compensate(contour.moves, side), 12)) {
      // Just the lower limit is checked. The moves are compensated a second time here because
      // `compensateReporting` keeps the answer and the reports, not the path.
      ASSERT_GE(std::abs(signedDistance(wall, point)), RADIUS - TOLERANCE) << "at " << point;
    }
  }
}

/// Slots, V-shaped grooves and necks between pockets, of random sizes about that of the cutter, cut into the
/// material on the right of `side`, and thin walls that stand out of it. The contour keeps heading along X.
Contour smallFeaturesAcross(Random& random, unsigned side) {
  // A turn by `90 * in` goes into the material on either side. In each case below the turns add up
  // to zero, so the next feature starts with the contour heading along X again.
  const double in = side == LEFT ? -1 : 1;
  Contour contour;
  contour.line(12);
  for (int i = 0; i < 3; ++i) {
    switch (random.below(4)) {
      case 0: {
        const double depth = random.real(2, 16);
        contour.turn(90 * in).line(depth).turn(-90 * in).line(random.real(1, 7)).turn(-90 * in).line(depth);
        contour.turn(90 * in);
        break;
      }
      case 1: {
        // `half` is half the opening angle of the groove. With 30 the contour turns 60 inwards,
        // 120 back at the bottom and 60 at the top, which leaves walls 60 degrees apart.
        const double half = random.real(5, 40), length = random.real(2, 12);
        contour.turn((90 - half) * in).line(length).turn(-(180 - 2 * half) * in).line(length);
        contour.turn((90 - half) * in);
        break;
      }
      case 2: {
        // A channel leads in, a shoulder goes back under the surface, and the chamber goes deeper.
        // The bottom is two shoulders plus 1 to 7 long; the shoulders cancel out, so the channel
        // is 1 to 7 wide. Below 4 the cutter does not fit through it, however wide the chamber is.
        const double channel = random.real(1, 6), shoulder = random.real(1, 5), chamber = random.real(4, 10);
        contour.turn(90 * in).line(channel).turn(90 * in).line(shoulder).turn(-90 * in).line(chamber);
        contour.turn(-90 * in).line(2 * shoulder + random.real(1, 7)).turn(-90 * in).line(chamber).turn(-90 * in);
        contour.line(shoulder).turn(90 * in).line(channel).turn(90 * in);
        break;
      }
      default: {
        const double height = random.real(2, 10);
        contour.turn(-90 * in).line(height).turn(90 * in).line(random.real(0.2, 2)).turn(90 * in).line(height);
        contour.turn(-90 * in);
      }
    }
    contour.line(random.real(5, 15));
  }
  return contour;
}

TEST(RadiusCompensation, KeepsItsDistanceFromSmallFeaturesOrRefuses) {
  Random random(3);
  int kept = 0, refused = 0;
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const unsigned side = i % 2 ? LEFT : RIGHT;
    const Contour contour = smallFeaturesAcross(random, side);
    const auto [accepted, reports] = compensateReporting(contour, side);
    if (!accepted) {
      ++refused;
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_TRUE(reports[0].starts_with("Gouge at line ")) << reports[0];
      continue;
    }
    ++kept;
    EXPECT_TRUE(reports.empty());
    const std::vector<Vector3D> wall = samplePastApproach(contour.moves, 240);
    for (const Vector3D& point : samplePastApproach(compensate(contour.moves, side), 12)) {
      ASSERT_GE(std::abs(signedDistance(wall, point)), RADIUS - TOLERANCE) << "at " << point;
    }
  }
  // Both outcomes have to occur often enough. Otherwise a filter that refuses everything, or a
  // generator that draws just easy shapes, would pass unnoticed.
  EXPECT_GE(kept, 30);
  EXPECT_GE(refused, 30);
}

TEST(RadiusCompensation, TakesTheRosetteOnEitherSide) {
  // A lap of the common workload: 2000 short lines, whose turns are slight where it bends away from the cutter.
  std::vector<NCMove> lap;
  for (int i = 1; i <= 2000; ++i) {
    const double t = Math::TWO_PI * i / 2000, r = 40 + 8 * std::sin(7 * t);
    lap.push_back({.kind = NCMove::LINEAR, .end = {r * std::cos(t), r * std::sin(t), 0}, .feedrate = 1000});
  }
  Contour rosette;
  // Replaces the approach that the constructor drew; the lap's first move becomes the approach.
  // The contour's own position stays at (10, 0), so `line()` or `arc()` must not be added after
  // this. The chords are roughly 0.1 to 0.22 long, far shorter than the radius.
  rosette.moves = lap;
  const std::vector<Vector3D> wall = samplePastApproach(rosette.moves, 1);
  for (const unsigned side : {LEFT, RIGHT}) {
    const auto [accepted, reports] = compensateReporting(rosette, side);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(reports.empty());
    for (const Vector3D& point : samplePastApproach(compensate(rosette.moves, side), 2)) {
      ASSERT_GE(std::abs(signedDistance(wall, point)), RADIUS - TOLERANCE) << "at " << point;
    }
  }
}

/// The track in the plane, without its heights.
SampledPath getTrackInPlane(const std::vector<NCMove>& moves) {
  SampledPath track(1e-4);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    NCMove move = moves[i];
    // The centre has to be flattened together with the end. With just one of them at zero the arc
    // would keep a height that the track is meant to leave out.
    move.end.z = move.center.z = 0;
    if (i == 0) {
      track.jumpTo(move.end);
    } else if (move.isCircular()) {
      track.follow(move.getHelix(track.getPosition()));
    } else {
      track.lineTo(move.end);
    }
  }
  return track;
}

TEST(RadiusCompensation, KeepsItsTrackWhateverHappensAtTheCorners) {
  Random random(5);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const unsigned side = i % 2 ? LEFT : RIGHT;
    const Contour contour = randomContour(random);
    const std::vector<NCMove> expected = compensate(contour.moves, side);
    // Drawn before the run, since the lambda works on constant copies and cannot draw from
    // `random` itself.
    std::vector<unsigned> choices;
    for (std::size_t k = 0; k < contour.moves.size(); ++k) {
      choices.push_back(random.below(6));
    }
    const std::vector<NCMove> output = withinTimeLimit([=] {
      Compensating run;
      double depth = 0;
      for (std::size_t k = 0; k < contour.moves.size(); ++k) {
        NCMove move = contour.moves[k];
        move.flags |= side;
        move.end.z = move.center.z = depth;
        EXPECT_TRUE(move.sendTo(run.filter));
        // 0 dwells, 1 plunges at the corner, 2 lets the next move ramp down by 0.5 on its way, 3
        // sends events that move nothing, and 4 and 5 do nothing. None of this may change the path
        // as seen in XY.
        switch (choices[k]) {
          case 0: EXPECT_TRUE(run.filter.onDwell(1, 0)); break;
          case 1:
            EXPECT_TRUE(run.filter.onLinear(Vector3D::getFromVector(move.end.getXY(), depth -= 1), 50, side));
            break;
          case 2: depth -= 0.5; break;
          case 3:
            EXPECT_TRUE(run.filter.onComment("between") && run.filter.onSpindleSpeed(1000) &&
                        run.filter.onLineNumber(i) && run.filter.onCommand(NCStream::START_SPINDLE));
            break;
        }
      }
      run.finish();
      return run.out.moves();
    });
    EXPECT_LT(SampledPath::getDistanceBothWays(getTrackInPlane(expected), getTrackInPlane(output)), 1e-3);
  }
}

/// The heights that a path passes through, in turn, each once until it changes.
std::vector<double> getHeightsInTurn(double start, const std::vector<NCMove>& moves) {
  std::vector<double> heights{start};
  for (const NCMove& move : moves) {
    if (move.end.z != heights.back()) {
      heights.push_back(move.end.z);
    }
  }
  return heights;
}

TEST(RadiusCompensation, KeepsEveryHeightChangeInTrimmedCorners) {
  // At corners, of which about half are inside ones, the tool lifts clear and comes back, or goes down a step, or
  // stays up. Every contour move is level, so the output must have no ramp and pass through the same heights.
  Random random(11);
  int changes = 0;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    const unsigned side = i % 2 ? LEFT : RIGHT;
    const Contour contour = randomContour(random);
    std::vector<NCMove> program;
    double depth = 0;
    for (NCMove move : contour.moves) {
      move.end.z = move.center.z = depth;
      program.push_back(move);
      const double lift = random.real(1, 5);
      // 0 raises the level and stays up, 1 lifts and then falls through to the step down, 2 goes
      // down, 3 stays. From 0 with a lift of 3, case 1 passes the heights 0, 3 and -0.5. The check
      // after the switch adds the vertical move to the new level.
      switch (random.below(4)) {
        case 0: depth += lift; break;
        case 1:
          program.push_back({.kind = NCMove::LINEAR, .end = move.end + Vector3D(0, 0, lift), .feedrate = 50});
          [[fallthrough]];
        case 2: depth -= 0.5; break;
      }
      if (move.end.z != depth) {
        program.push_back(
            {.kind = NCMove::LINEAR, .end = Vector3D::getFromVector(move.end.getXY(), depth), .feedrate = 50});
      }
    }
    const std::vector<NCMove> output = withinTimeLimit([=] {
      Compensating run;
      for (NCMove move : program) {
        move.flags |= side;
        EXPECT_TRUE(move.sendTo(run.filter));
      }
      run.finish();
      return run.out.moves();
    });
    const std::vector<double> heights = getHeightsInTurn(0, program);
    changes += static_cast<int>(heights.size());
    EXPECT_EQ(getHeightsInTurn(0, output), heights);
    Vector3D at;
    for (const NCMove& move : output) {
      if (distance(at.getXY(), move.end.getXY()) > 1e-9) {
        EXPECT_EQ(at.z, move.end.z) << "a ramp to " << move.end;
      }
      at = move.end;
    }
  }
  // Makes sure that the comparison above had something to compare. The starting height of each of
  // the 60 contours is counted too.
  EXPECT_GT(changes, 400);
}

TEST(RadiusCompensation, KeepsTheHeightOfAHelixTooTightForTheCutter) {
  for (const auto& [radius, degrees] : {std::pair(1.0, 90.0), {0.5, 150.0}, {2.0005, 45.0}}) {
    for (const unsigned side : {LEFT, RIGHT}) {
      SCOPED_TRACE(testing::Message() << radius << " " << degrees << (side == LEFT ? " left" : " right"));
      Contour contour;
      contour.line(20).arc(radius, side == LEFT ? degrees : -degrees).line(20);
      // Moves 0 and 1 are the lines before the arc, 2 is the arc and 3 the line after it. The arc
      // goes down by 1 and the last line stays at that level. With the arc's offset gone there is
      // no travel left to descend on, so the drop must be vertical at the corner.
      contour.moves[2].end.z = contour.moves[3].end.z = -1;
      const std::vector<NCMove> output = compensate(contour.moves, side);
      EXPECT_EQ(getHeightsInTurn(0, output), std::vector<double>({0, -1}));
      for (std::size_t i = 1; i < output.size(); ++i) {
        if (distance(output[i - 1].end.getXY(), output[i].end.getXY()) > 1e-9) {
          EXPECT_EQ(output[i - 1].end.z, output[i].end.z) << "a ramp to " << output[i].end;
        }
      }
    }
  }
}

TEST(RadiusCompensation, IsTheSameInAMirrorAndOnALathe) {
  NCContext lathe;
  lathe.setType(NCContext::TYPE_TURNING);
  Random random;
  for (int i = 0; i < 50; ++i) {
    const std::vector<NCMove> moves = (i % 2 ? randomContour(random) : smallFeatures(random)).moves;
    const std::vector<Vector3D> expected = samplePastApproach(compensate(moves, LEFT), 2);
    // A mirror swaps the sides, so the left of the contour is compared with the right of its
    // image. On the lathe the contour is turned into the lathe's plane and keeps its side.
    // `compensate` maps both results back, so the points can be compared one by one.
    for (const auto& other : {compensate(moves, RIGHT, Matrix3x3::getScale(1, -1, 1)),
                              compensate(moves, LEFT, NCContext::getZX2XYTransform().getTranspose(), lathe)}) {
      const std::vector<Vector3D> points = samplePastApproach(other, 2);
      ASSERT_EQ(points.size(), expected.size());
      for (std::size_t k = 0; k < points.size(); ++k) {
        ASSERT_THAT(points[k], IsNear(expected[k]));
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
