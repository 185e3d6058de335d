// Each entity is moved sideways as it enters the buffer, and joined to the one before it.

#include <tarn/nc/compensation/detail/Run.h>

#include <algorithm>
#include <utility>

namespace Tarn {

using namespace EntityGeometry;

namespace {

/// Shorter than this in the plane, a move has no direction to be offset from.
constexpr double SHORTEST_MOVE = 1e-6;

/// A dwell, or a move along the tool axis that stays where the cutter is.
bool staysInPlace(const Entity& e) {
  return !e.first && !e.ignore && e.contour.reach < 0 &&
         (e.type == Entity::ENTITY_DWELL || (e.type == Entity::ENTITY_LINEAR && e.begin.getXY() == e.end.getXY()));
}

/// An inner arc that leaves the cutter's centre a smaller radius than this is left out: a thousandth, or for a small
/// cutter its share of the radius, so that an arc that is as tight beside the cutter is treated alike.
double getSmallestArc(double radius) { return std::min(0.001, 5e-4 * radius); }

}  // namespace

/// From the contour to the cutter's centre, where the contour runs in a unit direction.
Vector3D NCRadiusCompensationStream::getOffset(const Vector2D& direction) const {
  return direction.isProper() ? Vector3D::getFromVector(direction.getLeftNormal() * (getSideSign() * m_radius))
                              : Vector3D();
}

bool NCRadiusCompensationStream::pushEntity(Entity& entity) {
  if (!m_approachPending && m_run->moves >= m_moveLimit) {
    return refuse(L"Compensated run too long at line %1.");
  }
  m_position = entity.end;
  m_lastFeed = entity.rapid ? m_lastFeed : entity.feed;
  if (isArc(entity)) {
    entity.sweep = entity.fullCircle ? Math::TWO_PI : getSweep(entity, entity.begin.getXY(), entity.end.getXY());
  }
  entity.length = getLength(entity);

  const bool isApproach = std::exchange(m_approachPending, false);
  if (isApproach) {
    beginRun(entity.begin);
    m_contourBegun = false;
  }
  entity.move = m_run->moves++;
  const CompensationRun::Swept before = m_run->swept.empty() ? CompensationRun::Swept() : m_run->swept.back();
  m_run->swept.push_back({before.area + getSweptArea(entity, m_run->start), before.length + entity.length});
  if (isApproach && !isArc(entity)) {
    return pushApproach(entity);
  }
  if (isApproach) {
    m_run->heading = {};
    m_compensatedPosition = entity.begin;
  }
  const double extent = std::max(getDistance(entity.begin, entity.end), entity.fullCircle ? getRadius(entity) : 0);
  if (extent < SHORTEST_MOVE) {
    entity.type = Entity::ENTITY_LINEAR;
    return pushInPlace(entity);
  }
  return isArc(entity) ? pushCircular(entity) : pushLine(entity);
}

/// From the programmed start to beside the programmed end. Without a length in the plane it stays where it is.
bool NCRadiusCompensationStream::pushApproach(Entity& entity) {
  m_run->heading = {entity.length >= SHORTEST_MOVE ? getTangent(entity, {}) : Vector2D()};
  entity.first = true;
  entity.end += getOffset(m_run->heading.direction);
  return store(entity);
}

/// A plunge or a dwell happens where the cutter is.
bool NCRadiusCompensationStream::pushInPlace(Entity entity) {
  entity.begin = Vector3D::getFromVector(m_compensatedPosition.getXY(), entity.begin.z);
  entity.end = Vector3D::getFromVector(m_compensatedPosition.getXY(), entity.end.z);
  return store(entity);
}

bool NCRadiusCompensationStream::pushLine(Entity& entity) {
  entity.contour = Clearance::takeContour(entity);
  if (!takeWall(entity)) {
    return false;
  }
  const Vector3D corner = entity.begin;
  const CompensationRun::Heading heading{getTangent(entity, {})};
  const Vector3D offset = getOffset(heading.direction);
  entity.begin += offset;
  entity.end += offset;

  if (std::exchange(m_run->closesAtApproach, false)) {
    endApproachAtSeam(entity);
  }
  if (!aimApproachAt(entity.begin) && !pushCorner(entity, corner, heading)) {
    return false;
  }
  m_run->heading = heading;
  m_contourBegun = true;
  return store(entity);
}

bool NCRadiusCompensationStream::pushCircular(Entity& entity) {
  entity.contour = Clearance::takeContour(entity);
  if (!takeWall(entity)) {
    return false;
  }
  const Vector3D corner = entity.begin;
  const double radius = getRadius(entity);
  const double curvature = getTurn(entity) / radius;
  const CompensationRun::Heading start{getTangent(entity, entity.begin.getXY()), curvature};
  const CompensationRun::Heading finish{getTangent(entity, entity.end.getXY()), curvature};
  // An end on the centre has no side to be moved to.
  const auto moved = [&](const Vector3D& point, const CompensationRun::Heading& heading) {
    return heading.direction.isProper() ? point + getOffset(heading.direction) : m_compensatedPosition;
  };
  entity.begin = moved(entity.begin, start);
  entity.end = moved(entity.end, finish);

  const bool towardsCutter = getTurn(entity) == getSideSign();
  if (towardsCutter && !m_contourBegun && radius < m_radius - Clearance::getMargin(m_radius)) {
    // The approach runs to where the offset of the first move of the contour begins, and the offset of an arc that
    // is tighter than the cutter has no such point. One that the cutter fits, to within the margin, has its centre.
    return refuse(L"Gouge at line %1.");
  }
  if (towardsCutter && radius <= m_radius + getSmallestArc(m_radius)) {
    entity.type = Entity::ENTITY_LINEAR;
    entity.ignore = true;
    entity.end = Vector3D::getFromVector(entity.center.getXY(), entity.end.z);
  }
  if (std::exchange(m_run->closesAtApproach, false) && !entity.ignore) {
    endApproachAtSeam(entity);
  }
  const bool aimed = m_run->heading.direction != Vector2D() && aimApproachAt(entity.begin);
  if (!aimed && !pushCorner(entity, corner, start)) {
    return false;
  }
  m_run->heading = finish.direction.isProper() ? finish : m_run->heading;
  m_contourBegun = true;
  if (entity.ignore && entity.begin.z != entity.end.z) {
    // The arc is left out, but not the height that it climbs or descends: that happens where the cutter is, and
    // stays when trimming cuts the corner.
    Entity climb = entity;
    climb.type = Entity::ENTITY_LINEAR;
    climb.ignore = false;
    climb.end = Vector3D::getFromVector(entity.begin.getXY(), entity.end.z);
    climb.length = 0;
    climb.contour = {};
    entity.begin.z = entity.end.z;
    entity.commands = 0;
    entity.toolpathEntityIndex.reset();
    if (!store(climb)) {
      return false;
    }
  }
  return store(entity);
}

/// Where the run's approach is still held back, with nothing after it but moves along the tool axis and dwells, it is
/// aimed at the point where the offset path begins, and those moves go along with its end: they leave the approach as
/// if they were not there. Answers whether it was, so that no corner is needed.
bool NCRadiusCompensationStream::aimApproachAt(const Vector3D& start) {
  std::size_t approach = m_run->entities.size();
  while (approach > 0 && staysInPlace(m_run->entities[approach - 1])) {
    --approach;
  }
  if (approach == 0 || !m_run->entities[approach - 1].first) {
    return false;
  }
  for (std::size_t i = approach - 1; i < m_run->entities.size(); ++i) {
    Entity& moved = m_run->entities[i];
    if (i >= approach) {
      moved.begin = Vector3D::getFromVector(start.getXY(), moved.begin.z);
    }
    moved.end = Vector3D::getFromVector(start.getXY(), moved.end.z);
    m_run->entities.setPath(i, getBox(moved));
  }
  return true;
}

/// Where the run closes at the end of its approach, still held back, and the seam is an inside corner, the offsets of
/// the closing and the first move of the contour cross before the first one begins: the approach ends where they
/// meet, as trimming ends the closing move there when a lead-out goes on along the first one, and the first move
/// begins there. Ended on the first move's offset, the approach would leave the cutter in the closing wall.
void NCRadiusCompensationStream::endApproachAtSeam(const Entity& closing) {
  if (m_run->entities.isEmpty() || !m_run->entities[0].first || m_run->entities[0].move != 0) {
    return;
  }
  std::size_t first = 1;
  while (first < m_run->entities.size() && staysInPlace(m_run->entities[first])) {
    ++first;
  }
  if (first >= m_run->entities.size()) {
    return;
  }
  Entity& move = m_run->entities[first];
  if (move.move != 1 || move.ignore || move.first || move.type == Entity::ENTITY_DWELL ||
      move.begin.getXY() != m_run->entities[0].end.getXY()) {
    return;
  }
  const Vector2D into = getTangent(closing, closing.end.getXY());
  const Vector2D out = getTangent(move, move.begin.getXY());
  const double cross = Vector2D::cross(into, out);
  if (Vector2D::dot(into, out) > 0 && isTangential(cross)) {
    return;
  }
  if (!(cross * getSideSign() > 0)) {
    return;
  }
  const Points points = intersect(move, closing, Clearance::getMargin(m_radius) / 2);
  std::optional<Vector2D> meet;
  const Vector2D seam = move.contour.begin;
  for (std::size_t i = 0; i < points.count; ++i) {
    const Vector2D& p = points.at[i];
    const double onMove = getU(move, p), onClosing = getU(closing, p);
    if (onMove >= 0 && onMove <= 1 && onClosing >= 0 && onClosing <= 1 &&
        (!meet || (p - seam).getSquareModulus() < (*meet - seam).getSquareModulus())) {
      meet = p;
    }
  }
  if (!meet) {
    return;
  }
  for (std::size_t i = 0; i <= first; ++i) {
    Entity& e = m_run->entities[i];
    if (i > 0) {
      e.begin = Vector3D::getFromVector(*meet, e.begin.z);
    }
    if (i < first) {
      e.end = Vector3D::getFromVector(*meet, e.end.z);
    }
    if (isArc(e)) {
      e.sweep = getSweep(e, e.begin.getXY(), e.end.getXY());
    }
    m_run->entities.setPath(i, getBox(e));
  }
}

/// Takes the cutter from the contour itself to where the offset entity begins.
bool NCRadiusCompensationStream::pushLeadIn(Entity& entity) {
  const Entity leadIn{.first = true,
                      .rapid = entity.rapid,
                      .begin = m_compensatedPosition,
                      .end = entity.begin,
                      .length = m_radius,
                      .feed = entity.feed,
                      .flags = getPieceFlags(entity.flags, true, false),
                      .commands = std::exchange(entity.commands, 0),
                      .lineNumber = entity.lineNumber,
                      .move = entity.move,
                      .wall = entity.wall};
  entity.flags = getPieceFlags(entity.flags, false, true);
  return store(leadIn);
}

/// Joins an offset entity to the path so far. The cutter rolls around an outside corner; an inside corner gets an
/// ignored arc, which tells trimming to look for the crossing.
bool NCRadiusCompensationStream::pushCorner(Entity& entity, const Vector3D& corner,
                                            const CompensationRun::Heading& heading) {
  if (m_run->heading.direction == Vector2D()) {
    return pushLeadIn(entity);
  }
  const double cross = Vector2D::cross(m_run->heading.direction, heading.direction);
  const bool goesOn = Vector2D::dot(m_run->heading.direction, heading.direction) > 0 && isTangential(cross);
  if (goesOn) {
    return true;
  }
  const Vector3D offset = getOffset(heading.direction);
  if (offset.isImproper()) {
    return true;
  }
  // At a reversal the two curvatures decide whether the cutter is inside the thin wedge or goes around its point.
  const double turn = Math::isZero(cross) ? -(m_run->heading.curvature + heading.curvature) : cross;
  const bool inside = turn * getSideSign() >= Math::EPSILON;

  Entity arc{.type = Entity::ENTITY_CIRCULAR,
             .ignore = inside,
             .ccw = inside == (m_side == RADIUS_COMPENSATION_LEFT),
             .begin = corner + getOffset(m_run->heading.direction),
             .end = corner + offset,
             .center = corner,
             .sweep = std::abs(Vector2D::getAngle(m_run->heading.direction, heading.direction)),
             .feed = m_lastFeed,
             .lineNumber = entity.lineNumber,
             .move = entity.move,
             .wall = entity.wall};
  if (!inside) {
    arc.flags = getPieceFlags(entity.flags, true, false);
    entity.flags = getPieceFlags(entity.flags, false, true);
    if (!m_run->entities.isEmpty()) {
      arc.flags |= m_run->entities.newest().flags & FLAG_END_CUTTING;
      m_run->entities.newest().flags &= ~FLAG_END_CUTTING;
    }
  }
  return store(arc);
}

bool NCRadiusCompensationStream::store(const Entity& entity) {
  if (m_run->entities.isFull()) {
    if (m_run->entities.isEmpty()) {
      allocateEntities();
    } else if (!writeNextEntity()) {
      return false;
    }
  }
  m_run->entities.push(entity, getBox(entity));
  m_compensatedPosition = entity.end;
  return true;
}

}  // namespace Tarn
