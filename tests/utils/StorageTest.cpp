/*
 * Checks two containers: a block store whose items keep their address, and a text pool that hands
 * out ids. The store is filled so that each item equals its index, which lets a misplaced item
 * show up by its value.
 */
#include <tarn/utils/BlockStore.h>
#include <tarn/utils/text/TextPool.h>

#include <gmock/gmock.h>

#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using Store = BlockStore<std::size_t, 4>;

/// Each item holds its index.
void fill(Store& store, std::size_t size) {
  while (store.size() < size) {
    std::size_t& item = store.append();
    // A new item must start at zero, also in a store that was copied.
    EXPECT_EQ(item, 0u);
    item = store.size() - 1;
  }
}

TEST(BlockStore, SearchesEveryRangeAcrossItsBlocks) {
  Store store;
  fill(store, 12);
  // Matches 4 and 9. In the range from 5 to 9 nothing matches, as the end is excluded, and both
  // searches return 9, the end, for "not found".
  const auto matches = [](std::size_t item) { return item % 5 == 4; };
  for (std::size_t first = 0; first <= 12; ++first) {
    for (std::size_t last = first; last <= 12; ++last) {
      std::vector<std::size_t> expected, visited, hits;
      for (std::size_t i = first; i < last; ++i) {
        expected.push_back(i);
      }
      std::ranges::copy_if(expected, std::back_inserter(hits), matches);
      store.forEach(first, last, [&](std::size_t item) { visited.push_back(item); });
      EXPECT_EQ(visited, expected);
      EXPECT_EQ(store.find(first, last, matches), hits.empty() ? last : hits.front());
      EXPECT_EQ(store.findLast(first, last, matches), hits.empty() ? last : hits.back());
    }
  }
}

TEST(BlockStore, ItemsStayPutAlsoInACopy) {
  Store source;
  fill(source, 6);
  Store copy = source;
  const std::size_t* item = &copy[5];
  fill(copy, 100);
  EXPECT_EQ(source.size(), 6u);

  // Moving hands over the items themselves: the address taken before 94 more were appended still
  // holds.
  source = std::move(copy);
  EXPECT_EQ(&source[5], item);
  EXPECT_EQ(source[99], 99u);
  EXPECT_TRUE(copy.empty());
}

TEST(TextPool, CountsBytesAndIgnoresUnknownIds) {
  TextPool<wchar_t> pool;
  EXPECT_EQ(pool.add(L"rough"), 0u);
  EXPECT_EQ(pool.add(L"finish"), 1u);
  pool.set(0, L"ab");
  EXPECT_EQ(pool.get(0), L"ab");

  ExpectedReports reports;
  // An unknown id is reported, and the text is dropped rather than added.
  pool.set(2, L"lost");
  EXPECT_EQ(pool.get(2), L"");
  EXPECT_THAT(reports.take(), testing::ElementsAre("id < nextWideTextId", "id < nextWideTextId"));
  // "ab" and "finish" make 8 characters of two bytes each; the replaced "rough" no longer counts.
  EXPECT_EQ(pool.getNumberOfBytes(), 16u);
}

}  // namespace
}  // namespace Tarn::Testing
