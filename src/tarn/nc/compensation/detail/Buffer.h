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

  void reset(std::size_t capacity) {
    m_slots.resize(capacity);
    m_summaries.assign(capacity, {});
    m_blocks.assign((capacity + BLOCK - 1) / BLOCK, {});
    m_tail = m_size = 0;
  }
  std::size_t size() const { return m_size; }
  bool isEmpty() const { return m_size == 0; }
  bool isFull() const { return m_size == m_slots.size(); }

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
      for (std::size_t k = left * BLOCK; k < std::min(left * BLOCK + BLOCK, m_slots.size()); ++k) {
        if ((k >= m_tail ? k - m_tail : k + m_slots.size() - m_tail) < m_size) {
          block.add(m_summaries[k]);
        }
      }
    }
  }

  /// The index after the last entity that the block of entity `i` holds.
  std::size_t getBlockEnd(std::size_t i) const {
    const std::size_t slot = getSlot(i);
    return std::min(i + std::min(BLOCK - slot % BLOCK, m_slots.size() - slot), m_size);
  }
  /// Whether the paths of the block of entity `i` may overlap the box.
  bool mayHavePathIn(std::size_t i, const Box& box) const { return m_blocks[getSlot(i) / BLOCK].path.overlaps(box); }

 private:
  static constexpr std::size_t BLOCK = 8;

  struct Block {
    Box path;

    void add(const Summary& summary) { path.add(summary.path); }
  };

  std::size_t getSlot(std::size_t i) const {
    return m_tail + i < m_slots.size() ? m_tail + i : m_tail + i - m_slots.size();
  }

  std::vector<Entity> m_slots;
  std::vector<Summary> m_summaries;
  std::vector<Block> m_blocks;
  std::size_t m_tail = 0;
  std::size_t m_size = 0;
};

}  // namespace Tarn::CompensationRun
