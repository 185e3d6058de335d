// What radius compensation keeps of a whole run: the tree of boxes, the walls and the written path, each measured
// against a scan of everything it holds.

#include <tarn/nc/compensation/detail/Run.h>

#include <algorithm>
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
