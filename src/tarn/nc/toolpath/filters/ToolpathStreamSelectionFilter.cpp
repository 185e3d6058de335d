#include <tarn/nc/toolpath/filters/ToolpathStreamSelectionFilter.h>

#include <utility>

namespace Tarn {

bool ToolpathStreamSelectionFilter::onOpen() {
  m_previous = m_current = std::nullopt;
  m_received = m_sent = std::nullopt;
  return next().onOpen();
}

bool ToolpathStreamSelectionFilter::onBreak() {
  m_received.reset();
  return true;
}

bool ToolpathStreamSelectionFilter::onMove(const ToolpathMove& move) {
  m_previous = std::exchange(m_current, Held{move, std::exchange(m_received, move.end)});
  return true;
}

bool ToolpathStreamSelectionFilter::onMarking(const NCStream::MarkingFlags& flags) {
  if (flags != NCStream::MARKING_SELECT || !m_current) {
    return true;
  }
  const std::optional<Held> previous = std::exchange(m_previous, std::nullopt);
  const Held current = *std::exchange(m_current, std::nullopt);
  const bool sent = sendStartOf(previous ? *previous : current) && (!previous || previous->move.sendTo(next())) &&
                    current.move.sendTo(next());
  // After a refusal, where the tool stands is not known.
  m_sent = sent ? std::optional(current.move.end) : std::nullopt;
  return sent && next().onMarking(flags);
}

// A line reaches its end from anywhere, an arc only from the point it was made for.
bool ToolpathStreamSelectionFilter::sendStartOf(const Held& lead) {
  if (!lead.move.isCircular() || !lead.start || lead.start == m_sent) {
    return true;
  }
  return next().onLinearMove(*lead.start, NCStream::MOVEMENT_RAPID);
}

}  // namespace Tarn
