/*
 * Maps a toolpath's points and directions on their way to the next stream. Text parameters switch
 * two states on and off, and `transformPt` reads them to choose a matrix for each later point.
 * Directions use the linear part of the main matrix whichever is chosen, so a state affects where
 * a move goes but not how its axes turn.
 */
#include <tarn/nc/toolpath/filters/ToolpathStreamTransformationFilter.h>

#include <cmath>

namespace Tarn {
namespace {

bool isHeight(Message name) { return name == "clearance" || name == "retract" || name == "stock" || name == "bottom"; }

}  // namespace

// The sign is computed from `m_rotation`, so the class must go on declaring that field before
// `m_orientationSign`.
ToolpathStreamTransformationFilter::ToolpathStreamTransformationFilter(SafePointer<ToolpathStream> next,
                                                                       const Matrix4x4& transformation,
                                                                       const Matrix4x4& alternate,
                                                                       bool alternateWithCompensation,
                                                                       bool alternateInCannedCycle)
    : ToolpathMoveStream(next),
      m_transformation(transformation),
      m_alternate(alternate),
      m_rotation(transformation.getRotation()),
      m_orientationSign(m_rotation.getDeterminant() < 0 ? -1 : 1),
      m_alternateWithCompensation(alternateWithCompensation),
      m_alternateInCannedCycle(alternateInCannedCycle) {}

Vector3D ToolpathStreamTransformationFilter::transformPt(const Vector3D& point) const {
  // A switch counts only while its own state is on, and either pair is enough.
  const bool alternate =
      (m_alternateWithCompensation && m_compensating) || (m_alternateInCannedCycle && m_inCannedCycle);
  return (alternate ? m_alternate : m_transformation) * point;
}

// A scale must not stretch a direction: it keeps its length, so that a unit vector stays one. What a rotation gives
// is left as it is.
Vector3D ToolpathStreamTransformationFilter::transformDirection(const Vector3D& direction) const {
  constexpr double ROUNDING = 1e-12;
  const Vector3D mapped = m_rotation * direction;
  const double length = mapped.getModulus();
  // Written as a negation so that NaN ends here as well as zero, before the division below.
  if (!(length > 0)) {
    return mapped;
  }
  // Under a scale of 2, a unit vector maps to length 2, the stretch is 0.5, and the result has
  // length 1 again.
  const double stretch = direction.getModulus() / length;
  return std::abs(stretch - 1) > ROUNDING ? mapped * stretch : mapped;
}

bool ToolpathStreamTransformationFilter::onMove(const ToolpathMove& move) {
  ToolpathMove mapped = move;
  mapped.end = transformPt(move.end);
  if (move.isCircular()) {
    mapped.center = transformPt(move.center);
    // Mirrored in X, the normal (0, 0, 1) maps to itself although the path now turns the other
    // way. The determinant is negative, so the sign makes it (0, 0, -1).
    mapped.normal = transformDirection(move.normal) * m_orientationSign;
  } else if (move.isFiveAxis()) {
    mapped.direction = transformDirection(move.direction);
    mapped.xAxis = transformDirection(move.xAxis);
    mapped.contactNormal = transformDirection(move.contactNormal);
  }
  return mapped.sendTo(next());
}

bool ToolpathStreamTransformationFilter::onParameter(const char* name, const Point3D& value) {
  return next().onParameter(name, Point3D((m_mapParameters ? m_transformation : m_alternate) * value.getAsVector()));
}

bool ToolpathStreamTransformationFilter::onParameter(const char* name, double value) {
  // With a translation of (5, 0, 0), a clearance of 10 becomes 15. Rotation and scale do not enter
  // into it.
  const bool shifts = m_mapParameters && isHeight(Messages::orEmpty(name));
  return next().onParameter(name, shifts ? value + m_transformation.getTranslation().x : value);
}

bool ToolpathStreamTransformationFilter::onParameter(const char* name, const char* value) {
  // A refused parameter leaves both states as they were, so later points keep their matrix.
  if (!next().onParameter(name, value)) {
    return false;
  }
  const Message text = Messages::orEmpty(value);
  if (Messages::orEmpty(name) == RADIUS_COMPENSATION_PARAMETER) {
    // Any other text, "center" for one, ends the state.
    m_compensating = text == "left" || text == "right";
  } else if (Messages::orEmpty(name) == CANNED_CYCLE_PATH_PARAMETER) {
    m_inCannedCycle = text == "True";
  }
  return true;
}

}  // namespace Tarn
