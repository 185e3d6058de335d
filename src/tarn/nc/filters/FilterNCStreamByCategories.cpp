/*
 * Forwards an event only if its category was chosen, and otherwise answers true so that the
 * producer carries on. The group handlers record whether a group is open even when groups are
 * dropped; moves and parameters are then judged by that record.
 */
#include <tarn/nc/filters/FilterNCStreamByCategories.h>

namespace Tarn {

bool FilterNCStreamByCategories::onContext(const NCContext& context) {
  return !m_passContext || next().onContext(context);
}

bool FilterNCStreamByCategories::onGroup(const char* uri) {
  m_inGroup = true;
  return !m_passGroups || next().onGroup(uri);
}

bool FilterNCStreamByCategories::onTurnGroup(const char* uri) {
  m_inGroup = true;
  return !m_passGroups || next().onTurnGroup(uri);
}

bool FilterNCStreamByCategories::onGroupEnd() {
  m_inGroup = false;
  return !m_passGroups || next().onGroupEnd();
}

bool FilterNCStreamByCategories::onTurnGroupEnd() {
  m_inGroup = false;
  return !m_passGroups || next().onTurnGroupEnd();
}

bool FilterNCStreamByCategories::onMove(const NCMove& move) {
  return !(m_passMotion || isInChosenGroup()) || move.sendTo(next());
}

}  // namespace Tarn
