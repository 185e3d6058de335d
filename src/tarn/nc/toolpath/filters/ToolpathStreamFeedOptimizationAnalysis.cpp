/*
 * Finds the held moves that must slow down, before a flush sends them. A forward pass tests each
 * arc's radius and the turn at each move's end, and records the result as flags or as a feed on
 * the arc. A backward pass then spreads the slowdown to the moves ahead of each reduced one and
 * marks where a move is to be split. The order matters, since the second pass starts from the
 * flags of the first. Ends and centers of the moves stay untouched.
 */
#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>

#include <algorithm>

namespace Tarn {
namespace {

// Coinciding points give no direction, and the caller then skips the corner.
std::optional<Vector3D> getDirection(const Vector3D& chord) {
  return chord.getSquareModulus() > 0 ? std::optional(chord.getNormalized()) : std::nullopt;
}

}  // namespace

void ToolpathStreamFeedOptimization::work() {
  if (m_entities.size() >= 2) {
    // Limits are squared to be compared with square moduli. With a resolution of 0.1 and a minimum
    // radius of 2 they are 0.01 and 4; without a minimum radius, arcs tighter than 0.1 still count
    // as small.
    const double lengthLimit = Math::square(m_resolution);
    setFlags(std::max(lengthLimit, Math::square(m_minimumRadius)), lengthLimit);
    addFeedOptimizedCuts();
  }
}

void ToolpathStreamFeedOptimization::setFlags(double radiusLimit, double lengthLimit) {
  // Without a last position the first move has no start, and `getStart(0)` would read an empty
  // optional.
  for (std::size_t i = m_lastPosition ? 0 : 1; i < m_entities.size(); ++i) {
    Entity& entity = m_entities[i];
    const bool settled = entity.move.isFourVector() || (entity.move.isCircular() && setFlagsOnArc(radiusLimit, entity));
    // The last move of a run has no move after it, so there is no turn to judge at its end.
    if (!settled && i + 1 < m_entities.size()) {
      setFlagsOnCorner(lengthLimit, i);
    }
  }
}

bool ToolpathStreamFeedOptimization::setFlagsOnArc(double radiusLimit, Entity& e) const {
  ToolpathMove& arc = e.move;
  // Measured across the normal, so the rise of a helix does not add to the radius.
  const double radius2 = (arc.end.getAcross(arc.normal) - arc.center.getAcross(arc.normal)).getSquareModulus();
  // Arcs run counterclockwise around their normal, so one pointing to +Z means a left turn. An arc
  // whose normal lies level is inner on neither side.
  const bool inner = m_leftSide ? arc.normal.z > 0 : arc.normal.z < 0;
  if (m_compensationRadius > 0 && m_finishing.feedrate > 0 && m_roughing.feedrate > 0) {
    arc.feedrate = getArcFeed(arc, std::sqrt(radius2), inner);
    return true;
  }
  if (radius2 < radiusLimit && (inner || !m_onlyInner)) {
    e.flags |= FLAG_REDUCED | FLAG_SMALL_ARC;
    return true;
  }
  return false;
}

// With r = 10, c = 5 and a feed of 1000, an inner arc gets 10 / 15 of it, about 667, or 800 if the
// floor is 0.8. An outer arc gets 1500, or 1200 under a ceiling of 1.2.
double ToolpathStreamFeedOptimization::getArcFeed(const ToolpathMove& arc, double radius, bool inner) const {
  const bool finishing = arc.movement == NCStream::MOVEMENT_FINISH_CUTTING;
  const ArcFeed& feed = finishing ? m_finishing : m_roughing;
  if (finishing && m_compensatedFinishing) {
    // An inner radius smaller than c turns negative here. The ratio is then negative too, and the
    // floor decides the factor.
    radius += inner ? -m_compensationRadius : m_compensationRadius;
  }
  const double widerRadius = radius + m_compensationRadius;
  const double factor = inner ? std::max(feed.decreaseInternalFactor, radius / widerRadius)
                              : std::min(feed.increaseExternalFactor, widerRadius / radius);
  return arc.feedrate.value_or(feed.feedrate) * factor;
}

// Expects a move after `index`. A five-axis move goes through both tests, while a three-axis move
// is done once the horizontal test finds a sharp corner.
void ToolpathStreamFeedOptimization::setFlagsOnCorner(double lengthLimit, std::size_t index) {
  const std::optional<Vector3D> outgoing = getOutgoingDirection(lengthLimit, index);
  const std::optional<Vector3D> incoming = getIncomingDirection(lengthLimit, index);
  if (!outgoing || !incoming) {
    return;
  }
  Entity& entity = m_entities[index];
  if (entity.move.isFiveAxis()) {
    setFlagsAroundToolAxis(lengthLimit, *outgoing, *incoming, entity);
  } else if (setFlagsOnLineHorizontalAngle(lengthLimit, *outgoing, *incoming, entity)) {
    return;
  }
  setFlagsOnLineVerticalAngle(lengthLimit, getToolAxis(entity.move), *outgoing, *incoming, entity);
}

std::optional<Vector3D> ToolpathStreamFeedOptimization::getIncomingDirection(double lengthLimit,
                                                                             std::size_t index) const {
  const ToolpathMove& move = m_entities[index].move;
  if (move.isCircular()) {
    return move.getHelix(getStart(index)).getEndDirection();
  }
  std::size_t first = index;
  // Reaches back over short moves until the chord is long enough: with points 0.04 apart and a
  // resolution of 0.1, it spans three moves. If the run gives out first, the short chord is used
  // as it is.
  while (first > 1 && (move.end - getStart(first)).getSquareModulus() < lengthLimit) {
    --first;
  }
  return getDirection(move.end - getStart(first));
}

std::optional<Vector3D> ToolpathStreamFeedOptimization::getOutgoingDirection(double lengthLimit,
                                                                             std::size_t index) const {
  const ToolpathMove& move = m_entities[index].move;
  std::size_t last = index + 1;
  while (last + 1 < m_entities.size() && (m_entities[last].move.end - move.end).getSquareModulus() < lengthLimit) {
    ++last;
  }
  const ToolpathMove& following = m_entities[last].move;
  const std::optional<Vector3D> chord = getDirection(following.end - move.end);
  // An arc leaves along its tangent, which may differ much from its chord.
  if (chord && following.isCircular() && !move.isFiveAxis()) {
    return following.getHelix(getStart(last)).getStartDirection();
  }
  return chord;
}

bool ToolpathStreamFeedOptimization::isSharp(double cosine) const {
  // Rounding can push the cosine of two unit vectors just past ±1, where acos gives NaN and a full
  // reversal would not count as sharp.
  return std::acos(std::clamp(cosine, -1.0, 1.0)) > m_maximumAngularChange;
}

bool ToolpathStreamFeedOptimization::setFlagsOnLineHorizontalAngle(double lengthLimit, const Vector3D& outgoing,
                                                                   const Vector3D& incoming, Entity& e) const {
  // A direction nearly along Z has too little XY part to show a turn, and is left to the vertical
  // test.
  if (outgoing.getXY().getSquareModulus() <= lengthLimit || incoming.getXY().getSquareModulus() <= lengthLimit) {
    return false;
  }
  const Vector2D before = incoming.getXY().getNormalized();
  const Vector2D after = outgoing.getXY().getNormalized();
  const double leftward = Vector2D::cross(before, after);
  const double ahead = Vector2D::dot(before, after);
  // The cross product is the sine of the turn, so it is small near 0° and near 180° alike; the
  // sign of `ahead` tells them apart. At a tolerance of 3° the limit is about 0.052.
  const bool inLine = std::abs(leftward) < getCosLimit();
  if (inLine && ahead > 0) {
    e.flags |= FLAG_STRAIGHT_HORIZONTAL;
    return false;
  }
  // A reversal is the sharpest corner there is, and the tool meets it on both sides.
  if (m_onlyInner && !inLine && !(m_leftSide ? leftward > 0 : leftward < 0)) {
    return false;
  }
  const bool sharp = isSharp(ahead);
  // With a limit of 30°, a turn of 90° is a corner and reduced. One of 20° is only a corner: it
  // can still cause an exact stop, and the vertical test goes on.
  e.flags |= sharp ? FLAG_CORNER | FLAG_REDUCED : FLAG_CORNER;
  return sharp;
}

void ToolpathStreamFeedOptimization::setFlagsOnLineVerticalAngle(double lengthLimit, const Vector3D& up,
                                                                 const Vector3D& outgoing, const Vector3D& incoming,
                                                                 Entity& e) const {
  const double ahead = Vector3D::dot(incoming, outgoing);
  const unsigned corner = isSharp(ahead) ? FLAG_CORNER | FLAG_REDUCED : FLAG_CORNER;
  Vector3D side = Vector3D::cross(incoming, up);
  // A move along the axis spans no plane with it, so the move after it supplies the plane.
  if (side.getSquareModulus() <= lengthLimit) {
    side = Vector3D::cross(outgoing, up);
  }
  if (side.getSquareModulus() <= lengthLimit) {
    // Both along the axis: a plunge that goes on, or one that turns back on itself.
    if (ahead < 0) {
      e.flags |= corner;
    }
    return;
  }
  // Positive when the path bends towards the tool axis, which is the inner side here. A plunge
  // that turns level gives 1, a climb that turns level gives -1.
  const double upward = Vector3D::dot(Vector3D::cross(side.getNormalized(), incoming).getNormalized(), outgoing);
  // Must be tested before the straight case, because a reversal has an `upward` near 0 as well.
  const bool reversal = ahead < 0 && Vector3D::cross(incoming, outgoing).getModulus() < getCosLimit();
  if (reversal) {
    e.flags |= corner;
  } else if (std::abs(upward) < getCosLimit()) {
    e.flags |= FLAG_STRAIGHT_VERTICAL;
  } else if (!m_onlyInner || upward > 0) {
    e.flags |= corner;
  }
}

/// The turn as seen along the tool axis. Here the inner side is always the left.
void ToolpathStreamFeedOptimization::setFlagsAroundToolAxis(double lengthLimit, const Vector3D& outgoing,
                                                            const Vector3D& incoming, Entity& e) const {
  const Vector3D toolAxis = getToolAxis(e.move);
  const Vector3D across = Vector3D::cross(toolAxis, incoming);
  if (across.getSquareModulus() <= lengthLimit) {
    return;
  }
  const Vector3D left = across.getNormalized();
  // The incoming direction without its part along the tool axis. With `left` it forms the plane in
  // which the turn is measured.
  const Vector3D ahead = Vector3D::cross(left, toolAxis);
  const Vector2D turn(Vector3D::dot(outgoing, ahead), Vector3D::dot(outgoing, left));
  if (turn.getSquareModulus() <= lengthLimit) {
    return;
  }
  const Vector2D direction = turn.getNormalized();
  const bool reversal = direction.x < 0 && std::abs(direction.y) < getCosLimit();
  if ((!m_onlyInner || direction.y > 0 || reversal) && isSharp(direction.x)) {
    e.flags |= FLAG_CORNER | FLAG_REDUCED;
  }
}

/// Walks the run backwards, with the distance that is still to be slowed before the last reduced move.
void ToolpathStreamFeedOptimization::addFeedOptimizedCuts() {
  // The moves flagged so far then stay slowed whole, with nothing split.
  if (!(m_slowdownDistance > m_resolution)) {
    return;
  }
  double remaining = 0;
  for (std::size_t i = m_entities.size(); i-- > (m_lastPosition ? 0u : 1u);) {
    if (m_entities[i].flags & FLAG_REDUCED) {
      // Each reduced move starts the full distance again, whatever was left from a later one.
      remaining = m_slowdownDistance;
    }
    // A rest of no length would split off an arc with coinciding ends, which a control takes for a full circle.
    if (remaining > Math::EPSILON && !slowDown(i, remaining)) {
      remaining = 0;
    }
  }
}

/// Slows as much of the move as `remaining` asks for. Answers whether the slowdown goes on into the move before.
bool ToolpathStreamFeedOptimization::slowDown(std::size_t index, double& remaining) {
  constexpr unsigned STRAIGHT = FLAG_STRAIGHT_HORIZONTAL | FLAG_STRAIGHT_VERTICAL;
  Entity& entity = m_entities[index];
  // The flags describe the turn at the end of this move. When only inner corners count, the
  // slowdown stops at a turn that is neither flagged as a corner nor straight in both views.
  if (m_onlyInner && !(entity.flags & (FLAG_CORNER | FLAG_REDUCED)) && (entity.flags & STRAIGHT) != STRAIGHT) {
    return false;
  }
  entity.flags |= FLAG_REDUCED;
  const ToolpathMove& move = entity.move;
  // Slowed whole without using up any distance, so the full slowdown still lies ahead of a small
  // arc.
  if (move.isFourVector() || (entity.flags & FLAG_SMALL_ARC)) {
    return true;
  }
  const Vector3D& start = getStart(index);
  const double length = move.isCircular() ? move.getHelix(start).getLength() : (move.end - start).getModulus();
  // With 5 to slow and a resolution of 0.1, a last move of length 3 is used up and leaves 2. A
  // move of length 10 before it is then split at 2 / 10 before its end.
  if (length + m_resolution <= remaining) {
    remaining -= length;
    return true;
  }
  // A first part no longer than the resolution is not worth a split. With 5 remaining, a move of
  // 5.05 is slowed whole and the slowdown ends there.
  if (length - std::max(m_resolution, Math::EPSILON) > remaining) {
    split(index, remaining / length);
  }
  return false;
}

// The fraction counts back from the end: 0.2 on a line of length 10 gives 0.2 of the start plus
// 0.8 of the end, the point 8 along it.
void ToolpathStreamFeedOptimization::split(std::size_t index, double fractionBeforeEnd) {
  const auto blend = [t = fractionBeforeEnd](const Vector3D& atStart, const Vector3D& atEnd) {
    return atStart * t + atEnd * (1 - t);
  };
  Entity& entity = m_entities[index];
  const ToolpathMove& move = entity.move;
  const Vector3D& start = getStart(index);
  if (move.isFiveAxis()) {
    // Between two opposite axes the turn has no direction, and the move is slowed whole instead.
    const Vector3D toolAxis =
        blend(index > 0 ? getToolAxis(m_entities[index - 1].move) : m_lastToolAxis, getToolAxis(move));
    if (toolAxis.getSquareModulus() < Math::EPSILON2) {
      return;
    }
    entity.splitToolAxis = toolAxis.getNormalized();
  }
  // Set only once the tool axis is known to be usable, since `dispatchEntity` sends the first part
  // with it.
  entity.flags |= FLAG_SPLIT;
  entity.splitPoint = move.isCircular() ? move.getHelix(start).getP(1 - fractionBeforeEnd) : blend(start, move.end);
}

}  // namespace Tarn
