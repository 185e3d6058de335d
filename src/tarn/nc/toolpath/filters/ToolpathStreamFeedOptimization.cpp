/*
 * Holds cutting moves in `m_entities` while the filter is enabled and outside a group, and lets
 * other moves through once the held run has gone out. A flush first runs the analysis, which
 * leaves its findings in the entities, and then sends them in order, turning flags into split
 * moves, exact stops and reduced movements. The last position and tool axis follow what is sent,
 * because the first move of the next run is measured from them.
 */
#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>

namespace Tarn {
namespace {

constexpr std::size_t INITIAL_CAPACITY = 4096;

}  // namespace

void ToolpathStreamFeedOptimization::setResolution(double resolution) {
  m_resolution = resolution;
  updateEnabled();
}

// The tolerance for straight turns can only shrink: 20° brings it from 3° down to 2°, and a later
// 40° leaves it at 2°.
void ToolpathStreamFeedOptimization::setMaximumAngularChange(double angle) {
  m_maximumAngularChange = angle;
  m_angularTolerance = std::min(m_angularTolerance, 0.1 * angle);
  updateEnabled();
}

void ToolpathStreamFeedOptimization::setMinimumRadius(double radius) {
  m_minimumRadius = radius;
  updateEnabled();
}

// A limit of a full turn or more gives no reason to hold moves, because `isSharp` compares it with
// an arc cosine, which is at most π. A positive minimum radius is enough by itself.
void ToolpathStreamFeedOptimization::updateEnabled() {
  m_enabled = (m_resolution > 0 && m_maximumAngularChange < Math::TWO_PI) || m_minimumRadius > 0;
}

void ToolpathStreamFeedOptimization::enableOptimizeFeedOnArcs(
    bool compensated, double compensationRadius, double finishingCuttingFeedrate, double roughingCuttingFeedrate,
    double decreaseInternalFactorFinishing, double increaseExternalFactorFinishing,
    double decreaseInternalFactorRoughing, double increaseExternalFactorRoughing) {
  // `getArcFeed` uses the decrease factor as a floor and the increase factor as a ceiling, so
  // their ranges on either side of 1 keep the two from crossing. A radius or feed of 0 is accepted
  // here, but `setFlagsOnArc` then tests arcs for slowing instead.
  TARN_CHECK(compensationRadius >= 0, "_compensationRadius >= 0");
  TARN_CHECK(finishingCuttingFeedrate >= 0, "_finishingCuttingFeedrate >= 0");
  TARN_CHECK(roughingCuttingFeedrate >= 0, "_roughingCuttingFeedrate >= 0");
  TARN_CHECK(decreaseInternalFactorFinishing > 0 && decreaseInternalFactorFinishing <= 1,
             "_decreaseInternalFactorFinishing > 0 && _decreaseInternalFactorFinishing <= 1.0");
  TARN_CHECK(increaseExternalFactorFinishing >= 1, "_increaseExternalFactorFinishing >= 1.0");
  TARN_CHECK(decreaseInternalFactorRoughing > 0 && decreaseInternalFactorRoughing <= 1,
             "_decreaseInternalFactorRoughing > 0 && _decreaseInternalFactorRoughing <= 1.0");
  TARN_CHECK(increaseExternalFactorRoughing >= 1, "_increaseExternalFactorRoughing >= 1.0");
  m_enabled = true;
  m_compensatedFinishing = compensated;
  m_compensationRadius = compensationRadius;
  m_finishing = {finishingCuttingFeedrate, decreaseInternalFactorFinishing, increaseExternalFactorFinishing};
  m_roughing = {roughingCuttingFeedrate, decreaseInternalFactorRoughing, increaseExternalFactorRoughing};
}

bool ToolpathStreamFeedOptimization::onOpen() {
  // What a toolpath left held, without a close after it, still belongs to it.
  if (!flush()) {
    return false;
  }
  m_entities.clear();
  m_entities.reserve(INITIAL_CAPACITY);
  m_inGroup = false;
  // Without this, the first move would be measured from the end of the toolpath before. The flush
  // above still needs that position.
  return forgetPosition() && next().onOpen();
}

bool ToolpathStreamFeedOptimization::onClose() {
  if (!flush()) {
    return false;
  }
  m_entities.shrink_to_fit();
  return next().onClose();
}

// Both edges of a group end the run and drop the position, so no corner is judged across them.
bool ToolpathStreamFeedOptimization::setInGroup(bool inGroup) {
  if (!flush()) {
    return false;
  }
  m_inGroup = inGroup;
  return forgetPosition();
}

bool ToolpathStreamFeedOptimization::onLinearMoveImpl(const Vector3D& end, Movement movement,
                                                      std::optional<double> feedrate) {
  return onMove({.kind = ToolpathMove::LINEAR, .end = end, .feedrate = feedrate, .movement = movement});
}

bool ToolpathStreamFeedOptimization::onLinear5DMoveImpl(const Vector3D& end, const Vector3D& zAxis,
                                                        const Vector3D& xAxis, const Vector3D& contactNormal,
                                                        Movement movement, std::optional<double> feedrate) {
  return onMove({.kind = ToolpathMove::LINEAR_ZXN,
                 .end = end,
                 .direction = zAxis,
                 .xAxis = xAxis,
                 .contactNormal = contactNormal,
                 .feedrate = feedrate,
                 .movement = movement});
}

bool ToolpathStreamFeedOptimization::onLinear5DMoveImpl(const Vector3D& end, const Vector3D& toolAxis,
                                                        Movement movement, std::optional<double> feedrate) {
  return onMove(
      {.kind = ToolpathMove::LINEAR_5D, .end = end, .direction = toolAxis, .feedrate = feedrate, .movement = movement});
}

bool ToolpathStreamFeedOptimization::onCircularMoveImpl(const Vector3D& center, const Vector3D& end,
                                                        const Vector3D& normal, Movement movement,
                                                        std::optional<double> feedrate) {
  return onMove({.kind = ToolpathMove::CIRCULAR,
                 .end = end,
                 .center = center,
                 .normal = normal,
                 .feedrate = feedrate,
                 .movement = movement});
}

// For a held move, true means only that it was stored. A refusal by the next stream shows up
// later, in whichever call flushes the run.
bool ToolpathStreamFeedOptimization::onMove(const ToolpathMove& move) {
  if (isHolding() && !move.isExtrusion() && NCStream::isCuttingMovement(move.movement)) {
    m_entities.push_back({.move = move});
    return true;
  }
  if (!flush() || !move.sendTo(next())) {
    return false;
  }
  arrive(move);
  return true;
}

// Kept with the last held move, to be sent right after it. A second normal for the same move has
// no place to go, so it flushes the run and passes directly.
bool ToolpathStreamFeedOptimization::onContactNormal(const Vector3D& direction) {
  if (isHolding() && !m_entities.empty() && !m_entities.back().contactNormal) {
    m_entities.back().contactNormal = direction;
    return true;
  }
  return flush() && next().onContactNormal(direction);
}

void ToolpathStreamFeedOptimization::arrive(const ToolpathMove& move) {
  m_lastPosition = move.end;
  m_lastToolAxis = getToolAxis(move);
}

bool ToolpathStreamFeedOptimization::forgetPosition() {
  m_lastPosition.reset();
  return true;
}

bool ToolpathStreamFeedOptimization::flush() {
  work();
  // Taken out first, so that no move is sent a second time after a refusal or an exception.
  std::vector<Entity> run;
  run.swap(m_entities);
  // Stops at the first refusal. The position is moved on before each entity is sent, so it then
  // stands at the end of the refused move.
  const bool accepted = std::ranges::all_of(run, [&](const Entity& entity) {
    arrive(entity.move);
    return dispatchEntity(entity);
  });
  // Hands the emptied vector back, so that its capacity serves the next run.
  run.clear();
  run.swap(m_entities);
  return accepted;
}

bool ToolpathStreamFeedOptimization::dispatchEntity(const Entity& entity) {
  // The first part keeps the movement and feed of the whole move and ends at the split point. What
  // follows below is the rest, up to the original end.
  if (entity.flags & FLAG_SPLIT) {
    ToolpathMove firstPart = entity.move;
    firstPart.end = entity.splitPoint;
    firstPart.direction = entity.splitToolAxis;
    TARN_CHECK(!firstPart.isFiveAxis() || firstPart.direction != Vector3D::O, "!ta.isNull()");
    if (!firstPart.sendTo(next())) {
      return false;
    }
  }
  // Comes after a split-off first part, directly before the piece that ends in the corner.
  if (m_useExactStop && (entity.flags & FLAG_CORNER) && !next().onCommand(NCStream::EXACT_STOP)) {
    return false;
  }
  ToolpathMove move = entity.move;
  if (entity.flags & FLAG_REDUCED) {
    move.movement = NCStream::MOVEMENT_REDUCED;
  }
  return move.sendTo(next()) && (!entity.contactNormal || next().onContactNormal(*entity.contactNormal));
}

}  // namespace Tarn
