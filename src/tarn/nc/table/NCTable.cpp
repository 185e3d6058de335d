// The storage of the table: its records, their types, and what they refer to.

#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/table/detail/Records.h>

namespace Tarn {
namespace {

using T = NCTable;

// The largest member, LinearZXNData, takes 120 bytes: four vectors of 24, two doubles and the
// padded flags. Type and line number fill the other 8. A larger member or one with its own
// constructor fails here.
static_assert(sizeof(T::Record) == 128 && std::is_trivial_v<T::Record>);

// What `getCategories`, `getStateFlags` and `getContentFlags` answer for a record type.
struct TypeTraits {
  unsigned categories;
  unsigned states;
  unsigned contentFlags;
};

constexpr unsigned MOVES = T::STATE_POSITION | T::STATE_FEEDRATE;
constexpr unsigned TILTS = MOVES | T::STATE_DIRECTION;
constexpr unsigned EXTRUDES = MOVES | T::STATE_EXTRUSION;

/// Indexed by NCTable::Type.
constexpr TypeTraits TYPES[] = {
    /* NONE */ {0, 0, 0},
    /* UNASSIGNED */ {T::CATEGORY_COMMAND, 0, 0},
    /* COMMAND */ {T::CATEGORY_COMMAND, 0, T::CONTENT_COMMAND},
    /* MACHINE_COMMAND */ {T::CATEGORY_COMMAND, 0, T::CONTENT_MACHINE_COMMAND},
    /* SPINDLE_SPEED */ {0, T::STATE_SPINDLE_SPEED, 0x4000},
    /* COOLANT */ {0, T::STATE_COOLANT, 0x2000},
    /* PARAMETER */ {T::CATEGORY_COMMAND, 0, T::CONTENT_PARAMETER},
    /* LINEAR */ {T::CATEGORY_MOVE, MOVES, T::CONTENT_LINEAR_MOTION | T::CONTENT_LINEAR},
    /* LINEAR_5D */ {T::CATEGORY_MOVE, TILTS, T::CONTENT_LINEAR_MOTION | T::CONTENT_LINEAR_5D},
    /* LINEAR_ZXN */ {T::CATEGORY_MOVE, TILTS, T::CONTENT_LINEAR_MOTION | T::CONTENT_LINEAR_ZXN},
    /* LINEAR_EXTRUDE */ {T::CATEGORY_MOVE, EXTRUDES, T::CONTENT_LINEAR_EXTRUDE},
    /* CIRCULAR */ {T::CATEGORY_MOVE, MOVES, T::CONTENT_CW_CIRCULAR | T::CONTENT_CCW_CIRCULAR},
    /* SPLINE */ {T::CATEGORY_MOVE, MOVES, T::CONTENT_SPLINE},
    /* BEZIER */ {T::CATEGORY_MOVE, MOVES, T::CONTENT_BEZIER},
    /* NURBS */ {T::CATEGORY_MOVE, MOVES, T::CONTENT_NURBS},
    /* DWELL */ {0, 0, T::CONTENT_DWELL},
    /* GROUP */ {0, MOVES, T::CONTENT_GROUP},
    /* GROUP_END */ {0, 0, 0},
    /* COMMENT */ {T::CATEGORY_TEXT, 0, T::CONTENT_COMMENT},
    /* WIDE_COMMENT */ {T::CATEGORY_TEXT, 0, T::CONTENT_COMMENT},
    /* PASS_THROUGH */ {T::CATEGORY_TEXT, 0, T::CONTENT_PASS_THROUGH},
    /* WIDE_PASS_THROUGH */ {T::CATEGORY_TEXT, 0, T::CONTENT_PASS_THROUGH},
    /* SKIP */ {0, 0, 0},
    /* SECTION */ {T::CATEGORY_SECTION, 0, 0},
    /* SECTION_END */ {T::CATEGORY_SECTION, 0, 0},
    /* MACHINE_AXIS_ORDERING */ {0, 0, 0},
    /* MACHINE_AXIS_VALUES */ {0, 0, 0},
    /* FRAME */ {0, 0, 0},
    /* CIRCULAR_EXTRUDE */
    {T::CATEGORY_MOVE, EXTRUDES, T::CONTENT_CW_CIRCULAR_EXTRUDE | T::CONTENT_CCW_CIRCULAR_EXTRUDE},
};
// Checks the number of rows, 29, but not their order: a row in the wrong place still compiles and
// gives its type another's traits.
static_assert(std::size(TYPES) == T::TYPE_CIRCULAR_EXTRUDE + 1);

// Answers even after the expectation, so that callers can fall back to an empty value. Ids are
// unsigned: a negative one turns into a huge one and is out of range.
template <typename List>
bool holds(const List& list, std::uint64_t id) {
  TARN_EXPECTS(id < std::size(list));
  return id < std::size(list);
}

const TypeTraits& getTraits(T::Type type) { return TYPES[holds(TYPES, type) ? type : T::TYPE_NONE]; }

// Answers by reference, so the fallback is a static that outlives the call and is shared by all
// lists of this entry type.
template <typename Entry>
const Entry& getOrEmpty(const std::deque<Entry>& list, std::uint64_t id) {
  static const Entry empty;
  return holds(list, id) ? list[id] : empty;
}

// Appends `count` zeros and answers the index of the first: with 5 slots and a count of 3 it
// answers 5, and the new slots are 5 to 7. Records keep indices because growth may move the
// vector's elements.
template <typename Slot>
unsigned allocate(std::vector<Slot>& slots, unsigned count) {
  const std::size_t first = slots.size();
  slots.resize(first + count);
  return static_cast<unsigned>(first);
}

}  // namespace

// Assigns a fresh table that has taken over the settings. A member outside Settings thus falls
// back to its initial value without being named here, the open program and section flags among
// them.
void NCTable::clear() {
  NCTable empty;
  empty.m_settings = std::move(m_settings);
  *this = std::move(empty);
}

void NCTable::swap(NCTable& other) { std::swap(*this, other); }

// Unlike `append`, this leaves the open section's content bits as they are.
void NCTable::addRecord(const Record& record) {
  Record& added = m_records.append();
  added = record;
  // Comes after the copy, which would otherwise bring along the line number of the source.
  added.lineNumber = m_lineNumber;
}

unsigned NCTable::allocateControlPoints(unsigned count) { return allocate(m_controlPoints, count); }

unsigned NCTable::allocateKnots(unsigned count) { return allocate(m_knots, count); }

const NCTable::Record& NCTable::getRecord(std::uint64_t id) const {
  static constexpr Record NONE{};
  // Asks `isRecord` and not `holds`, because ids beyond the end are allowed here and must not trip
  // the expectation.
  return isRecord(id) ? m_records[id] : NONE;
}

NCTable::Record& NCTable::getRecord(std::uint64_t id) {
  // The assignment belongs to the last operand only: a valid id changes nothing, while a bad one
  // clears the spare and hands it out. Earlier stray writes are gone by then, but references from
  // two bad ids name the same spare.
  return holds(m_records, id) ? m_records[id] : m_spareRecord = {};
}

const NCTable::Section& NCTable::getSection(unsigned id) const { return getOrEmpty(m_sections, id); }

NCTable::Section& NCTable::getSection(unsigned id) {
  return holds(m_sections, id) ? m_sections[id] : m_spareSection = Section();
}

const TaggedFrame& NCTable::frame(std::uint64_t id) const {
  static const TaggedFrame untagged("", "", Frame());
  return holds(m_frames, id) ? m_frames[id] : untagged;
}

const AxisOrdering& NCTable::machineAxisOrdering(std::uint64_t id) const {
  return getOrEmpty(m_machineAxisOrderings, id);
}

const AxisValues& NCTable::machineAxisValues(std::uint64_t id) const { return getOrEmpty(m_machineAxisValues, id); }

// Replaces the entry in place, so records that hold this index refer to the new ordering. With a
// bad id the ordering is dropped.
void NCTable::setMachineAxisOrdering(std::uint64_t id, AxisOrdering ordering) {
  if (holds(m_machineAxisOrderings, id)) {
    m_machineAxisOrderings[id] = std::move(ordering);
  }
}

void NCTable::setMachineAxisValues(std::uint64_t id, AxisValues values) {
  if (holds(m_machineAxisValues, id)) {
    m_machineAxisValues[id] = std::move(values);
  }
}

const BoundingBox3D& NCTable::getFixture() const {
  static constexpr BoundingBox3D NONE;
  return NONE;
}

// Counts 128 bytes for each record, so 1,000 records add 128,000. Control points, knots, frames
// and axis data are left out.
std::uint64_t NCTable::getMemoryUsage() const {
  return m_sections.size() * sizeof(Section) + m_records.size() * sizeof(Record) + m_texts.getNumberOfBytes() +
         m_wideTexts.getNumberOfBytes();
}

unsigned NCTable::getCategories(Type type) { return getTraits(type).categories; }

unsigned NCTable::getContentFlags(const Record& record) { return getTraits(record.type).contentFlags; }

// An id beyond the end reads as TYPE_NONE and so changes no state.
unsigned NCTable::getStateFlags(std::uint64_t id) const { return getTraits(getRecord(id).type).states; }

bool NCTable::isRapidMove(const Record& record) {
  // An extruding arc is ruled out by its type, whatever its flags say. FLAG_RAPID lies above
  // FLAG_RECORD_MASK, so event flags cut to that mask cannot pass for it.
  return record.type != TYPE_CIRCULAR_EXTRUDE && (Records::getMotion(record).flags & FLAG_RAPID);
}

double NCTable::getFeedrate(const Record& record) { return Records::getMotion(record).feedrate; }

}  // namespace Tarn
