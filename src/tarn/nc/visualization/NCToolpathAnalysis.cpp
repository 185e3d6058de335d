/*
 * Derives data from a built toolpath: lookup tables over its fragments and entities, the extremes
 * of its motion, and flags for the state at each entity. The passes walk the fragments in order
 * with running totals, and an entity's id is its place in that walk. buildTimeLOT() compares with
 * numberOfEntities and buildPartingCache() counts on from a section's firstEntityId, so both need
 * a finished model. invariant() checks these counts and section starts.
 */
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>

#include <utility>

namespace Tarn {

using namespace ToolpathModel;

namespace {

/// How far the tip or the point `toolLength` up the tool travels in segment i, whichever is more.
float getTravel(const Fragment& fragment, std::size_t i, float toolLength) {
  const float tip = getSegmentLength(fragment, i);
  if (!fragment.is5D() || toolLength == 0) {
    return tip;
  }
  // Catches moves that turn the tool about a resting tip: with a length of 100 and an axis turned
  // by 90 degrees, the tip travels 0 but the top about 141. Reads entity i - 1, so i must be at
  // least 1.
  const auto top = [&](std::size_t j) {
    return plus(fragment.entities[j].position, times(getAxis(fragment, j), toolLength));
  };
  return std::max(tip, NCToolpath::getDistance(top(i - 1), top(i)));
}

/// Widens `extremes` by the values from index `first` to before `end`. Extremes without a positive value say nothing
/// about cutting, and are replaced.
void gatherExtremes(Range<float>& extremes, std::size_t first, std::size_t end, const auto& getValue) {
  // The test of first < end keeps getValue() off an empty fragment. After fragments that gave only
  // zeros the range starts afresh: 0 to 0 followed by 500 and 800 becomes 500 to 800, not 0 to
  // 800.
  if (first < end && !(extremes.getMaximum() > 0)) {
    extremes = {getValue(first), getValue(first)};
  }
  for (std::size_t i = first; i < end; ++i) {
    extremes.expandTo(getValue(i));
  }
}

/// The STATE flags that the commands of one entity switch, at the entity or only after it.
struct StateChange {
  std::uint32_t set = 0;
  std::uint32_t cleared = 0;
  std::uint32_t setAfter = 0;
  std::uint32_t clearedAfter = 0;
};

StateChange getStateChange(std::uint32_t commandBits) {
  constexpr std::uint32_t SYNCHRONIZED = NCToolpath::STATE_SPEED_FEED_SYNCHRONIZATION;
  StateChange change;
  for (unsigned bit = 0; commandBits >> bit != 0; ++bit) {
    switch ((commandBits >> bit) & 1 ? Fragment::getBitAsCommand(bit) : NCStream::INVALID) {
      case NCStream::START_SPINDLE: change.cleared |= NCToolpath::STATE_SPINDLE_STOPPED; break;
      case NCStream::STOP_SPINDLE: change.setAfter |= NCToolpath::STATE_SPINDLE_STOPPED; break;
      case NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION: change.set |= SYNCHRONIZED; break;
      case NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION: change.clearedAfter |= SYNCHRONIZED; break;
      case NCStream::POWER_ON: change.set |= NCToolpath::STATE_POWER_ON; break;
      case NCStream::POWER_OFF: change.clearedAfter |= NCToolpath::STATE_POWER_ON; break;
      default: break;
    }
  }
  return change;
}

bool crossesStock(const Vector3D& from, const Vector3D& to, const Range<double>& stock) {
  // With stock from 0 to 20 in x, a move from 25 to -1 crosses it, while one from 25 to 0.5 stops
  // short. A move that changes both y and z does not count.
  return (Math::isZero(to.y - from.y) || Math::isZero(to.z - from.z)) && std::min(from.x, to.x) <= stock.getMinimum() &&
         std::max(from.x, to.x) >= stock.getMaximum();
}

/// How far the search for parting moves has come in one turning section.
struct PartingSearch {
  unsigned firstEntityId = 0;
  /// Where the stock ends.
  double height = Math::INFINITE_VALUE;
  bool justParted = false;

  void examine(Fragment& fragment, const Range<double>& stock, std::vector<NCToolpath::Parting>& partings) {
    for (unsigned i = 1; i < fragment.entities.size(); ++i) {
      Entity& entity = fragment.entities[i];
      const Vector3D from = fragment.entities[i - 1].position.getAsVector();
      const Vector3D to = entity.position.getAsVector();
      if (from.z >= height && to.z >= height) {
        entity.flags |= NCToolpath::FLAG_PARTED;
        continue;
      }
      // Moves wholly at or above the cut were skipped above, so the mark falls on the first later
      // move that reaches below it. After a cut at z -50, a retract at -50 is parted, and the move
      // on to -60 gets the mark.
      if (std::exchange(justParted, false)) {
        entity.flags |= NCToolpath::FLAG_AFTER_PARTING;
        fragment.flags |= NCToolpath::FRAGMENT_PARTING;
      }
      if (crossesStock(from, to, stock)) {
        if (partings.empty() || to.z < height) {
          entity.flags |= NCToolpath::FLAG_PARTING;
          fragment.flags |= NCToolpath::FRAGMENT_PARTING;
          justParted = true;
          partings.push_back({firstEntityId + i, to.z});
        }
        height = to.z;
      }
    }
    firstEntityId += countEntities(fragment);
  }
};

}  // namespace

void NCToolpath::buildLOT() {
  distanceLot.clear();
  distanceLot.reserve(fragments.size() + 1);
  LOTEntry entry{.fragment = fragments.begin()};
  for (Fragment& fragment : fragments) {
    // The id is the fragment's index in distanceLot, so it must be taken before the entry is
    // added.
    fragment.id = static_cast<std::uint32_t>(distanceLot.size());
    distanceLot.push_back(entry);
    // Each entry holds the totals before its fragment: 3 and 4 entities with lengths 10 and 5 give
    // (0, 0), (3, 10) and (7, 15).
    entry = {entry.firstEntityId + countEntities(fragment), entry.distance + fragment.length,
             std::next(entry.fragment)};

    const std::uint32_t fiveAxis = fragment.is5D() ? FRAGMENT_5D : 0;
    flags |= fiveAxis;
    if (fragment.sectionId < sections.size()) {
      sections[fragment.sectionId].flags |= fragment.flags | fiveAxis;
    }
  }
  // One entry more than there are fragments, with the totals and the end iterator, so that the
  // last fragment also has an entry after its own.
  distanceLot.push_back(entry);
}

// The table holds distance travelled, one value for each entity id. Points 4 and 6 apart give 0, 4
// and 10; the next fragment starts at 10 again, since its first point has no segment.
void NCToolpath::buildTimeLOT() {
  std::size_t entityId = 0;
  for (const Fragment& fragment : fragments) {
    TARN_CHECK(!fragment.empty(), "size > 0");
    entityId += fragment.entities.size();
  }
  TARN_CHECK(numberOfEntities == entityId, "timeLot.size() == entityId");
  timeLot.clear();
  timeLot.reserve(entityId);

  double travel = 0;
  float toolLength = 0;
  for (const Fragment& fragment : fragments) {
    if (fragment.sectionId < sections.size()) {
      toolLength = static_cast<float>(sections[fragment.sectionId].tool.getBodyLength());
    }
    for (std::size_t i = 0; i < fragment.entities.size(); ++i) {
      travel += i == 0 ? 0 : getTravel(fragment, i, toolLength);
      timeLot.push_back(travel);
    }
  }
}

// A mask of 0 leaves earlier results alone. Any other mask writes all six fields, and a kind left
// out gets its starting range.
void NCToolpath::analyzeMotion(unsigned mask) {
  if (mask == 0) {
    return;
  }
  Range<float> feedrates;
  Range<float> lengths2;
  // Equal axes have the cosine 1, so a toolpath without tilting reports 1 twice. The lowest cosine
  // belongs to the largest turn within one segment.
  Range<float> cosines(1, 1);
  for (const Fragment& fragment : fragments) {
    const std::vector<Entity>& entities = fragment.entities;
    if (mask & ANALYZE_FEEDRATES) {
      gatherExtremes(feedrates, 0, entities.size(), [&](std::size_t i) { return entities[i].feedrate; });
    }
    if ((mask & ANALYZE_SEGMENT_LENGTHS) && NCStream::isCuttingMovement(fragment.movement)) {
      gatherExtremes(lengths2, 1, entities.size(),
                     [&](std::size_t i) { return getSquareDistance(entities[i - 1].position, entities[i].position); });
    }
    if (mask & ANALYZE_TOOL_AXES) {
      const std::vector<Entity5D>& axes = fragment.entities5D;
      gatherExtremes(cosines, 1, axes.size(), [&](std::size_t i) { return dot(axes[i - 1], axes[i]); });
    }
  }
  minimumFeedrate = feedrates.getMinimum();
  maximumFeedrate = feedrates.getMaximum();
  minimumSegmentLength2 = lengths2.getMinimum();
  maximumSegmentLength2 = lengths2.getMaximum();
  minimumAxisCosine = cosines.getMinimum();
  maximumAxisCosine = cosines.getMaximum();
}

void NCToolpath::updateCommandCache() {
  std::uint32_t state = 0;
  for (Fragment& fragment : fragments) {
    for (Entity& entity : fragment.entities) {
      const StateChange change = getStateChange(entity.flags >> FLAG_COMMAND_BITS);
      // The order matters: the plain switches count for this entity, the After ones only from the
      // next. If a turning spindle is stopped here, this entity stays unmarked and the next gets
      // STATE_SPINDLE_STOPPED. The state runs on across fragments.
      state = (state | change.set) & ~change.cleared;
      entity.flags |= state;
      state = (state | change.setAfter) & ~change.clearedAfter;
    }
  }
}

void NCToolpath::buildPartingCache(const Range<double>& range) {
  TARN_ASSERT(!sections.empty());
  partings.clear();
  SectionTracker tracker;
  PartingSearch search;
  for (Fragment& fragment : fragments) {
    const Section& section = getSectionOrDefault(*this, fragment.sectionId);
    if (tracker.enters(fragment)) {
      // Also brings back the infinite height and drops a pending parting, so that a cut in one
      // section does not mark moves in the next.
      search = {section.firstEntityId};
    }
    if (section.context.getType() == NCContext::TYPE_TURNING) {
      search.examine(fragment, range, partings);
    }
  }
}

bool NCToolpath::invariant() const {
  if (length < 0 || (length > 0 && (numberOfEntities < 2 || sections.empty()))) {
    return false;
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const std::uint32_t first = sections[i].firstEntityId;
    // The starts must rise strictly, so no section may be without entities: 0, 5, 5 fails.
    if (first >= numberOfEntities || (i > 0 && first <= sections[i - 1].firstEntityId)) {
      return false;
    }
  }
  SectionTracker tracker;
  std::size_t count = 0;
  for (const Fragment& fragment : fragments) {
    if (tracker.enters(fragment) &&
        (fragment.sectionId >= sections.size() || sections[fragment.sectionId].firstEntityId != count)) {
      return false;
    }
    count += fragment.entities.size();
  }
  return count == numberOfEntities;
}

}  // namespace Tarn
