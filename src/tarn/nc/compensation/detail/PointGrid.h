#pragma once

#include <tarn/utils/math/Vector2D.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Tarn::CompensationRun {

/// A set of points that tells, for a few instructions, that none of them lies near a place. It keeps a bit for each
/// cell of a square grid, hashed, and each point sets the bits of the cells that lie within a reach of it: a place
/// whose cell has no bit set has no point within that reach. One whose cell has may have, or the bit may have been
/// set by a point far off that hashes alike. It holds a few bytes a point and no point itself: once its bits fill,
/// it asks for all the points again, to spread them over twice as many bits.
class PointGrid {
 public:
  /// Keeps the storage, and as many bits as the points taken in since the last call need, so that a run of sets of
  /// as many points takes them in without asking for them again.
  void clear() {
    if (m_count > 0) {
      m_bits.assign(getWordsFor(m_count), 0);
    }
    m_count = 0;
    m_isUnsure = false;
  }
  std::size_t size() const { return m_count; }

  /// Takes in a point. The first sets the reach that the searches may have, at most, and with it the side of the
  /// cells. Where the grid grows, `forEach(note)` is to call `note(p)` for each point taken in before, and may give
  /// the new one too.
  template <typename ForEach>
  void add(const Vector2D& point, double reach, ForEach forEach) {
    if (m_count == 0) {
      m_reach = reach;
      m_scale = 1 / (reach * SIDE_IN_REACHES);
      m_isUnsure = !(m_scale > 0 && m_scale < INFINITE);
      if (m_bits.empty()) {
        m_bits.assign(FIRST_WORDS, 0);
      }
      m_shift = 64 - static_cast<unsigned>(std::countr_zero(m_bits.size()));
    }
    ++m_count;
    if (m_count * BITS_PER_POINT > m_bits.size() * 64) {
      m_bits.assign(m_bits.size() * 2, 0);
      --m_shift;
      forEach([this](const Vector2D& p) { mark(p); });
    }
    mark(point);
  }

  /// False where no point taken in lies within `reach` of `place`, figure by figure: true where one may.
  bool mayHaveNear(const Vector2D& place, double reach) const {
    if (m_count == 0) {
      return false;
    }
    std::int64_t x = 0, y = 0;
    if (m_isUnsure || !(reach <= m_reach) || !getCell(place.x, x) || !getCell(place.y, y)) {
      return true;
    }
    const std::size_t bit = getBit(x, y);
    return (m_bits[bit / 64] >> (bit % 64) & 1) != 0;
  }

 private:
  static constexpr double INFINITE = std::numeric_limits<double>::infinity();
  /// The side of a cell, so that a point sets the bits of four cells at most, and mostly of fewer.
  static constexpr double SIDE_IN_REACHES = 8;
  /// So many bits for each point at the least, of which it sets about two: the more, the fewer places where the bit
  /// of a point far off is set.
  static constexpr std::size_t BITS_PER_POINT = 16;
  static constexpr std::size_t FIRST_WORDS = 16;
  /// Beyond this the cells are not told apart.
  static constexpr double FARTHEST = 0x1p62;

  static std::size_t getWordsFor(std::size_t count) {
    return std::max(FIRST_WORDS, std::bit_ceil((count * BITS_PER_POINT + 63) / 64));
  }
  /// The column or row of the cells that a figure lies in: its multiple of the side, towards zero, so that it never
  /// falls as the figure grows, which is all that the answers need. False for a figure too far off to tell.
  bool getCell(double figure, std::int64_t& cell) const {
    const double scaled = figure * m_scale;
    if (!(std::abs(scaled) < FARTHEST)) {
      return false;
    }
    cell = static_cast<std::int64_t>(scaled);
    return true;
  }
  /// The bit of a cell. The cells lie in blocks of 8 by 8, each in a word, and the blocks in regions of 8 by 8, each
  /// in 64 words one after the other, picked by a hash of the region: the bits of cells near each other lie together,
  /// in one word or a few cache lines, as a run passes over them, and a point far off shares a bit only where its
  /// region shares the words. A grid of fewer words than a region holds keeps the blocks' place in it alone.
  std::size_t getBit(std::int64_t x, std::int64_t y) const {
    const std::uint64_t key = (static_cast<std::uint64_t>(x >> 6) * 0x9E3779B97F4A7C15u) ^
                              (static_cast<std::uint64_t>(y >> 6) + 0x632BE59BD9B4E019u);
    const auto region = static_cast<std::size_t>((key * 0xC2B2AE3D27D4EB4Fu) >> m_shift) & ~std::size_t{63};
    const auto block = static_cast<std::size_t>(((x >> 3) & 7) | ((y >> 3) & 7) << 3);
    const std::size_t word = (region | block) & (m_bits.size() - 1);
    return word * 64 + static_cast<std::size_t>((x & 7) | (y & 7) << 3);
  }
  /// Sets the bits of the cells within the reach of the point, and a little more, so that rounding the edges of the
  /// reach loses no cell that they touch.
  void mark(const Vector2D& point) {
    const double wider = m_reach + (m_reach + std::abs(point.x) + std::abs(point.y)) * 0x1p-50;
    std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!getCell(point.x - wider, x0) || !getCell(point.x + wider, x1) || !getCell(point.y - wider, y0) ||
        !getCell(point.y + wider, y1) || x1 - x0 > 1 || y1 - y0 > 1) {
      m_isUnsure = true;
      return;
    }
    set(x0, y0);
    if (x1 != x0) {
      set(x1, y0);
    }
    if (y1 != y0) {
      set(x0, y1);
      if (x1 != x0) {
        set(x1, y1);
      }
    }
  }
  void set(std::int64_t x, std::int64_t y) {
    const std::size_t bit = getBit(x, y);
    m_bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }

  std::vector<std::uint64_t> m_bits;
  std::size_t m_count = 0;
  /// The bits of a hash left out, so that what is left picks one of the words.
  unsigned m_shift = 64;
  double m_reach = 0;
  double m_scale = 1;
  /// A point, or the side of the cells, could not be placed: every place may have a point near it.
  bool m_isUnsure = false;
};

}  // namespace Tarn::CompensationRun
