#pragma once

#include <tarn/utils/diagnostics/Contract.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Tarn {

/// Texts numbered from 0 in the order of their arrival. Each keeps its address while the pool grows.
///
/// An id is expected to be one that `add` gave. Any other reads as the empty text and cannot be set.
template <typename Char>
class TextPool {
 public:
  using Text = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  std::uint32_t add(View text) {
    m_texts.emplace_back(text);
    m_characters += text.size();
    return static_cast<std::uint32_t>(m_texts.size() - 1);
  }

  const Text& get(std::uint32_t id) const {
    static const Text empty;
    return contains(id) ? m_texts[id] : empty;
  }

  void set(std::uint32_t id, View text) {
    if (contains(id)) {
      m_characters = m_characters - m_texts[id].size() + text.size();
      m_texts[id] = text;
    }
  }

  /// One for each narrow character and two for each wide one, whatever the size of wchar_t.
  std::uint64_t getNumberOfBytes() const { return m_characters * (sizeof(Char) == 1 ? 1 : 2); }

 private:
  bool contains(std::uint32_t id) const {
    TARN_CHECK(id < m_texts.size(), sizeof(Char) == 1 ? "id < nextTextId" : "id < nextWideTextId");
    return id < m_texts.size();
  }

  std::deque<Text> m_texts;
  std::uint64_t m_characters = 0;
};

}  // namespace Tarn
