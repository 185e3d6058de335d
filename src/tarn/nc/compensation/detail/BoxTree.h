#pragma once

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define TARN_BOX_TREE_SSE 1
#else
#define TARN_BOX_TREE_SSE 0
#endif
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TARN_BOX_TREE_SSE2 1
#else
#define TARN_BOX_TREE_SSE2 0
#endif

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
  /// How many boxes a node holds: a few, so that a search tests few groups, each with few instructions.
  static constexpr std::size_t SHIFT = 4;
  static constexpr std::size_t BRANCH = std::size_t{1} << SHIFT;

  /// Keeps the storage.
  void clear() {
    for (std::vector<Group>& level : m_levels) {
      level.clear();
    }
    m_depth = 0;
    m_count = 0;
    m_capacity = 0;
  }
  std::size_t size() const { return m_count; }

  /// Adds the box as number `size()`. Boxes only ever come last, so it goes to the last group of each level, and to
  /// an empty slot of the lowest. Level
  /// `l` begins a group at each box whose index BRANCH to the power `l + 1` divides: those below the number of times
  /// that BRANCH divides the index, and all of them at the first box.
  void add(const Box& box) {
    const SmallBox small = SmallBox::around(box);
    const std::size_t index = m_count++;
    if (index == m_capacity) {
      raise();
    }
    const std::size_t starting =
        index == 0 ? m_depth : std::min(static_cast<std::size_t>(std::countr_zero(index)) / SHIFT, m_depth);
    for (std::size_t level = 0; level < starting; ++level) {
      m_levels[level].emplace_back();
    }
    m_levels[0].back().set(index & (BRANCH - 1), small);
    std::size_t node = index >> SHIFT;
    for (std::size_t level = 1; level < m_depth; ++level, node >>= SHIFT) {
      m_levels[level].back().add(node & (BRANCH - 1), small);
    }
  }

  /// Calls `visit(k)` for every box `k` from `from` on that may overlap `box`, until it answers true. The calls
  /// need not come in the order of the boxes, so the answer must not hang on it.
  template <typename Visit>
  bool findOverlapping(const Box& box, Visit visit, std::size_t from = 0) const {
    if (m_depth == 0) {
      return false;
    }
    const std::array<float, 4> limits = SmallBox::around(box).getOverlapLimits();
    // The nodes still to be looked into, each as its level and its index. A level adds fewer than BRANCH of them,
    // and a tree of 2^64 boxes has 16 levels.
    struct Node {
      std::size_t level;
      std::size_t index;
    };
    std::array<Node, BRANCH * 16> pending;
    std::size_t count = 0;
    // The few boxes below a node are tested at once, without a branch for each, so that the cost of a search does
    // not hang on how its answers fall.
    const auto overlapping = [&](std::size_t level, std::size_t first) {
      unsigned found = m_levels[level][first >> SHIFT].getOverlapping(limits);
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
  static constexpr double BYTES_PER_BOX = sizeof(float) * 4 * (1 + 1.0 / (BRANCH - 1));

 private:
  /// A box in floats, as its lower corner and its upper corner negated, so that it overlaps another where each of
  /// its four figures is at most the other's upper corner and negated lower corner, and two boxes join in the least
  /// of each figure. It is empty while its lower corner lies beyond its upper one.
  struct SmallBox {
    std::array<float, 4> bounds{INFINITE, INFINITE, INFINITE, INFINITE};

    /// The least box in floats that holds the box.
    static SmallBox around(const Box& box) {
#if TARN_BOX_TREE_SSE2
      // The four figures at once, as `down` takes each: each rounded to the nearest float and, where that lies
      // above it, stepped one float down: one less in the bits of a positive float, one more in those of a negative
      // one, which takes -0 to the negative float nearest it. Nothing below zero rounds to +0. Beyond the largest
      // float it is that float, and where not a number, minus infinity.
      const __m128d lower = _mm_setr_pd(box.lower.x, box.lower.y);
      const __m128d upper = _mm_xor_pd(_mm_setr_pd(box.upper.x, box.upper.y), _mm_set1_pd(-0.0));
      const __m128 nearLower = _mm_cvtpd_ps(lower);
      const __m128 nearUpper = _mm_cvtpd_ps(upper);
      const __m128 above =
          _mm_shuffle_ps(_mm_castpd_ps(_mm_cmpgt_pd(_mm_cvtps_pd(nearLower), lower)),
                         _mm_castpd_ps(_mm_cmpgt_pd(_mm_cvtps_pd(nearUpper), upper)), _MM_SHUFFLE(2, 0, 2, 0));
      const __m128i bits = _mm_castps_si128(_mm_movelh_ps(nearLower, nearUpper));
      const __m128i step = _mm_or_si128(_mm_srai_epi32(bits, 31), _mm_set1_epi32(1));
      const __m128 stepped = _mm_castsi128_ps(_mm_sub_epi32(bits, _mm_and_si128(_mm_castps_si128(above), step)));
      // The largest float first, so that not a number passes through to the second.
      const __m128 held =
          _mm_max_ps(_mm_min_ps(_mm_set1_ps(std::numeric_limits<float>::max()), stepped), _mm_set1_ps(-INFINITE));
      SmallBox small;
      _mm_storeu_ps(small.bounds.data(), held);
      return small;
#else
      return {{down(box.lower.x), down(box.lower.y), down(-box.upper.x), down(-box.upper.y)}};
#endif
    }
    /// What another box must be at least, each figure, to overlap this one.
    std::array<float, 4> getOverlapLimits() const { return {-bounds[2], -bounds[3], -bounds[0], -bounds[1]}; }

   private:
    static constexpr float INFINITE = std::numeric_limits<float>::infinity();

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
  };

  /// The boxes below a node, figure by figure, so that the few of them are tested at once, with no branch for each,
  /// four at a time where the processor can. Those not yet added are empty.
  struct Group {
    using Figures = std::array<std::array<float, BRANCH>, 4>;
    static constexpr Figures EMPTY = [] {
      Figures empty{};
      for (std::array<float, BRANCH>& figure : empty) {
        figure.fill(std::numeric_limits<float>::infinity());
      }
      return empty;
    }();

    alignas(16) Figures figures = EMPTY;

    /// Box `k` of the group.
    SmallBox get(std::size_t k) const { return {{figures[0][k], figures[1][k], figures[2][k], figures[3][k]}}; }
    /// Makes box `k`, which is empty, the box.
    void set(std::size_t k, const SmallBox& box) {
      figures[0][k] = box.bounds[0];
      figures[1][k] = box.bounds[1];
      figures[2][k] = box.bounds[2];
      figures[3][k] = box.bounds[3];
    }
    /// Joins the box to box `k` of the group.
    void add(std::size_t k, const SmallBox& box) {
      figures[0][k] = std::min(figures[0][k], box.bounds[0]);
      figures[1][k] = std::min(figures[1][k], box.bounds[1]);
      figures[2][k] = std::min(figures[2][k], box.bounds[2]);
      figures[3][k] = std::min(figures[3][k], box.bounds[3]);
    }
    /// A bit for each of the boxes that overlaps the box whose overlap limits are `limits`.
    unsigned getOverlapping(const std::array<float, 4>& limits) const {
#if TARN_BOX_TREE_SSE
      static_assert(BRANCH % 4 == 0);
      const __m128 limit0 = _mm_set1_ps(limits[0]), limit1 = _mm_set1_ps(limits[1]);
      const __m128 limit2 = _mm_set1_ps(limits[2]), limit3 = _mm_set1_ps(limits[3]);
      unsigned found = 0;
      for (std::size_t q = 0; q < BRANCH; q += 4) {
        const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(_mm_load_ps(figures[0].data() + q), limit0),
                                                _mm_cmple_ps(_mm_load_ps(figures[1].data() + q), limit1)),
                                     _mm_and_ps(_mm_cmple_ps(_mm_load_ps(figures[2].data() + q), limit2),
                                                _mm_cmple_ps(_mm_load_ps(figures[3].data() + q), limit3)));
        found |= static_cast<unsigned>(_mm_movemask_ps(in)) << q;
      }
      return found;
#else
      unsigned found = 0;
      for (std::size_t k = 0; k < BRANCH; ++k) {
        const bool overlaps = (figures[0][k] <= limits[0]) & (figures[1][k] <= limits[1]) &
                              (figures[2][k] <= limits[2]) & (figures[3][k] <= limits[3]);
        found |= unsigned{overlaps} << k;
      }
      return found;
#endif
    }
  };

  /// Adds a level on top, once the levels hold as many boxes as they can: level 0 at the first box, and above it a
  /// level whose first node holds the boxes of the whole top below it.
  void raise() {
    if (m_levels.size() == m_depth) {
      m_levels.emplace_back();
    }
    if (m_depth > 0) {
      const Group& below = m_levels[m_depth - 1].back();
      Group& top = m_levels[m_depth].emplace_back();
      for (std::size_t k = 0; k < BRANCH; ++k) {
        top.add(0, below.get(k));
      }
    }
    ++m_depth;
    m_capacity = m_capacity == 0 ? BRANCH : m_capacity * BRANCH;
  }

  /// Level 0 holds each box, and each level above one for each few of the level below.
  std::vector<std::vector<Group>> m_levels;
  std::size_t m_depth = 0;
  std::size_t m_count = 0;
  /// The boxes that the levels can hold: BRANCH to the power of the depth, or none.
  std::size_t m_capacity = 0;
};

}  // namespace Tarn::CompensationRun
