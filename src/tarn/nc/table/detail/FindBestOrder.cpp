#include <tarn/nc/table/detail/FindBestOrder.h>

#include <set>

namespace Tarn {
namespace {

using SectionTool = NCTable::SectionTool;

constexpr unsigned START_GROUP = 0;

std::vector<unsigned> getLowerBounds(const std::vector<SectionTool>& group) {
  std::vector<unsigned> bounds(group.size() + 1);
  for (std::size_t i = group.size(); i > 1; --i) {
    bounds[i - 2] = bounds[i - 1] + (group[i - 2].toolNumber != group[i - 1].toolNumber);
  }
  return bounds;
}

}  // namespace

unsigned countToolChanges(std::span<const SectionTool> sections) {
  unsigned changes = 0;
  for (std::size_t i = 1; i < sections.size(); ++i) {
    changes += sections[i - 1].toolNumber != sections[i].toolNumber;
  }
  return changes;
}

/// One worker's depth-first walk. It is as deep as the program is long, so its path is a list and not the call stack.
class FindBestOrder::SearchContext {
 public:
  explicit SearchContext(FindBestOrder& job) : m_job(job), m_positions(job.m_groups.size()) {}

  void search(unsigned startGroup) {
    take({.group = startGroup, .tool = getNextSection(startGroup)->toolNumber});
    while (!m_path.empty() && !m_job.m_stop) {
      Node& node = m_path.back();
      if (const auto group = findBranch(node)) {
        take(getChild(node, *group));
      } else {
        takeBack();
      }
    }
  }

 private:
  /// What a node tries next. Keeping the tool never costs a change later on, so a new one is only the last resort.
  enum Stage { ARRIVED, KEEPING_TOOL, CHANGING_TOOL, FINISHED };

  /// An order up to its latest section.
  struct Node {
    unsigned group = 0;
    unsigned tool = 0;
    unsigned toolChanges = 0;
    /// The distance, in group indices, of all switches from group to group.
    unsigned secondaryCost = 0;
    Stage stage = ARRIVED;
    unsigned nextGroupToTry = 0;
    /// Whether the search got on from here, and was not just cut off.
    bool explored = false;
  };

  const SectionTool* getNextSection(unsigned group) const {
    const auto& sections = m_job.m_groups[group];
    return m_positions[group] < sections.size() ? &sections[m_positions[group]] : nullptr;
  }

  Node getChild(const Node& parent, unsigned group) const {
    const unsigned tool = getNextSection(group)->toolNumber;
    const unsigned distance = std::max(group, parent.group) - std::min(group, parent.group);
    return {group, tool, parent.toolChanges + (tool != parent.tool), parent.secondaryCost + distance};
  }

  void take(const Node& node) {
    m_order.push_back(*getNextSection(node.group));
    ++m_positions[node.group];
    m_path.push_back(node);
  }

  void takeBack() {
    const Node node = m_path.back();
    m_path.pop_back();
    --m_positions[node.group];
    m_order.pop_back();
    if (!m_path.empty()) {
      m_path.back().explored |= node.explored;
    }
  }

  /// Whether `changes` so far, and those of a group from `position` on, can still match the best order.
  bool isPromising(unsigned group, unsigned position, unsigned changes) const {
    return m_job.m_lowerBound[group][position] + changes <= m_job.m_bestNumberOfToolChanges;
  }

  bool isPromising(const Node& node) const {
    for (unsigned group = 0; group < m_positions.size(); ++group) {
      if (!isPromising(group, m_positions[group], node.toolChanges)) {
        return false;
      }
    }
    return true;
  }

  bool canKeepTool(const Node& node, unsigned group) const {
    const SectionTool* next = getNextSection(group);
    return next && next->toolNumber == node.tool && isPromising(group, m_positions[group], node.toolChanges);
  }

  bool canChangeTool(const Node& node, unsigned group) const {
    const SectionTool* next = getNextSection(group);
    return next && next->toolNumber != node.tool && isPromising(group, m_positions[group] + 1, node.toolChanges + 1);
  }

  /// The next group from which to continue the order, if any is left.
  std::optional<unsigned> findBranch(Node& node) {
    switch (node.stage) {
      case ARRIVED: return arrive(node);
      case KEEPING_TOOL: return keepTool(node);
      case CHANGING_TOOL: return changeTool(node);
      default: return std::nullopt;
    }
  }

  std::optional<unsigned> arrive(Node& node) {
    if (m_steps++ % STEPS_PER_BLOCK == 0) {
      m_job.chargeBlock();
    }
    if (m_job.m_stop || !isPromising(node)) {
      return std::nullopt;
    }
    if (m_order.size() == m_job.m_numberOfSections) {
      m_job.offer(m_order, node.toolChanges, node.secondaryCost);
      node.explored = true;
      return std::nullopt;
    }
    if (canKeepTool(node, node.group)) {
      node.stage = FINISHED;
      return node.group;
    }
    node.stage = KEEPING_TOOL;
    return keepTool(node);
  }

  std::optional<unsigned> keepTool(Node& node) {
    while (node.nextGroupToTry < m_positions.size()) {
      if (const unsigned group = node.nextGroupToTry++; canKeepTool(node, group)) {
        return group;
      }
    }
    if (std::exchange(node.explored, true)) {
      return std::nullopt;
    }
    node.stage = CHANGING_TOOL;
    node.nextGroupToTry = 0;
    return canChangeTool(node, node.group) ? node.group : changeTool(node);
  }

  std::optional<unsigned> changeTool(Node& node) {
    while (node.nextGroupToTry < m_positions.size()) {
      if (const unsigned group = node.nextGroupToTry++; group != node.group && canChangeTool(node, group)) {
        return group;
      }
    }
    return std::nullopt;
  }

  FindBestOrder& m_job;
  unsigned m_steps = 0;
  std::vector<unsigned> m_positions;  // for each group, how many of its sections are taken
  std::vector<Node> m_path;
  std::vector<SectionTool> m_order;
};

FindBestOrder::FindBestOrder(NCTable::ToolGroups groups, std::uint64_t timeBudget, std::uint64_t stepBudget)
    : SimpleParallelJob(static_cast<unsigned>(groups.size())),
      m_groups(std::move(groups)),
      m_timeBudget(timeBudget),
      m_stepBudget(stepBudget) {
  std::vector<SectionTool> groupByGroup;
  std::set<unsigned> tools;
  for (const auto& group : m_groups) {
    m_lowerBound.push_back(getLowerBounds(group));
    m_minimumNumberOfToolChanges = std::max(m_minimumNumberOfToolChanges, m_lowerBound.back().front());
    for (const SectionTool& section : group) {
      groupByGroup.push_back(section);
      tools.insert(section.toolNumber);
    }
  }
  m_numberOfSections = groupByGroup.size();
  m_minimumNumberOfToolChanges = std::max(m_minimumNumberOfToolChanges, static_cast<unsigned>(tools.size() - 1));
  // One more than an order that exists, so that the search is sure to find something.
  m_bestNumberOfToolChanges = countToolChanges(groupByGroup) + 1;
}

void FindBestOrder::execute() {
  for (unsigned group = getNext(); group != NO_ITEM && !m_stop; group = getNext()) {
    if (group == START_GROUP) {
      SearchContext(*this).search(group);
    }
  }
}

void FindBestOrder::chargeBlock() {
  const std::uint64_t elapsed = std::max<std::int64_t>(Date::getNow() - m_start, 0);
  if ((m_timeBudget != 0 && elapsed > m_timeBudget) || ++m_blocksUsed >= m_stepBudget / STEPS_PER_BLOCK) {
    m_stop = true;
  }
}

void FindBestOrder::offer(const std::vector<SectionTool>& order, unsigned toolChanges, unsigned secondaryCost) {
  const std::lock_guard lock(m_mutex);
  const bool ties = toolChanges == m_bestNumberOfToolChanges && secondaryCost == m_bestSecondaryCost;
  if (toolChanges < m_bestNumberOfToolChanges || ties) {
    m_bestOrder = order;
    m_bestNumberOfToolChanges = toolChanges;
    m_bestSecondaryCost = secondaryCost;
    if (toolChanges <= m_minimumNumberOfToolChanges) {
      m_stop = true;
    }
  }
}

}  // namespace Tarn
