/*
 * Turns drill blocks into events for the target in one of two ways. The block record fixes
 * heights, depth and first hole in m_block, and every hole then passes through addHole. When
 * cycles are expanded, a hole is sent at once through m_cycle; otherwise its position waits in
 * m_holes until endDrillBlock writes the whole group. An engaged m_block also tells the record
 * loop that a block is open, so endDrillBlock has to run before moves or the end of the section.
 */
#include <tarn/nc/io/detail/NCIImportState.h>

#include <algorithm>

namespace Tarn {

/// Fields 2 to 4 are the bottom of the first hole. The retract and stock heights, 12 and 13, are relative to field 11,
/// which stands for the clearance height of field 17.
bool MastercamNCIReader::ImportState::readDrillBlock() {
  const NCIFields fields = scan("ugggggggggggggggguu");
  fields.require(fields.count() == 19);
  const Hole first{fields.vector(2), getFeed(fields.real(6)), fields.real(5), fields.integer(19) != 0};
  const double bottom = first.position.z;
  const double clearance = fields.real(17);
  // With fields 17, 11, 12 and 13 at 60, 50, 2 and 0 and a bottom of -10, retract is 60 - 48 = 12,
  // stock 60 - 50 = 10 and the depth 20. The limits keep bottom <= stock <= retract, so the depth
  // is not negative.
  const double retract = std::max(bottom, clearance - (fields.real(11) - fields.real(12)));
  const double stock = std::min(retract, std::max(bottom, clearance - (fields.real(11) - fields.real(13))));
  // Differences of finite fields can overflow, so the result is checked before a block is built
  // from it.
  fields.require(std::isfinite(stock));

  // Must be set before addHole, as expandHole reads the block. The type is cast unchecked; values
  // without a name reach the default cases below.
  m_block = {.type = DrillType(fields.integer(1)),
             .clearance = clearance,
             .retract = std::min(clearance, retract),
             .stock = stock,
             .depth = stock - bottom,
             .incrementalDepth = fields.real(7),
             .shift = fields.real(14),
             .first = first};
  return addHole(first);
}

/// The hole is cut to the depth of its block.
bool MastercamNCIReader::ImportState::readFurtherHole() {
  const NCIFields fields = scan("ugggggggggguugggggggggg");
  // The three accepted layouts all reach field 13, the last one used here.
  fields.require(fields.count() == 13 || fields.count() == 14 || fields.count() == 23);
  return addHole({fields.vector(2), getFeed(fields.real(8)), fields.real(7), fields.integer(13) != 0});
}

bool MastercamNCIReader::ImportState::addHole(const Hole& hole) {
  if (!m_expandCycles) {
    // Only the position is kept, so feed, dwell and hand of further holes are dropped in a group.
    m_holes.push_back(hole.position);
    return true;
  }
  m_cycle.setTurning(m_context.getType() == NCContext::TYPE_TURNING);
  m_cycle.setUnit(m_context.getUnit());
  // The cycle starts where the tool stands, and its end position is taken back below, so the next
  // hole continues from there.
  m_cycle.setCurrentPosition(m_position);
  const bool accepted = expandHole(hole);
  m_position = m_cycle.getCurrentPosition();
  return accepted;
}

// The lambda supplies the arguments that the cycles share; each case adds its own between the feed
// and the final 0.
bool MastercamNCIReader::ImportState::expandHole(const Hole& hole) {
  constexpr double DEFAULT_CHIP_BREAK_DISTANCE = -1;
  const DrillBlock& block = *m_block;
  const auto expand = [&](auto operation, auto... further) {
    return (m_cycle.*operation)(hole.position, block.clearance, block.retract, block.stock, block.depth, hole.feed,
                                further..., 0);
  };
  switch (block.type) {
    case DRILL: return expand(&NCCycle::onCounterBoring, hole.dwell);
    case PECK: return expand(&NCCycle::onDeepDrilling, block.incrementalDepth, 0, 0, hole.dwell);
    case CHIP_BREAK:
      return expand(&NCCycle::onChipBreaking, block.incrementalDepth, 0, 0, 0, DEFAULT_CHIP_BREAK_DISTANCE, hole.dwell,
                    0);
    // The hand is chosen for each hole here, whereas generateHoles takes that of the first hole
    // for the group.
    case TAP: return expand(hole.leftHand ? &NCCycle::onLeftTapping : &NCCycle::onRightTapping, hole.dwell);
    case BORE: return expand(&NCCycle::onBoring, hole.feed, hole.dwell);
    case STOP_BORE: return expand(&NCCycle::onStopBoring, hole.dwell);
    case FINE_BORE: return expand(&NCCycle::onFineBoring, hole.dwell, block.shift, 0);
    default:
      // A type without a name is bored if the hole has a dwell, and otherwise counter-bored with a
      // dwell of 0.
      return hole.dwell > 0 ? expand(&NCCycle::onBoring, hole.feed, hole.dwell) : expand(&NCCycle::onCounterBoring, 0);
  }
}

bool MastercamNCIReader::ImportState::generateHoles() {
  const DrillBlock& block = *m_block;
  const double dwell = block.first.dwell;
  const auto generate = [&](auto operation, auto... further) {
    return (m_cycle.*operation)(m_holes, block.clearance, block.retract, block.stock, block.depth, block.first.feed,
                                further..., 0);
  };
  switch (block.type) {
    case DRILL:
      // A group without dwell has a plain drilling form; expandHole uses counter-boring for both.
      return dwell > 0 ? generate(&NCCycle::generateCounterBoring, dwell) : generate(&NCCycle::generateDrilling);
    case PECK: return generate(&NCCycle::generateDeepDrilling, block.incrementalDepth, 0, 0, dwell);
    case CHIP_BREAK: return generate(&NCCycle::generateChipBreaking, block.incrementalDepth, 0, 0, 0, dwell, 0);
    case TAP: return generate(block.first.leftHand ? &NCCycle::generateLeftTapping : &NCCycle::generateRightTapping);
    case BORE: return generate(&NCCycle::generateBoring, dwell);
    case STOP_BORE: return generate(&NCCycle::generateStopBoring, dwell);
    case FINE_BORE: return generate(&NCCycle::generateFineBoring, dwell, block.shift);
    default: return generate(&NCCycle::generateCounterBoring, dwell);
  }
}

/// Writes the holes that were gathered, if any were.
bool MastercamNCIReader::ImportState::endDrillBlock() {
  const bool accepted = m_holes.empty() || generateHoles();
  m_holes.clear();
  m_block.reset();
  return accepted;
}

}  // namespace Tarn
