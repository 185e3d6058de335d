/*
 * Turns a distance, an entity id, a time or a section into a position on the toolpath, and steps
 * from one position to its neighbors. Searches by distance or id start from a lookup table where
 * there is one and then walk the fragments with a cursor, which carries the entity id and the
 * distance at the start of its fragment. makeContext builds the result, with u at 0 on the first
 * entity of a fragment and at 1 on the others, and the tests for the start and end of a section
 * rely on that.
 */
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>

namespace Tarn {

using namespace ToolpathModel;

namespace {

/// A share of a segment that is this near to 0 or 1 counts as that end.
constexpr double SHARE_EPSILON = 1e-9;

bool hasEntities(const NCToolpath& model) { return model.numberOfEntities != 0 && !model.empty(); }

/// The last entry that has been reached, or else the first, of a sorted table with at least two. The final entry only
/// closes the table, and is never the answer.
template <typename T>
std::size_t findLastReached(const std::vector<T>& table, const auto& isReached) {
  // In {0, 2, 5, 9} only 2 and 5 are searched: a value of 6 has reached both, which gives index 2,
  // and a value of 1 neither, which gives 0. The table has to ascend.
  return std::partition_point(table.begin() + 1, table.end() - 1, isReached) - (table.begin() + 1);
}

/// As far along the list as `distanceLot` can take a search.
Cursor skipAhead(const NCToolpath& model, const auto& isReached) {
  // The table only shortens the walk that follows, so a search without it starts at the first
  // fragment and finds its target more slowly.
  if (model.distanceLot.size() < 2) {
    return {model.fragments.begin()};
  }
  const NCToolpath::LOTEntry& entry = model.distanceLot[findLastReached(model.distanceLot, isReached)];
  return {entry.fragment, entry.firstEntityId, entry.distance};
}

PositionContext makeContext(const Fragment& fragment, unsigned firstEntityId, unsigned index, double distance) {
  return {.distance = distance,
          .u = index == 0 ? 0.0 : 1.0,
          .fragment = &fragment,
          .entityId = firstEntityId + index,
          .entityIndex = index,
          .position = fragment.getPositionAt(index),
          .toolAxis = fragment.getToolAxisAt(index),
          .sectionId = fragment.sectionId};
}

// Reports the stored length of the toolpath, not a new sum of segments that might differ by
// rounding. There has to be at least one fragment.
PositionContext getEndOfToolpath(const NCToolpath& model) {
  const Fragment& last = model.fragments.back();
  return makeContext(last, model.numberOfEntities - countEntities(last), countEntities(last) - 1, model.length);
}

/// Draws a context at the end of a segment back to the given share of that segment.
void moveIntoSegment(PositionContext& context, double share) {
  // Near 1 the conversion to float does the rounding, as it has no value between 1 - 1e-9 and 1.
  // The context then stays at the end of the segment.
  const float u = share < SHARE_EPSILON ? 0 : static_cast<float>(share);
  if (u >= 1) {
    return;
  }
  const Fragment& fragment = *context.fragment;
  const unsigned i = context.entityIndex;
  const Vertex3D& start = fragment.entities[i - 1].position;
  context.u = u;
  context.position = plus(start, times(minus(fragment.entities[i].position, start), u)).getAsVector();
  if (fragment.is5D()) {
    // context.toolAxis is still the axis at the end of the segment when it is read here.
    context.toolAxis = fragment.getToolAxisAt(i - 1) * (1 - context.u) + context.toolAxis * context.u;
  }
}

/// The position at `distance` from the start of the toolpath, of which `rest` lies in the cursor's fragment.
PositionContext findInFragment(const Cursor& cursor, double rest, double distance) {
  const Fragment& fragment = *cursor.fragment;
  const auto getContextAt = [&](unsigned i) { return makeContext(fragment, cursor.firstEntityId, i, distance); };
  // The loop finds points at the end of a segment or inside it, so the start of the fragment needs
  // its own answer.
  if (rest == 0) {
    return getContextAt(0);
  }
  // With segments of 4 and 6 and a rest of 7, the first leaves 3, and the second contains it at
  // the share 3 / 6 = 0.5. If rounding leaves a rest after the last segment, the last entity is
  // returned.
  for (unsigned i = 1; i < fragment.entities.size(); ++i) {
    const float segment = getSegmentLength(fragment, i);
    if (segment > 0 && segment >= rest) {
      PositionContext context = getContextAt(i);
      moveIntoSegment(context, rest / segment);
      return context;
    }
    rest -= segment;
  }
  return getContextAt(countEntities(fragment) - 1);
}

/// Puts `result`, which may be one of the two, at the share `t` of the way between them. It names the same entity.
void blend(PositionContext& result, const PositionContext& from, const PositionContext& to, double t) {
  // Each field is read for the last time in the statement that writes it, which is what allows
  // `result` to be `from` or `to`.
  result.u = t;
  result.distance = (1 - t) * from.distance + t * to.distance;
  result.position = (1 - t) * from.position + t * to.position;
  if (from.toolAxis != to.toolAxis) {
    result.toolAxis = (1 - t) * from.toolAxis + t * to.toolAxis;
  }
}

/// The id that follows the last entity of a section that exists.
unsigned getEndEntityId(const NCToolpath& model, std::size_t sectionId) {
  return sectionId + 1 < model.sections.size() ? model.sections[sectionId + 1].firstEntityId : model.numberOfEntities;
}

}  // namespace

PositionContext Cursor::getContext(unsigned index) const {
  return makeContext(*fragment, firstEntityId, index, distance + fragment->getDistanceTo(index));
}

Cursor ToolpathModel::findEntity(const NCToolpath& model, unsigned entityId) {
  Cursor cursor = skipAhead(model, [&](const NCToolpath::LOTEntry& entry) { return entry.firstEntityId <= entityId; });
  // The difference is unsigned, so the cursor must not start beyond the entity, or it would wrap
  // and the walk would run to the end. Fragments without entities are skipped. An id that is too
  // large gives a cursor at the end of the list, which callers have to check.
  while (cursor.fragment != model.fragments.end() &&
         entityId - cursor.firstEntityId >= cursor.fragment->entities.size()) {
    cursor.advance();
  }
  return cursor;
}

PositionContext NCToolpath::getPositionContext(double distance) const {
  // NaN has to be caught before the clamp below, since std::max(0.0, NaN) is 0.0 and would pass
  // for the start.
  if (!hasEntities(*this) || std::isnan(distance)) {
    return {};
  }
  distance = std::max(0.0, distance);
  if (distance >= length) {
    return getEndOfToolpath(*this);
  }
  if (distance == 0) {
    return Cursor{fragments.begin()}.getContext(0);
  }
  Cursor cursor = skipAhead(*this, [&](const LOTEntry& entry) { return entry.distance <= distance; });
  for (double rest = distance - cursor.distance; cursor.fragment != fragments.end(); cursor.advance()) {
    // A distance right at a join belongs to the end of the earlier fragment, unless the table
    // starts the search at the later one, where the rest is 0.
    if (cursor.fragment->length >= rest) {
      return findInFragment(cursor, rest, distance);
    }
    rest -= cursor.fragment->length;
  }
  // Reached when rounding leaves a rest beyond the last fragment, although the distance is less
  // than the length.
  TARN_CHECK(cursor.firstEntityId == numberOfEntities, "context.entityId == numberOfEntities");
  return getEndOfToolpath(*this);
}

PositionContext NCToolpath::getPositionContextByEntityId(unsigned entityId) const {
  TARN_ASSERT((entityId == 0) || (entityId < numberOfEntities));
  if (!hasEntities(*this)) {
    return {};
  }
  const Cursor cursor = findEntity(*this, entityId);
  return entityId < numberOfEntities && cursor.fragment != fragments.end()
             ? cursor.getContext(entityId - cursor.firstEntityId)
             : getEndOfToolpath(*this);
}

PositionContext NCToolpath::getPositionContextByTime(double time) const {
  TARN_ASSERT(!timeLot.empty());
  if (timeLot.empty() || !hasEntities(*this) || std::isnan(time)) {
    return {};
  }
  time = std::max(0.0, time);
  // findLastReached needs two entries, so a table with one has to be answered here.
  if (time >= timeLot.back() || timeLot.size() == 1) {
    return getEndOfToolpath(*this);
  }
  // Several entries may be 0, and the search below would choose the last of them instead of the
  // first entity.
  if (time == 0) {
    return getPositionContextByEntityId(0);
  }
  // The index in timeLot is also the entity id. For {0, 2, 5, 9} and a time of 6 this is 2, and
  // the share is (6 - 5) / (9 - 5) = 0.25 of the way from entity 2 to entity 3.
  const auto a = static_cast<unsigned>(findLastReached(timeLot, [&](double value) { return value <= time; }));
  TARN_ASSERT(((a + 1) >= timeLot.size()) || ((time >= timeLot[a]) && (time <= timeLot[a + 1])));
  // Equal times do not lead to a division by zero: entry a is the last one reached, so entry a + 1
  // lies strictly beyond the time.
  const double share = (time - timeLot[a]) / (timeLot[a + 1] - timeLot[a]);
  if (share >= 1 - SHARE_EPSILON) {
    return getPositionContextByEntityId(a + 1);
  }
  PositionContext context = getPositionContextByEntityId(a);
  if (share > SHARE_EPSILON) {
    blend(context, context, getPositionContextByEntityId(a + 1), share);
  }
  return context;
}

PositionContext NCToolpath::getPositionContextBySection(unsigned section) const {
  TARN_ASSERT(static_cast<unsigned int>(section) < sections.size());
  return section < sections.size() ? getPositionContextByEntityId(sections[section].firstEntityId) : PositionContext();
}

PositionContext NCToolpath::getStartOfSection(unsigned sectionId) const {
  const PositionContext p = getPositionContextBySection(sectionId);
  TARN_CHECK(!p || isStartOfSection(p), "isStartOfSection(p)");
  return p;
}

PositionContext NCToolpath::getEndOfSection(unsigned sectionId) const {
  TARN_ASSERT(sectionId < sections.size());
  if (sectionId >= sections.size()) {
    return {};
  }
  const PositionContext p = sectionId == sections.size() - 1
                                ? getEndContext()
                                : getPositionContextByEntityId(getEndEntityId(*this, sectionId) - 1);
  TARN_ASSERT(isEndOfSection(p));
  return p;
}

// u is 0 only on the first entity of a fragment, so a section has to begin with a fragment of its
// own.
bool NCToolpath::isStartOfSection(const PositionContext& p) const {
  return p.sectionId < sections.size() && p.entityId == sections[p.sectionId].firstEntityId && p.u == 0;
}

// A last entity that is alone in its fragment has u at 0 and does not count as an end.
bool NCToolpath::isEndOfSection(const PositionContext& p) const {
  return p.sectionId < sections.size() && p.entityId == getEndEntityId(*this, p.sectionId) - 1 && p.u == 1;
}

unsigned NCToolpath::getNumberOfEntitiesForSection(unsigned sectionId) const {
  TARN_ASSERT(sectionId < static_cast<unsigned int>(sections.size()));
  return sectionId < sections.size() ? getEndEntityId(*this, sectionId) - sections[sectionId].firstEntityId : 0;
}

// Treats an arc as one step: from 4, with interpolated points 5 to 7, it goes on to 8. Returns
// false and leaves `p` alone at the last entity.
bool NCToolpath::gotoNext(PositionContext& p) const {
  if (!hasEntities(*this) || !p.fragment || p.entityId >= numberOfEntities - 1) {
    return false;
  }
  const Cursor next = findEntity(*this, p.entityId + 1);
  if (next.fragment != fragments.end()) {
    p = next.getContext(next.fragment->findInterpolatedEnd(p.entityId + 1 - next.firstEntityId));
  }
  return true;
}

bool NCToolpath::gotoPrevious(PositionContext& p) const {
  if (!hasEntities(*this) || !p.fragment || p.entityId == 0) {
    return false;
  }
  const Cursor previous = findEntity(*this, p.entityId - 1);
  if (previous.fragment == fragments.end()) {
    return false;
  }
  const Fragment& fragment = *previous.fragment;
  // Counted from the fragment of the entity before, so an index equal to its size means that `p`
  // is the first entity of a later fragment.
  const unsigned index = p.entityId - previous.firstEntityId;
  if (index < fragment.entities.size()) {
    p = previous.getContext(fragment.findInterpolatedStart(index));
  } else {
    // Stepping onto the point that the two fragments share would not move the tool.
    const auto following = std::next(previous.fragment);
    const bool shared = following != fragments.end() && following->getStart() == fragment.getEnd();
    // With 4 entities in the earlier fragment the index is 4. If entity 3 is the shared point, the
    // step goes on to the start of the move that ends there; otherwise it stops at 3.
    p = previous.getContext(shared ? fragment.findInterpolatedStart(index - 1) : index - 1);
  }
  return true;
}

// `t` is the share of `a`: 0 turns it into `b`, 1 leaves it as it is, and 0.25 gives a quarter of
// `a` and three quarters of `b`. In between, `a` keeps its entity.
void NCToolpath::interpolate(PositionContext& a, const PositionContext& b, double t) {
  if (t <= 0) {
    a = b;
  } else if (t < 1) {
    blend(a, b, a, t);
  }
}

}  // namespace Tarn
