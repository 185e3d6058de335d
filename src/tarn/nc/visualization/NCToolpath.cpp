/*
 * Copies and moves toolpaths, finds fragments within them, and converts positions and tool axes
 * between a section's frame and the global one. The fragments live in a linked list, while the
 * distance table, the fragment order, the current position and the selection refer to its nodes. A
 * copy therefore has to turn those references to its own nodes, whereas a move keeps the nodes and
 * mends only the end mark. Lookups try the tables first and fall back on walking the list.
 */
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>

#include <cmath>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace Tarn {

using namespace ToolpathModel;

namespace {

// Between them, these two name every member but the list of fragments.

auto tieValues(auto& m) {
  return std::tie(m.unitToolLength, m.numberOfEntities, m.box, m.length, m.transform, m.modified, m.userValue, m.flags,
                  m.minimumFeedrate, m.maximumFeedrate, m.minimumSegmentLength2, m.maximumSegmentLength2,
                  m.minimumAxisCosine, m.maximumAxisCosine, m.additionalTime, m.fragmentOrderValid, m.currentPosition,
                  m.selection);
}

// Kept apart from the plain values because a move must empty these in the source, while the values
// are simply copied. A new member has to join one of the two groups, or copies and moves will lose
// it.
auto tieVectors(auto& m) {
  return std::tie(m.sections, m.circularTable, m.distanceLot, m.timeLot, m.partings, m.fragmentOrder);
}

/// Turns what a fresh copy knows of the fragments of `source` to its own. What was stale in the source is dropped.
void redirectReferences(NCToolpath& copy, const NCToolpath& source) {
  // Pairs nodes by position, which needs both lists to have the same length and order. That holds
  // because the copy's list has just been made from the source's.
  std::unordered_map<const Fragment*, NCToolpath::Fragments::iterator> twins(source.fragments.size());
  auto twin = copy.fragments.begin();
  for (const Fragment& fragment : source.fragments) {
    twins.emplace(&fragment, twin++);
  }
  const auto findTwin = [&](const Fragment* fragment) {
    const auto found = twins.find(fragment);
    // Null is never a key, so a reference to no fragment stays null.
    return found == twins.end() ? nullptr : &*found->second;
  };

  bool stale = false;
  for (NCToolpath::LOTEntry& entry : copy.distanceLot) {
    // The end mark is tested first, since it has no node whose address could be looked up.
    if (entry.fragment == source.fragments.end()) {
      entry.fragment = copy.fragments.end();
    } else if (const auto found = twins.find(std::to_address(entry.fragment)); found != twins.end()) {
      entry.fragment = found->second;
    } else {
      stale = true;
    }
  }
  if (stale) {
    // The entries are found by fragment id, so dropping a single one would shift those behind it.
    // The whole table goes instead.
    copy.distanceLot.clear();
  }

  for (NCToolpath::FragmentReference& reference : copy.fragmentOrder) {
    reference.fragment = findTwin(reference.fragment);
  }
  std::erase_if(copy.fragmentOrder, [](const auto& reference) { return !reference.fragment; });

  for (PositionContext* context : {&copy.currentPosition, &copy.selection}) {
    context->fragment = findTwin(context->fragment);
  }
}

}  // namespace

const Section& ToolpathModel::getSectionOrDefault(const NCToolpath& model, unsigned sectionId) {
  if (sectionId < model.sections.size()) {
    return model.sections[sectionId];
  }
  // Built once and shared by all callers, so the returned reference stays valid after the call.
  static const Section DEFAULT_SECTION;
  return DEFAULT_SECTION;
}

NCToolpath::NCToolpath() : circularTable(1) {}

// The list is copied before the references to it, which point into the other toolpath until they
// are redirected at the end.
NCToolpath::NCToolpath(const NCToolpath& other) : NCStreamExporter(other), fragments(other.fragments) {
  tieValues(*this) = tieValues(other);
  tieVectors(*this) = tieVectors(other);
  redirectReferences(*this, other);
}

NCToolpath& NCToolpath::operator=(const NCToolpath& other) {
  // The full copy is made before this object changes, so a failed allocation leaves the target as
  // it was.
  return this == &other ? *this : *this = NCToolpath(other);
}

NCToolpath::NCToolpath(NCToolpath&& other) noexcept { *this = std::move(other); }

NCToolpath& NCToolpath::operator=(NCToolpath&& other) noexcept {
  if (this == &other) {
    return *this;
  }
  tieValues(*this) = tieValues(other);
  // The exchange hands over each container and leaves an empty one behind, which a plain move does
  // not promise for every type.
  tieVectors(*this) = std::apply([](auto&... v) { return std::tuple(std::exchange(v, {})...); }, tieVectors(other));
  fragments = std::exchange(other.fragments, {});
  // The nodes of a list change their owner; its end does not.
  if (!distanceLot.empty()) {
    // The last entry of a filled table marks the end and refers to no node, so it must name the
    // end of the new list.
    distanceLot.back().fragment = fragments.end();
  }

  // The values above were copied, not taken, so the source's count and length are reset here to
  // match its empty list.
  other.numberOfEntities = 0;
  other.length = 0;
  other.invalidateSelection();
  return *this;
}

void NCToolpath::move(NCToolpath& target, NCToolpath& source) {
  // Saved first because the move empties the source's partings. Afterwards both toolpaths hold
  // them.
  std::vector<Parting> kept = source.partings;
  target = std::move(source);
  source.partings = std::move(kept);
}

Vector3D NCToolpath::getStart() const {
  TARN_ASSERT(!empty());
  return empty() ? Vector3D() : fragments.front().getStart();
}

Vector3D NCToolpath::getEnd() const {
  TARN_ASSERT(!empty());
  return empty() ? Vector3D() : fragments.back().getEnd();
}

FragmentIterator NCToolpath::getFragmentIterator(const Fragment* fragment) const {
  TARN_ASSERT(fragment);
  if (!fragment) {
    return fragments.end();
  }
  // A fragment's id doubles as its index in the distance table, and the address comparison
  // confirms the hit; otherwise the list is searched. The last entry is the end mark and must not
  // be dereferenced, so with five entries only ids 0 to 3 can hit. The test for an empty table
  // keeps the unsigned size from wrapping below zero.
  if (!distanceLot.empty() && fragment->id < distanceLot.size() - 1 &&
      &*distanceLot[fragment->id].fragment == fragment) {
    return distanceLot[fragment->id].fragment;
  }
  return std::ranges::find_if(fragments, [&](const Fragment& candidate) { return &candidate == fragment; });
}

NCToolpath::Fragments::iterator NCToolpath::getFragmentIterator(const Fragment* fragment) {
  const FragmentIterator found = std::as_const(*this).getFragmentIterator(fragment);
  return fragments.erase(found, found);  // erases nothing, and returns the same place as a mutable iterator
}

FragmentIterator NCToolpath::getFragmentIteratorBySection(unsigned sectionId) const {
  TARN_ASSERT(static_cast<unsigned int>(sectionId) < sections.size());
  if (sectionId < sections.size()) {
    // Goes through the section's first entity to spare a walk. The search below serves when that
    // finds nothing, and returns the end if no fragment carries the id.
    const FragmentIterator found = findEntity(*this, sections[sectionId].firstEntityId).fragment;
    if (found != fragments.end()) {
      return found;
    }
  }
  return std::ranges::find(fragments, sectionId, &Fragment::sectionId);
}

const Fragment* NCToolpath::getNextFragment(const Fragment* fragment) const {
  const FragmentIterator found = fragment ? getFragmentIterator(fragment) : fragments.end();
  // No fragment, or one that is not in the list, counts as the place before the first. Starting
  // from null, repeated calls thus visit each fragment in order and end with null.
  const FragmentIterator next = found == fragments.end() ? fragments.begin() : std::next(found);
  return next == fragments.end() ? nullptr : &*next;
}

const Fragment* NCToolpath::getPreviousFragment(const Fragment* fragment) const {
  const FragmentIterator found = fragment ? getFragmentIterator(fragment) : fragments.end();
  // Here null counts as the place after the last fragment, so walking back from null starts at the
  // last one. An empty list gives null.
  return found == fragments.begin() ? nullptr : &*std::prev(found);
}

namespace {

/// A cylinder without a radius that is finite and positive winds nothing: an infinite one would put every point at
/// angle 0.
bool canWrap(const NCContext& context) {
  // The radius is the reciprocal of the stored factor: one never set reads as infinite and a
  // rejected one as -1, and both fail the test.
  const double radius = context.getAxisSubstitutionRadius();
  return radius > 0 && std::isfinite(radius);
}

}  // namespace

Vector3D NCToolpath::getGlobalPosition(unsigned sectionId, const Vector3D& position) const {
  TARN_ASSERT(sectionId < sections.size());
  if (sectionId >= sections.size()) {
    return {};
  }
  const Section& section = sections[sectionId];
  const NCContext& context = section.context;
  if (!context.isAxisSubstitution()) {
    return section.localToGlobal * position;
  }
  // Winding happens in the section's own frame, before the change to global. With radius 10, the
  // position (5, 15.708, 12) is wound to (0, 12, 5). NaN marks a position that cannot be wound, so
  // that it does not pass for a real place.
  return canWrap(context) ? section.localToGlobal * context.cylindricalToRectangular(position).first
                          : Vector3D::getNaN();
}

Vector3D NCToolpath::getGlobalToolAxis(unsigned sectionId, const Vector3D& position, const Vector3D& toolAxis) const {
  TARN_ASSERT(sectionId < sections.size());
  if (sectionId >= sections.size()) {
    return Vector3D::Z;
  }
  const Section& section = sections[sectionId];
  const NCContext& context = section.context;
  if (!context.isAxisSubstitution()) {
    return section.localToGlobal.rotate(toolAxis);
  }
  // On a wound section the given tool axis is ignored: the tool points along the radial direction
  // at the position's angle, which is X at arc length 0.
  return canWrap(context) ? section.localToGlobal.rotate(context.cylindricalToRectangular(position).second)
                          : Vector3D::getNaN();
}

Vector3D NCToolpath::getLocalPosition(unsigned sectionId, const Vector3D& globalPosition) const {
  TARN_ASSERT(sectionId < sections.size());
  if (sectionId >= sections.size()) {
    return {};
  }
  const Section& section = sections[sectionId];
  TARN_ASSERT(!section.context.isAxisSubstitution());
  // Inverted anew on each call. A matrix without an inverse gives the default vector, the same
  // answer as an unknown section.
  const std::optional<Matrix4x4> globalToLocal = section.localToGlobal.getInverseCramer();
  return globalToLocal ? *globalToLocal * globalPosition : Vector3D();
}

Vector3D NCToolpath::getLocalToolAxis(unsigned sectionId, const Vector3D&, const Vector3D& globalAxis) const {
  TARN_ASSERT(sectionId < sections.size());
  if (sectionId >= sections.size()) {
    return Vector3D::Z;
  }
  const Section& section = sections[sectionId];
  TARN_ASSERT(!section.context.isAxisSubstitution());
  // The position plays no part, because without winding an axis turns alike everywhere in the
  // section.
  return section.localToGlobal.getRotation().getTranspose() * globalAxis;
}

}  // namespace Tarn
