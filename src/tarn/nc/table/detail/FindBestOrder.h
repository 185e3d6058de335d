#pragma once

#include <tarn/nc/table/NCTable.h>
#include <tarn/utils/jobs/ParallelJob.h>
#include <tarn/utils/jobs/Time.h>

#include <mutex>
#include <span>

namespace Tarn {

/// How often the tool changes from one of these sections to the next.
unsigned countToolChanges(std::span<const NCTable::SectionTool> sections);

/// A branch-and-bound search for the interleaving of groups of sections with the fewest tool changes.
///
/// There is a work item for each group, to search the orders that begin with it. A program must begin as it was
/// recorded, so only that of group 0 does any work.
class FindBestOrder : public SimpleParallelJob {
 public:
  /// Group 0 must not be empty. The time budget runs from here.
  FindBestOrder(NCTable::ToolGroups groups, std::uint64_t timeBudget, std::uint64_t stepBudget);

  void execute() override;

  /// Once the job has run. Empty when the budget ran out before an order was complete.
  const std::vector<NCTable::SectionTool>& getBestOrder() const { return m_bestOrder; }

 private:
  class SearchContext;

  static constexpr unsigned STEPS_PER_BLOCK = 65536;

  /// Pays for a block of steps, or stops the search.
  void chargeBlock();
  void offer(const std::vector<NCTable::SectionTool>& order, unsigned toolChanges, unsigned secondaryCost);

  const NCTable::ToolGroups m_groups;
  const std::uint64_t m_timeBudget;
  const std::uint64_t m_stepBudget;
  const Date m_start = Date::getNow();
  /// For each group and each position up to its end: the tool changes that the rest of the group needs by itself.
  std::vector<std::vector<unsigned>> m_lowerBound;
  std::size_t m_numberOfSections = 0;
  unsigned m_minimumNumberOfToolChanges = 1;

  std::atomic<bool> m_stop = false;
  std::atomic<std::uint64_t> m_blocksUsed = 0;

  std::mutex m_mutex;  // for writing the three below; pruning reads the first without it
  std::atomic<unsigned> m_bestNumberOfToolChanges;
  unsigned m_bestSecondaryCost = 0;
  std::vector<NCTable::SectionTool> m_bestOrder;
};

}  // namespace Tarn
