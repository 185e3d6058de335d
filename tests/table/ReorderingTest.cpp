/*
 * Tests the reordering of sections that saves tool changes while section 0 stays first and each
 * group keeps its own order. A group is the sections of one work offset or, where ids are set, of
 * one internal group. Jobs are recorded into a table, reordered into a recorder and compared with
 * a brute-force search; other tests hand internalFindBestOrder() the groups directly, as pairs of
 * section and tool. Markers decide how the records between two sections travel: those ahead of a
 * marker stay with the section before, the rest go with the section after. A table that has
 * markers but cannot be reordered is sent as it was recorded.
 */
#include <numeric>

#include "Tables.h"

namespace Tarn::Testing {
namespace {

using T = NCTable;

// A step budget that does not run out in any of these tests.
constexpr std::uint64_t AMPLE = UINT64_MAX;
// The unit in which the budget takes effect: TWO_VISES needs two blocks, and one step less changes
// nothing.
constexpr std::uint64_t BLOCK = 65536;

// One section of a job, whose index in the job is its section number. An internalGroup of 0 in all
// of them leaves the grouping to the work offsets.
struct Operation {
  unsigned workOffset;
  unsigned tool;
  unsigned internalGroup = 0;
};
using Job = std::vector<Operation>;

/// Best as sections 0, 2, 3, 1 or 0, 2, 1, 3.
const Job TWO_VISES = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};

void addMarker(NCTable& table) { table.onParameter(TARN_PRIMARY_ROOT "nc/marker", 0); }

// Leaves the section open, so that a caller can add records to it or never end it.
void beginSection(NCTable& table, const Operation& operation) {
  NCContext context;
  context.setWorkOffset(operation.workOffset);
  context.setInternalGroupId(operation.internalGroup);
  NCTool tool;
  tool.setNumber(operation.tool);
  ASSERT_TRUE(table.onContext(context) && table.onTool(tool) && table.onSection() && table.onRapid({}, 0));
}

/// `before` adds the records that precede each section.
NCTable record(const Job& job, const std::function<void(NCTable&, unsigned)>& before) {
  NCTable table;
  for (unsigned i = 0; i < job.size(); ++i) {
    before(table, i);
    beginSection(table, job[i]);
    table.onSectionEnd();
  }
  return table;
}

NCTable recordWithMarkers(const Job& job) {
  return record(job, [](NCTable& table, unsigned) { addMarker(table); });
}

NCRecorder reordered(const NCTable& table, std::uint64_t stepBudget = AMPLE) {
  NCRecorder target;
  EXPECT_TRUE(table.reorderByTools(&target, 0, stepBudget, nullptr));
  return target;
}

// Compares the whole sequence of events, so a single record sent from another place counts as a
// change.
bool isUnchanged(const NCTable& table, std::uint64_t stepBudget = AMPLE) {
  return reordered(table, stepBudget).events == exported(table).events;
}

// For TWO_VISES the recorded order has tools 1, 2, 1, 2 and three changes, while 0, 2, 3, 1 has
// tools 1, 1, 2, 2 and one.
unsigned countChanges(const Job& job, const std::vector<unsigned>& order) {
  unsigned changes = 0;
  for (std::size_t i = 1; i < order.size(); ++i) {
    changes += job[order[i - 1]].tool != job[order[i]].tool;
  }
  return changes;
}

// Looks at each pair within a group: in TWO_VISES the order 0, 3, 2, 1 fails, because 3 comes
// before 2 and both have work offset 2.
bool keepsGroupsInOrder(const Job& job, const std::vector<unsigned>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (job[order[j]].workOffset == job[order[i]].workOffset && order[j] > order[i]) {
        return false;
      }
    }
  }
  return true;
}

std::vector<unsigned> getIdentity(std::size_t size) {
  std::vector<unsigned> order(size);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// Tries every order by brute force. It starts from the sorted identity, as next_permutation needs
// in order to reach them all, and holds section 0 in place: 8 sections give 7! = 5040 orders. The
// job must not be empty.
unsigned getFewestChanges(const Job& job) {
  std::vector<unsigned> order = getIdentity(job.size());
  unsigned fewest = ~0u;
  do {
    fewest = keepsGroupsInOrder(job, order) ? std::min(fewest, countChanges(job, order)) : fewest;
  } while (std::next_permutation(order.begin() + 1, order.end()));
  return fewest;
}

TEST(ReorderingThreads, FindsTheOptimumAndSendsEveryRecordOnce) {
  Random random;
  int improved = 0;
  for (int round = 0; round < 150; ++round) {
    Job job(2 + random.below(6));
    for (Operation& operation : job) {
      operation = {random.below(3), random.below(3)};
    }
    // Each record carries, as its line number, the section with which it must travel.
    const unsigned epilogue = static_cast<unsigned>(job.size());
    NCTable table = record(job, [&](NCTable& t, unsigned section) {
      const bool marked = section == 0 || random.chance(0.7);
      if (marked) {
        // Comes ahead of the new line number, so it still carries that of the section before, with
        // which it must stay because a marker follows. Without a marker the whole gap belongs to
        // the next section.
        t.onMachineCommand(section);
      }
      t.onLineNumber(section);
      if (marked) {
        addMarker(t);
      }
      t.onSpindleSpeed(section);
    });
    // The epilogue follows the last section and must stay last, whatever the order.
    table.onLineNumber(epilogue);
    table.onCommand(T::END);

    const NCRecorder target = reordered(table);
    std::vector<unsigned> order;
    for (const NCEvent& event : target.events) {
      if (event.name == "onLineNumber") {
        order.push_back(std::stoi(event.text.substr(event.name.size() + 1)));
      }
    }
    // Each run of one number shrinks to a single entry. A record parted from its section would
    // start a second run, and the size below would no longer match.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    ASSERT_EQ(order.size(), job.size() + 1);
    EXPECT_EQ(order.front(), 0u);
    EXPECT_EQ(order.back(), epilogue);
    order.pop_back();
    EXPECT_TRUE(keepsGroupsInOrder(job, order));
    EXPECT_EQ(countChanges(job, order), getFewestChanges(job));

    const bool better = countChanges(job, order) < countChanges(job, getIdentity(job.size()));
    // A new order is taken only if it saves a change; otherwise the recorded one stays.
    EXPECT_EQ(order != getIdentity(job.size()), better);
    improved += better;

    auto sent = target.texts();
    auto recorded = exported(table).texts();
    std::ranges::sort(sent);
    std::ranges::sort(recorded);
    EXPECT_EQ(sent, recorded);
  }
  // Without enough rounds that had something to gain, the checks above would prove little.
  EXPECT_GT(improved, 30);
}

TEST(ReorderingThreads, StaysInTheGroupForANewToolAndKeepsTheFirstOfEqualOrders) {
  // The order 0, 2, 1, 3 also has a single change. When tool 2 is due after section 2, the search
  // stays in that group and takes 3 before 1.
  EXPECT_THAT(T::internalFindBestOrder({{{0, 1}, {1, 2}}, {{2, 1}, {3, 2}}}, 0, AMPLE).order, ElementsAre(0, 2, 3, 1));
  // Three changes are above the proven minimum, so the search also sees 0, 3, 1, 2, 4, 5, which switches groups more.
  const T::ToolGroups groups = {{{0, 1}, {1, 2}, {2, 3}}, {{3, 1}, {4, 3}, {5, 2}}};
  // Tools 1, 1, 3, 2, 2, 3 make three changes with two switches between groups; the other order
  // has tools 1, 1, 2, 3, 3, 2 and three switches.
  EXPECT_THAT(T::internalFindBestOrder(groups, 0, AMPLE).order, ElementsAre(0, 3, 4, 5, 1, 2));
}

TEST(ReorderingThreads, InternalGroupsTakeThePlaceOfWorkOffsets) {
  // A single id other than 0 is enough to group all sections by id, and 0 is then a group like the
  // others. Sections 0 and 2 share it with work offsets 1 and 2, hence mixed; sections 1 and 3
  // both have offset 1.
  const NCTable table = recordWithMarkers({{1, 1, 0}, {1, 2, 7}, {2, 3, 0}, {1, 4, 7}});
  const auto groups = table.internalBuildWCSGraphs();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_THAT(groups[0].sections, ElementsAre(0, 2));
  EXPECT_TRUE(groups[0].mixedWorkOffsets);
  EXPECT_EQ(groups[1].key, 7u);
  EXPECT_FALSE(groups[1].mixedWorkOffsets);
}

TEST(ReorderingThreads, LeavesAloneWhatCannotBeReorderedSafely) {
  const auto onMachines = [](std::vector<const char*> machines) {
    return record(TWO_VISES, [&](NCTable& table, unsigned i) {
      addMarker(table);
      table.onParameter(TARN_PRIMARY_ROOT "nc/parameter/machine-id", machines[i]);
    });
  };
  // A section with an empty machine id does not prevent the reordering, but two different machines
  // do.
  EXPECT_FALSE(isUnchanged(onMachines({"", "mill", "mill", "mill"})));
  EXPECT_TRUE(isUnchanged(onMachines({"mill", "mill", "mill", "lathe"})));
  EXPECT_TRUE(isUnchanged(NCTable()));

  // The first section has no marker ahead of it, and the markers further on do not make up for
  // that.
  const NCTable lateMarker = record(TWO_VISES, [](NCTable& table, unsigned i) {
    if (i > 0) {
      addMarker(table);
    }
  });
  EXPECT_TRUE(isUnchanged(lateMarker));

  NCTable neverEnded = recordWithMarkers(TWO_VISES);
  beginSection(neverEnded, {3, 1});
  neverEnded.onClose();
  EXPECT_TRUE(isUnchanged(neverEnded));
  // Ending a later section does not end the one that was left open.
  beginSection(neverEnded, {3, 2});
  neverEnded.onSectionEnd();
  EXPECT_TRUE(isUnchanged(neverEnded));
}

TEST(ReorderingThreads, FailsWithoutAnyMarker) {
  NCRecorder target;
  EXPECT_FALSE(record(TWO_VISES, [](NCTable&, unsigned) {}).reorderByTools(&target, 0, AMPLE, nullptr));
  // The target has been opened by the time the failure shows, and then gets nothing more.
  EXPECT_THAT(target.names(), ElementsAre("onOpen"));
}

TEST(ReorderingThreads, StopsAtEveryRefusal) {
  NCTable table = recordWithMarkers(TWO_VISES);
  // Adds a record after the last section, so that refusals are tried there too.
  table.onSkip();
  const std::size_t count = reordered(table).events.size();
  for (std::size_t k = 0; k < count; ++k) {
    NCRecorder target;
    target.refuseAt(k);
    EXPECT_FALSE(table.reorderByTools(&target, 0, AMPLE, nullptr));
    // The recorder also keeps the event it refuses, so a refusal at `k` leaves `k + 1` events.
    // Exactly one more follows, unless the refused event was the first or the last.
    EXPECT_EQ(target.events.size(), k == 0 || k + 1 == count ? k + 1 : k + 2);
  }
}

TEST(ReorderingThreads, BudgetsEndTheSearch) {
  const NCTable table = recordWithMarkers(TWO_VISES);
  EXPECT_TRUE(isUnchanged(table, 0));
  EXPECT_TRUE(isUnchanged(table, 2 * BLOCK - 1));
  EXPECT_FALSE(isUnchanged(table, 2 * BLOCK));
  // This is 1 << 48, whose low 32 bits are all zero, as are those of its count of blocks, 1 << 32.
  // Cut to 32 bits, the budget would look like none at all.
  EXPECT_FALSE(isUnchanged(table, BLOCK << 32));

  // Far too many orders to see them all.
  Random random;
  T::ToolGroups groups(12);
  for (unsigned section = 0; section < 144; ++section) {
    groups[section / 12].push_back({section, random.below(8)});
  }
  // A search that is cut short still returns an order of full length.
  EXPECT_EQ(T::internalFindBestOrder(groups, 0, 2 * BLOCK).order.size(), 144u);
  // Only has to return: the steps are ample, so the other limit has to end this search.
  T::internalFindBestOrder(groups, 1000, AMPLE);
}

TEST(ReorderingThreads, ALongProgramDoesNotExhaustTheStack) {
  // A search that went one call deeper for each of the 300000 sections would need that many stack
  // frames.
  constexpr unsigned LENGTH = 150000;
  T::ToolGroups groups(2);
  for (unsigned section = 0; section < 2 * LENGTH; ++section) {
    groups[section / LENGTH].push_back({section, section % 2});
  }
  EXPECT_EQ(T::internalFindBestOrder(groups, 0, AMPLE).order.size(), 2 * LENGTH);
}

TEST(ReorderingThreads, TheSearchEqualsBruteForceOverManyGroupsAndTools) {
  Random random(11);
  for (int round = 0; round < 1000; ++round) {
    // Each section's work offset stands for its group, and section 0 opens group 0.
    Job job(2 + random.below(8));
    const unsigned groupCount = 1 + random.below(4);
    const unsigned toolCount = 1 + random.below(4);
    for (unsigned section = 0; section < job.size(); ++section) {
      job[section] = {section == 0 ? 0 : random.below(groupCount), random.below(toolCount)};
    }
    T::ToolGroups groups;
    std::vector<int> groupOfOffset(groupCount, -1);
    for (unsigned section = 0; section < job.size(); ++section) {
      int& group = groupOfOffset[job[section].workOffset];
      // Groups are numbered as their work offsets first appear: offsets 0, 2, 2, 1 give groups 0,
      // 1, 1, 2. Offsets that no section uses get no group, so none is empty.
      group = group < 0 ? static_cast<int>(groups.size()) : group;
      groups.resize(std::max<std::size_t>(groups.size(), group + 1));
      groups[group].push_back({section, job[section].tool});
    }

    const T::OrderResult result = T::internalFindBestOrder(groups, 0, AMPLE);
    const unsigned fewest = getFewestChanges(job);
    // `found` means better than the recorded order, not merely that there is an order; the order
    // is looked at only in that case.
    ASSERT_EQ(result.found, fewest < countChanges(job, getIdentity(job.size()))) << round;
    if (result.found) {
      EXPECT_EQ(countChanges(job, result.order), fewest) << round;
      EXPECT_TRUE(keepsGroupsInOrder(job, result.order)) << round;
      std::vector<unsigned> sorted = result.order;
      std::ranges::sort(sorted);
      EXPECT_EQ(sorted, getIdentity(job.size())) << round;
    }
  }
}

TEST(ReorderingThreads, RecordsTravelWithTheirSectionsInEveryGrouping) {
  Random random(5);
  int improved = 0;
  for (int round = 0; round < 400; ++round) {
    // Each comment and pass-through names the section with which it must travel; the last number is the epilogue's.
    const auto label = [](NCTable& table, unsigned section, bool passThrough = false) {
      const std::string text = std::to_string(section);
      passThrough ? table.passThrough(text.c_str()) : table.onComment(text.c_str());
    };
    const bool internal = random.chance(0.3);
    Job job(2 + random.below(7));
    NCTable table;
    // Even ahead of the first marker, a record travels with section 0.
    if (random.chance(0.5)) {
      label(table, 0);
    }
    addMarker(table);
    for (unsigned section = 0; section < job.size(); ++section) {
      job[section] = {random.below(3), random.below(3), internal ? random.below(3) : 0};
      // Labels of the section before are added only where a marker follows, because in a gap
      // without one every record goes with the next section.
      if (section > 0 && random.chance(0.7)) {
        for (const bool passThrough : {false, true}) {
          if (random.chance(0.5)) {
            label(table, section - 1, passThrough);
          }
        }
        addMarker(table);
      }
      if (section > 0 && random.chance(0.7)) {
        label(table, section);
      }
      beginSection(table, job[section]);
      // Lies inside the section, so each number turns up at least once in the output.
      label(table, section);
      table.onSectionEnd();
    }
    const auto epilogue = static_cast<unsigned>(job.size());
    if (random.chance(0.5)) {
      label(table, epilogue - 1, true);
    }
    addMarker(table);
    label(table, epilogue);
    table.onClose();

    NCRecorder target;
    ASSERT_TRUE(table.reorderByTools(&target, 0, AMPLE, nullptr));
    std::vector<unsigned> order;
    for (const NCEvent& event : target.events) {
      if (event.name == "onComment" || event.name == "passThrough") {
        // Reads the number behind the opening quote; std::stoi stops at the closing one.
        order.push_back(std::stoi(event.text.substr(event.text.find('"') + 1)));
      }
    }
    order.erase(std::unique(order.begin(), order.end()), order.end());
    ASSERT_EQ(order.size(), job.size() + 1) << round << testing::PrintToString(order);
    EXPECT_EQ(order.back(), epilogue);
    order.pop_back();
    std::vector<unsigned> sorted = order;
    std::ranges::sort(sorted);
    ASSERT_EQ(sorted, getIdentity(job.size()));
    EXPECT_EQ(order.front(), 0u);

    // Internal group ids, where any is set, group the sections in place of their work offsets.
    if (std::ranges::any_of(job, [](const Operation& operation) { return operation.internalGroup != 0; })) {
      // The helpers group by workOffset alone, so the id is copied there. If all ids happen to be
      // 0, the work offsets still count and stay as they are.
      for (Operation& operation : job) {
        operation.workOffset = operation.internalGroup;
      }
    }
    EXPECT_TRUE(keepsGroupsInOrder(job, order)) << round;
    EXPECT_EQ(countChanges(job, order), getFewestChanges(job)) << round;
    improved += order != getIdentity(job.size());

    auto sent = target.texts();
    auto recorded = exported(table).texts();
    std::ranges::sort(sent);
    std::ranges::sort(recorded);
    EXPECT_EQ(sent, recorded) << round;
  }
  EXPECT_GT(improved, 50);
}

}  // namespace
}  // namespace Tarn::Testing
