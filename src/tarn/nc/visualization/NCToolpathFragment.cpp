/*
 * Builds and queries a fragment, a run of toolpath entities with narrowed positions. Each append
 * ends in pushEntity, which keeps box, length and flags in step with the entities; tool axes sit
 * in a parallel list that is filled from the first entity that brings one. Arcs become chords
 * whose inner points are flagged as interpolated, and the searches at the end use that flag to
 * find both ends of the whole arc. Commands are stored as bits in the entity flags, translated by
 * two tables built at compile time.
 */
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>

#include <utility>

namespace Tarn {

using namespace ToolpathModel;

namespace {

constexpr double SPIRAL_RADIUS_CHANGE = 1e-4;
constexpr double HELIX_ADVANCE = 1e-6;
constexpr unsigned FEWEST_CHORDS_OF_A_LONG_ARC = 3;

// The index is the bit number, so moving an entry changes what the bits mean. The entries left out
// are zero, which is INVALID, and at least one has to stay so, because the loop in
// makeBitOfCommand stops there.
constexpr std::array<NCStream::Command, 16> COMMAND_OF_BIT = {NCStream::SPINDLE_CLOCKWISE,
                                                              NCStream::SPINDLE_COUNTERCLOCKWISE,
                                                              NCStream::START_SPINDLE,
                                                              NCStream::STOP_SPINDLE,
                                                              NCStream::ORIENTATE_SPINDLE,
                                                              NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION,
                                                              NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION,
                                                              NCStream::LOCK_MULTI_AXIS,
                                                              NCStream::UNLOCK_MULTI_AXIS,
                                                              NCStream::POWER_ON,
                                                              NCStream::POWER_OFF};

// Inverts COMMAND_OF_BIT: POWER_ON stands at index 9, so its entry here is 9. A command without a
// bit keeps -1.
constexpr std::array<std::int32_t, 40> makeBitOfCommand() {
  std::array<std::int32_t, 40> bits{};
  bits.fill(-1);
  for (std::int32_t bit = 0; COMMAND_OF_BIT[bit] != NCStream::INVALID; ++bit) {
    bits[COMMAND_OF_BIT[bit]] = bit;
  }
  // The probe commands borrow the power bits, so reading such a bit back gives POWER_ON or
  // POWER_OFF. This has to follow the loop that sets those bits.
  bits[NCStream::PROBE_ON] = bits[NCStream::POWER_ON];
  bits[NCStream::PROBE_OFF] = bits[NCStream::POWER_OFF];
  return bits;
}

constexpr std::uint32_t getCommandFlag(std::uint32_t bit) { return 1u << (NCToolpath::FLAG_COMMAND_BITS + bit); }

void pushEntity(Fragment& fragment, const Vector3D& position, float feedrate, unsigned flags) {
  const Vertex3D narrowed = NCToolpath::getAsP3(position);
  if (fragment.empty()) {
    fragment.box = {position, position};
  } else {
    fragment.box.expandTo(position);
    // Measured before push_back, since back() would otherwise be the new entity itself and add
    // nothing.
    fragment.length += NCToolpath::getDistance(fragment.entities.back().position, narrowed);
  }
  fragment.entities.push_back({flags, narrowed, feedrate});
  if (flags & NCToolpath::FLAG_INTERPOLATED) {
    fragment.flags |= NCToolpath::FRAGMENT_INTERPOLATED;
  }
}

/// The segment nearest to `i` in a fragment that has one.
unsigned limitSegment(const Fragment& fragment, unsigned i) { return std::clamp(i, 1u, countEntities(fragment) - 1); }

/// From the start to the end of that segment; zero without any.
Vertex3D getStep(const Fragment& fragment, unsigned i) {
  // limitSegment clamps to the range from 1 to the last index, which does not exist with fewer
  // than two entities.
  if (fragment.entities.size() < 2) {
    return {};
  }
  const unsigned j = limitSegment(fragment, i);
  return minus(fragment.entities[j].position, fragment.entities[j - 1].position);
}

Fragment::State getState(const Fragment& fragment, std::size_t i) {
  const std::vector<Entity>& entities = fragment.entities;
  TARN_ASSERT(!entities.empty());
  return {entities.empty() ? Vertex3D() : entities[std::min(i, entities.size() - 1)].position, getAxis(fragment, i)};
}

struct Reached {
  unsigned entity = 0;
  /// How far that entity lies beyond the distance, as a share of the segment that ends at it.
  double overshoot = 0;
};

/// The first entity that lies at least `distance` along the fragment, or else the last.
Reached reach(const Fragment& fragment, double distance) {
  // The overshoot is zero here, so a caller that sees another value can rely on an entity of at
  // least 1 and step back by one.
  if (distance <= 0 || fragment.empty()) {
    return {};
  }
  if (distance < fragment.length) {
    // With segments of 4 and 6 and a distance of 7, the rest goes from 7 to 3 to -3, which gives
    // entity 2 and an overshoot of 3 / 6 = 0.5. A segment of length zero cannot end the search, as
    // the rest was still positive before it. If rounding leaves a rest after the last segment, the
    // last entity is the answer.
    for (unsigned i = 1; i < fragment.entities.size(); ++i) {
      const float segment = getSegmentLength(fragment, i);
      distance -= segment;
      if (distance <= 0) {
        return {i, -distance / segment};
      }
    }
  }
  return {countEntities(fragment) - 1};
}

}  // namespace

constinit const std::array<std::int32_t, 40> Fragment::BITS = makeBitOfCommand();
constinit const std::array<NCStream::Command, 16> Fragment::COMMANDS = COMMAND_OF_BIT;

// The emptied lists are moved into the fresh value and back, so their storage is kept for the next
// fill while the other members return to their defaults.
void Fragment::reset() {
  entities.clear();
  entities5D.clear();
  entitiesCircular.clear();
  *this = {.entities = std::move(entities),
           .entities5D = std::move(entities5D),
           .entitiesCircular = std::move(entitiesCircular)};
}

void Fragment::swap(Fragment& other) noexcept { std::swap(*this, other); }

// Orders by section and then by the lowest z of the box, not by the order of machining. Only a
// stable sort keeps the order of fragments that tie.
bool Fragment::operator<(const Fragment& other) const {
  return sectionId != other.sectionId ? sectionId < other.sectionId : box.getLower().z < other.box.getLower().z;
}

void Fragment::append(const Vector3D& position, unsigned entityFlags) {
  appendFeed(position, NO_FEEDRATE, entityFlags);
}

void Fragment::append(const Vector3D& position, const Vector3D& toolAxis, unsigned entityFlags) {
  appendFeed(position, toolAxis, NO_FEEDRATE, entityFlags);
}

void Fragment::appendFeed(const Vector3D& position, float feedrate, unsigned entityFlags) {
  pushEntity(*this, position, feedrate, entityFlags);
  // Once there are axes, each further entity needs an entry too, or later axes would shift against
  // their entities.
  if (is5D()) {
    entities5D.push_back(UP_5D);
  }
}

void Fragment::appendFeed(const Vector3D& position, const Vector3D& toolAxis, float feedrate, unsigned entityFlags) {
  // Gives the entities added so far without an axis the default one. After three of them the list
  // grows to 3 here and to 4 below; if pushEntity came first, it would end with 5 axes for 4
  // entities.
  entities5D.resize(entities.size(), UP);
  pushEntity(*this, position, feedrate, entityFlags);
  entities5D.push_back(getAsP3(toolAxis));
}

// The start of the arc is not added, so it has to be the last entity already. With 4 chords, the
// points at 1/4, 1/2 and 3/4 are flagged as interpolated and the end is not, which is where
// findInterpolatedEnd stops.
void Fragment::appendHelix(const Helix& helix, float feedrate, double tolerance, unsigned entityFlags) {
  const bool spiral = std::abs(helix.getEndRadius() - helix.getStartRadius()) > SPIRAL_RADIUS_CHANGE;
  const bool advances = std::abs(helix.getHeight()) > HELIX_ADVANCE;
  entityFlags |= FLAG_ARC | (spiral ? FLAG_SPIRAL : 0) | (advances ? FLAG_HELIX : 0);

  // A coarse tolerance could ask for a single chord, and a full circle would then shrink to a
  // point.
  const unsigned chords =
      std::max(helix.getNumberOfSegments(tolerance), helix.getSweep() > Math::PI ? FEWEST_CHORDS_OF_A_LONG_ARC : 1);
  for (unsigned i = 1; i < chords; ++i) {
    appendFeed(helix.getP(static_cast<double>(i) / chords), feedrate, entityFlags | FLAG_INTERPOLATED);
  }
  appendFeed(helix.getEnd(), feedrate, entityFlags);
}

void Fragment::appendHelix(const Helix& helix, double tolerance, unsigned entityFlags) {
  appendHelix(helix, NO_FEEDRATE, tolerance, entityFlags);
}

std::uint32_t Fragment::getCommandBit(NCStream::Command command) {
  TARN_CHECK(command < BITS.size() || command == NCStream::LIVE_ALIGNMENT,
             "static_cast<unsigned int>(command) < lengthOf(BITS)");
  // The -1 of a command without a bit becomes 0xFFFFFFFF, and NO_BIT has to equal that for
  // assignCommandToEntity to notice it.
  return command < BITS.size() ? static_cast<std::uint32_t>(BITS[command]) : NO_BIT;
}

NCStream::Command Fragment::getBitAsCommand(unsigned bit) {
  TARN_CHECK(bit < COMMANDS.size(), "bit < lengthOf(COMMANDS)");
  return bit < COMMANDS.size() ? COMMANDS[bit] : NCStream::INVALID;
}

void Fragment::assignCommandToEntity(unsigned i, NCStream::Command command) {
  TARN_ASSERT(i < entities.size());
  const std::uint32_t bit = getCommandBit(command);
  if (i >= entities.size() || bit == NO_BIT) {
    return;
  }
  // Cleared before the new bit is set, so that an entity does not carry both commands of a pair.
  if (const std::uint32_t oppositeBit = getCommandBit(NCStream::getOppositeCommand(command)); oppositeBit != NO_BIT) {
    entities[i].flags &= ~getCommandFlag(oppositeBit);
  }
  entities[i].flags |= getCommandFlag(bit);
  flags |= FRAGMENT_COMMANDS;
}

// Bit n of the result stands for COMMANDS[n]: SPINDLE_CLOCKWISE and START_SPINDLE together give 1
// + 4 = 5.
std::uint32_t Fragment::getCommandsForEntity(unsigned i) const {
  TARN_ASSERT(i < entities.size());
  return i < entities.size() ? entities[i].flags >> FLAG_COMMAND_BITS : 0;
}

Vector3D Fragment::getPositionAt(unsigned i) const { return getState(*this, i).position.getAsVector(); }

Vector3D Fragment::getToolAxisAt(unsigned i) const { return getAxis(*this, i).getAsVector(); }

// Adds up the segments anew on each call. An index past the end gives the whole length.
double Fragment::getDistanceTo(unsigned i) const {
  if (i >= entities.size()) {
    return empty() ? 0 : length;
  }
  double distance = 0;
  for (unsigned j = 1; j <= i; ++j) {
    distance += getSegmentLength(*this, j);
  }
  return distance;
}

Fragment::State Fragment::getStateAtEntity(unsigned entityId) const {
  TARN_ASSERT(entityId < entities.size());
  return getState(*this, entityId);
}

// Snaps forward to the entity that is reached; getStateAtDistance gives the point in between.
Vector3D Fragment::getPositionAt(double distance) const { return getPositionAt(reach(*this, distance).entity); }

Fragment::State Fragment::getStateAtDistance(double distance) const {
  const Reached reached = reach(*this, distance);
  const State end = getState(*this, reached.entity);
  if (reached.overshoot == 0) {
    return end;
  }
  // An overshoot of 0.25 goes back a quarter of the segment from its end, and the axis mixes 0.75
  // of the end with 0.25 of the start.
  const State start = getState(*this, reached.entity - 1);
  const auto back = static_cast<float>(reached.overshoot);
  return {minus(end.position, times(minus(end.position, start.position), back)),
          is5D() ? plus(times(end.toolAxis, 1 - back), times(start.toolAxis, back)) : UP};
}

double Fragment::getSquareLength(unsigned i) const {
  const Vertex3D step = getStep(*this, i);
  return dot(step, step);
}

// In radians and signed: a rise of 1 over a horizontal run of 1 gives pi / 4, and a straight
// plunge gives -pi / 2.
double Fragment::getSlope(unsigned i) const {
  const Vertex3D step = getStep(*this, i);
  return step.z == 0 ? 0 : std::atan2(step.z, getLength({step.x, step.y, 0}));
}

// The dot product of the axes at both ends of the segment, which for unit axes is the cosine of
// the angle between them: 1 means no change. Without axes or a segment it is 0.
double Fragment::getToolAxisChange(unsigned i) const {
  if (!is5D() || entities.size() < 2) {
    return 0;
  }
  const unsigned j = limitSegment(*this, i);
  return dot(getAxis(*this, j - 1), getAxis(*this, j));
}

// Steps back at least once, whatever the flag of `i` itself. If 5 to 7 are interpolated points of
// an arc from 4 to 8, then 5 and 8 both give 4, while 4 gives the start of the move before.
unsigned Fragment::findInterpolatedStart(unsigned i) const {
  TARN_ASSERT(i < entities.size());
  if (i == 0 || i >= entities.size()) {
    return 0;
  }
  do {
    --i;
  } while (i > 0 && (entities[i].flags & FLAG_INTERPOLATED));
  return i;
}

// An entity without the flag is its own end: in an arc from 4 to 8, both 5 and 8 give 8.
unsigned Fragment::findInterpolatedEnd(unsigned i) const {
  const unsigned last = empty() ? 0 : countEntities(*this) - 1;
  TARN_ASSERT(i <= last);
  while (i < last && (entities[i].flags & FLAG_INTERPOLATED)) {
    ++i;
  }
  return std::min(i, last);
}

}  // namespace Tarn
