#pragma once

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

/// What radius compensation keeps of a whole run: its walls, the path written beside them, and where it closes.
namespace Tarn::CompensationRun {

using Box = NCRadiusCompensationStream::Box;

/// Marks that a record has no entry in a table beside it.
inline constexpr std::uint32_t NONE = UINT32_MAX;

/// Boxes in the order in which they came, under a tree of boxes in which each box holds those of a few below it, so
/// that a search for what lies near a place passes over most of them whole. The moves of a run, and the path that
/// is written beside them, lie mostly near those just before them, and so do the boxes of a stretch of them. The
/// boxes are held in floats, rounded outwards: a box of the tree may hold more than the boxes below it, never less.
class BoxTree {
 public:
  /// Keeps the storage.
  void clear() {
    for (std::vector<SmallBox>& level : m_levels) {
      level.clear();
    }
    m_depth = 0;
    m_count = 0;
  }
  std::size_t size() const { return m_count; }

  /// Adds the box as number `size()`.
  void add(const Box& box) {
    const SmallBox small = SmallBox::around(box);
    const std::size_t index = m_count++;
    for (std::size_t level = 0;; ++level) {
      if (level == m_depth) {
        grow(small);
        break;
      }
      addBox(level, index >> (SHIFT * level), small);
    }
  }

  /// Calls `visit(k)` for every box `k` from `from` on that may overlap `box`, until it answers true. The calls
  /// need not come in the order of the boxes, so the answer must not hang on it.
  template <typename Visit>
  bool findOverlapping(const Box& box, Visit visit, std::size_t from = 0) const {
    if (m_depth == 0) {
      return false;
    }
    const SmallBox query = SmallBox::around(box);
    // The nodes still to be looked into, each as its level and its index. A level adds at most a few of them.
    struct Node {
      std::size_t level;
      std::size_t index;
    };
    std::array<Node, BRANCH * 64> pending;
    std::size_t count = 0;
    // The few boxes below a node are tested at once, without a branch for each, so that the cost of a search does
    // not hang on how its answers fall.
    const auto overlapping = [&](std::size_t level, std::size_t first) {
      unsigned found = getOverlapping(m_levels[level].data() + first, query, std::make_index_sequence<BRANCH>());
      // A node holds the boxes from its index times BRANCH to the power of its level on.
      const std::size_t before = from >> (SHIFT * level);
      if (before > first) {
        found &= before - first >= BRANCH ? 0u : ~0u << (before - first);
      }
      return found;
    };
    const auto take = [&](std::size_t level, std::size_t first) {
      for (unsigned found = overlapping(level, first); found != 0; found &= found - 1) {
        const std::size_t node = first + static_cast<std::size_t>(std::countr_zero(found));
        if (level > 0) {
          pending[count++] = {level, node};
        } else if (visit(node)) {
          return true;
        }
      }
      return false;
    };
    if (take(m_depth - 1, 0)) {
      return true;
    }
    while (count > 0) {
      const Node node = pending[--count];
      if (take(node.level - 1, node.index << SHIFT)) {
        return true;
      }
    }
    return false;
  }

  /// The bytes that it holds for each box.
  static constexpr double BYTES_PER_BOX = sizeof(float) * 4 * (1 + 1.0 / 7);

 private:
  static constexpr std::size_t SHIFT = 3;
  static constexpr std::size_t BRANCH = std::size_t{1} << SHIFT;

  /// A box in floats, empty while its lower corner lies beyond its upper one.
  struct SmallBox {
    float lowerX = Math::INFINITE_VALUE;
    float lowerY = Math::INFINITE_VALUE;
    float upperX = -Math::INFINITE_VALUE;
    float upperY = -Math::INFINITE_VALUE;

    /// The least box in floats that holds the box.
    static SmallBox around(const Box& box) {
      return {down(box.lower.x), down(box.lower.y), up(box.upper.x), up(box.upper.y)};
    }
    void add(const SmallBox& b) {
      lowerX = std::min(lowerX, b.lowerX);
      lowerY = std::min(lowerY, b.lowerY);
      upperX = std::max(upperX, b.upperX);
      upperY = std::max(upperY, b.upperY);
    }

   private:
    static float down(double v) {
      if (!(v <= std::numeric_limits<float>::max())) {
        return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::infinity();
      }
      if (v < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
      }
      const float f = static_cast<float>(v);
      if (!(f > v)) {
        return f;
      }
      // The float next below: a step of one in the bits of its magnitude.
      const auto bits = std::bit_cast<std::uint32_t>(f);
      return f == 0 ? -std::numeric_limits<float>::denorm_min() : std::bit_cast<float>(f > 0 ? bits - 1 : bits + 1);
    }
    static float up(double v) { return -down(-v); }
  };

  /// A bit for each of the boxes that overlaps `box`, all tested alike.
  template <std::size_t... K>
  static unsigned getOverlapping(const SmallBox* boxes, const SmallBox& box, std::index_sequence<K...>) {
    const auto bitOf = [&box](const SmallBox& b) {
      const bool overlaps =
          (b.lowerX <= box.upperX) & (box.lowerX <= b.upperX) & (b.lowerY <= box.upperY) & (box.lowerY <= b.upperY);
      return unsigned{overlaps};
    };
    return ((bitOf(boxes[K]) << K) | ...);
  }

  /// Adds a box to node `node` of a level. Each level holds its boxes in groups of BRANCH, those past its last
  /// node empty, so that the boxes below a node are always that many.
  void addBox(std::size_t level, std::size_t node, const SmallBox& box) {
    std::vector<SmallBox>& boxes = m_levels[level];
    if (node >= boxes.size()) {
      boxes.resize(node + BRANCH);
    }
    boxes[node].add(box);
  }

  /// Takes in the box just added where no level holds it yet: as the first, or as a level above the top, once the
  /// top holds more than a few boxes.
  void grow(const SmallBox& box) {
    const std::size_t nodes = m_depth == 0 ? 0 : ((m_count - 1) >> (SHIFT * (m_depth - 1))) + 1;
    if (m_depth > 0 && nodes <= BRANCH) {
      return;
    }
    if (m_levels.size() == m_depth) {
      m_levels.emplace_back();
    }
    if (m_depth == 0) {
      addBox(0, 0, box);
    } else {
      const std::vector<SmallBox>& below = m_levels[m_depth - 1];
      for (std::size_t k = 0; k < nodes; ++k) {
        addBox(m_depth, k / BRANCH, below[k]);
      }
    }
    ++m_depth;
  }

  /// Level 0 holds each box, and each level above one for each few of the level below.
  std::vector<std::vector<SmallBox>> m_levels;
  std::size_t m_depth = 0;
  std::size_t m_count = 0;
};

}  // namespace Tarn::CompensationRun
