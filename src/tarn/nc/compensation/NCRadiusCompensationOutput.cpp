#include <tarn/nc/compensation/detail/Clearance.h>
#include <tarn/nc/compensation/detail/DeferredCommands.h>
#include <tarn/nc/compensation/detail/Run.h>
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
  while (!m_run->entities.isEmpty()) {
    if (!writeNextEntity() || (m_run->entities.isEmpty() && !writeLineNumber(m_currentLineNumber))) {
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
  if (!m_run->entities[0].ignore) {
    postTrim();
  }
  const Entity& oldest = m_run->entities[0];
  m_run->entities.dropOldest(1);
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
  const double sweepFromCutter = getSweep(arc, m_writtenPosition.getXY(), arc.end.getXY());
  const bool turnsOtherwise = std::abs(sweepFromCutter - arc.sweep) > Math::PI;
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
  const double sweep = needsLine ? getSweep(arc, start, arc.end.getXY()) : sweepFromCutter;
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
