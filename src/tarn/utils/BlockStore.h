#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Tarn {

/// A list that only grows, a block at a time, so that appending never moves or copies an item.
///
/// Indices and ranges are not checked.
template <typename T, std::size_t ITEMS_PER_BLOCK = 8192>
class BlockStore {
 public:
  BlockStore() = default;
  BlockStore(const BlockStore&) = default;
  /// Leaves `other` empty.
  BlockStore(BlockStore&& other) noexcept
      : m_blocks(std::move(other.m_blocks)), m_size(std::exchange(other.m_size, 0)) {}
  BlockStore& operator=(BlockStore other) noexcept {
    m_blocks.swap(other.m_blocks);
    m_size = other.m_size;
    return *this;
  }

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

  T& operator[](std::size_t index) { return m_blocks[index / ITEMS_PER_BLOCK][index % ITEMS_PER_BLOCK]; }
  const T& operator[](std::size_t index) const { return m_blocks[index / ITEMS_PER_BLOCK][index % ITEMS_PER_BLOCK]; }

  /// Adds a zeroed item, to be filled in where it lies.
  T& append() {
    if (m_size % ITEMS_PER_BLOCK == 0) [[unlikely]] {
      m_blocks.emplace_back(ITEMS_PER_BLOCK);
    }
    return m_blocks.back()[m_size++ % ITEMS_PER_BLOCK];
  }

  /// Tries the items of [first, last) in order. Answers the index of the first that matches, or `last`.
  template <typename Predicate>
  std::size_t find(std::size_t first, std::size_t last, Predicate matches) const {
    while (first < last) {
      const std::size_t blockEnd = std::min(last, first - first % ITEMS_PER_BLOCK + ITEMS_PER_BLOCK);
      for (const T* item = &(*this)[first]; first < blockEnd; ++first, ++item) {
        if (matches(*item)) {
          return first;
        }
      }
    }
    return last;
  }

  /// The same backwards: the index of the last item that matches, or `last`.
  template <typename Predicate>
  std::size_t findLast(std::size_t first, std::size_t last, Predicate matches) const {
    for (std::size_t index = last; index > first;) {
      if (matches((*this)[--index])) {
        return index;
      }
    }
    return last;
  }

  template <typename Visitor>
  void forEach(std::size_t first, std::size_t last, Visitor visit) const {
    find(first, last, [&](const T& item) {
      visit(item);
      return false;
    });
  }

 private:
  std::vector<std::vector<T>> m_blocks;
  std::size_t m_size = 0;
};

}  // namespace Tarn
