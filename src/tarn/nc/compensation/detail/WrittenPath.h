#pragma once

#include <tarn/nc/compensation/detail/BoxTree.h>
#include <tarn/nc/compensation/detail/Clearance.h>

namespace Tarn::CompensationRun {

/// Holds every point within `limit` of a piece of the path: about an arc, that of the disc that holds it.
inline Box getReach(const Clearance::Piece& move, double limit) {
  if (move.arc) {
    const Clearance::Disc disc = Clearance::getDisc(move);
    const Vector2D reach(disc.radius + limit, disc.radius + limit);
    return {disc.center - reach, disc.center + reach};
  }
  const Vector2D reach(limit, limit);
  return {Vector2D(std::min(move.begin.x, move.end.x), std::min(move.begin.y, move.end.y)) - reach,
          Vector2D(std::max(move.begin.x, move.end.x), std::max(move.begin.y, move.end.y)) + reach};
}

/// The path written in the run, each piece once, in order, under a tree of the boxes that hold them: every wall that
/// comes later is measured against what lies near it. The path runs on from where it got to, so a piece keeps only
/// its end and its move, but for the first, one that begins elsewhere and an arc, which keep the rest beside it.
class WrittenPath {
 public:
  void clear() {
    m_pieces.clear();
    m_rests.clear();
    m_radii.clear();
    m_largestRadius = 0;
    m_tree.clear();
  }
  std::size_t size() const { return m_pieces.size(); }
  Clearance::Piece getPiece(std::size_t i) const {
    const Written& written = m_pieces[i];
    if (written.rest == NONE) {
      return {.begin = m_pieces[i - 1].end, .end = written.end};
    }
    const Rest& rest = m_rests[written.rest];
    return {rest.begin, written.end, rest.center, rest.sweep, rest.arc, rest.ccw};
  }
  std::size_t getMove(std::size_t i) const { return m_pieces[i].move; }
  /// The radius that the cutter kept beside piece `i`.
  double getRadius(std::size_t i) const {
    if (m_radii.size() == 1) {
      return m_radii[0].second;
    }
    const auto after = std::partition_point(m_radii.begin(), m_radii.end(),
                                            [i](const std::pair<std::uint32_t, double>& r) { return r.first <= i; });
    return std::prev(after)->second;
  }
  double getLargestRadius() const { return m_largestRadius; }
  void add(const Clearance::Piece& piece, std::size_t move, double radius) {
    const auto index = static_cast<std::uint32_t>(m_pieces.size());
    if (m_radii.empty() || m_radii.back().second != radius) {
      m_radii.emplace_back(index, radius);
    }
    m_largestRadius = std::max(m_largestRadius, radius);
    Written written{.end = piece.end, .move = static_cast<std::uint32_t>(move)};
    if (piece.arc || m_pieces.empty() || m_pieces.back().end != piece.begin) {
      written.rest = static_cast<std::uint32_t>(m_rests.size());
      m_rests.push_back({piece.begin, piece.center, piece.sweep, piece.arc, piece.ccw});
    }
    m_pieces.push_back(written);
    m_tree.add(getReach(piece, 0));
  }

  template <typename Visit>
  bool findNear(const Box& box, Visit visit) const {
    return m_tree.findOverlapping(box, visit);
  }

  /// The bytes that it holds for each piece that is a line, at the least.
  static constexpr double BYTES_PER_LINE = 24 + BoxTree::BYTES_PER_BOX;

 private:
  struct Written {
    Vector2D end;
    std::uint32_t move = 0;
    /// In `m_rests`, for the first piece, one that begins elsewhere, or an arc.
    std::uint32_t rest = NONE;
  };
  struct Rest {
    Vector2D begin;
    Vector2D center;
    double sweep = 0;
    bool arc = false;
    bool ccw = true;
  };

  std::vector<Written> m_pieces;
  std::vector<Rest> m_rests;
  /// The first piece that each radius holds from, in order.
  std::vector<std::pair<std::uint32_t, double>> m_radii;
  double m_largestRadius = 0;
  BoxTree m_tree;
};

}  // namespace Tarn::CompensationRun
