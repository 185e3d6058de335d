#include <tarn/nc/compensation/detail/Clearance.h>
#include <tarn/nc/compensation/detail/DeferredCommands.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/text/LocaleRegistry.h>
#include <tarn/utils/text/Variant.h>

#include <utility>

namespace Tarn {

using namespace EntityGeometry;

namespace {

/// A control takes an arc whose ends are closer than this for a full circle.
constexpr double COINCIDENT = 1e-6;

/// How far the radii at the two ends of an arc may differ, as a share of the cutter's radius. A joint that counts as
/// tangential accounts for less than a third of this on a gentle arc.
constexpr double RADIUS_MISMATCH = 5e-4;

}  // namespace

void NCRadiusCompensationStream::sendOnToolpathEntityIndex() {
  if (const auto index = std::exchange(m_pendingIndex, std::nullopt)) {
    next().onToolpathEntityIndex(*index);
  }
}

bool NCRadiusCompensationStream::flush() {
  while (!m_entities.isEmpty()) {
    if (!writeNextEntity() || (m_entities.isEmpty() && !writeLineNumber(m_currentLineNumber))) {
      return false;
    }
  }
  sendOnToolpathEntityIndex();
  if (!writeCommands(m_pendingCommands)) {
    return false;
  }
  m_pendingCommands = 0;
  return true;
}

/// An entity that the next stream refuses is not written again.
bool NCRadiusCompensationStream::writeNextEntity() {
  if (!m_entities[0].ignore) {
    postTrim();
  }
  const Entity& oldest = m_entities[0];
  m_entities.dropOldest(1);
  m_history.add(oldest);
  return writeEntity(oldest);
}

bool NCRadiusCompensationStream::writeEntity(const Entity& entity) {
  if (entity.toolpathEntityIndex && !next().onToolpathEntityIndex(*entity.toolpathEntityIndex)) {
    return false;
  }
  if (entity.ignore) {
    return writeCommands(entity.commands);
  }
  if (!writeLineNumber(entity.lineNumber) || !writeCommands(entity.commands)) {
    return false;
  }
  if (entity.type == Entity::ENTITY_DWELL) {
    return next().onDwell(entity.feed, entity.flags);
  }
  return isArc(entity) ? writeArc(entity) : writeLine(entity, entity.end, entity.flags);
}

/// Past the approach, a move that would take the cutter closer than its radius to a programmed move of the run is
/// reported and refused: to one that is still held back, to its own, or to one that has left the buffer, written or
/// trimmed away, as far back as the buffer reaches.
bool NCRadiusCompensationStream::isClearOfContour(const Entity& entity, const Clearance::Piece& move) {
  const double limit = m_radius - Clearance::getMargin(m_radius);
  const double sure = limit + Clearance::getMargin(m_radius) / 1024;
  if (entity.first || !(limit > 0)) {
    return true;
  }
  // A contour within its disc can come that near to a line only where the disc does.
  const Clearance::Disc disc = Clearance::getDisc(move);
  const Vector2D reach = move.arc ? Vector2D(disc.radius + limit, disc.radius + limit) : Vector2D(limit, limit);
  const Box box = move.arc
                      ? Box{disc.center - reach, disc.center + reach}
                      : Box{Vector2D(std::min(move.begin.x, move.end.x), std::min(move.begin.y, move.end.y)) - reach,
                            Vector2D(std::max(move.begin.x, move.end.x), std::max(move.begin.y, move.end.y)) + reach};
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
  const bool gouges = m_history.findNear(box, isNear, [&](const History::Contour& c) {
    const Clearance::Piece contour{c.contour.begin, c.contour.end, c.center, c.contour.sweep, c.contour.arc, c.ccw};
    return Clearance::comesWithin(move, contour, limit, sure);
  }) || m_entities.findNear(box, isNear, [&](std::size_t i) {
    return Clearance::comesWithin(move, Clearance::getContour(m_entities[i]), limit, sure);
  });
  if (gouges) {
    const std::wstring text =
        Variant::getSubstitution(LocaleRegistry::localize(L"Gouge at line %1.").getText(), {entity.lineNumber});
    _debug::reportInternalError(Messages::getAsString(text).c_str(), __FILE__, __LINE__);
  }
  return !gouges;
}

bool NCRadiusCompensationStream::writeLine(const Entity& entity, const Vector3D& end, unsigned flags) {
  if (!isClearOfContour(entity, {.begin = m_writtenPosition.getXY(), .end = end.getXY()})) {
    return false;
  }
  m_writtenPosition = end;
  const Vector3D point = mapFromCompensationPlane(end, m_turningOriginOffset);
  return entity.rapid ? next().onRapid(point, flags) : next().onLinear(point, entity.feed, flags);
}

/// A control starts an arc from where the cutter is, and that is not the arc's own begin after a slight kink, a corner
/// that was not trimmed or a change of radius. It must not get a spiral, nor a whole turn too many or too few.
bool NCRadiusCompensationStream::writeArc(const Entity& arc) {
  const double gap = getDistance(m_writtenPosition, arc.begin);
  const bool turnsOtherwise =
      std::abs(getSweep(arc, m_writtenPosition.getXY(), arc.end.getXY()) - arc.sweep) > Math::PI;
  const bool isSpiral = std::abs(getDistance(m_writtenPosition, arc.center) - getDistance(arc.begin, arc.center)) >
                        RADIUS_MISMATCH * m_radius;
  const bool isApart = gap > 2 * TANGENTIAL * m_radius;

  const bool isTiny = arc.sweep * getRadius(arc) < COINCIDENT;
  if (isTiny ||
      (arc.sweep < Math::PI && !isApart && (turnsOtherwise || getDistance(m_writtenPosition, arc.end) < COINCIDENT))) {
    return writeLine(arc, arc.end, arc.flags);
  }
  const bool needsLine = gap > COINCIDENT && (isApart || isSpiral || turnsOtherwise || arc.fullCircle);
  if (needsLine && !writeLine(arc, arc.begin, getPieceFlags(arc.flags, true, false))) {
    return false;
  }
  const Vector2D start = needsLine ? arc.begin.getXY() : m_writtenPosition.getXY();
  const double sweep = getSweep(arc, start, arc.end.getXY());
  const Clearance::Piece written{start,
                                 arc.end.getXY(),
                                 arc.center.getXY(),
                                 arc.fullCircle                           ? Math::TWO_PI
                                 : std::abs(sweep - arc.sweep) > Math::PI ? arc.sweep
                                                                          : sweep,
                                 true,
                                 arc.ccw};
  if (!isClearOfContour(arc, written)) {
    return false;
  }
  const auto circle = arc.ccw ? &NCStream::onCCWCircle : &NCStream::onCWCircle;
  const auto part = arc.ccw ? &NCStream::onCCWArc : &NCStream::onCWArc;
  m_writtenPosition = arc.end;
  return (next().*(arc.fullCircle ? circle : part))(mapFromCompensationPlane(arc.center, m_turningOriginOffset),
                                                    mapFromCompensationPlane(arc.end, m_turningOriginOffset),
                                                    isTurning() ? Vector3D::getUp() : Vector3D::getForward(), arc.feed,
                                                    getPieceFlags(arc.flags, !needsLine, true));
}

bool NCRadiusCompensationStream::writeLineNumber(unsigned line) {
  return std::exchange(m_lastLineNumber, line) == line || next().onLineNumber(line);
}

bool NCRadiusCompensationStream::writeCommands(unsigned bits) {
  for (unsigned bit = 0; bits >> bit != 0; ++bit) {
    if ((bits >> bit & 1) && !next().onCommand(DeferredCommands::COMMANDS[bit])) {
      return false;
    }
  }
  return true;
}

}  // namespace Tarn
