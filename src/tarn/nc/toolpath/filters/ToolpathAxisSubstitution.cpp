#include <tarn/nc/toolpath/filters/ToolpathAxisSubstitution.h>
#include <tarn/nc/values/WrappingUtil.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {
namespace {

constexpr unsigned MAXIMUM_DEPTH = 20;
constexpr unsigned MAXIMUM_DEPTH_WITHOUT_TOLERANCE = 16;

/// Limits both the way along the circumference and the angle of one piece.
constexpr double LONGEST_STEP = Math::HALF_PI;

}  // namespace

bool ToolpathAxisSubstitution::onOpen() {
  m_lastPosition.reset();
  return next().onOpen();
}

bool ToolpathAxisSubstitution::onBreak() {
  m_lastPosition.reset();
  return next().onBreak();
}

bool ToolpathAxisSubstitution::onToolAxis(const Vector3D& direction) {
  TARN_ASSERT(!isAxisSubstitution());
  return next().onToolAxis(direction);
}

bool ToolpathAxisSubstitution::onContactNormal(const Vector3D& direction) {
  TARN_ASSERT(!isAxisSubstitution());
  return next().onContactNormal(direction);
}

bool ToolpathAxisSubstitution::onMove(const ToolpathMove& move) {
  if (isAxisSubstitution() && move.kind == ToolpathMove::LINEAR) {
    return wrapLine(move, move.end);
  }
  if (isAxisSubstitution() && move.kind == ToolpathMove::CIRCULAR) {
    return wrapArc(move);
  }
  if (move.kind == ToolpathMove::LINEAR || move.kind == ToolpathMove::LINEAR_5D) {
    TARN_ASSERT(!isAxisSubstitution());
    m_lastPosition = move.end.isFinite() ? std::optional(move.end) : std::nullopt;
  }
  return move.sendTo(next());
}

bool ToolpathAxisSubstitution::wrapArc(const ToolpathMove& arc) {
  if (!m_lastPosition || !arc.center.isFinite() || !arc.end.isFinite() || !arc.normal.isFinite()) {
    return false;
  }
  const Helix helix = arc.getHelix(*m_lastPosition);
  const unsigned count = helix.getNumberOfSegments(m_tolerance);
  for (unsigned i = 1; i <= count; ++i) {
    if (!wrapLine(arc, helix.getP(static_cast<double>(i) / count))) {
      return false;
    }
  }
  return true;
}

bool ToolpathAxisSubstitution::wrapLine(const ToolpathMove& move, const Vector3D& target, unsigned depth) {
  if (!target.isFinite()) {
    return false;
  }
  const auto [position, toolAxis] = transform(target);
  if (!position.isFinite()) {
    return false;
  }
  const unsigned maximumDepth = m_tolerance == 0 ? MAXIMUM_DEPTH_WITHOUT_TOLERANCE : MAXIMUM_DEPTH;
  if (m_lastPosition && depth < maximumDepth && needsSplit(*m_lastPosition, target, position)) {
    return wrapLine(move, (*m_lastPosition + target) / 2, depth + 1) && wrapLine(move, target, depth + 1);
  }
  m_lastPosition = target;
  const ToolpathMove piece{.kind = m_generateMultiAxis ? ToolpathMove::LINEAR_5D : ToolpathMove::LINEAR,
                           .end = position,
                           .direction = toolAxis,
                           .feedrate = move.feedrate,
                           .movement = move.movement};
  return piece.sendTo(next());
}

bool ToolpathAxisSubstitution::needsSplit(const Vector3D& start, const Vector3D& end,
                                          const Vector3D& wrappedEnd) const {
  // After an even number of turns the middle of the chord lies on the path too, and would hide them.
  const double way = end.y - start.y;
  if (std::abs(way) > LONGEST_STEP || std::abs(way * *m_inverseRadius) > LONGEST_STEP) {
    return true;
  }
  const Vector3D middleOfChord = (wrappedEnd + transform(start).first) / 2;
  return !Vector3D::approximatelyEqual(middleOfChord, transform((start + end) / 2).first, m_tolerance);
}

std::pair<Vector3D, Vector3D> ToolpathAxisSubstitution::transform(const Vector3D& point) const {
  return WrappingUtil::cylindricalToRectangular(point, *m_inverseRadius);
}

}  // namespace Tarn
