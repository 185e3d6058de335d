// The programmed moves of a run that its cutter keeps its radius from, the path written beside them, and where the
// run closes on itself.

#include <tarn/nc/compensation/detail/Run.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {

using namespace EntityGeometry;

namespace {

// The exact test, which few walls reach, is called out of line, so that the search's step stays small.
#if defined(__GNUC__)
#define TARN_OUT_OF_LINE __attribute__((noinline))
#else
#define TARN_OUT_OF_LINE
#endif

/// How near the end of a move the grid of where the walls begin looks, in margins: wider than the margin, to take in
/// every begin whose distance rounds to within it.
constexpr double SEAM_REACH_IN_MARGINS = 2;

bool isSame(const Clearance::Piece& a, const Clearance::Piece& b) {
  return a.begin == b.begin && a.end == b.end && a.arc == b.arc &&
         (!a.arc || (a.center == b.center && a.sweep == b.sweep && a.ccw == b.ccw));
}

}  // namespace

CompensationRun::Run* NCRadiusCompensationStream::makeRun() { return new CompensationRun::Run(); }
CompensationRun::Run* NCRadiusCompensationStream::copyRun(const CompensationRun::Run& run) {
  return new CompensationRun::Run(run);
}
void NCRadiusCompensationStream::deleteRun(CompensationRun::Run* run) { delete run; }

void NCRadiusCompensationStream::beginRun(const Vector3D& start) { m_run->begin(start.getXY()); }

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
  if (m_run->closure.found && isRepeated(entity)) {
    return true;
  }
  entity.wall = m_run->walls.size();
  m_run->walls.add(entity);
  m_run->begins.add(entity.contour.begin, SEAM_REACH_IN_MARGINS * Clearance::getMargin(m_radius), [this](auto note) {
    for (std::size_t k = 0; k < m_run->walls.size(); ++k) {
      note(m_run->walls.getPiece(k).begin);
    }
  });
  const CompensationRun::Closure before = m_run->closure;
  if (const std::optional<CompensationRun::Closure> closure = findClosure(entity)) {
    m_run->closure = *closure;
    m_run->closure.count = before.count + 1;
    m_run->closesAtApproach = !before.found && m_run->closure.seam == 1;
  }
  if (!isWrittenPathClearOf(entity.wall)) {
    return reportGouge(entity.lineNumber);
  }
  if (before.found && m_run->closure.count != before.count) {
    const auto isClearOfAll = [this](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k) {
        if (!isWrittenPathClearOf(k)) {
          return false;
        }
      }
      return true;
    };
    if (!isClearOfAll(m_run->walls.findFirstFrom(m_run->closure.seam), m_run->walls.findFirstFrom(before.seam)) ||
        !isClearOfAll(m_run->walls.findFirstFrom(before.closing + 1), entity.wall)) {
      return reportGouge(entity.lineNumber);
    }
  }
  return true;
}

/// Past the closure, a run that goes round its contour again would otherwise add a wall beside every one of them each
/// time. It mostly passes along them in their order, so the wall after the one passed along last is tried first.
bool NCRadiusCompensationStream::isRepeated(Entity& entity) {
  const Clearance::Piece programmed = Clearance::getContour(entity);
  std::optional<std::size_t> found;
  if (m_run->repeated && *m_run->repeated + 1 < m_run->walls.size() &&
      isSame(m_run->walls.getPiece(*m_run->repeated + 1), programmed)) {
    found = *m_run->repeated + 1;
  } else {
    const Vector2D& begin = programmed.begin;
    m_run->walls.findNear({begin, begin}, [&](std::size_t i) {
      if (isSame(m_run->walls.getPiece(i), programmed)) {
        found = i;
      }
      return found.has_value();
    });
  }
  m_run->repeated = found;
  if (found) {
    m_run->walls.repeat(*found, entity.move);
    entity.wall = *found;
  }
  return found.has_value();
}

/// The loop from the begin of move `seam` to the end of `closing`, closed across the gap between them.
CompensationRun::Closure NCRadiusCompensationStream::getLoop(std::size_t seam, const Vector2D& seamBegin,
                                                             const Entity& closing) const {
  const CompensationRun::Swept before = seam > 0 ? m_run->swept[seam - 1] : CompensationRun::Swept();
  const CompensationRun::Swept& after = m_run->swept[closing.move];
  const double gap = Vector2D::cross(closing.contour.end - m_run->start, seamBegin - m_run->start) / 2;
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
std::optional<CompensationRun::Closure> NCRadiusCompensationStream::findClosure(const Entity& entity) const {
  const double close = Clearance::getMargin(m_radius);
  const Vector2D& end = entity.contour.end;
  const auto isNear = [&](const Vector2D& begin) { return (begin - end).getSquareModulus() <= close * close; };
  // Most moves end far from the start of the run and where no wall begins, which the grid of where they begin tells
  // at once: the search is for those that it cannot tell.
  const bool mayBeginNear = m_run->begins.mayHaveNear(end, SEAM_REACH_IN_MARGINS * close);
  if (!mayBeginNear && !isNear(m_run->start)) {
    return std::nullopt;
  }
  const std::size_t before = m_run->closure.found ? m_run->closure.seam : entity.move + 1;
  // A few moves at most begin at one point.
  std::vector<std::pair<std::size_t, Vector2D>> seams;
  const auto consider = [&](std::size_t move, const Vector2D& begin) {
    if (isNear(begin) && move < before) {
      seams.emplace_back(move, begin);
    }
  };
  consider(0, m_run->start);
  if (mayBeginNear) {
    const Vector2D reach{close, close};
    m_run->walls.findNear({end - reach, end + reach}, [&](std::size_t i) {
      const std::size_t first = m_run->walls.getFirst(i);
      if (first < entity.move || (first == entity.move && isArc(entity))) {
        consider(first, m_run->walls.getPiece(i).begin);
      }
      return false;
    });
  }
  std::sort(seams.begin(), seams.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [seam, begin] : seams) {
    const CompensationRun::Closure loop = getLoop(seam, begin, entity);
    const CompensationRun::Closure& within = m_run->closure;
    const double area = m_run->closure.found ? loop.area - within.area : loop.area;
    const double length = m_run->closure.found ? loop.length - within.length : loop.length;
    if (std::abs(area) > length * close / 2 && (!m_run->closure.found || goesRoundClosure(seam, begin))) {
      return loop;
    }
  }
  return std::nullopt;
}

/// Whether the part of the run from the begin of move `seam` up to the closure's seam, and on from the closure's last
/// move to the move taken last, closed across its gaps and back to that begin, goes round the loop of the closure: as
/// the walls of a pocket go round an island hung from one of them, and not as a lead-in and a lead-out that leave the
/// contour to come back to where the lead-in began. Where it cannot tell, it answers true.
bool NCRadiusCompensationStream::goesRoundClosure(std::size_t seam, const Vector2D& seamBegin) const {
  const CompensationRun::Walls& walls = m_run->walls;
  const CompensationRun::Closure& inner = m_run->closure;
  const std::size_t innerFirst = walls.findFirstFrom(inner.seam);
  const std::size_t innerEnd = walls.findFirstFrom(inner.closing + 1);
  const double close = Clearance::getMargin(m_radius);
  // A polygon through the ends of the walls, and the middle of each arc.
  const auto forEachEdge = [&](auto edge) {
    Vector2D at = seamBegin;
    const auto to = [&](const Vector2D& point) {
      edge(at, point);
      at = point;
    };
    const auto walk = [&](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k) {
        const Clearance::Piece piece = walls.getPiece(k);
        to(piece.begin);
        if (piece.arc) {
          const Vector2D from = piece.begin - piece.center;
          const double angle = std::atan2(from.y, from.x) + (piece.ccw ? 0.5 : -0.5) * piece.sweep;
          const double radius = (from.getModulus() + (piece.end - piece.center).getModulus()) / 2;
          to(piece.center + Vector2D::getPolar(radius, angle));
        }
        to(piece.end);
      }
    };
    walk(walls.findFirstFrom(seam), innerFirst);
    walk(innerEnd, walls.size());
    to(seamBegin);
  };
  constexpr std::size_t TRIES = 4;
  for (std::size_t k = innerFirst; k < std::min(innerEnd, innerFirst + TRIES); ++k) {
    const Vector2D point = walls.getPiece(k).end;
    bool inside = false;
    bool onEdge = false;
    forEachEdge([&](const Vector2D& a, const Vector2D& b) {
      onEdge = onEdge || Clearance::getDistance(Clearance::Piece{a, b}, point) <= close;
      if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x)) {
        inside = !inside;
      }
    });
    if (!onEdge) {
      return inside;
    }
  }
  return true;
}

/// Of a wall that the run passed along more than once, only the first and the last time are known: one that it
/// passed along before and after the contour may have been passed along on it too. The moves that lead into and out
/// of a closed contour are walls for their own moves alone, and the contour's for all.
inline bool NCRadiusCompensationStream::counts(std::size_t wall, std::size_t ofMove) const {
  const CompensationRun::Closure& closure = m_run->closure;
  const std::size_t first = m_run->walls.getFirst(wall), last = m_run->walls.getLast(wall);
  return !closure.found || closure.isOnContour(first) || closure.isOnContour(last) ||
         (first < closure.seam && last > closure.closing) || closure.getPart(first) == closure.getPart(ofMove) ||
         closure.getPart(last) == closure.getPart(ofMove);
}

/// Whether the path written so far keeps its radius, less the margin, from wall `k`.
bool NCRadiusCompensationStream::isWrittenPathClearOf(std::size_t k) const {
  const Clearance::Piece wall = m_run->walls.getPiece(k);
  return !m_run->written.findNear(
      CompensationRun::getReach(wall, m_run->written.getLargestRadius()), [&](std::size_t i) {
        const double radius = m_run->written.getRadius(i);
        const double margin = Clearance::getMargin(radius);
        const double limit = radius - margin;
        return counts(k, m_run->written.getMove(i)) &&
               Clearance::comesWithin(m_run->written.getPiece(i), wall, limit, limit + margin / 1024);
      });
}

/// Whether a piece of the path comes closer than the radius, less the margin, to a wall of the run. The tree finds the
/// walls whose boxes come that near to the piece's, and the exact test passes over those that lie further at once.
bool NCRadiusCompensationStream::comesWithinWalls(const Clearance::Piece& move, std::size_t ofMove) const {
  const double limit = m_radius - Clearance::getMargin(m_radius);
  const double sure = limit + Clearance::getMargin(m_radius) / 1024;
  const CompensationRun::Walls& walls = m_run->walls;
  // The exact test; kept out of the search, so that the search's step stays small.
  const auto test = [&](std::size_t i) TARN_OUT_OF_LINE {
    return counts(i, ofMove) && Clearance::comesWithin(move, walls.getPiece(i), limit, sure);
  };
  if (move.arc) {
    // An arc lies within its disc, so a line as far as `sure` from the disc lies further than `limit` from the arc.
    const Clearance::Disc disc = Clearance::getDisc(move);
    const double clear = sure + disc.radius;
    return walls.findNear(CompensationRun::getReach(move, limit), [&](std::size_t i) {
      if (walls.isJoinedLine(i) &&
          Clearance::getSquareDistance(disc.center, walls.getEnd(i - 1), walls.getEnd(i)) >= clear * clear) {
        return false;
      }
      return test(i);
    });
  }
  // Beside a line, most walls that are lines lie wholly to one side of it, or it to one side of them, as the exact
  // test finds first.
  const Clearance::LineSide side(move, limit);
  return walls.findNear(CompensationRun::getReach(move, limit), [&](std::size_t i) {
    if (walls.isJoinedLine(i)) {
      const Vector2D& begin = walls.getEnd(i - 1);
      const Vector2D& end = walls.getEnd(i);
      const Clearance::LineSide wallSide(begin, end, limit);
      if (side.isBeyond(side.of(begin), side.of(end)) ||
          wallSide.isBeyond(wallSide.of(move.begin), wallSide.of(move.end))) {
        return false;
      }
    }
    return test(i);
  });
}

/// Past the approach, a piece of the path that would take the cutter closer than its radius to a wall of the run is
/// reported and refused. It is kept, to be measured against the walls that come later. A piece that is the same as
/// one kept beside its wall, in the same part of the run, with the same radius, has been measured against every wall
/// that counts for it, and is as clear.
bool NCRadiusCompensationStream::isClearOfContour(const Entity& entity, const Clearance::Piece& move) {
  if (entity.first || !(m_radius - Clearance::getMargin(m_radius) > 0)) {
    return true;
  }
  const bool repeats =
      entity.wall < m_run->walls.size() && m_run->walls.getLast(entity.wall) != m_run->walls.getFirst(entity.wall);
  const auto isCheckedAlready = [&](std::uint32_t i) {
    return i != CompensationRun::NONE && m_run->written.getRadius(i) == m_radius &&
           isSame(m_run->written.getPiece(i), move) &&
           (!m_run->closure.found ||
            m_run->closure.getPart(m_run->written.getMove(i)) == m_run->closure.getPart(entity.move));
  };
  bool checked = false;
  if (repeats) {
    const std::array<std::uint32_t, 2>& pieces = m_run->walls.getChecked(entity.wall);
    checked = isCheckedAlready(pieces[0]) || isCheckedAlready(pieces[1]);
  }
  if (!checked && comesWithinWalls(move, entity.move)) {
    return reportGouge(entity.lineNumber);
  }
  if (repeats && !checked) {
    std::array<std::uint32_t, 2>& pieces = m_run->walls.getChecked(entity.wall);
    pieces = {pieces[1], static_cast<std::uint32_t>(m_run->written.size())};
  }
  m_run->written.add(move, entity.move, m_radius);
  return true;
}

bool NCRadiusCompensationStream::reportGouge(unsigned line) const {
  const std::wstring text = Variant::getSubstitution(LocaleRegistry::localize(L"Gouge at line %1.").getText(), {line});
  _debug::reportInternalError(Messages::getAsString(text).c_str(), __FILE__, __LINE__);
  return false;
}

}  // namespace Tarn
