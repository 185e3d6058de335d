// The approach of a run and the first move of its contour: where the approach ends, what may stand between the two,
// and which first moves the cutter cannot follow.

#include <optional>

#include "Clearance.h"

namespace Tarn::Testing {
namespace {

/// A move, or a dwell where `dwell` is set.
struct Step {
  NCMove move;
  std::optional<double> dwell;
};

Step line(const Vector3D& end, unsigned side) {
  return {{.kind = NCMove::LINEAR, .end = end, .feedrate = 100, .flags = side}};
}
Step arc(NCMove::Kind kind, const Vector3D& center, const Vector3D& end, unsigned side) {
  return {{.kind = kind, .end = end, .center = center, .normal = Vector3D::Z, .feedrate = 100, .flags = side}};
}
Step dwell() { return {{}, 0.5}; }

struct Written {
  bool accepted = false;
  std::vector<std::string> reports;
  std::vector<NCEvent> events;
};

/// Sends the steps, each after its line number from 1 on, to a cutter that starts at `start`.
Written compensate(double radius, const Vector3D& start, const std::vector<Step>& steps) {
  ExpectedReports reports;
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  bool accepted = filter.onOpen() && filter.onTool(cutter(radius)) && filter.onSection() && filter.onRapid(start, 0);
  out.events.clear();
  for (std::size_t i = 0; i < steps.size() && accepted; ++i) {
    const Step& step = steps[i];
    accepted = filter.onLineNumber(static_cast<unsigned>(i + 1)) &&
               (step.dwell ? filter.onDwell(*step.dwell, 0) : step.move.sendTo(filter));
  }
  accepted = accepted && filter.onSectionEnd();
  std::erase_if(out.events, [](const NCEvent& e) { return e.name == "onLineNumber" || e.name == "onSectionEnd"; });
  return {accepted, reports.take(), out.events};
}

std::vector<NCMove> movesOf(const std::vector<NCEvent>& events) {
  std::vector<NCMove> moves;
  for (const NCEvent& event : events) {
    if (event.move) {
      moves.push_back(*event.move);
    }
  }
  return moves;
}

/// The points in the plane that the path runs through, each once until it changes.
std::vector<Vector2D> getTrack(const std::vector<NCEvent>& events) {
  std::vector<Vector2D> track;
  for (const NCMove& move : movesOf(events)) {
    if (track.empty() || distance(track.back(), move.end.getXY()) > 1e-12) {
      track.push_back(move.end.getXY());
    }
  }
  return track;
}

/// The programmed moves of a compensated run: those with a side, from the approach on.
std::vector<PlaneMove> getContour(const Vector3D& start, const std::vector<Step>& steps) {
  std::vector<NCMove> moves;
  Vector3D at = start;
  for (const Step& step : steps) {
    if (step.dwell) {
      continue;
    }
    if (step.move.flags & (LEFT | RIGHT)) {
      moves.push_back(step.move);
    } else if (moves.empty()) {
      at = step.move.end;
    }
  }
  return inPlane(at, moves);
}

TEST(RadiusCompensation, RefusesAnArcTooTightForTheCutterAsTheFirstMoveOfTheContour) {
  // Tool diameter 3, left: a lead-in to (0, 0), then a half turn of radius 1 towards the cutter. The approach has no
  // offset start of that arc to run to; leaving the arc out would stop the cutter 0.8 from it, where it must keep 1.5.
  const Step plunge = line({-5, 0, -1}, 0), leadIn = line({0, 0, -1}, LEFT), off = line({3, 0, -1}, 0);
  const Step tight = arc(NCMove::CCW_ARC, {-1, 0, -1}, {-2, 0, -1}, LEFT);
  const Step tightRight = arc(NCMove::CW_ARC, {-1, 0, -1}, {-2, 0, -1}, RIGHT);
  struct Case {
    const char* name;
    double radius;
    std::vector<Step> steps;
    const char* report;
  };
  const Case cases[] = {
      {"with a dwell after it", 1.5, {plunge, leadIn, tight, dwell(), off}, "Gouge at line 3."},
      {"alone", 1.5, {plunge, leadIn, tight, off}, "Gouge at line 3."},
      {"tighter than the cutter by just more than the margin",
       1.0011,
       {plunge, leadIn, tight, off},
       "Gouge at line 3."},
      {"after a dwell and a retract",
       1.5,
       {plunge, leadIn, dwell(), line({0, 0, 5}, LEFT), line({0, 0, -1}, LEFT), tight, off},
       "Gouge at line 6."},
      {"on the right", 1.5, {plunge, line({0, 0, -1}, RIGHT), tightRight, off}, "Gouge at line 3."},
      {"where the run begins", 1.5, {plunge, line({0, 0, -1}, 0), tight, off}, "Gouge at line 3."},
  };
  for (const auto& [name, radius, steps, report] : cases) {
    SCOPED_TRACE(name);
    const Written run = compensate(radius, {-5, 0, 5}, steps);
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.reports, std::vector<std::string>({report}));
  }
  // An arc the cutter follows, in the same place, is cut at its offset.
  const Written followed = compensate(0.5, {-5, 0, 5}, {plunge, leadIn, tight, off});
  EXPECT_TRUE(followed.accepted);
  const std::vector<NCMove> moves = movesOf(followed.events);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_THAT(moves[1].end, IsNear(Vector3D(-0.5, 0, -1)));
  EXPECT_EQ(moves[2].kind, NCMove::CCW_ARC);
  EXPECT_THAT(moves[2].end, IsNear(Vector3D(-1.5, 0, -1)));
}

TEST(RadiusCompensation, TakesAnArcThatTheCutterFitsAsTheFirstMoveOfTheContour) {
  // Cutter radius 0.75, margin 7.5e-4: the corner of a pocket rounded to the cutter's radius, to within the margin, a
  // quarter turn towards the cutter after an approach or as the move that switches compensation on. The cutter cuts
  // the whole round and keeps its radius from it and from the wall after it. A round tighter than that is refused.
  const double radius = 0.75;
  for (const double bend : {0.7501, 0.75, 0.7493, 0.7492}) {
    for (const unsigned side : {RIGHT, LEFT}) {
      for (const bool onTheArc : {false, true}) {
        SCOPED_TRACE(testing::Message() << bend << (side == LEFT ? " left" : " right")
                                        << (onTheArc ? ", switched on at the arc" : ", after an approach"));
        const double mirror = side == LEFT ? -1 : 1;
        const Vector3D center(0, -mirror * bend, 0), end(bend, -mirror * bend, 0);
        const Step round = arc(side == LEFT ? NCMove::CCW_ARC : NCMove::CW_ARC, center, end, side);
        const Step wall = line({bend, -mirror * 5, 0}, side);
        const std::vector<Step> steps{line({0, 0, 0}, onTheArc ? 0 : side), round, wall,
                                      line({bend, -mirror * 5, 5}, 0)};
        const Written run = compensate(radius, {-5, 0, 0}, steps);
        if (bend < radius - getMargin(radius)) {
          EXPECT_FALSE(run.accepted);
          EXPECT_EQ(run.reports, std::vector<std::string>({"Gouge at line 2."}));
          continue;
        }
        EXPECT_TRUE(run.reports.empty()) << run.reports[0];
        ASSERT_TRUE(run.accepted);
        std::vector<NCMove> moves = movesOf(run.events);
        moves.pop_back();  // the retract without a side
        if (onTheArc) {
          moves.erase(moves.begin());  // the move onto the contour without a side
        }
        const std::vector<PlaneMove> path = inPlane(onTheArc ? Vector3D() : Vector3D(-5, 0, 0), moves);
        const std::vector<PlaneMove> walls = inPlane({}, {NCMove(), round.move, wall.move});
        EXPECT_GE(getClearance(walls, path, radius), radius - getMargin(radius));
        // The whole round is cut: the cutter comes within its radius of every point of it.
        for (int k = 0; k <= 100; ++k) {
          const Vector2D point = walls[1].getPoint(k / 100.0);
          double nearest = Math::INFINITE_VALUE;
          for (const PlaneMove& move : path) {
            nearest = std::min(nearest, move.getDistance(point));
          }
          EXPECT_LE(nearest, radius + getMargin(radius)) << k;
        }
        EXPECT_THAT(moves.back().end, IsNear(Vector3D(bend - radius, -mirror * 5, 0)));
      }
    }
  }
}

/// Checks that the moves and dwells `inserted` after the approach of `without` leave the run as it was, and stand
/// between the approach and the first wall, where the approach ends.
void expectInPlaceAtTheApproachEnd(const Written& run, const Written& without, const std::vector<Step>& inserted) {
  EXPECT_TRUE(run.accepted);
  EXPECT_TRUE(run.reports.empty()) << run.reports[0];
  EXPECT_EQ(getTrack(run.events), getTrack(without.events));
  ASSERT_EQ(run.events.size(), without.events.size() + inserted.size());
  const Vector2D approachEnd = without.events[0].move->end.getXY();
  for (std::size_t k = 0; k < inserted.size(); ++k) {
    const NCEvent& event = run.events[1 + k];
    EXPECT_EQ(event.name, inserted[k].dwell ? "onDwell" : "onLinear");
    if (event.move) {
      EXPECT_EQ(event.move->end, Vector3D::getFromVector(approachEnd, inserted[k].move.end.z));
    }
  }
}

TEST(RadiusCompensation, MovesAlongTheToolAxisAfterTheApproachLeaveItAsItIs) {
  // Tool diameter 0.3428, right: a lead-in to (0, 0), then two walls. A retract and a plunge, or a dwell, after the
  // lead-in happen where the approach ends, at the first wall's offset start, and change nothing else.
  const std::vector<Step> walls{line({1.9377, 0.4321, 0}, RIGHT), line({3.4701, 0.2126, 0}, RIGHT),
                                line({3.4701, 0.2126, 5}, 0)};
  const std::vector<Step> between[] = {
      {line({0, 0, 0.4944}, RIGHT), line({0, 0, 0}, RIGHT)},
      {dwell()},
      {dwell(), line({0, 0, 0.4944}, RIGHT), dwell(), line({0, 0, 0}, RIGHT)},
  };
  const Vector3D start(0.2859, -0.0152, 0);
  std::vector<Step> plain{line({0, 0, 0}, RIGHT)};
  plain.insert(plain.end(), walls.begin(), walls.end());
  const Written without = compensate(0.1714, start, plain);
  ASSERT_TRUE(without.accepted);
  for (const std::vector<Step>& inserted : between) {
    std::vector<Step> steps = plain;
    steps.insert(steps.begin() + 1, inserted.begin(), inserted.end());
    const Written run = compensate(0.1714, start, steps);
    expectInPlaceAtTheApproachEnd(run, without, inserted);
    std::vector<NCMove> path = movesOf(run.events);
    path.pop_back();  // the retract without a side
    EXPECT_GE(getClearance(getContour(start, steps), inPlane(start, path), 0.1714), 0.1714 - getMargin(0.1714));
  }

  // A square lead-in onto a wall ends at the wall's offset start, dwell or not, so that the whole wall is cut.
  for (const unsigned side : {LEFT, RIGHT}) {
    SCOPED_TRACE(side == LEFT ? "left" : "right");
    const Written run = compensate(1, {0, -10, 0}, {line({0, 0, 0}, side), dwell(), line({10, 0, 0}, side)});
    EXPECT_TRUE(run.accepted);
    ASSERT_EQ(run.events.size(), 3u);
    EXPECT_EQ(run.events[1].name, "onDwell");
    EXPECT_THAT(run.events[0].move->end, IsNear(Vector3D(0, side == LEFT ? 1 : -1, 0)));
  }
}

TEST(RadiusCompensation, KeepsWhatFollowsTheApproachWhereTheApproachEndsWhenItIsTrimmed) {
  // Contours written to four decimals whose approach is trimmed: a first edge too short for the cutter, a first arc
  // of about the cutter's radius that is left out, its approach run on to the offset start of the corner after it,
  // and a first arc whose small offset the approach crosses. A dwell, a retract and a plunge after the approach happen
  // where it now ends, and change nothing else.
  struct Case {
    const char* name;
    double radius;
    Vector3D start;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a first edge too short for the cutter",
       0.0731,
       {1.8256, -1.3556, 0},
       {line({1.6264, -1.4097, 0}, RIGHT), line({1.5974, -1.303, 0}, RIGHT), line({1.7, -1.3349, 0}, RIGHT),
        line({1.399, -0.9564, 0}, RIGHT), arc(NCMove::CCW_ARC, {1.4925, -0.7088, 0}, {1.6794, -0.8962, 0}, RIGHT),
        line({1.6794, -0.8962, 5}, 0)}},
      {"a first arc of about the cutter's radius",
       0.1833,
       {-2.9208, -4.4257, 0},
       {line({-2.2472, -4.5417, 0}, LEFT), arc(NCMove::CCW_ARC, {-2.2161, -4.3611, 0}, {-2.0803, -4.4842, 0}, LEFT),
        line({-1.4217, -3.8664, 0}, LEFT), line({-1.4217, -3.8664, 5}, 0)}},
      {"a first arc a little wider than the cutter, whose offset the approach crosses",
       0.0668,
       {-0.9141, 0.987, 0},
       {line({-0.5775, 0.8431, 0}, RIGHT), arc(NCMove::CW_ARC, {-0.6038, 0.7815, 0}, {-0.5507, 0.7407, 0}, RIGHT),
        line({-0.7946, 0.4805, 0}, RIGHT), line({-0.9715, 0.2918, 0}, RIGHT), line({-0.9715, 0.2918, 5}, 0)}},
  };
  for (const auto& [name, radius, start, plain] : cases) {
    const Written without = compensate(radius, start, plain);
    ASSERT_TRUE(without.accepted) << name;
    const Vector3D corner = plain[0].move.end;
    const unsigned side = plain[0].move.flags;
    const std::vector<Step> between[] = {
        {dwell()},
        {line(corner + Vector3D(0, 0, 2), side), line(corner, side)},
        {dwell(), line(corner + Vector3D(0, 0, 2), side), dwell(), line(corner, side)},
    };
    for (const std::vector<Step>& inserted : between) {
      SCOPED_TRACE(testing::Message() << name << ", " << inserted.size() << " events");
      std::vector<Step> steps = plain;
      steps.insert(steps.begin() + 1, inserted.begin(), inserted.end());
      expectInPlaceAtTheApproachEnd(compensate(radius, start, steps), without, inserted);
    }
  }
}

TEST(RadiusCompensation, TrimsAnArcAfterARetractWhereItsOffsetCrossesTheMoveBefore) {
  // Tool diameter 2.8742, left, written to four decimals: a line, a retract, a plunge and a step down, then an arc of
  // radius 1.4407 that turns towards the cutter nearly tangentially. Its offset, a radius of 0.0036 about its centre,
  // crosses the line's offset just before their joint, and the loop between is cut out as without the moves along
  // the tool axis; the line's offset run on to the joint would stand within the radius of the arc.
  const Vector3D corner(12.4319, 4.9903, 0);
  const std::vector<Step> steps{line({12.0102, 2.4689, 0}, LEFT),
                                line(corner, LEFT),
                                line(corner + Vector3D(0, 0, 1.8438), LEFT),
                                line(corner, LEFT),
                                line(corner - Vector3D(0, 0, 0.5684), LEFT),
                                arc(NCMove::CCW_ARC, {11.0083, 5.2116, -0.5684}, {11.4491, 6.5832, -0.5684}, LEFT),
                                line({8.1162, 9.1197, -0.5684}, LEFT),
                                line({8.1162, 9.1197, 5}, 0)};
  const Vector3D start(9.5877, 2.8741, 0);
  const Written run = compensate(1.4371, start, steps);
  EXPECT_TRUE(run.accepted);
  EXPECT_TRUE(run.reports.empty()) << run.reports[0];
  std::vector<NCMove> path = movesOf(run.events);
  path.pop_back();  // the retract without a side
  EXPECT_GE(getClearance(getContour(start, steps), inPlane(start, path), 1.4371), 1.4371 - getMargin(1.4371));
}

TEST(RadiusCompensation, LeavesTheApproachOfRandomContoursAsItIsForMovesAlongTheToolAxis) {
  // Dwells, retracts and plunges after the approach leave the path in the plane as it is without them, onto a line or
  // an arc, whichever way the approach meets it.
  Random random(31);
  int taken = 0;
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    const unsigned side = random.chance(0.5) ? LEFT : RIGHT;
    const double radius = random.real(0.2, 2);
    Vector2D at(random.real(-5, 5), random.real(-5, 5));
    double heading = random.real(0, Math::TWO_PI);
    const Vector3D start = Vector3D::getFromVector(at - Vector2D::getPolar(random.real(1, 10) * radius, heading));
    std::vector<Step> steps{line(Vector3D::getFromVector(at), side)};
    heading += random.real(-2.5, 2.5);
    for (int k = 0; k < 3; ++k) {
      if (random.chance(0.5)) {
        at += Vector2D::getPolar(random.real(2, 10) * radius, heading);
        steps.push_back(line(Vector3D::getFromVector(at), side));
      } else {
        const double turn = random.chance(0.5) ? 1 : -1, bend = random.real(3, 20) * radius;
        const double sweep = random.real(0.2, 3);
        const Vector2D center = at + Vector2D::getPolar(heading).getLeftNormal() * (turn * bend);
        const Vector2D from = at - center;
        at = center + Vector2D::getPolar(bend, std::atan2(from.y, from.x) + turn * sweep);
        heading += turn * sweep;
        steps.push_back(arc(turn > 0 ? NCMove::CCW_ARC : NCMove::CW_ARC, Vector3D::getFromVector(center),
                            Vector3D::getFromVector(at), side));
      }
      heading += random.real(-1.5, 1.5);
    }
    steps.push_back(line(Vector3D::getFromVector(at, 5), 0));
    const Written without = compensate(radius, start, steps);

    std::vector<Step> inserted;
    for (int k = 1 + static_cast<int>(random.below(3)); k > 0; --k) {
      if (random.chance(0.5)) {
        inserted.push_back(dwell());
      } else {
        const Vector3D corner = steps[0].move.end;
        inserted.push_back(line(corner + Vector3D(0, 0, random.real(0.5, 5)), side));
        inserted.push_back(line(corner, side));
      }
    }
    std::vector<Step> with = steps;
    with.insert(with.begin() + 1, inserted.begin(), inserted.end());
    const Written run = compensate(radius, start, with);
    ASSERT_EQ(run.accepted, without.accepted) << (run.reports.empty() ? without.reports : run.reports)[0];
    taken += run.accepted;
    if (run.accepted) {
      EXPECT_EQ(getTrack(run.events), getTrack(without.events));
      EXPECT_EQ(run.events.size(), without.events.size() + inserted.size());
    }
  }
  EXPECT_GT(taken, 200);
}

TEST(RadiusCompensation, CutsAFullCircleWholeAfterMovesAlongTheToolAxisAfterTheApproach) {
  // Cutter radius 1. A boss of radius 10 entered along its tangent, and a bore of radius 10 entered from its centre
  // by a lead-in arc and left by a lead-out arc, each on either side. A dwell, a retract and a plunge, or a step down
  // after the approach happen where the approach ends, and the circle is still cut whole, once round at the full
  // offset, as without them.
  struct Case {
    const char* name;
    Vector3D start;
    std::vector<Step> steps;
    double offset;
  };
  const auto circle = [](unsigned side, bool ccw, double z) {
    return arc(ccw ? NCMove::CCW_CIRCLE : NCMove::CW_CIRCLE, {0, 0, z}, {10, 0, z}, side);
  };
  const auto boss = [&](unsigned side, double z) {
    return std::vector<Step>{line({10, 0, 0}, side), circle(side, side == RIGHT, z), line({10, 0, 5}, 0)};
  };
  const auto bore = [&](unsigned side, double z) {
    const double mirror = side == LEFT ? 1 : -1;
    const bool ccw = side == LEFT;
    const NCMove::Kind kind = ccw ? NCMove::CCW_ARC : NCMove::CW_ARC;
    return std::vector<Step>{line({6, -4 * mirror, 0}, side), arc(kind, {6, 0, z}, {10, 0, z}, side),
                             circle(side, ccw, z), arc(kind, {6, 0, z}, {6, 4 * mirror, z}, side),
                             line({6, 4 * mirror, 5}, 0)};
  };
  const std::vector<Step> between[] = {
      {dwell()},
      {line({0, 0, 5}, 0), line({0, 0, 0}, 0)},
      {line({0, 0, -1}, 0)},
      {dwell(), line({0, 0, 5}, 0), dwell(), line({0, 0, -1}, 0)},
  };
  for (const unsigned side : {LEFT, RIGHT}) {
    for (const bool isBoss : {true, false}) {
      for (const std::vector<Step>& inserted : between) {
        SCOPED_TRACE(testing::Message() << (isBoss ? "boss" : "bore") << (side == LEFT ? " left" : " right") << ", "
                                        << inserted.size() << " events");
        const double z = inserted.back().dwell ? 0 : inserted.back().move.end.z;
        const Vector3D start = isBoss ? Vector3D(10, side == RIGHT ? -5 : 5, 0) : Vector3D();
        std::vector<Step> plain = isBoss ? boss(side, z) : bore(side, z);
        const Vector3D approachEnd = plain[0].move.end;
        std::vector<Step> steps = plain;
        for (std::size_t k = 0; k < inserted.size(); ++k) {
          Step event = inserted[k];
          if (!event.dwell) {
            event.move.end = Vector3D::getFromVector(approachEnd.getXY(), event.move.end.z);
            event.move.flags = side;
          }
          steps.insert(steps.begin() + 1 + static_cast<std::ptrdiff_t>(k), event);
        }
        const Written without = compensate(1, start, plain);
        const Written run = compensate(1, start, steps);
        ASSERT_TRUE(without.accepted);
        EXPECT_TRUE(run.accepted);
        EXPECT_TRUE(run.reports.empty()) << run.reports[0];
        EXPECT_EQ(getTrack(run.events), getTrack(without.events));
        ASSERT_EQ(run.events.size(), without.events.size() + inserted.size());
        for (std::size_t k = 0; k < inserted.size(); ++k) {
          EXPECT_EQ(run.events[1 + k].name, inserted[k].dwell ? "onDwell" : "onLinear");
        }
        // The approach ends where the offset of the boss or the lead-in begins, and the circle goes once round at the
        // full offset.
        EXPECT_THAT(run.events[0].move->end.getXY(),
                    IsNear(isBoss ? Vector2D(11, 0) : Vector2D(6, approachEnd.y * 0.75)));
        const auto whole = std::find_if(run.events.begin(), run.events.end(), [](const NCEvent& e) {
          return e.name == "onCCWCircle" || e.name == "onCWCircle";
        });
        ASSERT_NE(whole, run.events.end());
        EXPECT_THAT(whole->move->end, IsNear(Vector3D(isBoss ? 11 : 9, 0, z)));
        EXPECT_THAT(whole->move->center, IsNear(Vector3D(0, 0, z)));
      }
    }
  }
}

/// The largest part of an arc's sweep, in radians, beside which no point of the path stands at the full offset: at
/// `offset` from the centre, in the direction of a point of the arc. The arc starts in the direction of `from`.
double getLargestUncut(const std::vector<PlaneMove>& path, const Vector2D& center, double offset, const Vector2D& from,
                       double sweep, bool ccw) {
  std::vector<double> cut;
  for (const PlaneMove& move : path) {
    const int steps = std::max(1, static_cast<int>(move.getLength() / (offset * 1e-4)));
    for (int s = 0; s <= steps; ++s) {
      const Vector2D v = move.getPoint(static_cast<double>(s) / steps) - center;
      if (std::abs(v.getModulus() - offset) < 1e-6) {
        double turn = std::atan2(Vector2D::cross(from, v), Vector2D::dot(from, v)) * (ccw ? 1 : -1);
        turn = turn < -1e-9 ? turn + Math::TWO_PI : std::max(turn, 0.0);
        if (turn <= sweep + 1e-9) {
          cut.push_back(turn);
        }
      }
    }
  }
  if (cut.empty()) {
    return sweep;
  }
  std::sort(cut.begin(), cut.end());
  double largest = std::max(cut.front(), sweep - cut.back());
  for (std::size_t k = 1; k < cut.size(); ++k) {
    largest = std::max(largest, cut[k] - cut[k - 1]);
  }
  return largest;
}

TEST(RadiusCompensation, AimsTheApproachAtTheOffsetStartOfAnArc) {
  // Finishing a bore of radius 20 with a cutter of radius 5, from its centre: the approach runs to the offset start of
  // the circle, and the cutter goes once round at the full offset. So does a boss, and a square lead-in onto an arc.
  const auto move = [](NCMove::Kind kind, const Vector3D& end, const Vector3D& center = {}) {
    return NCMove{.kind = kind, .end = end, .center = center, .normal = Vector3D::Z, .feedrate = 100};
  };
  struct Case {
    const char* name;
    Program program;
    Vector2D center;
    double offset;
    double sweep;
    bool ccw;
  };
  const auto make = [](double radius, const Vector3D& start, std::vector<NCMove> moves) {
    Program program;
    program.tool = cutter(radius);
    program.start = start;
    program.moves = std::move(moves);
    return program;
  };
  const Case cases[] = {
      {"bore as a circle",
       make(5, {}, {move(NCMove::LINEAR, {20, 0, 0}), move(NCMove::CCW_CIRCLE, {20, 0, 0}, {})}),
       {},
       15,
       Math::TWO_PI,
       true},
      {"bore as two half arcs",
       make(5, {},
            {move(NCMove::LINEAR, {20, 0, 0}), move(NCMove::CCW_ARC, {-20, 0, 0}, {}),
             move(NCMove::CCW_ARC, {20, 0, 0}, {})}),
       {},
       15,
       Math::TWO_PI,
       true},
      {"boss with a radial lead-in",
       make(5, {40, 0, 0}, {move(NCMove::LINEAR, {20, 0, 0}), move(NCMove::CW_CIRCLE, {20, 0, 0}, {})}),
       {},
       25,
       Math::TWO_PI,
       false},
      {"square lead-in onto a clockwise arc of radius 5",
       make(1, {-5, 0, 0},
            {move(NCMove::LINEAR, {0, 0, 0}), move(NCMove::CW_ARC, {10, 0, 0}, {5, 0, 0}),
             move(NCMove::LINEAR, {10, -10, 0})}),
       {5, 0},
       6,
       Math::PI,
       false},
  };
  for (const auto& [name, program, center, offset, sweep, ccw] : cases) {
    SCOPED_TRACE(name);
    const std::optional<Outcome> outcome = compensateWithin(program);
    ASSERT_TRUE(isSound(program, outcome));
    EXPECT_TRUE(outcome->accepted);
    const Vector2D from = program.moves[0].end.getXY() - center;
    const std::vector<PlaneMove> path = inPlane(program.start, outcome->output);
    EXPECT_THAT(outcome->output[0].end.getXY(), IsNear(center + from.getNormalized() * offset));
    EXPECT_LT(getLargestUncut({path.begin() + 1, path.end()}, center, offset, from, sweep, ccw), 1e-3);
  }
}

TEST(RadiusCompensation, CutsThePlasmaContoursWhoseLeadOrFirstCornerIsRoundedToTheKerf) {
  // Kerf 1.5, cutter on the right, each contour alone, written to five decimals: round holes switched on at a lead-in
  // arc of radius 0.75, and rectangular holes whose first move is a corner of radius 0.75 or 0.75003 after a line from
  // the centre. Each is cut whole, its circle once round, and the path keeps the radius from the contour.
  NCContext jet;
  jet.setType(NCContext::TYPE_JET);
  NCTool torch;
  torch.setType(NCTool::TOOL_PLASMA_CUTTER);
  torch.setKerfWidth(1.5);
  torch.setCutterDiameter(1.5);
  const auto move = [](NCMove::Kind kind, const Vector3D& end, const Vector3D& center = {}) {
    return NCMove{.kind = kind, .end = end, .center = center, .normal = Vector3D::Z, .feedrate = 2000};
  };
  const auto hole = [&](double radius) {
    const Vector3D wall(radius, 0, 0);
    Program program{.context = jet, .tool = torch, .start = wall + Vector3D(-0.75, 0.75, 0), .side = RIGHT};
    program.moves = {move(NCMove::CW_ARC, wall, wall - Vector3D(0.75, 0, 0)), move(NCMove::CW_CIRCLE, wall)};
    return program;
  };
  const auto rectangle = [&](double first) {
    Program program{.context = jet, .tool = torch, .start = {}, .side = RIGHT};
    program.moves = {
        move(NCMove::LINEAR, {5 - first, 3, 0}), move(NCMove::CW_ARC, {5, 3 - first, 0}, {5 - first, 3 - first, 0}),
        move(NCMove::LINEAR, {5, -2.25, 0}),     move(NCMove::CW_ARC, {4.25, -3, 0}, {4.25, -2.25, 0}),
        move(NCMove::LINEAR, {-4.25, -3, 0}),    move(NCMove::CW_ARC, {-5, -2.25, 0}, {-4.25, -2.25, 0}),
        move(NCMove::LINEAR, {-5, 2.25, 0}),     move(NCMove::CW_ARC, {-4.25, 3, 0}, {-4.25, 2.25, 0}),
        move(NCMove::LINEAR, {5 - first, 3, 0})};
    return program;
  };
  const std::pair<const char*, Program> contours[] = {
      {"hole of radius 3", hole(3)},
      {"hole of radius 6", hole(6)},
      {"corners of 0.75", rectangle(0.75)},
      {"first corner of 0.75003", rectangle(0.75003)},
  };
  for (const auto& [name, program] : contours) {
    SCOPED_TRACE(name);
    const std::optional<Outcome> outcome = compensateWithin(program);
    ASSERT_TRUE(isSound(program, outcome));
    EXPECT_TRUE(outcome->accepted);
    const std::vector<PlaneMove> path = inPlane(program.start, outcome->output);
    const std::vector<PlaneMove> contour = program.getContour();
    if (program.moves.back().kind == NCMove::CW_CIRCLE) {
      const double radius = program.moves.back().end.x;
      EXPECT_LT(getLargestUncut(path, {}, radius - 0.75, {1, 0}, Math::TWO_PI, false), 1e-3);
      continue;
    }
    // Every point of the rectangle lies within the radius of the path.
    for (std::size_t k = 1; k < contour.size(); ++k) {
      for (int s = 0; s <= 20; ++s) {
        double nearest = Math::INFINITE_VALUE;
        for (const PlaneMove& piece : path) {
          nearest = std::min(nearest, piece.getDistance(contour[k].getPoint(s / 20.0)));
        }
        EXPECT_LE(nearest, 0.75 + getMargin(0.75)) << k << " " << s;
      }
    }
  }
}

TEST(RadiusCompensation, RollsRoundTheTipOfAHairpinAfterAnArc) {
  // Tool diameter 0.1828: an arc of 259 degrees and radius 0.699 that turns towards the cutter ends in an outside
  // turn of up to 179.9 degrees into a line 0.37 long, written to four decimals. However sharp the turn, the cutter
  // rolls round its tip at its radius, and keeps that radius from the whole contour.
  const auto round4 = [](const Vector2D& v, double mirror) {
    return Vector3D(std::round(v.x * 1e4) / 1e4, std::round(mirror * v.y * 1e4) / 1e4, 0);
  };
  const double radius = 0.0914, bend = 0.699, sweep = Math::toRadians(259);
  for (const double degrees : {170.0, 178.0, 179.3, 179.9}) {
    for (const char* entry : {"square", "from the centre", "after a line"}) {
      for (const unsigned side : {LEFT, RIGHT}) {
        SCOPED_TRACE(testing::Message() << degrees << " " << entry << (side == LEFT ? " left" : " right"));
        const bool entryLine = entry[0] == 'a';
        const double mirror = side == LEFT ? 1 : -1, turn = Math::toRadians(degrees);
        const Vector2D start(1, 0.5), center = start + Vector2D(0, bend);
        const Vector2D tip = center + Vector2D::getPolar(bend, -Math::HALF_PI + sweep);
        const Vector2D end = tip + Vector2D::getPolar(0.37, sweep - turn);
        Program program;
        program.tool = cutter(radius);
        program.side = side;
        program.start = round4(entryLine ? Vector2D(-1, 0.3) : entry[0] == 's' ? Vector2D(1, 0) : center, mirror);
        if (entryLine) {
          program.moves.push_back({.kind = NCMove::LINEAR, .end = round4({0, 0.5}, mirror), .feedrate = 100});
        }
        program.moves.push_back({.kind = NCMove::LINEAR, .end = round4(start, mirror), .feedrate = 100});
        program.moves.push_back({.kind = side == LEFT ? NCMove::CCW_ARC : NCMove::CW_ARC,
                                 .end = round4(tip, mirror),
                                 .center = round4(center, mirror),
                                 .normal = Vector3D::Z,
                                 .feedrate = 100});
        program.moves.push_back({.kind = NCMove::LINEAR, .end = round4(end, mirror), .feedrate = 100});
        const std::optional<Outcome> outcome = compensateWithin(program);
        ASSERT_TRUE(isSound(program, outcome));
        EXPECT_TRUE(outcome->accepted);
        // The corner arc about the tip turns as far as the contour does.
        const Vector3D pivot = program.moves[program.moves.size() - 2].end;
        const auto corner = std::find_if(outcome->output.begin() + 1, outcome->output.end(),
                                         [&](const NCMove& m) { return m.isCircular() && m.center == pivot; });
        ASSERT_NE(corner, outcome->output.end());
        const Vector2D from = (corner - 1)->end.getXY() - pivot.getXY(), to = corner->end.getXY() - pivot.getXY();
        EXPECT_NEAR(from.getModulus(), radius, 1e-9);
        EXPECT_NEAR(to.getModulus(), radius, 1e-9);
        EXPECT_NEAR(std::abs(std::atan2(Vector2D::cross(from, to), Vector2D::dot(from, to))), turn, 1e-3);
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
