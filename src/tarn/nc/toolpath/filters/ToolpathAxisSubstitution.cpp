/*
 * Wraps the lines and arcs of an unrolled toolpath around a cylinder and sends the resulting short
 * lines to the next stream. onMove sends lines straight to wrapLine, while wrapArc first cuts an
 * arc into chords and passes each to wrapLine. Both measure from m_lastPosition, the unrolled end
 * of the move before, which onOpen and onBreak clear.
 */
#include <tarn/nc/filters/detail/LineWrapper.h>
#include <tarn/nc/toolpath/filters/ToolpathAxisSubstitution.h>

#include <algorithm>
#include <cmath>

namespace Tarn {

// The inverse turns a length along the circumference into an angle: at radius 20 it is 0.05, so y
// = 10 becomes 0.5 radians. A bad radius still stores a value, so wrapping counts as on and moves
// are refused rather than passed unwrapped.
void ToolpathAxisSubstitution::setAxisSubstitution(double radius) {
  // Without an inverse that is finite, no point wraps, and the move is refused.
  m_inverseRadius = radius > 0 && std::isfinite(radius) ? 1 / radius : Math::NOT_A_NUMBER;
}

bool ToolpathAxisSubstitution::onOpen() {
  m_lastPosition.reset();
  return next().onOpen();
}

bool ToolpathAxisSubstitution::onBreak() {
  // Without a known start, the next line is not joined to the path before the break, and an arc is
  // refused.
  m_lastPosition.reset();
  return next().onBreak();
}

bool ToolpathAxisSubstitution::onToolAxis(const Vector3D& direction) { return next().onToolAxis(direction); }

bool ToolpathAxisSubstitution::onContactNormal(const Vector3D& direction) { return next().onContactNormal(direction); }

bool ToolpathAxisSubstitution::onMove(const ToolpathMove& move) {
  if (isAxisSubstitution() && move.kind == ToolpathMove::LINEAR) {
    return wrapLine(move, move.end);
  }
  if (isAxisSubstitution() && move.kind == ToolpathMove::CIRCULAR) {
    return wrapArc(move);
  }
  if (move.kind == ToolpathMove::LINEAR || move.kind == ToolpathMove::LINEAR_5D) {
    // A line or five-axis move that passes unchanged still leaves its end as the start of a later
    // wrapped move; an end that is not finite leaves none.
    m_lastPosition = move.end.isFinite() ? std::optional(move.end) : std::nullopt;
  }
  return move.sendTo(next());
}

bool ToolpathAxisSubstitution::wrapArc(const ToolpathMove& arc) {
  if (!m_lastPosition || !arc.center.isFinite() || !arc.end.isFinite() || !arc.normal.isFinite()) {
    return false;
  }
  // Built once, before any line goes out, because the start it reads changes as the chords are
  // wrapped.
  const Helix helix = arc.getHelix(*m_lastPosition);
  const LineWrapper wrapper(m_lastPosition, *m_inverseRadius, m_tolerance);
  const double tolerance = wrapper.getArcTolerance(helix);
  const unsigned count = helix.getNumberOfSegments(tolerance);
  // Visits the same chord ends as the sending loop below, so that the count is checked against
  // what will be sent. The two have to stay alike.
  const auto throughPieces = [&](const auto& visit) {
    for (unsigned i = 1; i <= count; ++i) {
      if (!visit(helix.getP(static_cast<double>(i) / count))) {
        return false;
      }
    }
    return true;
  };
  // The whole arc is refused before its first line if its lines would be more than the cap.
  if (!helix.hasEnoughSegments(tolerance) || !wrapper.fits(throughPieces)) {
    return false;
  }
  for (unsigned i = 1; i <= count; ++i) {
    if (!wrapLine(arc, helix.getP(static_cast<double>(i) / count))) {
      return false;
    }
  }
  return true;
}

bool ToolpathAxisSubstitution::wrapLine(const ToolpathMove& move, const Vector3D& target) {
  // Needs wrapping to be on, since the inverse radius is read without a check. Nothing here stores
  // the new position: that is left to the LineWrapper, which is handed m_lastPosition.
  return LineWrapper(m_lastPosition, *m_inverseRadius, m_tolerance)
      .lineTo(target, [&](const LineWrapper::Chord& chord) {
        const ToolpathMove piece{.kind = m_generateMultiAxis ? ToolpathMove::LINEAR_5D : ToolpathMove::LINEAR,
                                 .end = chord.end,
                                 .direction = chord.toolAxis,
                                 .feedrate = move.feedrate,
                                 .movement = move.movement};
        return piece.sendTo(next());
      });
}

}  // namespace Tarn
