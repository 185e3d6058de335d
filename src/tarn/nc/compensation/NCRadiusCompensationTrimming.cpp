// Where the contour has a feature too small for the cutter, the offset path crosses itself. Just before the oldest
// entity, the source, is written, the path ahead is searched for such a crossing and the loop is cut out.

#include <tarn/nc/compensation/detail/Clearance.h>
#include <tarn/nc/compensation/detail/DeferredCommands.h>
#include <tarn/nc/compensation/detail/Run.h>

#include <algorithm>
#include <utility>

namespace Tarn {

using namespace EntityGeometry;

namespace {

/// In radii: how much of the programmed path ahead is searched, and the longest loop that is cut out. A longer one is
/// taken to be meant.
constexpr double WINDOW = 12;
constexpr double LOOP_LIMIT = 6;

/// How close to the ends of two entities a crossing is taken for their joint: a thousandth, or for a small cutter
/// its share of the radius, so that a feature that is as small beside the cutter is trimmed alike.
double getJointTolerance(double radius) { return std::min(1e-3, 5e-4 * radius); }

/// An arc whose radius runs by more than half the gouge margin from its begin to its end is read as the gouge check
/// reads it, so that a trimmed corner on it keeps its distance from the arc; the rounding of any other arc leaves the
/// path within the margin, read at its end radius.
double getUnevenRadius(double radius) { return Clearance::getMargin(radius) / 2; }

/// Whether the cutter, where the source now ends or where the candidate begins, stands closer to the other's
/// programmed move than the gouge check allows, so that the joint cannot be left as it is.
bool isJointInContour(const Entity& source, const Entity& candidate, double radius) {
  const double limit = radius - Clearance::getMargin(radius);
  const auto isNear = [limit](const Entity& e, const Vector3D& point) {
    return e.contour.reach >= 0 && Clearance::getDistance(Clearance::getContour(e), point.getXY()) < limit;
  };
  return isNear(candidate, source.end) || isNear(source, candidate.begin);
}

/// Whether the point is where the source ends and the candidate begins.
bool isAtJoint(const Entity& source, const Entity& candidate, const Vector2D& point, double tolerance) {
  const double tolerance2 = tolerance * tolerance;
  return (point - source.end.getXY()).getSquareModulus() < tolerance2 &&
         (point - candidate.begin.getXY()).getSquareModulus() < tolerance2;
}

/// Such a move is never trimmed away: a retract or a plunge must happen, wherever the corner is cut.
bool changesHeight(const Entity& e) { return !e.ignore && e.type != Entity::ENTITY_DWELL && e.begin.z != e.end.z; }

/// A plunge, a retract, a dwell or a move without length stays where the cutter is: a corner that holds one is
/// trimmed as if it were not there.
bool staysInPlace(const Entity& e) { return !isArc(e) && e.begin.x == e.end.x && e.begin.y == e.end.y; }

/// Sums the lengths of the held entities from one on, each only once a search reaches the entity after it, so that
/// most entities cost a look at their box alone; and tells where the sum has passed the window.
template <typename Entities>
class WindowWalk {
 public:
  WindowWalk(const Entities& entities, std::size_t first, double ahead, double window)
      : m_entities(entities), m_counted(first), m_ahead(ahead), m_window(window) {}

  /// Whether the entities before `later` are longer than the window.
  bool isBeyond(std::size_t later) {
    for (; m_counted < later; ++m_counted) {
      const auto& passed = m_entities.getSummary(m_counted);
      if (!passed.ignore && (m_ahead += passed.length) > m_window) {
        return true;
      }
    }
    return false;
  }

  /// Goes on from entity `next` with the sum so far, as when the entities after the counted ones have moved down.
  void resumeAt(std::size_t next) { m_counted = next; }

 private:
  const Entities& m_entities;
  std::size_t m_counted;
  double m_ahead;
  double m_window;
};

}  // namespace

void NCRadiusCompensationStream::postTrim() {
  if (m_run->entities.size() < 3) {
    return;
  }
  const Box source = getBox(m_run->entities[0]);
  // The entity right after the source is joined to it already. Up to the first candidate that has a length in the
  // plane, the candidates follow the source as closely.
  const CompensationRun::Buffer::Summary& next = m_run->entities.getSummary(1);
  bool follows = next.ignore;
  bool adjoins = next.ignore || staysInPlace(m_run->entities[1]);
  // Past moves along the tool axis and dwells alone, as after an approach, the first entity with a length in the plane
  // is joined to the source already, as the one right after it would be without them. A full circle there, which
  // begins where it ends, is kept whole: where its offset crosses the source again is no loop to cut out.
  bool joined = !next.ignore && staysInPlace(m_run->entities[1]);
  WindowWalk walk(m_run->entities, 2, next.ignore ? 0 : next.length, WINDOW * m_radius);

  std::size_t i = 2;
  for (; adjoins && i < m_run->entities.size(); ++i) {
    if (m_run->entities.getSummary(i).ignore) {
      joined = false;
      continue;
    }
    if (staysInPlace(m_run->entities[i])) {
      follows = false;
      continue;
    }
    adjoins = false;
    if (joined && m_run->entities[i].fullCircle) {
      continue;
    }
    if (walk.isBeyond(i)) {
      return;
    }
    // An ignored corner between them makes the candidate follow the source, whatever happens where the cutter is.
    const Trim outcome = tryToTrim(i, true, follows || !joined);
    if (outcome == Trim::DONE) {
      return;
    }
    if (outcome == Trim::PASSED_OVER) {
      // The scan goes on after the candidate, from where it is now, without counting its length. The moves that
      // stay between it and the source were looked at already.
      walk.resumeAt(i + 1);
    }
  }
  // Past the first candidate with a length in the plane, only those that come near the source are tried.
  for (i = m_run->entities.findPathIn(i, source); i < m_run->entities.size();
       i = m_run->entities.findPathIn(i + 1, source)) {
    if (walk.isBeyond(i)) {
      return;
    }
    const Trim outcome = tryToTrim(i, false, false);
    if (outcome == Trim::DONE) {
      return;
    }
    if (outcome == Trim::PASSED_OVER) {
      walk.resumeAt(i + 1);
    }
  }
}

/// `adjoins` says that nothing with a length in the plane lies between the source and the candidate, and `follows`
/// that an ignored corner lies between them, and besides it only moves along the tool axis and dwells. On
/// `PASSED_OVER`, `index` is where the candidate is now.
auto NCRadiusCompensationStream::tryToTrim(std::size_t& index, bool adjoins, bool follows) -> Trim {
  Entity& source = m_run->entities[0];
  Entity& candidate = m_run->entities[index];
  const bool bothLines = !isArc(source) && !isArc(candidate);
  const Crossings found = findCrossings(source, candidate, getJointTolerance(m_radius), getUnevenRadius(m_radius));
  // Where the offsets meet so flatly, as at a kink of a few degrees onto an arc, even the rounding that is otherwise
  // left to the margin decides whether they cross on the arc: they are read as the gouge check reads them, from their
  // joint.
  const bool isFlat = found.count == 0 && adjoins && isJointInContour(source, candidate, m_radius);
  const Crossings fromJoint =
      isFlat ? findCrossings(source, candidate, getJointTolerance(m_radius), 0, true) : Crossings();
  const Crossings& crossings = isFlat ? fromJoint : found;

  if (crossings.count == 0 && follows && source.first && isArc(candidate)) {
    // The approach runs straight to the start of the arc. Moves along the tool axis and dwells after it happen where
    // it now ends.
    bool inPlace = false;
    for (std::size_t i = 1; i < index; ++i) {
      if (Entity& between = m_run->entities[i]; !between.ignore) {
        between.begin = Vector3D::getFromVector(candidate.begin.getXY(), between.begin.z);
        between.end = Vector3D::getFromVector(candidate.begin.getXY(), between.end.z);
        m_run->entities.setPath(i, getBox(between));
        inPlace = true;
      }
    }
    source.end = inPlace ? Vector3D::getFromVector(candidate.begin.getXY(), source.end.z) : candidate.begin;
    return Trim::DONE;
  }
  for (const Crossing& crossing : crossings) {
    if (adjoins && isAtJoint(source, candidate, crossing.point, getJointTolerance(m_radius))) {
      // Where only moves along the tool axis or dwells lie between them, as after an approach that runs to the
      // candidate's start, there is no loop to cut out.
      continue;
    }
    if (bothLines && isCrossedEarlierByNext(index, crossing.firstU)) {
      index = removeTrimmedEntities(index);
      return Trim::PASSED_OVER;
    }
    if (leavesLoop(crossing, bothLines) && (adjoins || !isLoopTooLong(index, crossing.firstU, crossing.secondU))) {
      Crossing earliest = crossing;
      const std::size_t last = findEarliestCrossing(index, found, earliest);
      bool keepsHeights = false;
      for (std::size_t i = 1; i < last; ++i) {
        keepsHeights = keepsHeights || changesHeight(m_run->entities[i]);
      }
      cutAt(source, m_run->entities[last], earliest, keepsHeights);
      removeTrimmedEntities(last, &earliest.point);
      return Trim::DONE;
    }
  }
  return Trim::NONE;
}

/// Turning away from the cutter's side, the path would enter the loop instead of leaving it out. Two lines that meet
/// at less than a degree are left to the joint; a crossing with an arc counts at any angle, since an outside corner
/// followed by a very short move and a kink back meets the next offset that flat.
bool NCRadiusCompensationStream::leavesLoop(const EntityGeometry::Crossing& crossing, bool bothLines) const {
  return crossing.turn * getSideSign() > (bothLines ? TANGENTIAL : 0);
}

/// A loop may hold smaller ones, as a facetted inside corner whose facets are shorter than the radius does: the
/// offset of a later facet can cross the source before the candidate does. The cut is made at the crossing that comes
/// first along the source, among those within the window whose loop may be cut out. `ofCandidate` are the crossings
/// of the source with the candidate at `index`, as `findCrossings` finds them.
std::size_t NCRadiusCompensationStream::findEarliestCrossing(std::size_t index, const Crossings& ofCandidate,
                                                             Crossing& crossing) {
  const Box source = getBox(m_run->entities[0]);
  // The search ends where the entities before the one to be looked at exceed the window.
  WindowWalk walk(m_run->entities, 1, 0, WINDOW * m_radius);
  std::size_t earliest = index;
  const auto takeEarlier = [&](std::size_t i, const Crossings& crossings) {
    const bool bothLines = !isArc(m_run->entities[0]) && !isArc(m_run->entities[i]);
    for (const Crossing& other : crossings) {
      if (other.firstU + Math::EPSILON < crossing.firstU && leavesLoop(other, bothLines) &&
          !isLoopTooLong(i, other.firstU, other.secondU)) {
        earliest = i;
        crossing = other;
      }
    }
  };
  // The candidate counts as any later entity does: where its path comes near the source, within the window.
  const CompensationRun::Buffer::Summary& candidate = m_run->entities.getSummary(index);
  if (!candidate.ignore && source.overlaps(candidate.path)) {
    if (walk.isBeyond(index)) {
      return earliest;
    }
    takeEarlier(index, ofCandidate);
  }
  for (std::size_t i = m_run->entities.findPathIn(index + 1, source); i < m_run->entities.size();
       i = m_run->entities.findPathIn(i + 1, source)) {
    if (walk.isBeyond(i)) {
      break;
    }
    takeEarlier(i, findCrossings(m_run->entities[0], m_run->entities[i], getJointTolerance(m_radius),
                                 getUnevenRadius(m_radius)));
  }
  return earliest;
}

/// Whether the line after the candidate crosses the source before `sourceU`, so that the candidate is in the loop too.
bool NCRadiusCompensationStream::isCrossedEarlierByNext(std::size_t index, double sourceU) {
  do {
    ++index;
  } while (index < m_run->entities.size() && m_run->entities[index].ignore);
  if (index == m_run->entities.size() || isArc(m_run->entities[index])) {
    return false;
  }
  const Crossings crossings =
      findCrossings(m_run->entities[0], m_run->entities[index], getJointTolerance(m_radius), getUnevenRadius(m_radius));
  return crossings.count > 0 && crossings.at[0].firstU + Math::EPSILON < sourceU;
}

bool NCRadiusCompensationStream::isLoopTooLong(std::size_t index, double sourceU, double candidateU) {
  double length = getLength(m_run->entities[0]) * (1 - sourceU) + getLength(m_run->entities[index]) * candidateU;
  for (std::size_t i = 1; i < index; ++i) {
    length += getLength(m_run->entities[i]);
  }
  return length > LOOP_LIMIT * m_radius;
}

/// Removes what lies between the source and the candidate. A move that changes height stays, in its order, as a move
/// along the tool axis at `cut`, the point where the source now ends, so that no retract or plunge is lost and the
/// candidate goes on from the height where the last of them ends; so do the dwells right after an approach, which
/// happen where it ends. Without a cut such entities stay as they are. What the removed entities carried goes to the
/// nearest survivor before them: their commands, and the cutting that they end. Cutting that they start is started by
/// the candidate. Answers where the candidate is now.
std::size_t NCRadiusCompensationStream::removeTrimmedEntities(std::size_t index, const Vector2D* cut) {
  std::size_t entry = 1;
  while (m_run->entities[0].first && entry < index && !m_run->entities[entry].ignore &&
         staysInPlace(m_run->entities[entry])) {
    ++entry;
  }
  const auto stays = [&](std::size_t i) { return i < entry || changesHeight(m_run->entities[i]); };
  // Survivors move up to the slots just before the candidate, in their order; the source goes before them.
  std::size_t kept = 0;
  bool started = false;
  Entity* owner = &m_run->entities[0];
  for (std::size_t i = 1; i < index; ++i) {
    Entity& removed = m_run->entities[i];
    if (stays(i)) {
      owner = &removed;
      ++kept;
      continue;
    }
    owner->commands = DeferredCommands::merge(owner->commands, removed.commands);
    started = started || (removed.flags & FLAG_START_CUTTING);
    if ((removed.flags & FLAG_END_CUTTING) && !std::exchange(started, false)) {
      owner->flags |= FLAG_END_CUTTING;
    }
  }
  m_run->entities[index].flags |= started ? FLAG_START_CUTTING : 0;

  std::size_t slot = index;
  for (std::size_t i = index - 1; i > 0; --i) {
    if (stays(i)) {
      m_run->entities.copy(i, --slot);
    }
  }
  m_run->entities.copy(0, --slot);
  if (cut && kept > 0) {
    double height = m_run->entities[slot].end.z;
    for (std::size_t i = slot + 1; i < index; ++i) {
      Entity& move = m_run->entities[i];
      move.begin = Vector3D::getFromVector(*cut, height);
      move.end = Vector3D::getFromVector(*cut, height = move.end.z);
      m_run->entities.setPath(i, getBox(move));
    }
    m_run->entities[index].begin.z = height;
  }
  m_run->entities.dropOldest(slot);
  return index - slot;
}

}  // namespace Tarn
