// Closed contours whose seam lies further back than the look-ahead reaches, and the lead-ins and lead-outs that join
// them through the scrap. A path is measured against the contour's own moves, sampled at a hundredth of the radius.

#include <algorithm>
#include <unordered_map>

#include "Clearance.h"

namespace Tarn::Testing {
namespace {

double round4(double x) { return std::round(x * 1e4) / 1e4; }
Vector2D round4(const Vector2D& v) { return {round4(v.x), round4(v.y)}; }

NCMove lineTo(const Vector2D& end) {
  return {.kind = NCMove::LINEAR, .end = Vector3D::getFromVector(end), .feedrate = 100};
}
NCMove arcTo(bool ccw, const Vector2D& center, const Vector2D& end) {
  return {.kind = ccw ? NCMove::CCW_ARC : NCMove::CW_ARC,
          .end = Vector3D::getFromVector(end),
          .center = Vector3D::getFromVector(center),
          .normal = Vector3D::Z,
          .feedrate = 100};
}

/// The programmed moves that the cutter keeps its radius from, filed in square cells as large as the radius, so that
/// a move of the path is measured against those near it alone.
class Walls {
 public:
  Walls(std::vector<PlaneMove> moves, double radius) : m_moves(std::move(moves)), m_cell(radius) {
    for (std::size_t i = 0; i < m_moves.size(); ++i) {
      const auto [lower, upper] = getCells(getBox(m_moves[i]));
      for (long x = lower.first; x <= upper.first; ++x) {
        for (long y = lower.second; y <= upper.second; ++y) {
          m_cells[{x, y}].push_back(i);
        }
      }
    }
  }

  /// The walls that may come within a radius of a move.
  std::vector<const PlaneMove*> getNear(const PlaneMove& move) const {
    const Vector2D reach(m_cell, m_cell);
    const auto [lower, upper] = getBox(move);
    const auto [first, last] = getCells(lower - reach, upper + reach);
    std::vector<std::size_t> found;
    for (long x = first.first; x <= last.first; ++x) {
      for (long y = first.second; y <= last.second; ++y) {
        if (const auto cell = m_cells.find({x, y}); cell != m_cells.end()) {
          found.insert(found.end(), cell->second.begin(), cell->second.end());
        }
      }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<const PlaneMove*> near;
    for (const std::size_t i : found) {
      near.push_back(&m_moves[i]);
    }
    return near;
  }

 private:
  using Cell = std::pair<long, long>;

  /// Holds the move: an arc between points at a 64th of its sweep lies within its sagitta of their chords.
  static std::pair<Vector2D, Vector2D> getBox(const PlaneMove& move) {
    constexpr int STEPS = 64;
    Vector2D lower = move.begin, upper = move.begin;
    for (int k = 1; k <= STEPS; ++k) {
      const Vector2D p = move.getPoint(static_cast<double>(k) / STEPS);
      lower = {std::min(lower.x, p.x), std::min(lower.y, p.y)};
      upper = {std::max(upper.x, p.x), std::max(upper.y, p.y)};
    }
    const double pad = move.arc ? move.getReach() * (1 - std::cos(move.sweep / STEPS)) + 1e-9 : 0;
    return {lower - Vector2D(pad, pad), upper + Vector2D(pad, pad)};
  }
  std::pair<Cell, Cell> getCells(const std::pair<Vector2D, Vector2D>& box) const {
    return getCells(box.first, box.second);
  }
  std::pair<Cell, Cell> getCells(const Vector2D& lower, const Vector2D& upper) const {
    const auto cell = [this](const Vector2D& p) {
      return Cell(static_cast<long>(std::floor(p.x / m_cell)), static_cast<long>(std::floor(p.y / m_cell)));
    };
    return {cell(lower), cell(upper)};
  }

  struct CellHash {
    std::size_t operator()(const Cell& cell) const {
      return std::hash<long>()(cell.first) * 31 + std::hash<long>()(cell.second);
    }
  };

  std::vector<PlaneMove> m_moves;
  double m_cell;
  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> m_cells;
};

/// How close a path comes to the walls, and where.
struct Clearance {
  double least = Math::INFINITE_VALUE;
  Vector2D at;
  std::size_t move = 0;
};

/// How close the path comes to the walls, from its move `from` on, where it comes within one and a half radii.
/// `getNear(move)` gives what a point of the move is measured against, and `distanceTo(near, point)` how far it is.
template <typename Near, typename Distance>
Clearance getClearance(const std::vector<PlaneMove>& path, std::size_t from, double radius, Near getNear,
                       Distance distanceTo) {
  Clearance clearance{1.5 * radius};
  for (std::size_t i = from; i < path.size(); ++i) {
    const auto near = getNear(path[i]);
    const int steps = std::clamp(static_cast<int>(std::ceil(path[i].getLength() / (radius / 100))), 1, 1000000);
    for (int s = 0; s <= steps; ++s) {
      const Vector2D point = path[i].getPoint(static_cast<double>(s) / steps);
      if (const double distance = distanceTo(near, point); distance < clearance.least) {
        clearance = {distance, point, i};
      }
    }
  }
  return clearance;
}

Clearance getClearance(const std::vector<PlaneMove>& path, std::size_t from, double radius, const Walls& walls) {
  return getClearance(
      path, from, radius, [&](const PlaneMove& move) { return walls.getNear(move); },
      [](const std::vector<const PlaneMove*>& near, const Vector2D& point) {
        double least = Math::INFINITE_VALUE;
        for (const PlaneMove* wall : near) {
          least = std::min(least, wall->getDistance(point));
        }
        return least;
      });
}

/// A closed contour with what leads into it and out of it. The cutter starts at `start`; `leadIn` holds the approach
/// and the moves up to the seam, `contour` the moves from the seam back to it, `leadOut` those after it. Every move
/// has the cutter on `side`, and a rapid without one ends the run.
struct Seamed {
  Vector2D start;
  std::vector<NCMove> leadIn;
  std::vector<NCMove> contour;
  std::vector<NCMove> leadOut;
  double radius = 1;
  unsigned side = LEFT;
  NCUnit::Unit unit = NCUnit::UNIT_MILLIMETERS;
  unsigned lookAhead = 100;

  Program getProgram() const {
    Program program;
    program.lookAhead = lookAhead;
    program.context.setUnit(unit);
    program.tool = cutter(radius);
    program.tool.setUnit(unit);
    program.start = Vector3D::getFromVector(start);
    program.moves = leadIn;
    program.moves.insert(program.moves.end(), contour.begin(), contour.end());
    program.moves.insert(program.moves.end(), leadOut.begin(), leadOut.end());
    program.side = side;
    return program;
  }
  std::vector<PlaneMove> getWalls() const {
    const std::vector<PlaneMove> all = getProgram().getContour();
    return {all.begin() + static_cast<std::ptrdiff_t>(leadIn.size()),
            all.begin() + static_cast<std::ptrdiff_t>(leadIn.size() + contour.size())};
  }
};

/// What became of a program: whether it was taken, what was reported, and how close the written path, past its
/// approach, comes to the contour.
struct Verdict {
  bool ended = false;
  bool accepted = false;
  std::vector<std::string> reports;
  double clearance = Math::INFINITE_VALUE;
  /// Where the path comes closest, and in which of the moves written.
  Vector2D deepest;
  std::size_t deepestMove = 0;

  bool isRefusedAsGouge() const {
    return ended && !accepted && reports.size() == 1 && reports[0].starts_with("Gouge at line ");
  }
  bool isTakenClear(double radius) const {
    return ended && accepted && reports.empty() && clearance >= radius - getMargin(radius);
  }
  bool isTakenWithGouge(double radius) const { return ended && accepted && clearance < radius - getMargin(radius); }
};

Verdict judge(const Seamed& seamed) {
  const Program program = seamed.getProgram();
  const std::optional<Outcome> outcome = compensateWithin(program);
  if (!outcome) {
    return {};
  }
  const Clearance clearance =
      getClearance(inPlane(program.start, outcome->output), 1, seamed.radius, Walls(seamed.getWalls(), seamed.radius));
  return {true, outcome->accepted, outcome->reports, clearance.least, clearance.at, clearance.move};
}

std::ostream& operator<<(std::ostream& out, const Seamed& seamed) {
  out << "radius " << seamed.radius << (seamed.side == LEFT ? ", left" : ", right") << ", from " << seamed.start;
  const auto list = [&](const char* name, const std::vector<NCMove>& moves) {
    out << "\n  " << name << ":";
    for (const NCMove& move : moves) {
      out << (move.isCircular() ? (move.kind == NCMove::CCW_ARC ? " ccw about " : " cw about ") : " line");
      if (move.isCircular()) {
        out << move.center.getXY();
      }
      out << " to " << move.end.getXY() << ";";
    }
  };
  list("lead-in", seamed.leadIn);
  if (seamed.contour.size() <= 40) {
    list("contour", seamed.contour);
  } else {
    out << "\n  contour of " << seamed.contour.size() << " moves";
  }
  list("lead-out", seamed.leadOut);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Verdict& verdict) {
  return out << (!verdict.ended     ? "did not end"
                 : verdict.accepted ? "true"
                                    : "false")
             << ", reports " << testing::PrintToString(verdict.reports) << ", clearance " << verdict.clearance << " at "
             << verdict.deepest << " in written move " << verdict.deepestMove;
}

/// The points from `a` to `b` in `count` equal steps, `a` left out.
std::vector<Vector2D> divide(const Vector2D& a, const Vector2D& b, int count) {
  std::vector<Vector2D> points;
  for (int k = 1; k <= count; ++k) {
    points.push_back(a + (b - a) * (static_cast<double>(k) / count));
  }
  return points;
}

/// A 10 × 10 pocket, cut inside with the cutter on the left, `count` lines from the seam back to it. The cutter comes
/// from the middle.
Seamed squarePocket(int count, bool seamMidEdge) {
  const int perEdge = count / 4;
  std::vector<Vector2D> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  std::vector<int> steps(4, perEdge);
  if (seamMidEdge) {
    // The first edge is split at the seam, half of it at each end.
    corners.front() = corners.back() = {5, 0};
    corners.insert(corners.begin() + 4, {0, 0});
    steps = {std::max(perEdge / 2, 1), perEdge, perEdge, perEdge, std::max(perEdge / 2, 1)};
  }
  std::vector<Vector2D> points;
  for (std::size_t edge = 0; edge < steps.size(); ++edge) {
    const std::vector<Vector2D> along = divide(corners[edge], corners[edge + 1], steps[edge]);
    points.insert(points.end(), along.begin(), along.end());
  }
  Seamed pocket{.start = {5, 5}, .leadIn = {lineTo(points.back())}};
  for (const Vector2D& point : points) {
    pocket.contour.push_back(lineTo(point));
  }
  return pocket;
}

/// Inside the pocket, how far a point lies from its walls; outside, 0.
double distanceToPocketWalls(const Vector2D& p) { return std::max(0.0, std::min({p.x, 10 - p.x, p.y, 10 - p.y})); }

TEST(RadiusCompensation, KeepsClearOfTheSeamOfAPocketHoweverLongItsContour) {
  for (const int count : {4, 40, 160, 1600, 16000}) {
    SCOPED_TRACE(count);
    // At a corner, the last edge ends inside the first one, which left the look-ahead long before.
    const Verdict corner = judge(squarePocket(count, false));
    EXPECT_TRUE(corner.isRefusedAsGouge()) << corner;

    // In the middle of an edge, the seam is sound. At 16000 lines, though, trimming an inside corner spans 800
    // moves: with a look-ahead of 100 it cannot, and the pocket is refused at its first corner.
    for (const unsigned lookAhead : {100u, 1000u}) {
      SCOPED_TRACE(lookAhead);
      Seamed midEdge = squarePocket(count, true);
      midEdge.lookAhead = lookAhead;
      const Program program = midEdge.getProgram();
      const std::optional<Outcome> outcome = compensateWithin(program);
      ASSERT_TRUE(outcome);
      const bool fits = count <= 1600 || lookAhead >= 1000;
      EXPECT_EQ(outcome->accepted, fits);
      EXPECT_EQ(outcome->reports.size(), fits ? 0u : 1u);
      if (outcome->accepted) {
        const Clearance clearance = getClearance(
            inPlane(program.start, outcome->output), 1, 1, [](const PlaneMove&) { return 0; },
            [](int, const Vector2D& point) { return distanceToPocketWalls(point); });
        EXPECT_GE(clearance.least, 1 - getMargin(1));
      }
    }
  }
}

/// Each move split into `count` moves of the same kind, written to four decimals.
std::vector<NCMove> split(const Vector2D& start, const std::vector<NCMove>& moves, int count) {
  std::vector<NCMove> result;
  Vector2D at = start;
  for (const NCMove& move : moves) {
    const Vector2D end = move.end.getXY();
    if (!move.isCircular()) {
      for (const Vector2D& point : divide(at, end, count)) {
        result.push_back(lineTo(round4(point)));
      }
    } else {
      const Vector2D center = move.center.getXY();
      const bool ccw = move.kind == NCMove::CCW_ARC;
      double sweep = Vector2D::getAngle(at - center, end - center) * (ccw ? 1 : -1);
      sweep = sweep <= 0 ? sweep + Math::TWO_PI : sweep;
      const Vector2D from = at - center;
      for (int k = 1; k <= count; ++k) {
        const double angle = std::atan2(from.y, from.x) + (ccw ? 1 : -1) * sweep * k / count;
        result.push_back(
            arcTo(ccw, center, k == count ? end : round4(center + Vector2D::getPolar(angle) * from.getModulus())));
      }
    }
    at = end;
  }
  return result;
}

/// The entry program of a control's handbook, in inches: from (1, 5) down to (1, 4), a lead-in arc onto the contour
/// at (2, 3), and the contour of arcs of radius 1 and lines, cut clockwise with the cutter outside, back to (2, 3).
/// Its twin switches the side on at the lead-in arc itself. Each contour move may be split into several, so that
/// the seam lies further back than the look-ahead reaches; the lead-out, if any, goes on round the lead-in's circle.
Seamed entryProgram(double radius, bool twin, int pieces, bool leadOut) {
  const std::vector<NCMove> contour = {
      arcTo(false, {2, 2}, {3, 2}),         lineTo({3, -1}),    arcTo(false, {2, -1}, {2, -2}), lineTo({-2, -2}),
      arcTo(false, {-2, -1}, {-2.6, -0.2}), lineTo({1.4, 2.8}), arcTo(false, {2, 2}, {2, 3})};
  Seamed entry{.start = twin ? Vector2D(1, 4) : Vector2D(1, 5),
               .contour = split({2, 3}, contour, pieces),
               .radius = radius,
               .unit = NCUnit::UNIT_INCHES};
  if (!twin) {
    entry.leadIn.push_back(lineTo({1, 4}));
  }
  entry.leadIn.push_back(arcTo(true, {2, 4}, {2, 3}));
  if (leadOut) {
    entry.leadOut.push_back(arcTo(true, {2, 4}, {3, 4}));
  }
  return entry;
}

TEST(RadiusCompensation, TakesALeadInArcOntoTheSeamOfAClosedContour) {
  for (const double radius : {0.025, 0.05, 0.1, 0.25, 0.5}) {
    for (const bool twin : {false, true}) {
      for (const int pieces : {1, 60}) {
        for (const bool leadOut : {false, true}) {
          SCOPED_TRACE(testing::Message() << "radius " << radius << (twin ? ", twin" : "") << ", " << pieces
                                          << " pieces" << (leadOut ? ", lead-out" : ""));
          const Verdict verdict = judge(entryProgram(radius, twin, pieces, leadOut));
          EXPECT_TRUE(verdict.isTakenClear(radius)) << verdict;
        }
      }
    }
  }
}

TEST(RadiusCompensation, RefusesALeadInThatStandsInTheClosingWallOfAnInsideCorner) {
  // The pocket's seam is a corner: a compensated lead-in that ends on the first edge stands within the radius of the
  // last one, and the last edge's offset ends in the first one.
  for (const int count : {4, 160}) {
    for (const Vector2D& from : {Vector2D(3, 3), Vector2D(0, 3), Vector2D(1, 3)}) {
      SCOPED_TRACE(testing::Message() << count << " lines, lead-in from " << from);
      Seamed pocket = squarePocket(count, false);
      pocket.start = {5, 5};
      pocket.leadIn = {lineTo(from), lineTo({0, 0})};
      const Verdict verdict = judge(pocket);
      EXPECT_TRUE(verdict.isRefusedAsGouge()) << verdict;
    }
  }
}

TEST(RadiusCompensation, TakesTheClosureWhereTheContourReallyCloses) {
  // Neither a move that ends where it began nor a contour that touches itself closes the run: the moves before and
  // after stay walls for every move, and each of these paths would cut into one of them.
  struct Case {
    const char* name;
    Seamed program;
  };
  // An arc of 0.009 degrees, whose chord of 0.0004 lies within the margin; the last line comes back to 0.4 from the
  // path of the second.
  const std::vector<NCMove> tinyArc = {lineTo({40, 0}), arcTo(false, {40, -2.6}, {40.0004, 0}),
                                       arcTo(false, {40.0004, -3}, {43.0004, -3}),
                                       arcTo(false, {40.0004, -3}, {40.0004, -6}), lineTo({20, -1.4})};
  std::vector<NCMove> chord = tinyArc;
  chord[1] = lineTo({40.0004, 0});
  // A pocket whose top wall carries an island on a spike; the lead-in meets the seam at an inside corner.
  const auto pocket = [](bool island) {
    std::vector<Vector2D> points = {{20, 0},  {20, 20}, {10, 20}, {10, 15}, {13, 15}, {13, 12},
                                    {10, 12}, {10, 15}, {10, 20}, {0, 20},  {0, 0}};
    if (!island) {
      points = {{20, 0}, {20, 20}, {0, 20}, {0, 0}};
    }
    Seamed seamed{.start = {5, 5}, .leadIn = {lineTo({0, 0})}};
    for (const Vector2D& point : points) {
      seamed.contour.push_back(lineTo(point));
    }
    return seamed;
  };
  const Case cases[] = {
      {"tiny arc", {.start = {0, -3}, .leadIn = {lineTo({0, 0})}, .contour = tinyArc, .side = RIGHT}},
      {"the same, the arc a line", {.start = {0, -3}, .leadIn = {lineTo({0, 0})}, .contour = chord, .side = RIGHT}},
      {"island on a spike", pocket(true)},
      {"no island", pocket(false)},
  };
  for (const auto& [name, program] : cases) {
    SCOPED_TRACE(name);
    const Verdict verdict = judge(program);
    EXPECT_TRUE(verdict.isRefusedAsGouge()) << verdict;
  }

  // A lead-in and a lead-out by arcs either side of the seam, from a point in the pocket and back to it, close a
  // loop round the scrap, not round the contour: they stay walls for themselves alone, and the pocket is cut clear.
  Seamed teardrop{.start = {5, 3},
                  .leadIn = {lineTo({3, 2}), arcTo(true, {5, 2}, {5, 0})},
                  .contour = {lineTo({10, 0}), lineTo({10, 10}), lineTo({0, 10}), lineTo({0, 0}), lineTo({5, 0})},
                  .leadOut = {arcTo(true, {5, 2}, {7, 2}), lineTo({5, 3})}};
  const Verdict verdict = judge(teardrop);
  EXPECT_TRUE(verdict.isTakenClear(1)) << verdict;
  // The same, moved about, where the contour ends a little past its seam, each way, within the margin: the run closes
  // there all the same, wherever the seam lies.
  const auto teardropAt = [](const Vector2D& at, const Vector2D& past) {
    const auto moved = [&](double x, double y) { return Vector2D(x, y) + at; };
    return Seamed{.start = moved(5, 3),
                  .leadIn = {lineTo(moved(3, 2)), arcTo(true, moved(5, 2), moved(5, 0))},
                  .contour = {lineTo(moved(10, 0)), lineTo(moved(10, 10)), lineTo(moved(0, 10)), lineTo(moved(0, 0)),
                              lineTo(moved(5, 0) + past)},
                  .leadOut = {arcTo(true, moved(5, 2) + past, moved(7, 2) + past), lineTo(moved(5, 3))}};
  };
  for (int k = 0; k < 40; ++k) {
    const Vector2D at = round4(Vector2D(0.0037 * k, -0.0053 * k));
    for (const Vector2D& past : {Vector2D(0.0009, 0), Vector2D(0, 0.0009), Vector2D(-0.0006, -0.0006)}) {
      SCOPED_TRACE(testing::Message() << "moved by " << at << ", past the seam by " << past);
      const Verdict closed = judge(teardropAt(at, past));
      EXPECT_TRUE(closed.isTakenClear(1)) << closed;
    }
  }
}

TEST(RadiusCompensation, EndsTheApproachToAnInsideCornerWhereTheOffsetsOfTheSeamMeet) {
  // Entered from inside to the corner and left along the first edge, the pocket is cut clear: the approach ends
  // where the offsets of the last and the first edge meet, not on the first one's, inside the last wall. Without the
  // lead-out, the last edge ends in the first wall, and the pocket is refused.
  for (const double radius : {0.1249, 1.0}) {
    for (const Vector2D& from : {Vector2D(5, 5), Vector2D(4, 1.5), Vector2D(1.5, 4)}) {
      for (const bool leadOut : {false, true}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius << ", from " << from << (leadOut ? ", lead-out" : ""));
        Seamed pocket = squarePocket(4, false);
        pocket.radius = radius;
        pocket.start = from;
        if (leadOut) {
          pocket.leadOut = {lineTo({5, 0})};
        }
        const Verdict verdict = judge(pocket);
        EXPECT_TRUE(leadOut ? verdict.isTakenClear(radius) : verdict.isRefusedAsGouge()) << verdict;
      }
    }
  }
}

/// A run that never closes, with the cutter between its laps or rows, `step` apart, each of them many look-aheads
/// long: an outward spiral of lines, counter-clockwise from a radius of ten cutters, or a raster of rows along x that
/// turn back at their ends, each row higher than the one before.
Seamed openRun(bool spiral, double step, unsigned side) {
  constexpr int PER_LAP = 240;
  constexpr int LAPS = 4;
  Seamed run{.radius = 1, .side = side};
  std::vector<Vector2D> points;
  if (spiral) {
    for (int k = 0; k <= PER_LAP * LAPS; ++k) {
      const double angle = Math::TWO_PI * k / PER_LAP;
      points.push_back(round4(Vector2D::getPolar(10 + step * angle / Math::TWO_PI, angle)));
    }
  } else {
    for (int row = 0; row < LAPS; ++row) {
      for (int k = 0; k <= PER_LAP; ++k) {
        const double x = 0.25 * (row % 2 == 0 ? k : PER_LAP - k);
        points.push_back(round4(Vector2D(x, step * row)));
      }
    }
  }
  run.start = points.front() + Vector2D(-3, -3);
  run.leadIn = {lineTo(points.front())};
  for (std::size_t k = 1; k < points.size(); ++k) {
    run.contour.push_back(lineTo(points[k]));
  }
  return run;
}

TEST(RadiusCompensation, ChecksARunThatNeverClosesToItsEnd) {
  // Where laps or rows lie closer than two radii, the cutter of one stands in the next or in the one before it: the
  // path written beside the earlier one is measured against the later one when it comes, however much later.
  for (const bool spiral : {true, false}) {
    for (const unsigned side : {LEFT, RIGHT}) {
      for (const double step : {1.5, 1.95, 2.05, 3.0}) {
        SCOPED_TRACE(testing::Message() << (spiral ? "spiral" : "raster") << (side == LEFT ? ", left" : ", right")
                                        << ", step " << step);
        const Verdict verdict = judge(openRun(spiral, step, side));
        if (step < 2) {
          EXPECT_TRUE(verdict.isRefusedAsGouge()) << verdict;
        } else {
          EXPECT_TRUE(verdict.isTakenClear(1)) << verdict;
        }
      }
    }
  }
}

/// The unit tangent of a move at its start.
Vector2D tangentAtStart(const Vector2D& start, const NCMove& move) {
  if (!move.isCircular()) {
    return (move.end.getXY() - start).getNormalized();
  }
  return (start - move.center.getXY()).getLeftNormal().getNormalized() * (move.kind == NCMove::CCW_ARC ? 1 : -1);
}

/// The contour from `points[0]` through the others and back, each edge a line or an arc that turns by `bulges[k]`
/// (left if positive), split into moves of about `piece` long and written to four decimals.
std::vector<NCMove> loopThrough(const std::vector<Vector2D>& points, const std::vector<double>& bulges, double piece) {
  std::vector<NCMove> moves;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Vector2D a = points[k], b = points[(k + 1) % points.size()];
    if (bulges[k] == 0) {
      moves.push_back(lineTo(b));
      continue;
    }
    const Vector2D chord = b - a;
    const double half = std::abs(bulges[k]) / 2;
    const double radius = chord.getModulus() / (2 * std::sin(half));
    const Vector2D center =
        round4((a + b) / 2 + chord.getNormalized().getLeftNormal() * std::copysign(radius * std::cos(half), bulges[k]));
    moves.push_back(arcTo(bulges[k] > 0, center, b));
  }
  std::vector<NCMove> result;
  Vector2D at = points[0];
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const NCMove& move = moves[k];
    const double length = move.isCircular() ? (at - move.center.getXY()).getModulus() * std::abs(bulges[k])
                                            : (move.end.getXY() - at).getModulus();
    const std::vector<NCMove> pieces = split(at, {move}, std::max(1, static_cast<int>(length / piece)));
    result.insert(result.end(), pieces.begin(), pieces.end());
    at = move.end.getXY();
  }
  return result;
}

/// Starts the contour at its move `first`, so that it is closed there.
std::vector<NCMove> startAt(std::vector<NCMove> loop, std::size_t first) {
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(first), loop.end());
  return loop;
}

enum class Lead { NONE, SQUARE, ARC };

/// Joins a lead-in, and a lead-out if asked, to the seam of the contour, both on the cutter's side of its first move.
/// A square one comes straight at the seam and goes back the same way; an arc one comes in tangent to the first move,
/// and the lead-out goes on round its circle.
void addLeads(Seamed& seamed, Lead lead, bool leadOut, Random& random) {
  const double r = seamed.radius, sign = seamed.side == LEFT ? 1 : -1;
  const Vector2D seam = seamed.contour.back().end.getXY();
  const Vector2D t = tangentAtStart(seam, seamed.contour.front());
  const Vector2D toCutter = t.getLeftNormal() * sign;
  switch (lead) {
    case Lead::NONE:
      seamed.start = round4(seam + toCutter * (r * random.real(1.5, 4)));
      seamed.leadIn = {lineTo(seam)};
      seamed.leadOut = leadOut ? std::vector<NCMove>{lineTo(seamed.start)} : std::vector<NCMove>();
      break;
    case Lead::SQUARE: {
      const Vector2D from = round4(seam + toCutter * (r * random.real(1, 4)));
      seamed.start = round4(from + toCutter * (2 * r));
      seamed.leadIn = {lineTo(from), lineTo(seam)};
      seamed.leadOut = leadOut ? std::vector<NCMove>{lineTo(from)} : std::vector<NCMove>();
      break;
    }
    case Lead::ARC: {
      const double radius = r * random.real(1.5, 4);
      const Vector2D center = round4(seam + toCutter * radius);
      const Vector2D from = round4(center - t * radius);
      seamed.start = round4(from + toCutter * (2 * r));
      seamed.leadIn = {lineTo(from), arcTo(sign > 0, center, seam)};
      seamed.leadOut =
          leadOut ? std::vector<NCMove>{arcTo(sign > 0, center, round4(center + t * radius))} : std::vector<NCMove>();
      break;
    }
  }
}

/// A contour about a point, through corners at random angles and distances, some of its edges arcs, each edge
/// split into short moves, so that it holds several look-aheads of them. Its seam lies at a corner
/// or in the middle of an edge.
Seamed longClosedContour(Random& random) {
  Seamed seamed;
  seamed.radius = round4(std::exp(random.real(std::log(0.05), std::log(2))));
  seamed.side = random.chance(0.5) ? LEFT : RIGHT;
  const double r = seamed.radius;
  const int count = 3 + static_cast<int>(random.below(6));
  const double size = r * random.real(30, 80);
  std::vector<double> angles = randomAngles(random, count);
  if (random.chance(0.5)) {
    std::reverse(angles.begin(), angles.end());
  }
  std::vector<Vector2D> corners;
  std::vector<double> bulges;
  for (const double angle : angles) {
    corners.push_back(round4(Vector2D::getPolar(size * random.real(0.4, 1), angle)));
    bulges.push_back(random.chance(0.3) ? Math::toRadians(random.real(10, 90)) * (random.chance(0.5) ? 1 : -1) : 0);
  }
  double perimeter = 0;
  for (int k = 0; k < count; ++k) {
    perimeter += distance(corners[k], corners[(k + 1) % count]);
  }
  const std::vector<NCMove> loop = loopThrough(corners, bulges, perimeter / random.real(300, 700));
  // The moves of the first edge come first; the seam is at the first corner or half-way along the first edge.
  std::size_t firstEdge = 1;
  while (firstEdge < loop.size() && distance(loop[firstEdge - 1].end.getXY(), corners[1]) > 1e-9) {
    ++firstEdge;
  }
  seamed.contour = startAt(loop, random.chance(0.5) ? 0 : firstEdge / 2);
  addLeads(seamed, static_cast<Lead>(random.below(3)), random.chance(0.5), random);
  return seamed;
}

TEST(RadiusCompensation, NeverTakesALongClosedContourThatCutsIntoItself) {
  Random random(33);
  int accepted = 0, gouging = 0;
  const int cases = 300;
  for (int i = 0; i < cases; ++i) {
    SCOPED_TRACE(i);
    const Seamed seamed = longClosedContour(random);
    ASSERT_GT(seamed.contour.size(), 250u);
    const Verdict verdict = judge(seamed);
    ASSERT_TRUE(verdict.ended);
    accepted += verdict.accepted;
    if (verdict.isTakenWithGouge(seamed.radius) && ++gouging <= 3) {
      ADD_FAILURE() << verdict << "\n" << seamed;
    }
  }
  EXPECT_EQ(gouging, 0);
  // Not won by refusing: many of them are sound, and taken.
  EXPECT_GT(accepted, cases / 5);
}

/// A convex contour through corners on a circle, some of its edges arcs of that circle or flatter, cut outside from
/// a seam at a corner or in the middle of its first move, with a lead-in from outside and a lead-out. At a corner, the
/// lead-out rolls around it over the end of the lead-in. Its edges may be split into several moves.
Seamed convexContourCutOutside(Random& random) {
  Seamed seamed;
  seamed.radius = round4(std::exp(random.real(std::log(0.05), std::log(2))));
  const bool ccw = random.chance(0.5);
  // Outside, the cutter is on the right of a counter-clockwise contour.
  seamed.side = ccw ? RIGHT : LEFT;
  const double r = seamed.radius;
  const int count = 3 + static_cast<int>(random.below(6));
  const double size = r * random.real(8, 40);
  std::vector<double> angles = randomAngles(random, count);
  if (!ccw) {
    std::reverse(angles.begin(), angles.end());
  }
  std::vector<Vector2D> corners;
  std::vector<double> bulges;
  for (int k = 0; k < count; ++k) {
    corners.push_back(round4(Vector2D::getPolar(size, angles[k])));
    const double subtended = std::abs(std::remainder(angles[(k + 1) % count] - angles[k], Math::TWO_PI));
    bulges.push_back(random.chance(0.4) ? subtended * random.real(0.2, 1) * (ccw ? 1 : -1) : 0);
  }
  const std::vector<NCMove> loop = loopThrough(corners, bulges, random.chance(0.5) ? Math::INFINITE_VALUE : r);
  seamed.contour = loop;
  if (random.chance(0.5)) {
    // The seam in the middle of the first move: split it there.
    const std::vector<NCMove> halves = split(corners[0], {loop.front()}, 2);
    seamed.contour.front() = halves[1];
    seamed.contour.push_back(halves[0]);
  }
  const Lead lead = random.chance(0.5) ? Lead::SQUARE : Lead::ARC;
  addLeads(seamed, lead, true, random);
  return seamed;
}

TEST(RadiusCompensation, TakesConvexContoursCutOutsideWithLeadInsAndLeadOuts) {
  Random random(76);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const Seamed seamed = convexContourCutOutside(random);
    const Verdict verdict = judge(seamed);
    ASSERT_TRUE(verdict.isTakenClear(seamed.radius)) << verdict << "\n" << seamed;
  }
}

}  // namespace
}  // namespace Tarn::Testing
