/*
 * Cuts each arc without extrusion into chords and sends them as linear moves; other moves go
 * through the base class, which tracks the position. An arc is measured from that position, so it
 * has to be right before the arc arrives. Closing the stream blocks moves until it is opened
 * again.
 */
#include <tarn/nc/filters/NCLinearize.h>
#include <tarn/nc/filters/detail/Moves.h>

namespace Tarn {

bool NCLinearize::onOpen() {
  m_closed = false;
  return StateFilterNCStream::onOpen();
}

bool NCLinearize::onClose() {
  m_closed = true;
  return next().onClose();
}

bool NCLinearize::onMove(const NCMove& move) {
  if (m_closed) {
    return false;
  }
  if (move.isCircular() && !move.isExtrusion()) {
    return onHelix(move.getHelix(m_currentPosition), move.end, move.feedrate, move.flags);
  }
  return StateFilterNCStream::onMove(move);
}

bool NCLinearize::onHelix(const Helix& helix, const Vector3D& end, double feedrate, unsigned flags) {
  const auto lineTo = [&](const Vector3D& point, bool first, bool last) {
    return next().onLinear(point, feedrate, Moves::getInterpolatedFlags(flags, first, last));
  };
  if (!Moves::forEachChord(helix, end, m_tolerance, lineTo)) {
    return false;
  }
  // The chords went straight to the next stream, past the base's `onMove`, so the position is set
  // here for the next arc to start from. After a refusal it stays at the arc's start.
  m_currentPosition = end;
  return true;
}

}  // namespace Tarn
