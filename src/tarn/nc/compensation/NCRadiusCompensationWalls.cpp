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
/// run first closes. There, the path written before the contour had come round must keep clear of it: if it does not,
/// the move is refused.
bool NCRadiusCompensationStream::takeWall(Entity& entity) {
  if (m_closure.found && isRepeated(entity)) {
    return true;
  }
  entity.wall = m_walls.size();
  m_walls.add(entity);
  if (m_closure.found) {
    return true;
  }
  const std::optional<std::size_t> seam = findSeam(entity);
  if (!seam) {
    return true;
  }
  m_closure = {.found = true, .seam = *seam, .closing = entity.move};
  const bool clear = isWrittenPathClear();
  m_written.clear();
  return clear || reportGouge(entity.lineNumber);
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

/// The earliest move of the run that began where this one ends, the approach from the run's start: an arc that ends
/// where it began closes on itself. A loop that encloses no more than a strip of half the margin along it, as where
/// the run goes back along a move, is no contour.
std::optional<std::size_t> NCRadiusCompensationStream::findSeam(const Entity& entity) const {
  const double close = Clearance::getMargin(m_radius);
  const Vector2D& end = entity.contour.end;
  std::optional<std::size_t> seam;
  const auto consider = [&](std::size_t move, const Vector2D& begin) {
    if ((begin - end).getSquareModulus() <= close * close && (!seam || move < *seam)) {
      seam = move;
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
  if (!seam) {
    return std::nullopt;
  }
  const Swept before = *seam > 0 ? m_runSwept[*seam - 1] : Swept();
  const Swept& after = m_runSwept[entity.move];
  return std::abs(after.area - before.area) > (after.length - before.length) * close / 2 ? seam : std::nullopt;
}

/// What was written before the run closed was checked against the walls that had come by then. It must keep clear of
/// those that came after it too: the contour's last moves, where they come back beside its lead-in and its first ones.
bool NCRadiusCompensationStream::isWrittenPathClear() const {
  // Most stretches of the path have no wall near them that came later: a few dozen pieces at a time are passed over
  // when none of the walls that came after the first of them lies near any of them.
  constexpr std::size_t STRETCH = 64;
  const double limit = m_radius - Clearance::getMargin(m_radius);
  const auto getPieceOf = [](const Written& w) {
    return Clearance::Piece{w.begin, w.end, w.center, w.sweep, w.arc, w.ccw};
  };
  for (std::size_t first = 0; first < m_written.size(); first += STRETCH) {
    const std::size_t end = std::min(first + STRETCH, m_written.size());
    Box stretch;
    for (std::size_t i = first; i < end; ++i) {
      stretch.add(getReach(getPieceOf(m_written[i]), limit));
    }
    const bool isAnyNear = m_walls.findNear(
        stretch, [](const Vector2D&, double) { return true; }, [](const Walls::Wall&) { return true; },
        m_written[first].walls);
    for (std::size_t i = first; i < end && isAnyNear; ++i) {
      if (comesWithinWalls(getPieceOf(m_written[i]), m_written[i].move, m_written[i].walls)) {
        return false;
      }
    }
  }
  return true;
}

/// Whether a piece of the path comes closer than the radius, less the margin, to a wall of the run. The moves that
/// lead into and out of a closed contour are walls for their own moves alone, and the contour's for all.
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
  const Closure& closure = m_closure;
  const auto gouges = [&](const Walls::Wall& wall) {
    // Of a wall that the run passed along more than once, only the first and the last time are known: one that it
    // passed along before and after the contour may have been passed along on it too.
    const bool counts = !closure.found || closure.isOnContour(wall.first) || closure.isOnContour(wall.last) ||
                        (wall.first < closure.seam && wall.last > closure.closing) ||
                        closure.getPart(wall.first) == closure.getPart(ofMove) ||
                        closure.getPart(wall.last) == closure.getPart(ofMove);
    return counts && Clearance::comesWithin(move, getPiece(wall.contour, wall.center, wall.ccw), limit, sure);
  };
  return m_walls.findNear(box, isNear, gouges, fromWall);
}

/// Past the approach, a piece of the path that would take the cutter closer than its radius to a wall of the run is
/// reported and refused. What is written before the run closes is kept, to be checked again when it does.
bool NCRadiusCompensationStream::isClearOfContour(const Entity& entity, const Clearance::Piece& move) {
  if (entity.first || !(m_radius - Clearance::getMargin(m_radius) > 0)) {
    return true;
  }
  const int part = m_closure.found ? m_closure.getPart(entity.move) : -1;
  Walls::Checked* checked = nullptr;
  if (Walls::CheckedPieces* pieces = m_walls.findChecked(entity.wall)) {
    for (Walls::Checked& piece : *pieces) {
      if (piece.used && piece.begin == move.begin && piece.end == move.end && piece.arc == move.arc &&
          piece.part == part && piece.radius == m_radius &&
          (!move.arc || (piece.center == move.center && piece.sweep == move.sweep && piece.ccw == move.ccw))) {
        checked = &piece;
      }
    }
  }
  const std::size_t from = checked ? checked->walls : 0;
  if (from < m_walls.size() && comesWithinWalls(move, entity.move, from)) {
    return reportGouge(entity.lineNumber);
  }
  // A move that runs along a wall for the first time seldom meets its pieces again.
  if (checked) {
    checked->walls = m_walls.size();
  } else if (entity.wall < m_walls.size() && m_walls[entity.wall].last != m_walls[entity.wall].first) {
    Walls::CheckedPieces& pieces = m_walls.getChecked(entity.wall);
    pieces[0] = pieces[1];
    pieces[1] = {move.begin,     move.end, move.center, move.sweep, m_radius,
                 m_walls.size(), part,     move.arc,    move.ccw,   true};
  }
  if (!m_closure.found) {
    m_written.push_back(
        {move.begin, move.end, move.center, move.sweep, move.arc, move.ccw, entity.move, m_walls.size()});
  }
  return true;
}

bool NCRadiusCompensationStream::reportGouge(unsigned line) const {
  const std::wstring text = Variant::getSubstitution(LocaleRegistry::localize(L"Gouge at line %1.").getText(), {line});
  _debug::reportInternalError(Messages::getAsString(text).c_str(), __FILE__, __LINE__);
  return false;
}

}  // namespace Tarn
