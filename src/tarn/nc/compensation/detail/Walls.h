#pragma once

#include <tarn/nc/compensation/detail/BoxTree.h>
#include <tarn/nc/compensation/detail/Clearance.h>

namespace Tarn::CompensationRun {

using Entity = NCRadiusCompensationStream::Entity;

/// The programmed moves of the run that the cutter keeps its radius from, however long ago they came: each once,
/// however often the run passes along it, in the order in which they came. A wall that begins where the one before
/// it ended, as nearly all do, keeps only its end; an arc keeps its centre and its sweep beside it.
class Walls {
 public:
  /// Keeps the storage for the next run.
  void clear() {
    m_walls.clear();
    m_begins.clear();
    m_arcs.clear();
    m_checked.clear();
    m_tree.clear();
  }
  std::size_t size() const { return m_walls.size(); }
  /// The wall as programmed, in the plane.
  Clearance::Piece getPiece(std::size_t i) const {
    const Wall& wall = m_walls[i];
    Clearance::Piece piece{.begin = wall.begin != NONE ? m_begins[wall.begin] : m_walls[i - 1].end, .end = wall.end};
    if (wall.arc != NONE) {
      const Arc& arc = m_arcs[wall.arc];
      piece.center = arc.center;
      piece.sweep = arc.sweep;
      piece.arc = true;
      piece.ccw = arc.ccw;
    }
    return piece;
  }
  /// Whether wall `i` is a line that begins where wall `i - 1` ends, as nearly all are: it runs from `getEnd(i - 1)` to
  /// `getEnd(i)`.
  bool isJoinedLine(std::size_t i) const { return m_walls[i].begin == NONE && m_walls[i].arc == NONE; }
  const Vector2D& getEnd(std::size_t i) const { return m_walls[i].end; }
  /// The first and the last move of the run that run along wall `i`.
  std::size_t getFirst(std::size_t i) const { return m_walls[i].first; }
  std::size_t getLast(std::size_t i) const { return m_walls[i].last; }
  /// The first wall whose first move is `move` or later.
  std::size_t findFirstFrom(std::size_t move) const {
    return static_cast<std::size_t>(
        std::partition_point(m_walls.begin(), m_walls.end(), [move](const Wall& w) { return w.first < move; }) -
        m_walls.begin());
  }

  /// Keeps the contour of an entity, which has one, as wall `size()`.
  void add(const Entity& entity) {
    const Entity::Contour& contour = entity.contour;
    const auto move = static_cast<std::uint32_t>(entity.move);
    Wall wall{.end = contour.end, .first = move, .last = move};
    if (m_walls.empty() || m_walls.back().end != contour.begin) {
      wall.begin = static_cast<std::uint32_t>(m_begins.size());
      m_begins.push_back(contour.begin);
    }
    if (contour.arc) {
      wall.arc = static_cast<std::uint32_t>(m_arcs.size());
      m_arcs.push_back({entity.center.getXY(), contour.sweep, entity.ccw});
    }
    m_walls.push_back(wall);
    // A line is held by the box of its ends, which beside a piece of the path along it lies clear of the piece's
    // reach more often than the box of its disc does; an arc by the box of its disc.
    const Vector2D reach{contour.reach, contour.reach};
    m_tree.add(contour.arc ? Box{contour.middle - reach, contour.middle + reach}
                           : Box{{std::min(contour.begin.x, contour.end.x), std::min(contour.begin.y, contour.end.y)},
                                 {std::max(contour.begin.x, contour.end.x), std::max(contour.begin.y, contour.end.y)}});
  }
  /// Notes that move `move` runs along wall `i` too.
  void repeat(std::size_t i, std::size_t move) { m_walls[i].last = static_cast<std::uint32_t>(move); }
  /// The pieces of the written path last found clear beside wall `i`, which the run passes along more than once,
  /// as indices of the written path; `NONE` where there is none.
  std::array<std::uint32_t, 2>& getChecked(std::size_t i) {
    if (i >= m_checked.size()) {
      m_checked.resize(i + 1, {NONE, NONE});
    }
    return m_checked[i];
  }

  /// Calls `visit(i)` for every wall `i` from `from` on whose box may overlap `box`, until it answers true. The
  /// calls need not come in the order of the walls, so the answer must not hang on it.
  template <typename Visit>
  bool findNear(const Box& box, Visit visit, std::size_t from = 0) const {
    return m_tree.findOverlapping(box, visit, from);
  }

  /// The bytes that it holds for each wall that is a line, at the least.
  static constexpr double BYTES_PER_LINE = 32 + BoxTree::BYTES_PER_BOX;

 private:
  struct Wall {
    Vector2D end;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    /// In `m_begins`, unless it begins where the wall before it ends.
    std::uint32_t begin = NONE;
    /// In `m_arcs`, unless it is a line.
    std::uint32_t arc = NONE;
  };
  struct Arc {
    Vector2D center;
    double sweep = 0;
    bool ccw = true;
  };

  std::vector<Wall> m_walls;
  std::vector<Vector2D> m_begins;
  std::vector<Arc> m_arcs;
  std::vector<std::array<std::uint32_t, 2>> m_checked;
  BoxTree m_tree;
};

}  // namespace Tarn::CompensationRun
