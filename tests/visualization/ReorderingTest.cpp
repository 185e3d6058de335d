/*
 * Checks the two ways of reordering a toolpath: sorting its fragments into a separate order list,
 * and moving whole sections. The expected order is worked out independently before each call, then
 * compared entry by entry. Orders that are not permutations must leave the model as it was.
 */
#include <numeric>

#include "Models.h"

namespace Tarn::Testing {
namespace {

TEST(ToolpathSortThreads, IsStableAndKeepsSectionsApart) {
  Random random;
  std::vector<unsigned> sizes(40);
  std::iota(sizes.begin(), sizes.end(), 0);
  sizes.insert(sizes.end(), {512, 513, 514, 515, 5000});
  for (const unsigned size : sizes) {
    NCToolpath model;
    std::vector<std::tuple<int, unsigned, int, const Fragment*>> expected;
    for (unsigned i = 0; i < size; ++i) {
      // The first fragment needs a section; after that about two more are started on average,
      // whatever the size.
      if (i == 0 || random.chance(2.0 / size)) {
        addSection(model);
      }
      const unsigned z = random.below(4);
      const Fragment& fragment = addFragment(model, {{0, 0, 9}, {0, 0, 1.0 * z}});
      // Sorting these tuples puts later sections first, then lower `z`, then later fragments. In
      // one section, `z` values 2, 1, 1, 0 give the order 3, 2, 1, 0. Each fragment has two
      // entities, so `2 * i` is its first entity id. The direction passed below plays no part in
      // this order.
      expected.emplace_back(-static_cast<int>(fragment.sectionId), z, -2 * static_cast<int>(i), &fragment);
    }
    std::sort(expected.begin(), expected.end());

    model.reorderFragmentsAlongAxis(random.direction());
    EXPECT_TRUE(model.fragmentOrderValid);
    ASSERT_EQ(model.fragmentOrder.size(), size);
    for (unsigned i = 0; i < size; ++i) {
      ASSERT_EQ(model.fragmentOrder[i].fragment, std::get<3>(expected[i])) << size;
      ASSERT_EQ(static_cast<int>(model.fragmentOrder[i].firstEntityId), -std::get<2>(expected[i]));
    }
  }
}

TEST(ToolpathReordering, MovesSectionsWithTheirFragmentsAndKeepsTheInvariant) {
  Random random;
  for (unsigned round = 0; round < 40; ++round) {
    NCToolpath model = makeRandomModel(random);
    ASSERT_TRUE(model.invariant());
    model.connectSections(RAPID);
    const bool withTables = round % 2 == 0;
    if (withTables) {
      model.buildLOT();
      model.buildTimeLOT();
    }
    std::vector<std::uint32_t> order = {0, 1, 2, 3, 4};
    for (std::uint32_t& id : order) {
      // Swapping entries keeps the list a permutation.
      std::swap(id, order[random.below(5)]);
    }
    std::vector<Vector3D> expected;
    for (const std::uint32_t id : order) {
      for (const Point& point : walk(model)) {
        if (point.fragment->sectionId == id) {
          // Copies positions, since pointers into the model need not hold after the reordering.
          expected.push_back(point.global);
        }
      }
    }

    model.reorderSections(order);
    ASSERT_TRUE(model.invariant());
    ASSERT_EQ(model.numberOfEntities, expected.size());
    // Reordering must keep the tables if there were any, and build none otherwise.
    EXPECT_EQ(model.distanceLot.empty(), !withTables);
    for (unsigned id = 0; id < expected.size(); ++id) {
      const PositionContext p = model.getPositionContextByEntityId(id);
      ASSERT_EQ(model.getGlobalPosition(p), expected[id]);
      // Time equals distance at each entity here, so a table left in the old order would show up.
      ASSERT_TRUE(!withTables || std::abs(model.timeLot[id] - p.distance) < 1e-6);
    }
  }
}

TEST(ToolpathReordering, RefusesWhatIsNoPermutation) {
  NCToolpath model = makeModel({{0, 0, 0}, {1, 0, 0}});
  addSection(model, 2);
  addFragment(model, {{5, 0, 0}, {6, 0, 0}});
  const auto isUnchangedBy = [&](const std::vector<std::uint32_t>& order) {
    model.reorderSections(order);
    // Had the sections been swapped, tool 2 would come first and the start would be (5, 0, 0).
    return model.sections.size() == 2 && model.sections[0].tool.getNumber() == 1 && model.getStart() == Vector3D();
  };
  EXPECT_TRUE(isUnchangedBy({}));
  EXPECT_TRUE(isUnchangedBy({1, 1}));
  EXPECT_TRUE(isUnchangedBy({1, 0, 2}));

  ExpectedReports reports;
  EXPECT_TRUE(isUnchangedBy({2, 0}));
  // Now the order itself is valid, but a fragment names a section that does not exist, and that
  // must be refused too.
  model.fragments.back().sectionId = 2;
  EXPECT_TRUE(isUnchangedBy({1, 0}));
  EXPECT_THAT(reports.take(), ElementsAre("sectionIds[i] < sections.size()", "sectionId < ifragments.size()"));
}

}  // namespace
}  // namespace Tarn::Testing
