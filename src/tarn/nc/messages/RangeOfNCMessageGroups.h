#pragma once

#include <tarn/nc/messages/NCMessageGroupForSimulationRange.h>

namespace Tarn {

/// A run of consecutive groups of a manager. Valid until the manager changes.
class TARN_API RangeOfNCMessageGroups {
 public:
  using Iterator = std::vector<NCMessageGroupForSimulationRange>::const_iterator;

  RangeOfNCMessageGroups(Iterator begin, Iterator end) : m_begin(begin), m_end(end) {}

  Iterator begin() const { return m_begin; }
  Iterator end() const { return m_end; }

  void insertMessagesInto(std::set<const NCMessage*>& messages) const;

  /// A message that spans several groups counts once.
  std::size_t numDistinctMessages() const;

 private:
  Iterator m_begin;
  Iterator m_end;
};

}  // namespace Tarn
