#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/jobs/ParallelJob.h>

#include <span>

namespace Tarn {

using namespace ToolpathModel;

namespace {

// The sort is written out because the comparator does not order fragments of different sections. A stable merge sort
// still works: sections lie together, and it never moves a reference past one that it is not before.
//
// It sorts copies of what the comparator reads, which lie together in memory: reading it from the fragments themselves,
// spread over the heap, made the time grow with the number of fragments far faster than the comparisons.

constexpr std::size_t LARGEST_INSERTION_SORT = 4;
constexpr std::size_t LARGEST_SERIAL_SORT = 512;

/// A reference with the two values by which CompareFragments orders it.
struct SortKey {
  std::uint32_t sectionId;
  double lowestZ;
  NCToolpath::FragmentReference reference;
};
using Keys = std::span<SortKey>;

/// Orders as NCToolpath::CompareFragments does.
bool isBefore(const SortKey& a, const SortKey& b) { return a.sectionId == b.sectionId && a.lowestZ < b.lowestZ; }

/// Half 0 or half 1. The second is the longer, if one is.
Keys getHalf(Keys keys, unsigned half) {
  const std::size_t middle = keys.size() / 2;
  return half == 0 ? keys.first(middle) : keys.subspan(middle);
}

Keys getQuarter(Keys keys, unsigned quarter) { return getHalf(getHalf(keys, quarter / 2), quarter % 2); }

/// Merges the two sorted halves of `source` into `target`.
void mergeHalves(Keys source, Keys target) {
  const Keys leftHalf = getHalf(source, 0);
  const Keys rightHalf = getHalf(source, 1);
  auto left = leftHalf.begin();
  auto right = rightHalf.begin();
  auto out = target.begin();
  while (left != leftHalf.end() && right != rightHalf.end()) {
    *out++ = isBefore(*right, *left) ? *right++ : *left++;
  }
  std::copy(right, rightHalf.end(), std::copy(left, leftHalf.end(), out));
}

void sortByInsertion(Keys data) {
  for (std::size_t i = 1; i < data.size(); ++i) {
    for (std::size_t j = i; j > 0 && isBefore(data[j], data[j - 1]); --j) {
      std::swap(data[j], data[j - 1]);
    }
  }
}

/// Sorts by quarters, so that two rounds of merging lead through `scratch`, which is as long as `data`, and back.
void sortSerially(Keys data, Keys scratch) {
  if (data.size() <= LARGEST_INSERTION_SORT) {
    sortByInsertion(data);
    return;
  }
  for (unsigned quarter = 0; quarter < 4; ++quarter) {
    sortSerially(getQuarter(data, quarter), getQuarter(scratch, quarter));
  }
  for (unsigned half = 0; half < 2; ++half) {
    mergeHalves(getHalf(data, half), getHalf(scratch, half));
  }
  mergeHalves(scratch, data);
}

/// One round of the outermost `sortSerially`. Its tasks work on ranges of their own, and need no lock.
class SortRound : public SimpleParallelJob {
 public:
  SortRound(unsigned tasks, Keys data, Keys scratch) : SimpleParallelJob(tasks), m_data(data), m_scratch(scratch) {}

 protected:
  Keys m_data;
  Keys m_scratch;
};

struct MergeSortJob : SortRound {
  using SortRound::SortRound;

  void execute() override {
    for (unsigned quarter = getNext(); quarter != NO_ITEM; quarter = getNext()) {
      sortSerially(getQuarter(m_data, quarter), getQuarter(m_scratch, quarter));
    }
  }
};

struct MergeSortMergeJob : SortRound {
  using SortRound::SortRound;

  void execute() override {
    for (unsigned half = getNext(); half != NO_ITEM; half = getNext()) {
      mergeHalves(getHalf(m_data, half), getHalf(m_scratch, half));
    }
  }
};

void sortKeys(Keys data) {
  std::vector<SortKey> scratch(data.size());
  if (data.size() <= LARGEST_SERIAL_SORT) {
    sortSerially(data, scratch);
    return;
  }
  if (MergeSortJob quarters(4, data, scratch); !ParallelJob::run(quarters)) {
    throw RuntimeException("Failed to do parallized sort.");
  }
  if (MergeSortMergeJob halves(2, data, scratch); !ParallelJob::run(halves)) {
    throw RuntimeException("Failed to do parallized merge.");
  }
  mergeHalves(scratch, data);
}

void sortReferences(std::vector<NCToolpath::FragmentReference>& references) {
  std::vector<SortKey> keys;
  keys.reserve(references.size());
  for (const NCToolpath::FragmentReference& reference : references) {
    keys.push_back({reference.fragment->sectionId, reference.fragment->box.getLower().z, reference});
  }
  sortKeys(keys);
  std::ranges::transform(keys, references.begin(), &SortKey::reference);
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

void NCToolpath::reorderFragmentsAlongAxis(const Vector3D& /*axis*/) {
  fragmentOrderValid = true;
  fragmentOrder.clear();
  fragmentOrder.reserve(fragments.size());
  unsigned entityId = numberOfEntities;
  for (auto fragment = fragments.crbegin(); fragment != fragments.crend(); ++fragment) {
    entityId -= countEntities(*fragment);
    fragmentOrder.push_back({&*fragment, entityId});
  }
  TARN_ASSERT(entityId == 0);
  sortReferences(fragmentOrder);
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
