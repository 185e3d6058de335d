// The programmed moves of a run that its cutter keeps its radius from, and where the run closes on itself.

#include <tarn/nc/compensation/detail/Clearance.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {

using namespace EntityGeometry;

namespace {

Clearance::Piece getPiece(const NCRadiusCompensationStream::Entity::Contour& contour, const Vector2D& center,
                          bool ccw) {
  return {contour.begin, contour.end, center, contour.sweep, contour.arc, ccw};
}

/// Holds every point within `limit` of a piece of the path: about an arc, that of the disc that holds it.
NCRadiusCompensationStream::Box getReach(const Clearance::Piece& move, double limit) {
  const Clearance::Disc disc = Clearance::getDisc(move);
  const Vector2D reach = move.arc ? Vector2D(disc.radius + limit, disc.radius + limit) : Vector2D(limit, limit);
  if (move.arc) {
    return {disc.center - reach, disc.center + reach};
  }
  return {Vector2D(std::min(move.begin.x, move.end.x), std::min(move.begin.y, move.end.y)) - reach,
          Vector2D(std::max(move.begin.x, move.end.x), std::max(move.begin.y, move.end.y)) + reach};
}

}  // namespace

void NCRadiusCompensationStream::beginRun(const Vector3D& start) {
  m_walls.clear();
  m_closure = {};
  m_closesAtApproach = false;
  m_runMoves = 0;
  m_runStart = start.getXY();
  m_runSwept.clear();
  m_repeated.reset();
  m_written.clear();
}

/// The signed area that a programmed move sweeps about a point, positive where it turns counter-clockwise about it.
/// Those of a closed path add up to the area that it encloses.
double NCRadiusCompensationStream::getSweptArea(const Entity& entity, const Vector2D& origin) {
  double area = Vector2D::cross(entity.begin.getXY() - origin, entity.end.getXY() - origin) / 2;
  if (isArc(entity)) {
    const double radius = getRadius(entity);
    area += getTurn(entity) * radius * radius * (entity.sweep - std::sin(entity.sweep)) / 2;
  }
  return area;
}

/// Keeps the programmed move as a wall of its run, unless the run has passed along it already, and finds where the
/// run closes. The path written so far must keep clear of the new wall, and, where the closure has taken in more of
/// the run, of the walls that no longer lead into or out of the contour: if it does not, the move is refused.
bool NCRadiusCompensationStream::takeWall(Entity& entity) {
  if (m_closure.found && isRepeated(entity)) {
    return true;
  }
  entity.wall = m_walls.size();
  m_walls.add(entity);
  const Closure before = m_closure;
  if (const std::optional<Closure> closure = findClosure(entity)) {
    m_closure = *closure;
    m_closure.count = before.count + 1;
    m_closesAtApproach = !before.found && m_closure.seam == 1;
  }
  if (!isWrittenPathClearOf(entity.wall)) {
    return reportGouge(entity.lineNumber);
  }
  if (before.found && m_closure.count != before.count) {
    const auto isClearOfAll = [this](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k) {
        if (!isWrittenPathClearOf(k)) {
          return false;
        }
      }
      return true;
    };
    if (!isClearOfAll(m_walls.findFirstFrom(m_closure.seam), m_walls.findFirstFrom(before.seam)) ||
        !isClearOfAll(m_walls.findFirstFrom(before.closing + 1), entity.wall)) {
      return reportGouge(entity.lineNumber);
    }
  }
  return true;
}

/// Past the closure, a run that goes round its contour again would otherwise add a wall beside every one of them each
/// time. It mostly passes along them in their order, so the wall after the one passed along last is tried first.
bool NCRadiusCompensationStream::isRepeated(Entity& entity) {
  const auto isSame = [&entity](const Walls::Wall& wall) {
    const Entity::Contour& a = wall.contour;
    const Entity::Contour& b = entity.contour;
    return a.begin == b.begin && a.end == b.end && a.arc == b.arc && a.sweep == b.sweep &&
           (!a.arc || (wall.center == entity.center.getXY() && wall.ccw == entity.ccw));
  };
  std::optional<std::size_t> found;
  if (m_repeated && *m_repeated + 1 < m_walls.size() && isSame(m_walls[*m_repeated + 1])) {
    found = *m_repeated + 1;
  } else {
    const Vector2D& begin = entity.contour.begin;
    m_walls.findNear(
        {begin, begin}, [](const Vector2D&, double) { return true; },
        [&](const Walls::Wall& wall) {
          if (isSame(wall)) {
            found = m_walls.indexOf(wall);
          }
          return found.has_value();
        });
  }
  m_repeated = found;
  if (found) {
    m_walls.repeat(*found, entity.move);
    entity.wall = *found;
  }
  return found.has_value();
}

/// The loop from the begin of move `seam` to the end of `closing`, closed across the gap between them.
NCRadiusCompensationStream::Closure NCRadiusCompensationStream::getLoop(std::size_t seam, const Vector2D& seamBegin,
                                                                        const Entity& closing) const {
  const Swept before = seam > 0 ? m_runSwept[seam - 1] : Swept();
  const Swept& after = m_runSwept[closing.move];
  const double gap = Vector2D::cross(closing.contour.end - m_runStart, seamBegin - m_runStart) / 2;
  return {.found = true,
          .seam = seam,
          .closing = closing.move,
          .area = after.area - before.area + gap,
          .length = after.length - before.length};
}

/// Where the run closes at this move: the earliest move that began where this one ends, or the approach from the
/// run's start, that makes a loop enclosing more than a strip of half the margin along it. A loop that does not, as
/// where the run goes back along a move or a tiny arc ends where it began, is no contour. Once the run has closed,
/// the closure takes in a move before its seam only where the larger loop encloses that much more than the loop
/// within it: a contour that touches itself closes round its whole, and a lead-out that goes back along its lead-in
/// closes nothing.
std::optional<NCRadiusCompensationStream::Closure> NCRadiusCompensationStream::findClosure(const Entity& entity) const {
  const double close = Clearance::getMargin(m_radius);
  const Vector2D& end = entity.contour.end;
  const std::size_t before = m_closure.found ? m_closure.seam : entity.move + 1;
  // A few moves at most begin at one point.
  std::vector<std::pair<std::size_t, Vector2D>> seams;
  const auto consider = [&](std::size_t move, const Vector2D& begin) {
    if ((begin - end).getSquareModulus() <= close * close && move < before) {
      seams.emplace_back(move, begin);
    }
  };
  consider(0, m_runStart);
  const Vector2D reach{close, close};
  m_walls.findNear(
      {end - reach, end + reach}, [](const Vector2D&, double) { return true; },
      [&](const Walls::Wall& wall) {
        if (wall.first < entity.move || (wall.first == entity.move && isArc(entity))) {
          consider(wall.first, wall.contour.begin);
        }
        return false;
      });
  std::sort(seams.begin(), seams.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [seam, begin] : seams) {
    const Closure loop = getLoop(seam, begin, entity);
    const Closure& within = m_closure;
    const double area = m_closure.found ? loop.area - within.area : loop.area;
    const double length = m_closure.found ? loop.length - within.length : loop.length;
    if (std::abs(area) > length * close / 2) {
      return loop;
    }
  }
  return std::nullopt;
}

/// Of a wall that the run passed along more than once, only the first and the last time are known: one that it
/// passed along before and after the contour may have been passed along on it too. The moves that lead into and out
/// of a closed contour are walls for their own moves alone, and the contour's for all.
bool NCRadiusCompensationStream::counts(const Walls::Wall& wall, std::size_t ofMove) const {
  const Closure& closure = m_closure;
  return !closure.found || closure.isOnContour(wall.first) || closure.isOnContour(wall.last) ||
         (wall.first < closure.seam && wall.last > closure.closing) ||
         closure.getPart(wall.first) == closure.getPart(ofMove) ||
         closure.getPart(wall.last) == closure.getPart(ofMove);
}

/// Whether the path written so far keeps its radius, less the margin, from wall `k`.
bool NCRadiusCompensationStream::isWrittenPathClearOf(std::size_t k) const {
  const Walls::Wall& wall = m_walls[k];
  const Clearance::Piece contour = getPiece(wall.contour, wall.center, wall.ccw);
  const double widest = m_written.largestRadius;
  const Vector2D reach{wall.contour.reach + widest, wall.contour.reach + widest};
  return !m_written.tree.findOverlapping(
      {wall.contour.middle - reach, wall.contour.middle + reach}, [&](std::size_t i) {
        const Written& w = m_written.pieces[i];
        const double margin = Clearance::getMargin(w.radius);
        const double limit = w.radius - margin;
        return counts(wall, w.move) && Clearance::comesWithin({w.begin, w.end, w.center, w.sweep, w.arc, w.ccw},
                                                              contour, limit, limit + margin / 1024);
      });
}

/// Whether a piece of the path comes closer than the radius, less the margin, to a wall of the run.
bool NCRadiusCompensationStream::comesWithinWalls(const Clearance::Piece& move, std::size_t ofMove,
                                                  std::size_t fromWall) const {
  const double limit = m_radius - Clearance::getMargin(m_radius);
  const double sure = limit + Clearance::getMargin(m_radius) / 1024;
  // A contour within its disc can come that near to a line only where the disc does.
  const Clearance::Disc disc = Clearance::getDisc(move);
  const Box box = getReach(move, limit);
  const Vector2D along = move.end - move.begin;
  const double inverse = along.getSquareModulus() > 0 ? 1 / along.getSquareModulus() : 0;
  const auto isNear = [&](const Vector2D& middle, double radius) {
    const double apart = radius + limit;
    if ((middle - disc.center).getSquareModulus() >= (apart + disc.radius) * (apart + disc.radius)) {
      return false;
    }
    const double u = std::clamp(Vector2D::dot(middle - move.begin, along) * inverse, 0.0, 1.0);
    return move.arc || (middle - move.begin - along * u).getSquareModulus() < apart * apart;
  };
  const auto gouges = [&](const Walls::Wall& wall) {
    return counts(wall, ofMove) &&
           Clearance::comesWithin(move, getPiece(wall.contour, wall.center, wall.ccw), limit, sure);
  };
  return m_walls.findNear(box, isNear, gouges, fromWall);
}

/// Past the approach, a piece of the path that would take the cutter closer than its radius to a wall of the run is
/// reported and refused. It is kept, to be measured against the walls that come later; a piece that is the same as
/// one kept beside its wall, in the same part of the same closure, is as clear as that one, now and later.
bool NCRadiusCompensationStream::isClearOfContour(const Entity& entity, const Clearance::Piece& move) {
  if (entity.first || !(m_radius - Clearance::getMargin(m_radius) > 0)) {
    return true;
  }
  const int part = m_closure.found ? m_closure.getPart(entity.move) : -1;
  if (Walls::CheckedPieces* pieces = m_walls.findChecked(entity.wall)) {
    for (const Walls::Checked& piece : *pieces) {
      if (piece.used && piece.begin == move.begin && piece.end == move.end && piece.arc == move.arc &&
          piece.part == part && piece.closure == m_closure.count && piece.radius == m_radius &&
          (!move.arc || (piece.center == move.center && piece.sweep == move.sweep && piece.ccw == move.ccw))) {
        return true;
      }
    }
  }
  if (comesWithinWalls(move, entity.move)) {
    return reportGouge(entity.lineNumber);
  }
  // A move that runs along a wall for the first time seldom meets its pieces again.
  if (entity.wall < m_walls.size() && m_walls[entity.wall].last != m_walls[entity.wall].first) {
    Walls::CheckedPieces& pieces = m_walls.getChecked(entity.wall);
    pieces[0] = pieces[1];
    pieces[1] = {move.begin, move.end,        move.center, move.sweep, m_radius,
                 part,       m_closure.count, move.arc,    move.ccw,   true};
  }
  m_written.pieces.push_back(
      {move.begin, move.end, move.center, move.sweep, m_radius, entity.move, move.arc, move.ccw});
  m_written.tree.add(getReach(move, 0));
  m_written.largestRadius = std::max(m_written.largestRadius, m_radius);
  return true;
}

bool NCRadiusCompensationStream::reportGouge(unsigned line) const {
  const std::wstring text = Variant::getSubstitution(LocaleRegistry::localize(L"Gouge at line %1.").getText(), {line});
  _debug::reportInternalError(Messages::getAsString(text).c_str(), __FILE__, __LINE__);
  return false;
}

}  // namespace Tarn
