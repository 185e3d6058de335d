#include <tarn/nc/toolpath/filters/ToolpathStreamOptimizationFilter.h>

#include <utility>

namespace Tarn {
namespace {

using Core = CommonOptimizationFilter;

/// A short input arc of less sweep is taken as lines, which can join the moves around it.
constexpr double TINY_SWEEP = 0.005;

/// Only an arc of less sweep gives way to the minimum chord length.
constexpr double FLAT_SWEEP = Math::toRadians(5);

/// Of a three-axis move.
Core::Entity toEntity(const ToolpathMove& move) {
  const Core::EntityType line = move.isExtrusion() ? Core::MOTION_LINEAR_EXTRUDE : Core::MOTION_LINEAR;
  const Core::EntityType arc = move.isExtrusion() ? Core::MOTION_ARC_EXTRUDE_CCW : Core::MOTION_ARC_CCW;
  return {.type = move.isCircular() ? arc : line,
          .end = move.end,
          .centre = move.center,
          .normal = move.normal,
          .feed = move.feedrate.value_or(0),
          .extrusion = move.extrusion,
          .movement = move.movement};
}

std::optional<ToolpathMove::Kind> getKind(const Core::Entity& entity) {
  switch (entity.type) {
    case Core::MOTION_RAPID:
    case Core::MOTION_LINEAR: return ToolpathMove::LINEAR;
    case Core::MOTION_RAPID_5D:
    case Core::MOTION_LINEAR_5D: return ToolpathMove::LINEAR_5D;
    case Core::MOTION_RAPID_ZXN:
    case Core::MOTION_LINEAR_ZXN: return ToolpathMove::LINEAR_ZXN;
    case Core::MOTION_ARC_CCW:
    case Core::MOTION_ARC_CW:
    case Core::MOTION_CIRCLE_CCW:
    case Core::MOTION_CIRCLE_CW: return ToolpathMove::CIRCULAR;
    case Core::MOTION_LINEAR_EXTRUDE: return ToolpathMove::LINEAR_EXTRUDE;
    case Core::MOTION_ARC_EXTRUDE_CCW:
    case Core::MOTION_ARC_EXTRUDE_CW: return ToolpathMove::CIRCULAR_EXTRUDE;
    default: return std::nullopt;
  }
}

ToolpathMove toMove(const Core::Entity& entity, ToolpathMove::Kind kind) {
  const bool clockwise = entity.type == Core::MOTION_ARC_CW || entity.type == Core::MOTION_CIRCLE_CW ||
                         entity.type == Core::MOTION_ARC_EXTRUDE_CW;
  ToolpathMove move{.kind = kind,
                    .end = entity.end,
                    .center = entity.centre,
                    .normal = clockwise ? -entity.normal : entity.normal,
                    .direction = entity.toolAxis,
                    .xAxis = entity.xAxis,
                    .contactNormal = entity.contactNormal,
                    .extrusion = entity.extrusion,
                    .movement = static_cast<NCStream::Movement>(entity.movement)};
  if (move.isExtrusion()) {
    move.feedrate = entity.feed;
  }
  return move;
}

/// The straight move to the end of an arc.
ToolpathMove getChord(ToolpathMove arc) {
  arc.kind = arc.isExtrusion() ? ToolpathMove::LINEAR_EXTRUDE : ToolpathMove::LINEAR;
  return arc;
}

/// Hands `count` moves like `move`, which end at equal steps along the helix, to `take` until it answers false.
bool forEachPiece(const ToolpathMove& move, const Helix& helix, double startExtrusion, unsigned count,
                  const auto& take) {
  ToolpathMove piece = move;
  for (unsigned i = 1; i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    piece.end = helix.getP(t);
    piece.center = helix.getC(t);
    piece.extrusion = std::lerp(startExtrusion, move.extrusion, t);
    if (!take(piece)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ToolpathStreamOptimizationFilter::onOpen() {
  // What a toolpath left held, without a close after it, still belongs to it.
  if (!flush(true)) {
    return false;
  }
  initialize();
  // The extruder stays where it stood.
  m_group = false;
  m_previousPosition = Vector3D::getInfinity();
  return next().onOpen();
}

bool ToolpathStreamOptimizationFilter::onBreak() {
  if (!reset()) {
    return false;
  }
  invalidateState();
  return next().onBreak();
}

bool ToolpathStreamOptimizationFilter::onGroup(const char* uri) {
  if (!flush(true)) {
    return false;
  }
  m_group = true;
  return next().onGroup(uri);
}

bool ToolpathStreamOptimizationFilter::onGroupEnd() {
  if (!flush(true) || !next().onGroupEnd()) {
    return false;
  }
  m_group = false;
  return true;
}

bool ToolpathStreamOptimizationFilter::onMove(const ToolpathMove& move) {
  // A move with a feed of its own is not fitted: it passes in its place, and the fitting goes on after it.
  const bool hasOwnFeed = move.feedrate && !move.isExtrusion();
  const double startExtrusion = move.isExtrusion() ? std::exchange(m_receivedExtrusion, move.extrusion) : 0;
  if (move.isExtrusion()) {
    setCurrentExtrusionInput(startExtrusion);
  }

  const bool startKnown = !hasUnknownState();
  if (!startKnown) {
    setState(move.end, {}, Vector3D::getForward());
  }
  if (!move.isCircular()) {
    // A retract or a prime goes nowhere, and would be dropped as a move without length.
    const bool onlyExtrudes = move.isExtrusion() && move.extrusion != startExtrusion &&
                              Vector3D::approximatelyEqual(move.end, getCurrentPositionInput(), Math::EPSILON);
    return hasOwnFeed || onlyExtrudes || move.isFiveAxis() || mustPreserve(move) ? flush(true) && passOn(move)
                                                                                 : push(toEntity(move));
  }
  if (!startKnown) {
    return passOn(move);
  }
  return hasOwnFeed ? flush(true) && restoreStart(move) && passOn(move) : filterArc(move, startExtrusion);
}

bool ToolpathStreamOptimizationFilter::mustPreserve(const ToolpathMove& move) const {
  return !isFilteringAllowed() || (m_preserveLinking && (move.kind == ToolpathMove::LINEAR_EXTRUDE ||
                                                         !NCStream::isCuttingMovement(move.movement)));
}

/// Sends a move past the engine, which must hold nothing.
bool ToolpathStreamOptimizationFilter::passOn(const ToolpathMove& move) {
  continueFrom(move.end);
  if (move.isExtrusion()) {
    setCurrentExtrusionInput(move.extrusion);
  }
  return send(move);
}

/// An arc that passes through reads its sweep from where the output stands, which a fit or a drop may have moved to the
/// other side of the arc's end. Then a line leads back to its true start.
bool ToolpathStreamOptimizationFilter::restoreStart(const ToolpathMove& arc) {
  ToolpathMove line = getChord(arc);
  line.end = getCurrentPositionInput();
  const bool spoiled =
      std::abs(arc.getHelix(m_previousPosition).getSweep() - arc.getHelix(line.end).getSweep()) > Math::PI;
  return !spoiled || send(line);
}

bool ToolpathStreamOptimizationFilter::filterArc(const ToolpathMove& arc, double startExtrusion) {
  const Helix helix = arc.getHelix(getCurrentPositionInput());
  Entity entity = toEntity(arc);
  entity.sweep = helix.getSweep();

  const double chord2 = (arc.end - helix.getStart()).getSquareModulus();
  if (mustPreserve(arc) || chord2 > Math::square(getMinimumArcLength())) {
    return flush(true) && push(entity) && flush(true);
  }
  // The ends of a nearly full arc are close as well, and tiny arcs in a row add up. Material laid is never dropped.
  const bool lays = arc.isExtrusion() && arc.extrusion != startExtrusion;
  if (chord2 < 0.01 * getMaximumError2() && entity.sweep < Math::PI && (chord2 == 0 || isAlreadyAt(arc.end)) && !lays) {
    setCurrentPositionInput(arc.end);
    return true;
  }
  if (entity.sweep < TINY_SWEEP) {
    // Each line starts where the one before it left the extruder.
    m_receivedExtrusion = startExtrusion;
    return forEachPiece(getChord(arc), helix, startExtrusion, helix.getNumberOfSegments(getArcLinearizationTolerance()),
                        [&](const ToolpathMove& line) { return line.sendTo(*this); });
  }
  return push(entity);
}

bool ToolpathStreamOptimizationFilter::dispatchEntity(const Entity& entity, unsigned) {
  const Vector3D start = std::exchange(m_previousPosition, entity.end);
  const std::optional<ToolpathMove::Kind> kind = getKind(entity);
  if (!kind) {
    return false;
  }
  const ToolpathMove move = toMove(entity, *kind);
  const bool isCircle = entity.type == MOTION_CIRCLE_CCW || entity.type == MOTION_CIRCLE_CW;
  return move.isCircular() && !isCircle ? dispatchArc(move, getHelix(entity, start), m_sentExtrusion) : send(move);
}

bool ToolpathStreamOptimizationFilter::dispatchArc(const ToolpathMove& arc, const Helix& helix, double startExtrusion) {
  const Vector3D flatChord = (arc.end - helix.getStart()).getAcross(arc.normal);
  if (flatChord.isImproper() && Math::isZero(helix.getSweep())) {
    return send(getChord(arc));
  }
  const bool asLines =
      helix.getSweep() < FLAT_SWEEP && flatChord.getSquareModulus() < Math::square(getMinimumChordLength());
  const unsigned count = asLines ? helix.getNumberOfSegments(getMaximumError()) : getNumberOfPieces(helix.getSweep());
  if (!asLines && count == 1) {
    return send(arc);
  }
  // An extrusion that stays or falls, as on a retract, is spread over the pieces as one that rises.
  return forEachPiece(asLines ? getChord(arc) : arc, helix, startExtrusion, count,
                      [&](const ToolpathMove& piece) { return send(piece); });
}

bool ToolpathStreamOptimizationFilter::send(const ToolpathMove& move) {
  m_previousPosition = move.end;
  if (move.isExtrusion()) {
    m_sentExtrusion = move.extrusion;
  }
  return move.sendTo(next());
}

}  // namespace Tarn
