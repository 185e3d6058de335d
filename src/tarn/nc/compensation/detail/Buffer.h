#pragma once

#include <tarn/nc/compensation/detail/BoxTree.h>

namespace Tarn::CompensationRun {

using Entity = NCRadiusCompensationStream::Entity;

/// A ring of entities, indexed from the oldest.
///
/// Beside each entity it keeps what the searches of trimming look at first. The slots are grouped into blocks of a
/// few, each with a box that holds the paths of the entities in it, so that a search for what lies near a move
/// passes over most blocks whole. A box of a block may hold more than that, never less.
class Buffer {
 public:
  struct Summary {
    /// Holds the entity as it was stored, and so as it is after a cut.
    Box path;
    double length = 0;
    bool ignore = false;
  };

  /// The ring has room for whole blocks, a block more than `capacity` entities take, and holds no more than
  /// `capacity`: the newest entities never share a block with the oldest, whose box a search near the oldest would
  /// always have to look into.
  void reset(std::size_t capacity) {
    const std::size_t blocks = capacity == 0 ? 0 : (capacity + BLOCK - 1) / BLOCK + 1;
    m_slots.resize(blocks * BLOCK);
    m_summaries.assign(blocks * BLOCK, {});
    m_blocks.assign(blocks, {});
    m_capacity = capacity;
    m_ring = blocks * BLOCK;
    m_tail = m_size = 0;
  }
  std::size_t size() const { return m_size; }
  bool isEmpty() const { return m_size == 0; }
  bool isFull() const { return m_size == m_capacity; }

  /// Write access must leave `ignore`, `length` and the contour as they are. It may shorten an entity; one that
  /// moves or grows, other than the oldest, needs `setPath`.
  Entity& operator[](std::size_t i) { return m_slots[getSlot(i)]; }
  Entity& newest() { return (*this)[m_size - 1]; }
  const Summary& getSummary(std::size_t i) const { return m_summaries[getSlot(i)]; }

  void push(const Entity& entity, const Box& path) {
    const std::size_t slot = getSlot(m_size++);
    m_slots[slot] = entity;
    m_summaries[slot] = {path, entity.length, entity.ignore};
    m_blocks[slot / BLOCK].add(m_summaries[slot]);
  }
  void copy(std::size_t from, std::size_t to) {
    const std::size_t slot = getSlot(to);
    m_slots[slot] = m_slots[getSlot(from)];
    m_summaries[slot] = m_summaries[getSlot(from)];
    m_blocks[slot / BLOCK].add(m_summaries[slot]);
  }
  /// After the entity has moved or grown.
  void setPath(std::size_t i, const Box& path) {
    const std::size_t slot = getSlot(i);
    m_summaries[slot].path = path;
    m_blocks[slot / BLOCK].add(m_summaries[slot]);
  }

  /// A block that the tail leaves holds only entities stored since, and its boxes are taken afresh.
  void dropOldest(std::size_t count) {
    std::size_t left = m_tail / BLOCK;
    m_tail = getSlot(count);
    m_size -= count;
    for (; left != m_tail / BLOCK; left = left + 1 < m_blocks.size() ? left + 1 : 0) {
      Block& block = m_blocks[left] = {};
      for (std::size_t k = left * BLOCK; k < left * BLOCK + BLOCK; ++k) {
        if ((k >= m_tail ? k - m_tail : k + m_ring - m_tail) < m_size) {
          block.add(m_summaries[k]);
        }
      }
    }
  }

  /// The first entity from `from` on that is written and whose path overlaps the box, or `size()`. Blocks whose box
  /// misses it are passed over whole.
  std::size_t findPathIn(std::size_t from, const Box& box) const {
    for (std::size_t i = from; i < m_size;) {
      const std::size_t slot = getSlot(i);
      const std::size_t end = std::min(i + BLOCK - slot % BLOCK, m_size);
      if (m_blocks[slot / BLOCK].path.overlaps(box)) {
        for (std::size_t k = i; k < end; ++k) {
          const Summary& summary = m_summaries[slot + (k - i)];
          if (!summary.ignore && summary.path.overlaps(box)) {
            return k;
          }
        }
      }
      i = findBlockNear(end, box);
    }
    return m_size;
  }

 private:
  static constexpr std::size_t BLOCK = 8;

  struct Block {
    Box path;

    void add(const Summary& summary) { path.add(summary.path); }
  };

  std::size_t getSlot(std::size_t i) const { return m_tail + i < m_ring ? m_tail + i : m_tail + i - m_ring; }

  /// The first entity, from `i` on, of a block whose box overlaps the box, or `size()`; `i` begins a block. The blocks
  /// are looked at in the two runs of slots that they fill, up to the end of the ring and from its start.
  std::size_t findBlockNear(std::size_t i, const Box& box) const {
    if (i >= m_size) {
      return m_size;
    }
    const std::size_t first = getSlot(i) / BLOCK;
    const std::size_t count = (m_size - i + BLOCK - 1) / BLOCK;
    const std::size_t beforeEnd = std::min(count, m_blocks.size() - first);
    for (std::size_t k = 0; k < beforeEnd; ++k) {
      if (m_blocks[first + k].path.overlaps(box)) {
        return i + k * BLOCK;
      }
    }
    for (std::size_t k = beforeEnd; k < count; ++k) {
      if (m_blocks[k - beforeEnd].path.overlaps(box)) {
        return i + k * BLOCK;
      }
    }
    return m_size;
  }

  std::vector<Entity> m_slots;
  std::vector<Summary> m_summaries;
  std::vector<Block> m_blocks;
  std::size_t m_capacity = 0;
  /// The number of slots.
  std::size_t m_ring = 0;
  std::size_t m_tail = 0;
  std::size_t m_size = 0;
};

}  // namespace Tarn::CompensationRun
