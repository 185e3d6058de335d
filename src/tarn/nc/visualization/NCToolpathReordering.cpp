#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/jobs/ParallelJob.h>

#include <span>

namespace Tarn {

using namespace ToolpathModel;

namespace {

using CompareFragments = NCToolpath::CompareFragments;
using References = std::span<NCToolpath::FragmentReference>;

// The sort is written out because the comparator does not order fragments of different sections. A stable merge sort
// still works: sections lie together, and it never moves a reference past one that it is not before.

constexpr std::size_t LARGEST_INSERTION_SORT = 4;
constexpr std::size_t LARGEST_SERIAL_SORT = 512;

/// Half 0 or half 1. The second is the longer, if one is.
References getHalf(References references, unsigned half) {
  const std::size_t middle = references.size() / 2;
  return half == 0 ? references.first(middle) : references.subspan(middle);
}

References getQuarter(References references, unsigned quarter) {
  return getHalf(getHalf(references, quarter / 2), quarter % 2);
}

/// Merges the two sorted halves of `source` into `target`.
void mergeHalves(References source, References target, const CompareFragments& isBefore) {
  const References leftHalf = getHalf(source, 0);
  const References rightHalf = getHalf(source, 1);
  auto left = leftHalf.begin();
  auto right = rightHalf.begin();
  auto out = target.begin();
  while (left != leftHalf.end() && right != rightHalf.end()) {
    *out++ = isBefore(*right, *left) ? *right++ : *left++;
  }
  std::copy(right, rightHalf.end(), std::copy(left, leftHalf.end(), out));
}

void sortByInsertion(References data, const CompareFragments& isBefore) {
  for (std::size_t i = 1; i < data.size(); ++i) {
    for (std::size_t j = i; j > 0 && isBefore(data[j], data[j - 1]); --j) {
      std::swap(data[j], data[j - 1]);
    }
  }
}

/// Sorts by quarters, so that two rounds of merging lead through `scratch`, which is as long as `data`, and back.
void sortSerially(References data, References scratch, const CompareFragments& isBefore) {
  if (data.size() <= LARGEST_INSERTION_SORT) {
    sortByInsertion(data, isBefore);
    return;
  }
  for (unsigned quarter = 0; quarter < 4; ++quarter) {
    sortSerially(getQuarter(data, quarter), getQuarter(scratch, quarter), isBefore);
  }
  for (unsigned half = 0; half < 2; ++half) {
    mergeHalves(getHalf(data, half), getHalf(scratch, half), isBefore);
  }
  mergeHalves(scratch, data, isBefore);
}

/// One round of the outermost `sortSerially`. Its tasks work on ranges of their own, and need no lock.
class SortRound : public SimpleParallelJob {
 public:
  SortRound(unsigned tasks, References data, References scratch, const CompareFragments& isBefore)
      : SimpleParallelJob(tasks), m_data(data), m_scratch(scratch), m_isBefore(isBefore) {}

 protected:
  References m_data;
  References m_scratch;
  CompareFragments m_isBefore;
};

struct MergeSortJob : SortRound {
  using SortRound::SortRound;

  void execute() override {
    for (unsigned quarter = getNext(); quarter != NO_ITEM; quarter = getNext()) {
      sortSerially(getQuarter(m_data, quarter), getQuarter(m_scratch, quarter), m_isBefore);
    }
  }
};

struct MergeSortMergeJob : SortRound {
  using SortRound::SortRound;

  void execute() override {
    for (unsigned half = getNext(); half != NO_ITEM; half = getNext()) {
      mergeHalves(getHalf(m_data, half), getHalf(m_scratch, half), m_isBefore);
    }
  }
};

void sortReferences(References data, const CompareFragments& isBefore) {
  std::vector<NCToolpath::FragmentReference> scratch(data.size());
  if (data.size() <= LARGEST_SERIAL_SORT) {
    sortSerially(data, scratch, isBefore);
    return;
  }
  if (MergeSortJob quarters(4, data, scratch, isBefore); !ParallelJob::run(quarters)) {
    throw RuntimeException("Failed to do parallized sort.");
  }
  if (MergeSortMergeJob halves(2, data, scratch, isBefore); !ParallelJob::run(halves)) {
    throw RuntimeException("Failed to do parallized merge.");
  }
  mergeHalves(scratch, data, isBefore);
}

/// Whether the ids name each section once, and not in the order that they have.
bool isNewOrder(const std::vector<std::uint32_t>& sectionIds, const std::vector<Section>& sections) {
  if (sectionIds.size() != sections.size()) {
    return false;
  }
  std::vector<bool> named(sections.size());
  for (std::size_t i = 0; i < sectionIds.size(); ++i) {
    TARN_ASSERT(sectionIds[i] < sections.size());
    if (sectionIds[i] >= sections.size() || named[sectionIds[i]]) {
      return false;
    }
    named[sectionIds[i]] = true;
  }
  return !std::ranges::is_sorted(sectionIds);
}

}  // namespace

void NCToolpath::reorderFragmentsAlongAxis(const Vector3D& axis) {
  fragmentOrderValid = true;
  fragmentOrder.clear();
  fragmentOrder.reserve(fragments.size());
  unsigned entityId = numberOfEntities;
  for (auto fragment = fragments.crbegin(); fragment != fragments.crend(); ++fragment) {
    entityId -= countEntities(*fragment);
    fragmentOrder.push_back({&*fragment, entityId});
  }
  TARN_ASSERT(entityId == 0);
  sortReferences(fragmentOrder, {axis, this});
}

void NCToolpath::reorderSections(const std::vector<std::uint32_t>& sectionIds) {
  if (!isNewOrder(sectionIds, sections)) {
    return;
  }
  TARN_CHECK(!fragments.empty(), "!_fragments.empty()");
  const bool allHaveSections =
      std::ranges::all_of(fragments, [&](const Fragment& fragment) { return fragment.sectionId < sections.size(); });
  TARN_CHECK(allHaveSections, "sectionId < ifragments.size()");
  if (!allHaveSections) {
    return;
  }

  std::vector<Section> reordered;
  reordered.reserve(sections.size());
  std::vector<Fragments> fragmentsBySection(sections.size());
  while (!fragments.empty()) {
    Fragments& own = fragmentsBySection[fragments.front().sectionId];
    own.splice(own.end(), fragments, fragments.begin());
  }

  unsigned entityId = 0;
  for (const std::uint32_t oldId : sectionIds) {
    const auto newId = static_cast<std::uint32_t>(reordered.size());
    reordered.emplace_back(std::move(sections[oldId])).firstEntityId = entityId;
    for (Fragment& fragment : fragmentsBySection[oldId]) {
      fragment.sectionId = newId;
      entityId += countEntities(fragment);
    }
    fragments.splice(fragments.end(), fragmentsBySection[oldId]);
  }
  sections = std::move(reordered);

  if (!distanceLot.empty()) {
    buildLOT();
  }
  if (!timeLot.empty()) {
    buildTimeLOT();
  }
}

}  // namespace Tarn
