/*
 * Collects the angles of five-axis moves into the ranges of the running section, and merges these
 * into the total when the section ends. Opening a program or a section clears the running ranges,
 * but not the total or the list.
 */
#include <tarn/nc/filters/NCABCInputRange.h>
#include <tarn/nc/filters/detail/Moves.h>

namespace Tarn {
namespace {

using ABC = NCABCInputRange::ABC;

/// Widens `ranges` to hold `more`, or starts them anew with it.
void take(ABC& ranges, const ABC& more, bool anew) {
  // Fresh ranges hold 0, and widening them would add an angle that was never programmed.
  if (anew) {
    ranges = more;
    return;
  }
  for (const auto axis : {&ABC::a, &ABC::b, &ABC::c}) {
    (ranges.*axis).expandTo((more.*axis).getMinimum());
    (ranges.*axis).expandTo((more.*axis).getMaximum());
  }
}

}  // namespace

void NCABCInputRange::restart() {
  m_current = {};
  m_startPending = true;
}

bool NCABCInputRange::onOpen() {
  restart();
  return next().onOpen();
}

bool NCABCInputRange::onSection() {
  restart();
  return next().onSection();
}

bool NCABCInputRange::onSectionEnd() {
  take(m_total, m_current, m_sections.empty());
  m_sections.push_back(m_current);
  return next().onSectionEnd();
}

bool NCABCInputRange::onMove(const NCMove& move) {
  if (Moves::isPlain(move)) {
    if (move.isFiveAxis()) {
      const auto [a, b, c] = move.direction;
      take(m_current, {{a, a}, {b, b}, {c, c}}, m_startPending);
    }
    // Three-axis moves clear it too, which keeps the initial 0: a line and then A30 gives (0, 30)
    // for A, while A30 alone gives (30, 30).
    m_startPending = false;
  }
  return move.sendTo(next());
}

}  // namespace Tarn
