/*
 * Answers questions about the recorded program without changing it: where the tool stands, how
 * long a move is or takes, and which parameters apply. Nearly all answers come from scanning
 * m_records, forwards through findRecord or backwards through findLastRecord, since a record holds
 * its own end but neither its start nor the state it inherits. Sections bound the searches for
 * position and tilt, so getSectionByRecord comes first there. Length builds on position, and time
 * on length and feedrate.
 */
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/table/detail/Records.h>
#include <tarn/utils/math/Helix.h>

namespace Tarn {
namespace {

using Record = NCTable::Record;
using Records::getMotion;

constexpr double SECONDS_PER_MINUTE = 60;

// Relies on the order of the enumerators: a type placed between TYPE_LINEAR and
// TYPE_LINEAR_EXTRUDE counts as straight, and getPathLength then measures it from end to end.
bool isStraight(const Record& record) {
  return record.type >= NCTable::TYPE_LINEAR && record.type <= NCTable::TYPE_LINEAR_EXTRUDE;
}

bool isCircular(const Record& record) {
  return record.type == NCTable::TYPE_CIRCULAR || record.type == NCTable::TYPE_CIRCULAR_EXTRUDE;
}

// Keep in step with getDirection: a type accepted here but without a case there would be reported
// as pointing along Z.
bool isFiveAxis(const Record& record) {
  return record.type == NCTable::TYPE_LINEAR_5D || record.type == NCTable::TYPE_LINEAR_ZXN;
}

bool isParameter(const Record& record, NCTable::ValueKind kind) {
  return record.type == NCTable::TYPE_PARAMETER && record.parameter.valueKind == kind;
}

Vector3D getDirection(const Record& move) {
  switch (move.type) {
    case NCTable::TYPE_LINEAR_5D: return move.linear5D.direction;
    case NCTable::TYPE_LINEAR_ZXN: return move.linearZXN.zAxis;
    default: return Vector3D::Z;
  }
}

NCTable::SpatialState getStateAfter(const Record& move) { return {getMotion(move).end, getDirection(move)}; }

}  // namespace

/// The end of the part of a caller's range that lies in the table.
unsigned NCTable::cutToTable(unsigned first, unsigned last) const {
  TARN_EXPECTS(first <= last && last <= getNumberOfRecords());
  return std::min(last, getNumberOfRecords());
}

/// The id of the first match, or `last` as the caller gave it.
template <typename Predicate>
unsigned NCTable::findRecord(unsigned first, unsigned last, Predicate matches) const {
  const unsigned end = cutToTable(first, last);
  const std::size_t id = m_records.find(first, end, matches);
  // Callers compare the result with their own `last`, so a miss has to come back as that value and
  // not as the cut one.
  return id == end ? last : static_cast<unsigned>(id);
}

/// The last match, or null. The range may reach beyond the table.
template <typename Predicate>
const Record* NCTable::findLastRecord(std::uint64_t first, std::uint64_t last, Predicate matches) const {
  // The end of the range doubles as the mark for no match, as a half-open range never contains its
  // own end.
  const std::size_t end = std::min<std::uint64_t>(last, m_records.size());
  const std::size_t id = m_records.findLast(first, end, matches);
  return id == end ? nullptr : &m_records[id];
}

// Record `id` itself is left out. The search runs back to record 0 across sections, and without an
// extruding move the result is 0.
double NCTable::getExtrusionBefore(unsigned id) const {
  const Record* found = findLastRecord(0, id, [](const Record& record) {
    return record.type == TYPE_LINEAR_EXTRUDE || record.type == TYPE_CIRCULAR_EXTRUDE;
  });
  return !found ? 0 : found->type == TYPE_LINEAR_EXTRUDE ? found->linearExtrude.extrusion : found->circular.extrusion;
}

std::uint64_t NCTable::getNumberOfRecords(unsigned first, unsigned last, Type type) const {
  std::uint64_t count = 0;
  m_records.forEach(first, cutToTable(first, last), [&](const Record& record) { count += record.type == type; });
  return count;
}

// The result is an id and not a truth value: a match at record 0 yields 0, and no match yields
// `last`.
std::uint64_t NCTable::hasRecord(unsigned first, unsigned last, Type type) const {
  return findRecord(first, last, [&](const Record& record) { return record.type == type; });
}

std::optional<NCTable::MachineAxisValues> NCTable::precedingMachineAxisValues(int id) const {
  if (id < 0 || static_cast<unsigned>(id) > getNumberOfRecords()) {
    return std::nullopt;
  }
  // Moves are searched for as well, because a move cancels the values before it. With values at
  // record 4 and a move at 5, id 5 finds the values, but id 6 meets the move first and gets
  // nothing.
  const Record* found = findLastRecord(
      0, id, [](const Record& record) { return record.type == TYPE_MACHINE_AXIS_VALUES || isMove(record); });
  return found && !isMove(*found) ? std::optional(MachineAxisValues{found->index}) : std::nullopt;
}

NCTable::Content NCTable::getContentDescription() const {
  Content content;
  m_records.forEach(0, m_records.size(), [&](const Record& record) { content.flags |= getContentFlags(record); });
  return content;
}

int NCTable::getSectionByRecord(std::uint64_t id) const {
  // Needs sections sorted by firstRecord. With sections that start at 3 and 10, id 2 gives -1, ids
  // 3 to 9 give 0, and 10 or more gives 1, so records behind the end of a section still count
  // towards it.
  const auto following = std::ranges::upper_bound(m_sections, id, {}, &Section::firstRecord);
  return static_cast<int>(following - m_sections.begin()) - 1;
}

const NCTable::Section* NCTable::findSection(std::uint64_t recordId) const {
  const int id = getSectionByRecord(recordId);
  return id < 0 ? nullptr : &m_sections[id];
}

bool NCTable::hasMultipleWorkOffsets() const {
  // Without sections the predicate is never called, so front() is not reached on an empty
  // container.
  return std::ranges::any_of(m_sections, [&](const Section& section) {
    return section.context.getWorkOffset() != m_sections.front().context.getWorkOffset();
  });
}

Vector3D NCTable::getPosition(const Record& record) const {
  return record.type == TYPE_SECTION ? getSection(record.sectionId).initialPosition : getMotion(record).end;
}

// The position once record `id` is done, hence the search up to id + 1. Clamping first keeps that
// sum from wrapping. The search stops at the start of the section, so a section without moves so
// far answers with its own initial position, not with the end of the section before.
Vector3D NCTable::getPosition(std::uint64_t id) const {
  id = std::min<std::uint64_t>(id, m_records.size());
  const Section* section = findSection(id);
  if (!section) {
    return {};
  }
  const Record* move = findLastRecord(section->firstRecord, id + 1, isMove);
  return move ? getMotion(*move).end : section->initialPosition;
}

NCTable::SpatialState NCTable::getSpatialState(std::uint64_t id) const {
  id = std::min<std::uint64_t>(id, m_records.size());
  const Section* section = findSection(id);
  const bool mayTilt = section && (section->content & CONTENT_MULTI_AXIS);
  // A tilt persists through later moves that carry no direction, so this looks for the last
  // five-axis move rather than the last move. getStateAfter differs: it gives Z for such a move.
  const Record* tilt = mayTilt ? findLastRecord(section->firstRecord, id + 1, isFiveAxis) : nullptr;
  return {getPosition(id), tilt ? getDirection(*tilt) : Vector3D::Z};
}

Validified<NCTable::SpatialState> NCTable::findFirstPosition(unsigned first, unsigned last) const {
  bool insideGroup = false;
  const unsigned id = findRecord(first, last, [&](const Record& record) {
    // Updated before the move test and for each record in order, so at the match it tells whether
    // that move lies in a group opened since `first`.
    insideGroup = record.type == TYPE_GROUP || (insideGroup && record.type != TYPE_GROUP_END);
    return isMove(record);
  });
  // The comparison with `last` must come first, since `last` may be one past the final record and
  // is then no valid index.
  if (id == last || insideGroup || !isStraight(m_records[id])) {
    return {};
  }
  return getStateAfter(m_records[id]);
}

Validified<NCTable::SpatialState> NCTable::findLastPosition(unsigned first, unsigned last) const {
  const Record* move = findLastRecord(first, cutToTable(first, last), isMove);
  return move ? getStateAfter(*move) : Validified<SpatialState>();
}

double NCTable::getPathLength(std::uint64_t id) const {
  const Record& record = getRecord(id);
  if (!isStraight(record) && !isCircular(record)) {
    return 0;
  }
  // The start is the position after the record before; id 0 has none, and 0 - 1 would wrap.
  const Vector3D start = id > 0 ? getPosition(id - 1) : Vector3D::O;
  if (isStraight(record)) {
    return (getMotion(record).end - start).getModulus();
  }
  const CircularData& arc = record.circular;
  // The recorded angle counts, not just the ends: a flat arc of radius 10 and angle 4π returns to
  // its start, yet is about 125.7 long.
  return Helix(arc.center, start, arc.end, arc.angle, arc.normal).getLength();
}

// A move flagged as a break has no length here, whereas getTime uses getPathLength and still
// charges it.
double NCTable::getLength(std::uint64_t id) const {
  return getMotion(getRecord(id)).flags & FLAG_BREAK ? 0 : getPathLength(id);
}

double NCTable::getTime(std::uint64_t id) const {
  const Record& record = getRecord(id);
  const double feedrate = getFeedrate(record);
  // Feedrate is per minute: a path of 50 at 600 takes 5 seconds. The test for a positive feedrate
  // also guards the division.
  return feedrate > 0 && !isRapidMove(record) ? getPathLength(id) * SECONDS_PER_MINUTE / feedrate : 0;
}

Range<double> NCTable::getFeedrateRange() const {
  std::optional<Range<double>> range;
  m_records.forEach(0, m_records.size(), [&](const Record& record) {
    if (isMove(record)) {
      const double feedrate = getFeedrate(record);
      // The first move seeds the range. Starting from a default range instead could pull in a
      // value that no move has.
      range = range.value_or(Range(feedrate, feedrate));
      range->expandTo(feedrate);
    }
  });
  return range.value_or(Range<double>());
}

unsigned NCTable::findParameter(unsigned first, unsigned last, const std::string& name, bool stripNamespace) const {
  return findRecord(first, last, [&](const Record& record) {
    if (record.type != TYPE_PARAMETER) {
      return false;
    }
    const std::string& stored = getText(record.parameter.nameId);
    // Only the stored name is stripped, so `name` must come without a namespace when the flag is
    // set. The flag hides the function of the same name, which is why the call is qualified.
    return stripNamespace ? name == NCStream::stripNamespace(stored.c_str()) : name == stored;
  });
}

// A miss returns the number of records, which isRecord rejects.
bool NCTable::hasMarkers() const { return isRecord(findParameter(0, getNumberOfRecords(), MARKER_PARAMETER, false)); }

Variant NCTable::getParameter(unsigned id) const {
  const Record& record = getRecord(id);
  if (record.type != TYPE_PARAMETER) {
    return {};
  }
  switch (record.parameter.valueKind) {
    case VALUE_INTEGER: return record.parameter.integerValue;
    case VALUE_DOUBLE: return record.parameter.doubleValue;
    case VALUE_TEXT: return getText(record.parameter.textId);
    case VALUE_WIDE_TEXT: return getWideText(record.parameter.textId);
    default: return {};
  }
}

// A kind holds for the values after it until the next one: with kinds at records 3 and 8, a value
// at 6 takes that of 3.
NCStream::ParameterKind NCTable::findKind(unsigned first, unsigned last) const {
  const Record* kind = findLastRecord(first, last, [this](const Record& record) {
    return isParameter(record, VALUE_INTEGER) && getText(record.parameter.nameId) == "kind";
  });
  return kind ? static_cast<ParameterKind>(kind->parameter.integerValue) : KIND_UNITLESS;
}

std::pair<double, NCStream::ParameterKind> NCTable::getFloatParameter(unsigned id) const {
  const Record& record = getRecord(id);
  if (!isParameter(record, VALUE_DOUBLE)) {
    return {Math::NOT_A_NUMBER, KIND_UNITLESS};
  }
  // Searches from record 0, so a kind set in an earlier section still applies, while
  // getParameterKind looks no further back than its section.
  return {record.parameter.doubleValue, findKind(0, id)};
}

NCStream::ParameterKind NCTable::getParameterKind(unsigned id, const Section* section) const {
  const Record& record = getRecord(id);
  if (!isParameter(record, VALUE_DOUBLE)) {
    return KIND_UNITLESS;
  }
  // A host may keep the kind in the record itself.
  if (record.parameter.integerValue != 0) {
    return static_cast<ParameterKind>(record.parameter.integerValue);
  }
  // A caller that already knows the section saves the lookup; it should be the one that holds
  // `id`, as the search starts at its first record.
  section = section ? section : findSection(id);
  return section ? findKind(section->firstRecord, id) : KIND_UNITLESS;
}

}  // namespace Tarn
