/*
 * Answers questions about a recorded toolpath without changing it. Classification goes through
 * constant arrays indexed by record type, while positions and tool axes are found by searching
 * back from an index for the latest record that carries one. Single-record access passes through
 * checked(), which throws, whereas range queries pass through getCheckedEnd(), which shortens the
 * range instead. Results such as lengths are worked out from the records on each call, so an edit
 * to one move's end also alters the length of the line or arc that follows it.
 */
#include <tarn/nc/toolpath/ToolpathTable.h>
#include <tarn/utils/math/Helix.h>

#include <stdexcept>

namespace Tarn {
namespace {

using Table = ToolpathTable;

constexpr unsigned MOVE = Table::CATEGORY_MOVE;
constexpr unsigned COMMAND = Table::CATEGORY_COMMAND;
constexpr unsigned PLACED = Table::STATE_POSITION | Table::STATE_MOTION;
constexpr unsigned ORIENTED = PLACED | Table::STATE_TOOL_AXIS;

// By record type.
constexpr unsigned CATEGORIES[] = {0, COMMAND, COMMAND, COMMAND, MOVE, MOVE, MOVE, MOVE, MOVE, MOVE, 0};
// The three arrays are parallel and ordered by the numeric value of Type, so a new type needs an
// entry at the same place in each. Type 8, a dwell, reads MOVE, 0 and CONTENT_DWELL: it counts as
// a move but places nothing.
constexpr unsigned STATES[] = {0, 0, 0, 0, PLACED, ORIENTED, ORIENTED, PLACED, 0, PLACED, 0};
constexpr unsigned CONTENT_FLAGS[] = {0,
                                      0,
                                      Table::CONTENT_COMMAND,
                                      Table::CONTENT_PARAMETER,
                                      Table::CONTENT_STRAIGHT | Table::CONTENT_LINEAR,
                                      Table::CONTENT_STRAIGHT | Table::CONTENT_LINEAR_5D,
                                      Table::CONTENT_STRAIGHT | Table::CONTENT_LINEAR_ZXN,
                                      Table::CONTENT_CIRCULAR,
                                      Table::CONTENT_DWELL,
                                      Table::CONTENT_GROUP,
                                      0};

/// A host can write to a record, so its type may be anything.
template <std::size_t SIZE>
unsigned lookUp(const unsigned (&table)[SIZE], Table::Type type, const char* contract) {
  TARN_CHECK(type < SIZE, contract);
  // The bound is tested here as well, so the read stays inside the array whatever the check above
  // does. With 11 entries, type 11 gives 0, that is, no bits.
  return type < SIZE ? table[type] : 0;
}

// Relies on the line and arc types being the consecutive values 4 to 7. This is narrower than
// isMove, which also takes in dwells and the starts of groups.
bool hasEnd(const Table::Record& record) {
  return record.type >= Table::TYPE_LINEAR && record.type <= Table::TYPE_CIRCULAR;
}

bool isFiveAxis(const Table::Record& record) {
  return record.type == Table::TYPE_LINEAR_5D || record.type == Table::TYPE_LINEAR_ZXN;
}

/// What all lines and arcs have.
Table::Record::Linear getEndAndMovement(const Table::Record& record) {
  // Only the union member that the type names may be read. The default is all zero, which is why
  // isRapidMove asks hasEnd first: a dwell would otherwise pass for a rapid move.
  switch (record.type) {
    case Table::TYPE_LINEAR: return record.linear;
    case Table::TYPE_LINEAR_5D: return {record.linear5D.end, record.linear5D.movement};
    case Table::TYPE_LINEAR_ZXN: return {record.linearZXN.end, record.linearZXN.movement};
    case Table::TYPE_CIRCULAR: return {record.circular.end, record.circular.movement};
    default: return {};
  }
}

Vector3D getToolAxis(const Table::Record& record) {
  switch (record.type) {
    case Table::TYPE_LINEAR_5D: return Table::getAsVector3D(record.linear5D.toolAxis);
    case Table::TYPE_LINEAR_ZXN: return Table::getAsVector3D(record.linearZXN.zAxis);
    default: return Vector3D::getForward();
  }
}

// Uses this record alone. For an arc after a five-axis line it gives +Z, where getSpatialState
// would give the axis of that line.
Table::SpatialState getOwnState(const Table::Record& move) { return {Table::getPosition(move), getToolAxis(move)}; }

}  // namespace

std::size_t ToolpathTable::checked(std::size_t index) const {
  TARN_ASSERT(index < getNumberOfRecords());
  if (!isRecord(index)) {
    throw std::out_of_range("No such toolpath record.");
  }
  // Returned so that getRecord can check and subscript in one expression.
  return index;
}

std::size_t ToolpathTable::getCheckedEnd(std::size_t first, std::size_t last) const {
  TARN_CHECK(first <= last && last <= getNumberOfRecords(),
             "isRecord(_begin) && (_begin <= _end) && (_end <= getNumberOfRecords())");
  // Only the end is cut: with 10 records, the range 3 to 50 ends at 10. `first` is not adjusted,
  // so the result can be smaller than it.
  return std::min(last, getNumberOfRecords());
}

const ToolpathTable::Record* ToolpathTable::findLatest(std::size_t index, bool (*matches)(const Record&)) const {
  // The search includes `index` itself, hence the + 1. An index beyond the table selects all
  // records, and an empty table gives end 0 and so null.
  const std::size_t end = isRecord(index) ? index + 1 : getNumberOfRecords();
  const std::size_t found = m_records.findLast(0, end, matches);
  return found != end ? &m_records[found] : nullptr;
}

std::uint64_t ToolpathTable::getMemoryUsage() const {
  return m_records.size() * sizeof(Record) + m_texts.getNumberOfBytes() + m_wideTexts.getNumberOfBytes();
}

unsigned ToolpathTable::getCategories(Type type) {
  return lookUp(CATEGORIES, type, "static_cast<unsigned int>(type) < lengthOf(CATEGORIES)");
}

Vector3D ToolpathTable::getPosition(const Record& record) {
  TARN_ASSERT(isMove(record));
  return getAsVector3D(getEndAndMovement(record).end);
}

NCStream::Movement ToolpathTable::getMovement(const Record& record) { return getEndAndMovement(record).movement; }

bool ToolpathTable::isRapidMove(const Record& record) {
  return hasEnd(record) && getMovement(record) == NCStream::MOVEMENT_RAPID;
}

unsigned ToolpathTable::getStateFlags(std::size_t index) const {
  return lookUp(STATES, getRecord(index).type, "static_cast<unsigned int>(record.type) < lengthOf(STATES)");
}

ToolpathTable::State ToolpathTable::getState(std::size_t index) const {
  // Called just for its exception, so that a bad index fails here as it does in the other queries.
  checked(index);
  return {};
}

Variant ToolpathTable::getParameter(std::size_t index) const {
  const Record& record = getRecord(index);
  if (record.type != TYPE_PARAMETER) {
    return {};
  }
  // Narrow and wide texts share the field `text`, and the kind decides which pool the id belongs
  // to.
  switch (record.parameter.kind) {
    case VALUE_INTEGER: return record.parameter.integer;
    case VALUE_DOUBLE: return record.parameter.real;
    case VALUE_TEXT: return getText(record.parameter.text);
    case VALUE_WIDE_TEXT: return getWideText(record.parameter.text);
    default: return {};
  }
}

// Unlike the overload for a record, this looks past records without an end. For a dwell after a
// line to (1, 2, 3) it gives (1, 2, 3), where the other gives the origin.
Vector3D ToolpathTable::getPosition(std::size_t index) const {
  const Record* move = findLatest(index, hasEnd);
  return move ? getPosition(*move) : Vector3D();
}

ToolpathTable::SpatialState ToolpathTable::getSpatialState(std::size_t index) const {
  // In a three-axis table the search for a tool axis would run through every record.
  const Record* oriented = m_fiveAxis ? findLatest(index, isFiveAxis) : nullptr;
  // Position and axis may come from different records, for instance from an arc and from the
  // five-axis line before it.
  return {getPosition(index), oriented ? getToolAxis(*oriented) : Vector3D::getForward()};
}

double ToolpathTable::getLength2(std::size_t index) const {
  const Record& record = getRecord(index);
  if (!hasEnd(record)) {
    return 0;
  }
  // At index 0, index - 1 would wrap to the largest value, which getPosition takes to mean after
  // the last record.
  const Vector3D start = index > 0 ? getPosition(index - 1) : Vector3D();
  const Vector3D end = getPosition(record);
  if (record.type != TYPE_CIRCULAR) {
    // A line from the origin to (3, 4, 0) gives 25, and getLength then 5.
    return (end - start).getSquareModulus();
  }
  const Record::Circular& arc = record.circular;
  return Helix(getAsVector3D(arc.center), start, end, arc.angle, getAsVector3D(arc.normal)).getLength2();
}

ToolpathTable::Content ToolpathTable::getContentDescription() const {
  Content content;
  m_records.forEach(0, m_records.size(), [&](const Record& record) {
    // One three-axis line and one dwell give 0x80 | 0x2 | 0x8 = 0x8A.
    content.flags |= lookUp(CONTENT_FLAGS, record.type, "record.type < lengthOf(CONTENT_FLAGS)");
  });
  return content;
}

Validified<ToolpathTable::SpatialState> ToolpathTable::findFirstPosition(std::size_t first, std::size_t last) const {
  const std::size_t end = getCheckedEnd(first, last);
  bool insideGroup = false;
  const std::size_t found = m_records.find(first, end, [&](const Record& record) {
    // Groups must be handled before isMove, which would accept the start of a group and end the
    // search there. As the search stops at the first match, `insideGroup` holds the state at that
    // move: group, line gives true, and group, end of group, line gives false.
    if (record.type == TYPE_GROUP || record.type == TYPE_GROUP_END) {
      insideGroup = record.type == TYPE_GROUP;
      return false;
    }
    return isMove(record);
  });
  if (found == end || insideGroup) {
    return {};
  }
  const Record& move = m_records[found];
  // The search also stops at arcs and dwells, and these become the result that is not valid.
  return move.type == TYPE_LINEAR || isFiveAxis(move) ? getOwnState(move) : Validified<SpatialState>();
}

Validified<ToolpathTable::SpatialState> ToolpathTable::findLastPosition(std::size_t first, std::size_t last) const {
  const std::size_t end = getCheckedEnd(first, last);
  const std::size_t found = m_records.findLast(first, end, hasEnd);
  return found != end ? getOwnState(m_records[found]) : Validified<SpatialState>();
}

std::size_t ToolpathTable::findParameter(std::size_t first, std::size_t last, std::string_view name,
                                         bool stripNamespace) const {
  const std::size_t end = getCheckedEnd(first, last);
  const std::size_t found = m_records.find(first, end, [&](const Record& record) {
    if (record.type != TYPE_PARAMETER) {
      return false;
    }
    const char* stored = getText(record.parameter.name).c_str();
    // Only the stored name is stripped; `name` is compared as given.
    return name == (stripNamespace ? NCStream::stripNamespace(stored) : stored);
  });
  // A miss returns the caller's own `last`, even beyond the table, so that comparing the result
  // with `last` works.
  return found != end ? found : last;
}

std::size_t ToolpathTable::hasRecord(std::size_t first, std::size_t last, Type type) const {
  const std::size_t end = getCheckedEnd(first, last);
  // If records 2 and 3 are dwells and 4 is a line, asking for dwells from 2 to 6 gives 4.
  return first < end ? m_records.find(first, end, [&](const Record& record) { return record.type != type; }) : 0;
}

std::size_t ToolpathTable::getNumberOfRecords(std::size_t first, std::size_t last, Type type) const {
  // An empty range makes hasRecord return 0, and without the maximum 0 - first would wrap to a
  // huge count.
  return std::max(hasRecord(first, last, type), first) - first;
}

}  // namespace Tarn
