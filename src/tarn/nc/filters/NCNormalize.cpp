/*
 * Tidies plain moves on their way to the next stream and carries two things from one to the next:
 * the last end, where a full circle has to close, and whether cutting is on. Lines and other moves
 * take separate paths but share this state, so both paths must update it. A new section resets it.
 */
#include <tarn/nc/filters/NCNormalize.h>
#include <tarn/nc/filters/detail/Moves.h>

namespace Tarn {
namespace {

// A clockwise arc about (0, 0, -2) leaves as a counter-clockwise one about (0, 0, 1) with its
// sweep negated. Kind, sweep and normal must change together, or the arc would run the other way.
void normalizeNormal(NCMove& arc) {
  const std::optional<std::size_t> axis = Moves::getMainAxis(arc.normal);
  if (!axis) {
    arc.normal = arc.normal.getNormalized().getNiceVector();
    return;
  }
  if (arc.normal[*axis] < 0) {
    arc.kind = Moves::getOpposite(arc.kind);
    arc.sweep = -arc.sweep;
  }
  arc.normal = {};
  arc.normal[*axis] = 1;
}

/// Where a full turn from `start` arrives, at the height of the circle's own end.
Vector3D getClosedEnd(const NCMove& circle, const Vector3D& start) {
  // Handing back the start itself closes the circle exactly; the sum below could miss it by
  // rounding.
  if (Math::isZero(Vector3D::dot(circle.end - start, circle.normal))) {
    return start;
  }
  return start.getAcross(circle.normal) + circle.normal * Vector3D::dot(circle.end, circle.normal);
}

}  // namespace

bool NCNormalize::onSection() {
  m_position = {};
  m_cutting = false;
  return next().onSection();
}

bool NCNormalize::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  const Vector3D niceEnd = end.getNiceVector();
  m_position = niceEnd;
  return next().onLinear(niceEnd, std::max(feedrate, 0.0), trackCutting(flags, /*rapid=*/false));
}

bool NCNormalize::onMove(const NCMove& move) {
  if (!Moves::isPlain(move)) {
    if (move.hasEnd()) {
      m_position = move.end;
    }
    return move.sendTo(next());
  }
  // Taken before `m_position` is overwritten, as the closed end depends on where the circle began.
  const Vector3D start = m_position;
  m_position = move.end.getNiceVector();

  NCMove nice = move;
  nice.end = m_position;
  nice.feedrate = std::max(move.feedrate, 0.0);
  nice.flags = trackCutting(move.flags, move.isRapid());
  if (move.isFiveAxis()) {
    nice.direction.normalize();
  } else if (move.isCircular()) {
    nice.center = move.center.getNiceVector();
    // Comes before `getClosedEnd`, which measures heights along the normal and so needs it at unit
    // length.
    normalizeNormal(nice);
    if (move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CCW_CIRCLE) {
      m_position = nice.end = getClosedEnd(nice, start);
    }
  }
  return nice.sendTo(next());
}

unsigned NCNormalize::trackCutting(unsigned flags, bool rapid) {
  if (rapid) {
    m_cutting = false;
    return flags & ~(FLAG_START_CUTTING | FLAG_END_CUTTING);
  }
  // A move with both flags keeps them and leaves cutting off, so a lone end flag on the next move
  // is removed.
  const bool cuts = m_cutting || (flags & FLAG_START_CUTTING);
  m_cutting = cuts && !(flags & FLAG_END_CUTTING);
  return cuts ? flags : flags & ~FLAG_END_CUTTING;
}

}  // namespace Tarn
