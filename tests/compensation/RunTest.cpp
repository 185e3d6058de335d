// What radius compensation keeps of a whole run: the tree of boxes, the walls and the written path, each measured
// against a scan of everything it holds.

#include <tarn/nc/compensation/detail/Run.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Contours.h"

namespace Tarn::Testing {
namespace {

using CompensationRun::Box;
using CompensationRun::BoxTree;

bool overlaps(const Box& a, const Box& b) { return a.overlaps(b); }

/// Boxes along a wandering path, as the moves of a run lie, with now and then one far off or a large one.
std::vector<Box> pathOfBoxes(Random& random, std::size_t count) {
  std::vector<Box> boxes;
  Vector2D at;
  for (std::size_t i = 0; i < count; ++i) {
    at += Vector2D::getPolar(random.real(0, 2), random.real(0, Math::TWO_PI));
    const Vector2D center = random.chance(0.02) ? Vector2D(random.real(-500, 500), random.real(-500, 500)) : at;
    const double size = random.chance(0.05) ? random.real(0, 50) : random.real(0, 1.5);
    boxes.push_back({center - Vector2D(size, random.real(0, size)), center + Vector2D(random.real(0, size), size)});
  }
  return boxes;
}

/// Every box that the search visits, from `from` on, with nothing stopping it.
std::set<std::size_t> visited(const BoxTree& tree, const Box& query, std::size_t from) {
  std::set<std::size_t> found;
  EXPECT_FALSE(tree.findOverlapping(
      query,
      [&](std::size_t k) {
        EXPECT_TRUE(found.insert(k).second) << "box " << k << " visited twice";
        return false;
      },
      from));
  return found;
}

TEST(CompensationRun, TheTreeFindsEveryBoxThatAScanFinds) {
  Random random(40);
  BoxTree tree;
  for (const std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{65},
                                  std::size_t{600}, std::size_t{5000}}) {
    SCOPED_TRACE(count);
    tree.clear();
    const std::vector<Box> boxes = pathOfBoxes(random, count);
    for (const Box& box : boxes) {
      tree.add(box);
    }
    ASSERT_EQ(tree.size(), count);
    for (int q = 0; q < 200; ++q) {
      const Box& near = boxes[random.below(count)];
      const double reach = random.real(0, 5);
      const Box query{near.lower - Vector2D(reach, reach), near.upper + Vector2D(random.real(0, 5), reach)};
      const std::size_t from = random.chance(0.5) ? 0 : random.below(count + 1);
      const std::set<std::size_t> found = visited(tree, query, from);
      for (std::size_t k = 0; k < count; ++k) {
        if (k >= from && overlaps(boxes[k], query)) {
          EXPECT_TRUE(found.contains(k)) << "box " << k << " of " << count << " missed, from " << from;
        }
      }
      for (const std::size_t k : found) {
        EXPECT_GE(k, from);
        // Boxes held in floats may take in what lies a rounding beyond them, no more.
        const double slack = 1e-4 * (1 + std::abs(boxes[k].lower.x) + std::abs(boxes[k].upper.y));
        const Box wider{boxes[k].lower - Vector2D(slack, slack), boxes[k].upper + Vector2D(slack, slack)};
        EXPECT_TRUE(overlaps(wider, query)) << "box " << k << " visited, far from the query";
      }
    }
    // A visit that answers true ends the search at once.
    std::size_t calls = 0;
    EXPECT_TRUE(
        tree.findOverlapping(Box{{-1e9, -1e9}, {1e9, 1e9}}, [&](std::size_t) { return ++calls == 3 || count < 3; }));
    EXPECT_EQ(calls, std::min<std::size_t>(count, 3));
  }
  // An empty tree, and boxes beyond what a float holds, or at infinity.
  tree.clear();
  EXPECT_TRUE(visited(tree, Box{{-1, -1}, {1, 1}}, 0).empty());
  tree.add({{1e300, -1e300}, {1e301, 1e300}});
  tree.add({{-Math::INFINITE_VALUE, 0}, {0, 0}});
  EXPECT_EQ(visited(tree, Box{{2e300, 0}, {3e300, 0}}, 0), std::set<std::size_t>({0}));
  EXPECT_EQ(visited(tree, Box{{-1e40, 0}, {-1e40, 0}}, 0), std::set<std::size_t>({1}));
}

/// The greatest float at most `v`, which a float holds, found by stepping.
float floatBelow(double v) {
  float f = static_cast<float>(v);
  while (static_cast<double>(f) > v) {
    f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  }
  return f;
}

TEST(CompensationRun, TheTreeHoldsEachBoxInTheLeastBoxOfFloatsAroundIt) {
  // Figures that a float holds and figures between floats, of either sign, tiny, below the least float, near the
  // largest and beyond it. A box with such corners, added often enough to reach every level of the tree, is found
  // by a query that touches it at a corner or comes within the floats around it, and missed by one that ends a float
  // short of those.
  std::vector<double> figures = {0.0,
                                 -0.0,
                                 1e-50,
                                 -1e-50,
                                 3e-40,
                                 -3e-40,
                                 0x1p-149,
                                 -0x1p-149,
                                 0.1,
                                 -0.1,
                                 1.0,
                                 -1.0,
                                 1.0 + 0x1p-30,
                                 -1.0 - 0x1p-30,
                                 1e-3,
                                 -1e-3,
                                 3.4e38,
                                 -3.4e38,
                                 3.4028235677973366e38,
                                 -3.4028235677973366e38,
                                 4e38,
                                 -4e38,
                                 1e300,
                                 -1e300};
  Random random(41);
  for (int k = 0; k < 200; ++k) {
    figures.push_back((random.chance(0.5) ? -1 : 1) * random.real(1, 2) *
                      std::ldexp(1.0, int(random.below(270)) - 140));
  }
  constexpr double LARGEST = std::numeric_limits<float>::max();
  constexpr double INF = std::numeric_limits<double>::infinity();
  BoxTree tree;
  for (const double low : figures) {
    const double high = std::abs(low) * 1.5 + 1e-30 >= LARGEST ? low : low + std::abs(low) * random.real(0, 1e-6);
    SCOPED_TRACE(testing::Message() << std::hexfloat << low << " to " << high);
    tree.clear();
    const Box box{{low, -high}, {high, -low}};
    for (std::size_t n = 0; n < 70; ++n) {
      tree.add(box);
    }
    const auto finds = [&](const Box& query) { return visited(tree, query, 0).size() == 70; };
    const auto missesAll = [&](const Box& query) { return visited(tree, query, 0).empty(); };
    EXPECT_TRUE(finds({{low, -low}, {low, -low}}));
    EXPECT_TRUE(finds({{high, -high}, {high, -high}}));
    EXPECT_TRUE(finds({{-INF, -INF}, {low, -high}}));
    EXPECT_TRUE(finds({{high, -low}, {INF, INF}}));
    // Just within the floats around the box, and one float short of them.
    if (std::abs(low) <= LARGEST && std::abs(high) <= LARGEST) {
      const double below = floatBelow(low), above = -floatBelow(-high);
      const double short1 = std::nextafter(static_cast<float>(below), -std::numeric_limits<float>::infinity());
      const double short2 = std::nextafter(static_cast<float>(above), std::numeric_limits<float>::infinity());
      EXPECT_TRUE(finds({{below, -above}, {below, -above}}));
      EXPECT_TRUE(finds({{above, -below}, {above, -below}}));
      EXPECT_TRUE(finds({{-INF, -INF}, {below, -above}}));
      EXPECT_TRUE(finds({{above, -below}, {INF, INF}}));
      if (std::isfinite(short1)) {
        EXPECT_TRUE(missesAll({{-INF, -INF}, {short1, INF}}));
        EXPECT_TRUE(missesAll({{-INF, -short1}, {INF, INF}}));
      }
      if (std::isfinite(short2)) {
        EXPECT_TRUE(missesAll({{short2, -INF}, {INF, INF}}));
        EXPECT_TRUE(missesAll({{-INF, -INF}, {INF, -short2}}));
      }
    }
  }
}

TEST(CompensationRun, ThePointGridAnswersThatNoPointIsNearOnlyWhereAScanFindsNone) {
  using CompensationRun::PointGrid;
  Random random(42);
  PointGrid grid;
  // Sets of points as the walls of runs begin, at several scales, one set after another in the same grid: a set
  // that outgrows the one before asks for its points again, and one that does not never asks.
  for (const auto& [count, reach] :
       {std::pair<std::size_t, double>{5000, 0.004}, {300, 1.0}, {70, 0.004}, {2000, 0.25}, {1, 1e3}, {3000, 1e-4}}) {
    SCOPED_TRACE(testing::Message() << count << " points, reach " << reach);
    grid.clear();
    std::vector<Vector2D> points;
    std::size_t asked = 0;
    Vector2D at(random.real(-1e3, 1e3), random.real(-1e3, 1e3));
    for (std::size_t i = 0; i < count; ++i) {
      // Mostly a step along a path, now and then one back onto a point before, or far off.
      at += Vector2D::getPolar(reach * random.real(0, 60), random.real(0, Math::TWO_PI));
      const Vector2D point = random.chance(0.02)   ? points.empty() ? at : points[random.below(points.size())]
                               : random.chance(0.01) ? Vector2D(random.real(-1e9, 1e9), random.real(-1e9, 1e9))
                                                   : at;
      points.push_back(point);
      grid.add(point, reach, [&](auto note) {
        ++asked;
        for (const Vector2D& p : points) {
          note(p);
        }
      });
    }
    EXPECT_EQ(grid.size(), count);
    EXPECT_LE(asked, 10u);
    if (count <= 300) {
      EXPECT_EQ(asked, 0u);
    }
    const auto isNear = [&](const Vector2D& place, double within) {
      return std::any_of(points.begin(), points.end(), [&](const Vector2D& p) {
        return std::abs(p.x - place.x) <= within && std::abs(p.y - place.y) <= within;
      });
    };
    // Places near the points, on the edge of their reach, and anywhere about them.
    std::size_t farOff = 0, toldFarOff = 0;
    for (int q = 0; q < 3000; ++q) {
      const Vector2D& p = points[random.below(points.size())];
      const double r = reach * random.real(0, 1);
      const Vector2D place = q % 3 == 0   ? p + Vector2D(random.chance(0.5) ? reach : -reach, random.real(-r, r))
                             : q % 3 == 1 ? p + Vector2D(random.real(-r, r), random.real(-r, r)) * random.real(0, 1.5)
                                          : p + Vector2D(random.real(-1, 1), random.real(-1, 1)) * reach * 200;
      const double within = q % 3 == 0 ? reach : reach * random.real(0.5, 1);
      if (isNear(place, within)) {
        EXPECT_TRUE(grid.mayHaveNear(place, within)) << "a point missed within " << within;
      } else if (!isNear(place, reach * 12)) {
        ++farOff;
        toldFarOff += grid.mayHaveNear(place, within) ? 0 : 1;
      }
      // Searches wider than the grid was made for cannot tell.
      EXPECT_TRUE(grid.mayHaveNear(place, reach * 1.01));
    }
    // Far from every point the grid mostly tells that none is near.
    EXPECT_GE(toldFarOff * 10, farOff * 8) << toldFarOff << " of " << farOff;
  }
  // No point, and points that cannot be placed, which leave every place unsure.
  grid.clear();
  EXPECT_FALSE(grid.mayHaveNear({0, 0}, 1));
  grid.add({0, 0}, 1, [](auto) {});
  EXPECT_FALSE(grid.mayHaveNear({100, 100}, 1));
  grid.add({Math::NOT_A_NUMBER, 0}, 1, [](auto) {});
  EXPECT_TRUE(grid.mayHaveNear({100, 100}, 1));
  grid.clear();
  grid.add({1e300, 0}, 1, [](auto) {});
  EXPECT_TRUE(grid.mayHaveNear({100, 100}, 1));
  grid.clear();
  grid.add({0, 0}, Math::NOT_A_NUMBER, [](auto) {});
  EXPECT_TRUE(grid.mayHaveNear({100, 100}, 1));
}

/// A programmed move as the filter keeps it: a line, or an arc about a centre.
CompensationRun::Entity programmed(const Vector2D& begin, const Vector2D& end, std::size_t move,
                                   const std::optional<Vector2D>& center = {}, bool ccw = true) {
  CompensationRun::Entity e;
  e.begin = Vector3D::getFromVector(begin);
  e.end = Vector3D::getFromVector(end);
  e.move = move;
  if (center) {
    e.type = CompensationRun::Entity::ENTITY_CIRCULAR;
    e.center = Vector3D::getFromVector(*center);
    e.ccw = ccw;
    e.sweep = EntityGeometry::getSweep(e, begin, end);
  }
  e.contour = Clearance::takeContour(e);
  return e;
}

bool isSamePiece(const Clearance::Piece& a, const Clearance::Piece& b) {
  return a.begin == b.begin && a.end == b.end && a.arc == b.arc &&
         (!a.arc || (a.center == b.center && a.sweep == b.sweep && a.ccw == b.ccw));
}

/// Moves that mostly run on from the one before, some of them arcs, some beginning elsewhere, as after a move along
/// the tool axis or a repeated one that keeps no wall.
std::vector<CompensationRun::Entity> randomMoves(Random& random, std::size_t count) {
  std::vector<CompensationRun::Entity> moves;
  Vector2D at;
  std::size_t move = 1;
  for (std::size_t i = 0; i < count; ++i) {
    move += random.chance(0.1) ? 2 + random.below(3) : 1;
    if (random.chance(0.1)) {
      at += Vector2D(random.real(-3, 3), random.real(-3, 3));
    }
    const Vector2D end = at + Vector2D::getPolar(random.real(0.01, 2), random.real(0, Math::TWO_PI));
    if (random.chance(0.3)) {
      const Vector2D center = (at + end) / 2 + (end - at).getLeftNormal() * random.real(-2, 2);
      moves.push_back(programmed(at, end, move, center, random.chance(0.5)));
    } else {
      moves.push_back(programmed(at, end, move));
    }
    at = end;
  }
  return moves;
}

TEST(CompensationRun, WallsGiveBackEachMoveAndFindThoseNearAPlace) {
  Random random(41);
  CompensationRun::Walls walls;
  for (const std::size_t count : {std::size_t{1}, std::size_t{30}, std::size_t{3000}}) {
    SCOPED_TRACE(count);
    walls.clear();
    const std::vector<CompensationRun::Entity> moves = randomMoves(random, count);
    for (const CompensationRun::Entity& move : moves) {
      walls.add(move);
    }
    ASSERT_EQ(walls.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_TRUE(isSamePiece(walls.getPiece(i), Clearance::getContour(moves[i]))) << i;
      EXPECT_EQ(walls.getFirst(i), moves[i].move);
      EXPECT_EQ(walls.getLast(i), moves[i].move);
    }
    for (std::size_t move = 0; move <= moves.back().move + 1; ++move) {
      const auto first = std::find_if(moves.begin(), moves.end(), [&](const auto& m) { return m.move >= move; });
      ASSERT_EQ(walls.findFirstFrom(move), static_cast<std::size_t>(first - moves.begin())) << move;
    }
    for (int q = 0; q < 100; ++q) {
      const Vector2D p = moves[random.below(count)].contour.middle + Vector2D(random.real(-2, 2), random.real(-2, 2));
      const double reach = random.real(0, 2);
      const Box box{p - Vector2D(reach, reach), p + Vector2D(reach, reach)};
      std::set<std::size_t> found;
      walls.findNear(box, [&](std::size_t i) { return !found.insert(i).second; });
      for (std::size_t i = 0; i < count; ++i) {
        // A line lies within the box of its ends, and an arc within the disc that its contour names, and so
        // within that disc's box.
        const Clearance::Piece wall = walls.getPiece(i);
        const Clearance::Disc disc = Clearance::getDisc(wall);
        const Box held = wall.arc ? Box{disc.center - Vector2D(disc.radius, disc.radius),
                                        disc.center + Vector2D(disc.radius, disc.radius)}
                                  : Box{{std::min(wall.begin.x, wall.end.x), std::min(wall.begin.y, wall.end.y)},
                                        {std::max(wall.begin.x, wall.end.x), std::max(wall.begin.y, wall.end.y)}};
        if (overlaps(held, box)) {
          EXPECT_TRUE(found.contains(i)) << "wall " << i << " missed";
        }
      }
    }
    const std::size_t last = count - 1;
    walls.repeat(last, moves.back().move + 7);
    EXPECT_EQ(walls.getLast(last), moves.back().move + 7);
    EXPECT_EQ(walls.getChecked(last), (std::array<std::uint32_t, 2>{CompensationRun::NONE, CompensationRun::NONE}));
    walls.getChecked(last)[1] = 5;
    EXPECT_EQ(walls.getChecked(last)[1], 5u);
  }
}

TEST(CompensationRun, TheWrittenPathGivesBackEachPieceWithItsRadius) {
  Random random(42);
  CompensationRun::WrittenPath path;
  for (int round = 0; round < 2; ++round) {
    path.clear();
    const std::vector<CompensationRun::Entity> moves = randomMoves(random, 2000);
    std::vector<double> radii;
    double radius = 1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      radius = random.chance(0.01) ? random.real(0.1, 3) : radius;
      radii.push_back(radius);
      path.add(Clearance::getContour(moves[i]), moves[i].move, radius);
    }
    ASSERT_EQ(path.size(), moves.size());
    EXPECT_EQ(path.getLargestRadius(), *std::max_element(radii.begin(), radii.end()));
    for (std::size_t i = 0; i < moves.size(); ++i) {
      ASSERT_TRUE(isSamePiece(path.getPiece(i), Clearance::getContour(moves[i]))) << i;
      EXPECT_EQ(path.getMove(i), moves[i].move);
      EXPECT_EQ(path.getRadius(i), radii[i]) << i;
    }
    for (int q = 0; q < 100; ++q) {
      const Vector2D p = moves[random.below(moves.size())].contour.end + Vector2D(random.real(-1, 1), 0);
      const Box box{p, p + Vector2D(random.real(0, 2), random.real(0, 2))};
      std::set<std::size_t> found;
      path.findNear(box, [&](std::size_t i) { return !found.insert(i).second; });
      for (std::size_t i = 0; i < moves.size(); ++i) {
        if (overlaps(CompensationRun::getReach(path.getPiece(i), 0), box)) {
          EXPECT_TRUE(found.contains(i)) << "piece " << i << " missed";
        }
      }
    }
  }
}

TEST(CompensationRun, TheRingOfHeldMovesKeepsEachInOrderAndFindsThoseNearABox) {
  // Moves are stored, written from the oldest, copied down and moved, as trimming does, against a list of them.
  Random random(43);
  for (const std::size_t capacity : {std::size_t{2}, std::size_t{13}, std::size_t{100}}) {
    SCOPED_TRACE(capacity);
    CompensationRun::Buffer ring;
    ring.reset(capacity);
    struct Held {
      std::size_t move;
      Box path;
      bool ignore;
    };
    std::vector<Held> held;
    std::size_t next = 0;
    const auto randomBox = [&](double size) {
      const Vector2D at(random.real(-50, 50), random.real(-50, 50));
      return Box{at, at + Vector2D(random.real(0, size), random.real(0, size))};
    };
    for (int step = 0; step < 3000; ++step) {
      const unsigned what = random.below(10);
      if (what < 5 && held.size() < capacity) {
        CompensationRun::Entity entity;
        entity.move = next++;
        entity.ignore = random.chance(0.2);
        const Box box = randomBox(3);
        ring.push(entity, box);
        held.push_back({entity.move, box, entity.ignore});
      } else if (what < 7 && !held.empty()) {
        const std::size_t count = 1 + random.below(held.size());
        ring.dropOldest(count);
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count));
      } else if (what < 8 && held.size() >= 2) {
        const std::size_t to = 1 + random.below(held.size() - 1);
        const std::size_t from = random.below(to);
        ring.copy(from, to);
        held[to] = held[from];
      } else if (!held.empty()) {
        const std::size_t i = random.below(held.size());
        Box grown = held[i].path;
        grown.add(randomBox(3));
        ring.setPath(i, grown);
        held[i].path = grown;
      }
      ASSERT_EQ(ring.size(), held.size());
      ASSERT_EQ(ring.isFull(), held.size() == capacity);
      for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_EQ(ring[i].move, held[i].move) << i;
        ASSERT_EQ(ring.getSummary(i).path.lower, held[i].path.lower);
        ASSERT_EQ(ring.getSummary(i).path.upper, held[i].path.upper);
        ASSERT_EQ(ring.getSummary(i).ignore, held[i].ignore);
      }
      // From any move on, the search finds the first written one whose path overlaps the box, as a scan does.
      const Box query = randomBox(random.chance(0.5) ? 3 : 40);
      for (std::size_t from = 0; from <= held.size(); ++from) {
        std::size_t first = from;
        while (first < held.size() && (held[first].ignore || !overlaps(held[first].path, query))) {
          ++first;
        }
        ASSERT_EQ(ring.findPathIn(from, query), first) << "from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
