#include <tarn/nc/toolpath/filters/ToolpathStreamSelectionFilter.h>

#include <utility>

namespace Tarn {

bool ToolpathStreamSelectionFilter::onOpen() {
  m_previous = m_current = std::nullopt;
  return next().onOpen();
}

bool ToolpathStreamSelectionFilter::onMove(const ToolpathMove& move) {
  m_previous = std::exchange(m_current, move);
  return true;
}

bool ToolpathStreamSelectionFilter::onMarking(const NCStream::MarkingFlags& flags) {
  if (flags != NCStream::MARKING_SELECT || !m_current) {
    return true;
  }
  const std::optional<ToolpathMove> previous = std::exchange(m_previous, std::nullopt);
  const ToolpathMove current = *std::exchange(m_current, std::nullopt);
  return (!previous || previous->sendTo(next())) && current.sendTo(next()) && next().onMarking(flags);
}

}  // namespace Tarn
