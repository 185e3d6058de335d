/*
 * Bends lines and arcs that were programmed on a flat, unrolled cylinder back around it. An arc is
 * first cut into chords on the flat surface, and each chord then takes the same way as a
 * programmed line, through `wrapLine`. Both need the last unrolled position, which is forgotten
 * when a section starts. The context is received first and takes effect at the next section.
 */
#include <tarn/nc/filters/NCAxisSubstitution.h>
#include <tarn/nc/filters/detail/LineWrapper.h>
#include <tarn/nc/filters/detail/Moves.h>

#include <cmath>

namespace Tarn {

bool NCAxisSubstitution::onContext(const NCContext& context) {
  m_receivedContext = context;
  if (m_preserveContext || !context.isAxisSubstitution()) {
    return next().onContext(context);
  }
  NCContext wrapped = context;
  wrapped.setAxisSubstitution(false);
  wrapped.setAxisSubstitutionRadius(1);
  return next().onContext(wrapped);
}

bool NCAxisSubstitution::onSection() {
  m_lastPosition.reset();
  // Fixed for the whole section: a context that arrives in the middle of one changes nothing here
  // until the next.
  m_currentContext = m_receivedContext;
  // An infinite radius would put every point on one line, at angle 0.
  const double radius = m_currentContext.getAxisSubstitutionRadius();
  // Written as a negation so that NaN, which fails every comparison, is refused as well.
  if (m_currentContext.isAxisSubstitution() && !(radius > 0 && std::isfinite(radius))) {
    return false;
  }
  return next().onSection();
}

bool NCAxisSubstitution::onMove(const NCMove& move) {
  if (m_currentContext.isAxisSubstitution() && Moves::isPlain(move)) {
    if (!move.isFiveAxis()) {
      return move.isCircular() ? wrapArc(move) : wrapLine(move);
    }
  }
  if (move.hasEnd()) {
    // Moves that are not wrapped still set the start of the next one. An end that is not finite
    // leaves the start unknown, so an arc directly after it is refused.
    m_lastPosition = move.end.isFinite() ? std::optional(move.end) : std::nullopt;
  }
  return move.sendTo(next());
}

bool NCAxisSubstitution::wrapArc(const NCMove& arc) {
  if (!m_lastPosition) {
    return false;
  }
  const Helix helix = arc.getHelix(*m_lastPosition);
  const LineWrapper wrapper(m_lastPosition, 1 / m_currentContext.getAxisSubstitutionRadius(), m_tolerance);
  const double tolerance = wrapper.getArcTolerance(helix);
  const auto throughChords = [&](const auto& visit) {
    // A trial run that sends nothing. It has to use the same helix, end and tolerance as the
    // sending run below, or the lines counted would not be the lines sent.
    return Moves::forEachChord(helix, arc.end, tolerance, [&](const Vector3D& end, bool, bool) { return visit(end); });
  };
  // The whole arc is refused before its first line if its lines would be more than the cap.
  if (!wrapper.fits(throughChords)) {
    return false;
  }
  const auto lineTo = [&](const Vector3D& end, bool first, bool last) {
    // Flags are shared out twice: here among the chords, and in `wrapLine` among the pieces of
    // each chord.
    const unsigned flags = Moves::getInterpolatedFlags(arc.flags, first, last);
    return wrapLine({.kind = NCMove::LINEAR, .end = end, .feedrate = arc.feedrate, .flags = flags});
  };
  return Moves::forEachChord(helix, arc.end, tolerance, lineTo);
}

bool NCAxisSubstitution::wrapLine(const NCMove& line) {
  NCMove piece = line;
  if (m_generateMultiAxis) {
    piece.kind = line.isRapid() ? NCMove::RAPID_5D : NCMove::LINEAR_5D;
  }
  // A rapid does not cut, so its cutting bits are not shared out among the pieces.
  const unsigned flagsOfAll = line.isRapid() ? line.flags & (FLAG_START_CUTTING | FLAG_END_CUTTING) : 0;
  bool first = true;
  LineWrapper wrapper(m_lastPosition, 1 / m_currentContext.getAxisSubstitutionRadius(), m_tolerance);
  return wrapper.lineTo(line.end, [&](const LineWrapper::Chord& chord) {
    piece.end = chord.end;
    piece.direction = chord.toolAxis;
    // The exchange yields true for the first piece only.
    piece.flags = Moves::getInterpolatedFlags(line.flags, std::exchange(first, false), chord.last) | flagsOfAll;
    return piece.sendTo(next());
  });
}

}  // namespace Tarn
