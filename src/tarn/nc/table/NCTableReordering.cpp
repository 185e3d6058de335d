/*
 * Sends the recorded sections to a stream in an order with fewer tool changes, or as recorded if
 * none is found. Sections are grouped by work offset or internal group; the search interleaves the
 * groups but keeps the order within each. The table itself is not changed: `exportInOrder` just
 * sends its ranges of records in another sequence. These ranges are built from the first and last
 * records of the sections, so each section must have ended.
 */
#include <tarn/nc/table/detail/FindBestOrder.h>
#include <tarn/nc/table/detail/Replay.h>

#include <unordered_map>

namespace Tarn {

bool NCTable::reorderByTools(NCStream* stream, std::uint64_t timeBudget, std::uint64_t stepBudget,
                             ProgressListener* listener) const {
  if (!hasSections() || isInsideSection() || m_sectionAbandoned || namesSeveralMachines()) {
    return exportTo(stream, listener);
  }
  const unsigned firstMarker = findParameter(0, getNumberOfRecords(), MARKER_PARAMETER, false);
  if (isRecord(firstMarker) && firstMarker >= m_sections.front().lastRecord) {
    return exportTo(stream, listener);
  }
  const OrderResult best =
      internalFindBestOrder(internalBuildToolGroup(internalBuildWCSGraphs()), timeBudget, stepBudget);
  return best.found ? exportInOrder(stream, best.order, listener) : exportTo(stream, listener);
}

bool NCTable::namesSeveralMachines() const {
  const std::string name = MACHINE_ID_PARAMETER;
  const auto findFrom = [&](unsigned first) { return findParameter(first, getNumberOfRecords(), name, false); };
  std::wstring reference;
  // Each name is compared with the one before it, which is enough to find two that differ.
  for (unsigned id = findFrom(0); isRecord(id); id = findFrom(id + 1)) {
    const std::wstring machine = getParameter(id).getAsWideString();
    if (!reference.empty() && machine != reference) {
      return true;
    }
    reference = machine;
  }
  return false;
}

std::vector<NCTable::ReorderingWorkGroup> NCTable::internalBuildWCSGraphs() const {
  // One nonzero group id switches the whole table to internal groups; sections with the id 0 then
  // form a group of their own.
  const bool byInternalGroup =
      std::ranges::any_of(m_sections, [](const Section& section) { return section.context.getInternalGroupId() != 0; });
  std::vector<ReorderingWorkGroup> groups;
  std::unordered_map<unsigned, unsigned> indexOfKey;
  for (unsigned id = 0; id < getNumberOfSections(); ++id) {
    const NCContext& context = m_sections[id].context;
    const unsigned key = byInternalGroup ? context.getInternalGroupId() : context.getWorkOffset();
    // The index goes in only if the key is new, and then equals the size of `groups`: the work
    // offsets 1, 2, 1 give the indices 0, 1, 0, and so the groups {0, 2} and {1}.
    const unsigned index = indexOfKey.try_emplace(key, static_cast<unsigned>(groups.size())).first->second;
    if (index == groups.size()) {
      groups.push_back(
          {.index = index, .key = key, .workOffset = context.getWorkOffset(), .wcs = context.getWCSTransformation()});
    }
    groups[index].mixedWorkOffsets |= context.getWorkOffset() != groups[index].workOffset;
    groups[index].sections.push_back(id);
  }
  return groups;
}

NCTable::ToolGroups NCTable::internalBuildToolGroup(const std::vector<ReorderingWorkGroup>& groups) const {
  ToolGroups toolGroups;
  for (const ReorderingWorkGroup& group : groups) {
    auto& tools = toolGroups.emplace_back();
    for (const unsigned id : group.sections) {
      tools.push_back({id, getSection(id).tool.getNumber()});
    }
  }
  return toolGroups;
}

NCTable::OrderResult NCTable::internalFindBestOrder(const ToolGroups& toolGroups, std::uint64_t timeBudget,
                                                    std::uint64_t stepBudget) {
  if (toolGroups.size() < 2 || toolGroups.front().empty()) {
    return {};
  }
  FindBestOrder search(toolGroups, timeBudget, stepBudget);
  if (!ParallelJob::run(search)) {
    return {};
  }
  const std::vector<SectionTool>& best = search.getBestOrder();
  std::vector<SectionTool> recorded = best;
  std::ranges::sort(recorded, {}, &SectionTool::section);
  // The search measures itself against one group after the other, so the recorded order is
  // compared here. Tools 1, 2, 1, 2 make 3 changes, and 1, 1, 2, 2 only 1. If the search stopped
  // before its first complete order, both lists are empty, and 0 >= 0 ends here too.
  if (countToolChanges(best) >= countToolChanges(recorded)) {
    return {};
  }
  OrderResult result{.found = true};
  for (const SectionTool& section : best) {
    result.order.push_back(section.section);
  }
  return result;
}

/// The first record that travels with a section; for the one past the last, the first of the epilogue. The prologue
/// counts with section 0, which never moves.
unsigned NCTable::getLeadIn(unsigned section) const {
  if (section == 0) {
    return 0;
  }
  const unsigned previousEnd = m_sections[section - 1].lastRecord;
  const unsigned start = section == getNumberOfSections() ? getNumberOfRecords() : m_sections[section].firstRecord;
  const unsigned marker = findParameter(previousEnd, start, MARKER_PARAMETER, false);
  // Records from the marker on go with the coming section, those before it with the previous one.
  // With a previous end of 8, a start of 12 and a marker at 10, records 8 and 9 stay behind.
  // Without a marker the whole gap goes with the coming section.
  return marker == start ? previousEnd : marker;
}

bool NCTable::exportInOrder(NCStream* stream, const std::vector<unsigned>& order, ProgressListener* listener) const {
  Replay replay(*this, stream, listener);
  if (!replay.open() || !hasMarkers()) {
    return false;
  }
  // The range runs up to the next section's lead-in and not just to lastRecord, so that records
  // left behind a section move with it.
  const auto pushWithSurroundings = [&](unsigned section) {
    return replay.push(getLeadIn(section), getLeadIn(section + 1));
  };
  return replay.close(std::ranges::all_of(order, pushWithSurroundings) &&
                      replay.push(getLeadIn(getNumberOfSections()), getNumberOfRecords()));
}

}  // namespace Tarn
