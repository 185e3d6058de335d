#include <tarn/nc/cycles/detail/ArcSplitting.h>
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>
#include <tarn/utils/jobs/ProgressListener.h>
#include <tarn/utils/math/Helix.h>

#include <cmath>

namespace Tarn {

using namespace ToolpathModel;

namespace {

bool reportProgress(ProgressListener* listener, std::uint64_t done, std::uint64_t total) {
  return !listener || listener->onProgress(done, total);
}

bool exportTaggedFrames(NCStream& stream, std::span<const TaggedFrame> frames) {
  return std::ranges::all_of(frames, [&](const TaggedFrame& frame) { return stream.onFrame(frame); });
}

bool exportSectionStart(NCStream& stream, const Section& section) {
  return stream.onContext(section.context) && stream.onTool(section.tool) &&
         exportTaggedFrames(stream, section.getTaggedFrames()) && stream.onSection();
}

bool exportCommands(NCStream& stream, std::uint32_t commandBits) {
  for (unsigned bit = 0; commandBits >> bit != 0; ++bit) {
    const NCStream::Command command = Fragment::getBitAsCommand(bit);
    if (((commandBits >> bit) & 1) && command != NCStream::INVALID && !stream.onCommand(command)) {
      return false;
    }
  }
  return true;
}

/// Whether the fragment's flags say that there is more to send than moves.
bool hasExtras(const Fragment& fragment) {
  return fragment.flags & (NCToolpath::FRAGMENT_COMMANDS | (fragment.is5D() ? 0 : NCToolpath::FRAGMENT_PARTING));
}

/// What follows the move to an entity.
bool exportExtras(NCStream& stream, const Fragment& fragment, const Entity& entity) {
  const bool parts = entity.flags & NCToolpath::FLAG_PARTING;
  const bool marked = !fragment.is5D() && (parts || (entity.flags & NCToolpath::FLAG_AFTER_PARTING));
  return exportCommands(stream, entity.flags >> NCToolpath::FLAG_COMMAND_BITS) &&
         (!marked || stream.onParameter("stock-parted", parts ? 1 : 0));
}

bool exportStraight(NCStream& stream, const Fragment& fragment, const Vector3D& end, const Vector3D& toolAxis,
                    double feedrate) {
  if (fragment.movement == NCStream::MOVEMENT_RAPID) {
    return fragment.is5D() ? stream.onRapid5D(end, toolAxis, 0) : stream.onRapid(end, 0);
  }
  const unsigned flags = NCStream::getMovementFlags(fragment.movement);
  return fragment.is5D() ? stream.onLinear5D(end, toolAxis, feedrate, flags) : stream.onLinear(end, feedrate, flags);
}

bool exportStraight(NCStream& stream, const Fragment& fragment, unsigned index) {
  const Entity& entity = fragment.entities[index];
  return exportStraight(stream, fragment, entity.position.getAsVector(), getAxis(fragment, index).getAsVector(),
                        entity.feedrate);
}

/// The arc that an entity lies on; null when the table has none for it.
const NCToolpath::CircularEntry* findArc(const NCToolpath& model, const Fragment& fragment, unsigned index) {
  TARN_ASSERT(index < fragment.entitiesCircular.size());
  if (index >= fragment.entitiesCircular.size() || fragment.entitiesCircular[index] >= model.circularTable.size()) {
    return nullptr;
  }
  const NCToolpath::CircularEntry& arc = model.circularTable[fragment.entitiesCircular[index]];
  return arc.center.getAsVector().isFinite() && arc.normal.getAsVector().isProper() ? &arc : nullptr;
}

/// Only the last entity of an arc may have commands, and all must agree in their kind and feed.
void checkArc(std::span<const Entity> arc) {
  constexpr std::uint32_t KIND = NCToolpath::FLAG_ARC | NCToolpath::FLAG_SPIRAL | NCToolpath::FLAG_HELIX;
  for (const Entity& entity : arc) {
    TARN_CHECK(entity.flags & NCToolpath::FLAG_CIRCULAR_EMBEDDED, "i->flags & FLAG_CIRCULAR_EMBEDDED");
    TARN_CHECK(&entity == &arc.back() || entity.flags >> NCToolpath::FLAG_COMMAND_BITS == 0,
               "(i->flags >> FLAG_COMMAND_BITS) == 0");
    TARN_CHECK((entity.flags & KIND) == (arc.front().flags & KIND),
               "(i->flags & (FLAG_ARC | FLAG_SPIRAL | FLAG_HELIX)) == (flags & (FLAG_ARC | FLAG_SPIRAL | FLAG_HELIX)");
    TARN_CHECK(entity.feedrate == arc.front().feedrate, "i->feedrate == feedrate");
  }
}

/// How far the points turn about the arc's axis, counted on from `start` as they go round: more than a turn where they
/// go round more than once. Each step between two points is less than half a turn.
double getSweepThrough(const NCToolpath::CircularEntry& arc, const Vector3D& start, std::span<const Entity> points) {
  const Vector3D center = arc.center.getAsVector();
  const Vector3D axis = arc.normal.getAsVector().getNormalized();
  const auto across = [&](const Vector3D& p) { return (p - center).getAcross(axis); };
  double sweep = 0;
  Vector3D from = across(start);
  for (const Entity& point : points) {
    const Vector3D to = across(point.position.getAsVector());
    sweep += std::atan2(Vector3D::dot(axis, Vector3D::cross(from, to)), Vector3D::dot(from, to));
    from = to;
  }
  return sweep;
}

/// An arc whose points go round once or more: a whole turn back to its start as a circle, any other as arcs of less
/// than a turn each, as a control reads them. Answers nothing where the ends tell the sweep already.
std::optional<bool> exportTurns(NCStream& stream, const NCToolpath::CircularEntry& arc, Vector3D start,
                                std::span<const Entity> points, double feedrate, unsigned flags) {
  const Vector3D center = arc.center.getAsVector();
  const Vector3D normal = arc.normal.getAsVector();
  const Vector3D end = points.back().position.getAsVector();
  const double readSweep = Helix(center, start, end, normal, Helix::ARC_CCW).getSweep();
  const double turns = std::round((getSweepThrough(arc, start, points) - readSweep) / Math::TWO_PI);
  if (!(turns >= 1)) {
    return std::nullopt;
  }
  if (turns == 1 && end == start) {
    return stream.onCCWCircle(center, end, normal, feedrate, flags);
  }
  const ArcSplitting::Move move{center, end, normal, readSweep + turns * Math::TWO_PI, feedrate, flags};
  if (!ArcSplitting::canWriteHelical(start, move)) {
    return std::nullopt;
  }
  return ArcSplitting::writeHelical(stream, start, move);
}

/// Sends the arc that begins with entity `index`, and moves the index to the arc's last entity before `end`. The arc
/// starts at `start` where that is known.
bool exportArc(const NCToolpath& model, NCStream& stream, const Fragment& fragment, unsigned& index, unsigned end,
               const std::optional<Vector3D>& start) {
  const NCToolpath::CircularEntry* arc = findArc(model, fragment, index);
  if (!arc) {
    return exportStraight(stream, fragment, index);
  }
  const std::vector<std::uint32_t>& arcIds = fragment.entitiesCircular;
  const unsigned first = index;
  while (index + 1 < std::min<std::size_t>(end, arcIds.size()) && arcIds[index + 1] == arcIds[first]) {
    ++index;
  }
  const auto entities = std::span(fragment.entities).subspan(first, index + 1 - first);
  checkArc(entities);
  const unsigned flags = NCStream::getMovementFlags(fragment.movement);
  if (start) {
    if (const std::optional<bool> sent =
            exportTurns(stream, *arc, *start, entities, entities.front().feedrate, flags)) {
      return *sent;
    }
  }
  return stream.onCCWArc(arc->center.getAsVector(), entities.back().position.getAsVector(), arc->normal.getAsVector(),
                         entities.front().feedrate, flags);
}

/// Where the tool stands before entity `index`, as far as the fragment tells.
std::optional<Vector3D> getPositionBefore(const Fragment& fragment, unsigned index) {
  return index > 0 ? std::optional(fragment.entities[index - 1].position.getAsVector()) : std::nullopt;
}

/// Sends sections and entities, and keeps in a position how far it has come.
class Exporter {
 public:
  /// A state that holds a position tells which section the stream is in.
  Exporter(const NCToolpath& model, NCStream& stream, PositionContext& state)
      : m_model(model), m_stream(stream), m_state(state), m_inSection(state && state.sectionId != NO_SECTION) {}

  bool open() {
    if (m_inSection) {
      return true;
    }
    m_state = {};
    return m_stream.onOpen();
  }

  bool close() { return (!m_inSection || m_stream.onSectionEnd()) && m_stream.onClose(); }

  /// Makes sure that the stream is in the section of the cursor's fragment.
  bool enter(const Cursor& cursor) {
    const Fragment& fragment = *cursor.fragment;
    TARN_CHECK(!fragment.is5D() || fragment.entities.size() == fragment.entities5D.size(),
               "entities.size() == entities5D.size()");
    if (fragment.sectionId >= m_model.sections.size()) {
      return false;
    }
    if (m_inSection && m_state.sectionId == fragment.sectionId) {
      return true;
    }
    if (m_inSection && !m_stream.onSectionEnd()) {
      return false;
    }
    m_state.sectionId = fragment.sectionId;
    if (!exportSectionStart(m_stream, m_model.sections[fragment.sectionId])) {
      return false;
    }
    m_inSection = true;
    m_state = cursor.getContext(0);
    m_previous = nullptr;
    return true;
  }

  /// Sends the entities from `index` to before `end`, the first from `from` where that is given.
  bool sendEntities(const Cursor& cursor, unsigned index, unsigned end, bool withExtras,
                    const std::optional<Vector3D>& from = std::nullopt) {
    const Fragment& fragment = *cursor.fragment;
    const bool mayHaveArcs = !fragment.is5D() && fragment.movement != NCStream::MOVEMENT_RAPID;
    for (const unsigned begin = index; index < end; ++index) {
      const unsigned first = index;
      const std::optional<Vector3D> start = index == begin && from ? from : getPositionBefore(fragment, index);
      const bool accepted = mayHaveArcs && (fragment.entities[index].flags & NCToolpath::FLAG_CIRCULAR_EMBEDDED)
                                ? exportArc(m_model, m_stream, fragment, index, end, start)
                                : exportStraight(m_stream, fragment, index);
      if (!noteMove(cursor, index, accepted) || (withExtras && !sendExtras(fragment, first, index))) {
        return false;
      }
    }
    return true;
  }

  /// Sends what the cursor's fragment holds of a range.
  bool sendPart(const Cursor& cursor, const PositionContext& start, const PositionContext& end) {
    const Fragment& fragment = *cursor.fragment;
    const bool sent = &fragment == start.fragment || &fragment == end.fragment ? sendOuterPart(cursor, start, end)
                                                                               : sendInnerPart(cursor);
    m_previous = &fragment;
    return sent;
  }

 private:
  static constexpr std::uint32_t NO_SECTION = 0xFFFFFFFF;

  bool sendInnerPart(const Cursor& cursor) {
    const Fragment& fragment = *cursor.fragment;
    const bool repeats = m_previous && !fragment.empty() && m_previous->getEnd() == fragment.getStart();
    if (repeats && hasExtras(fragment) && !sendExtras(fragment, 0, 0)) {
      return false;
    }
    return sendEntities(cursor, repeats ? 1 : 0, countEntities(fragment), hasExtras(fragment));
  }

  bool sendOuterPart(const Cursor& cursor, const PositionContext& start, const PositionContext& end) {
    const Fragment& fragment = *cursor.fragment;
    const bool isLast = &fragment == end.fragment;
    const unsigned endIndex = isLast ? end.entityIndex + (end.u < 1 ? 0 : 1) : countEntities(fragment);
    unsigned index = 0;
    std::optional<Vector3D> from;
    if (&fragment == start.fragment) {
      index = start.entityIndex;
      if (start.u < 1 && !sendPosition(start)) {
        return false;
      }
      from = start.position;
      // The range holds nothing of the move to this entity. As an arc it would have no start, or be a full circle.
      if (index < endIndex && (start.u >= 1 || start.position == fragment.getPositionAt(index))) {
        if (!noteMove(cursor, index, exportStraight(m_stream, fragment, index)) ||
            !sendExtras(fragment, index, index)) {
          return false;
        }
        ++index;
        from.reset();
      }
    }
    return sendEntities(cursor, index, endIndex, true, from) && (!isLast || !(end.u < 1) || sendPosition(end));
  }

  /// Sends a move to a place within a segment, at the feed of that segment.
  bool sendPosition(const PositionContext& p) {
    m_state.entityId = p.entityId;
    if (exportStraight(m_stream, *p.fragment, p.position, p.toolAxis, p.fragment->entities[p.entityIndex].feedrate)) {
      return true;
    }
    m_state = p;
    return false;
  }

  /// Takes down the move to an entity, and passes on the stream's answer to it.
  bool noteMove(const Cursor& cursor, unsigned index, bool accepted) {
    m_state.entityId = cursor.firstEntityId + index;
    if (!accepted) {
      m_state = cursor.getContext(index);
    }
    return accepted;
  }

  /// For all the entities that one move has covered.
  bool sendExtras(const Fragment& fragment, unsigned first, unsigned last) {
    return std::ranges::all_of(std::span(fragment.entities).subspan(first, last + 1 - first),
                               [&](const Entity& entity) { return exportExtras(m_stream, fragment, entity); });
  }

  const NCToolpath& m_model;
  NCStream& m_stream;
  PositionContext& m_state;
  bool m_inSection;
  /// The fragment that was sent last in this section.
  const Fragment* m_previous = nullptr;
};

/// Whether the position's id, index and fragment fit together in this model. The fragment is not touched before that.
bool liesOn(const NCToolpath& model, const PositionContext& p) {
  const Cursor cursor = findEntity(model, p.entityId);
  return cursor.fragment != model.fragments.end() && &*cursor.fragment == p.fragment &&
         cursor.firstEntityId + p.entityIndex == p.entityId;
}

/// A place within a segment in the form that the range export works with, that of a place found by distance: it names
/// the segment's end. A place found by time names the segment's start, and so lies on the segment after its entity; it
/// is moved on to the next entity, with the same share travelled. Which of the two it is, its distance tells: the
/// distance only grows along the toolpath.
PositionContext nameSegmentEnd(const NCToolpath& model, const PositionContext& p) {
  const Fragment& fragment = *p.fragment;
  if (!(p.u > 0 && p.u < 1) || p.entityIndex + 1 >= countEntities(fragment)) {
    return p;
  }
  const double atEntity = findEntity(model, p.entityId).distance + fragment.getDistanceTo(p.entityIndex);
  const double asEnd = atEntity - (1 - p.u) * (p.entityIndex > 0 ? getSegmentLength(fragment, p.entityIndex) : 0);
  const double asStart = atEntity + p.u * getSegmentLength(fragment, p.entityIndex + 1);
  if (p.entityIndex > 0 && !(std::abs(p.distance - asStart) < std::abs(p.distance - asEnd))) {
    return p;
  }
  PositionContext moved = p;
  ++moved.entityIndex;
  ++moved.entityId;
  return moved;
}

/// The entities of a fragment that count as the progress of a range.
unsigned countWork(const Fragment& fragment, const PositionContext& start, const PositionContext& end) {
  return (&fragment == end.fragment && end.u < 1 ? end.entityIndex : countEntities(fragment)) -
         (&fragment == start.fragment ? start.entityIndex : 0);
}

}  // namespace

bool NCToolpath::exportTo(NCStream* stream, ProgressListener* listener) const {
  TARN_ASSERT(stream);
  if (!stream) {
    return false;
  }
  PositionContext state;
  Exporter exporter(*this, *stream, state);
  const std::size_t total = fragments.size();
  if (!exporter.open() || !reportProgress(listener, 0, total)) {
    return false;
  }
  std::size_t done = 0;
  for (Cursor cursor{fragments.begin()}; cursor.fragment != fragments.end(); cursor.advance()) {
    const Fragment& fragment = *cursor.fragment;
    if (!exporter.enter(cursor) || !exporter.sendEntities(cursor, 0, countEntities(fragment), hasExtras(fragment)) ||
        !reportProgress(listener, ++done, total)) {
      return false;
    }
  }
  return exporter.close() && reportProgress(listener, total, total);
}

bool NCToolpath::exportTo(NCStream* stream, const PositionContext& start, const PositionContext& end,
                          ProgressListener* listener, PositionContext* state) const {
  TARN_ASSERT(stream);
  const bool onModel = empty() || (liesOn(*this, start) && liesOn(*this, end));
  TARN_CHECK(onModel, "_start.entityId == (fragmentEntityId + static_cast<unsigned int>(i - entities.begin()))");
  if (!stream || !onModel) {
    return false;
  }
  // Copies, since the state may be one of the two. Ends that are reversed but equally far along are one place.
  const PositionContext from = empty() ? start : nameSegmentEnd(*this, start);
  const PositionContext last = empty() ? end : nameSegmentEnd(*this, end);
  const bool reversed = last.entityId < from.entityId;
  if (reversed && last < from) {
    return false;
  }
  const PositionContext to = reversed ? from : last;

  PositionContext ownState;
  PositionContext& reached = state ? *state : ownState;
  Exporter exporter(*this, *stream, reached);
  const unsigned total = to.entityId - from.entityId;
  if (!reportProgress(listener, 0, total) || !exporter.open()) {
    return false;
  }
  std::uint64_t done = 0;
  for (Cursor cursor = findEntity(*this, from.entityId);
       cursor.fragment != fragments.end() && cursor.firstEntityId <= to.entityId; cursor.advance()) {
    done += countWork(*cursor.fragment, from, to);
    if (!exporter.enter(cursor) || !exporter.sendPart(cursor, from, to) || !reportProgress(listener, done, total)) {
      return false;
    }
  }
  reached = to;
  return (state || exporter.close()) && reportProgress(listener, total, total);
}

bool NCToolpath::exportCircular(NCStream* stream, const Fragment& fragment, EntityIterator& i) const {
  PositionContext state;
  return exportCircular(stream, fragment, 0, i, fragment.entities.end(), state);
}

bool NCToolpath::exportCircular(NCStream* stream, const Fragment& fragment, unsigned fragmentEntityId,
                                EntityIterator& i, const EntityIterator& end, PositionContext& state) const {
  TARN_ASSERT(stream);
  TARN_ASSERT(i != end);
  if (!stream || i >= end) {
    return false;
  }
  const EntityIterator begin = fragment.entities.begin();
  auto index = static_cast<unsigned>(i - begin);
  const bool accepted = exportArc(*this, *stream, fragment, index, static_cast<unsigned>(end - begin),
                                  getPositionBefore(fragment, index));
  i = begin + index;
  state.entityId = fragmentEntityId + index;
  return accepted;
}

}  // namespace Tarn
