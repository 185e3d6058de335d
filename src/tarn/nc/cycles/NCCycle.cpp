/*
 * Turns the motions of a cycle into events for `m_target` and keeps in `m_position` where the next
 * move starts. Rapids, lines, arcs and circles pass through `reached`, so a move that the target
 * refuses leaves the position as it was. Arcs given by a sweep go on whole where
 * `m_allowBigSweeps` is set, and otherwise to `ArcSplitting`. `onDogLegRapid` works from the start
 * handed to it and leaves the position alone.
 */
#include <tarn/nc/cycles/NCCycle.h>
#include <tarn/nc/cycles/detail/ArcSplitting.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/text/Variant.h>

namespace Tarn {

bool NCCycle::reached(bool accepted, const Vector3D& end) {
  if (accepted) {
    m_position = end;
  }
  return accepted;
}

bool NCCycle::giveUp(ErrorCode reason) {
  onError(reason);
  return false;
}

// Sends nothing: it only sets the position to the last hole, moved along the axis to `height`.
// Without holes the position stays.
bool NCCycle::updateCurrentPosition(const Holes& points, double height, unsigned) {
  if (!points.empty()) {
    m_position = getReplacedAxis(points.back(), height);
  }
  return true;
}

const Vector3D& NCCycle::getAxis() const {
  if (m_hasCustomAxis) {
    return m_customAxis;
  }
  return m_spindleAxis == 0 ? Vector3D::X : m_spindleAxis == 1 ? Vector3D::Y : Vector3D::Z;
}

double NCCycle::getAxisCoordinate(const Vector3D& point) const {
  return m_hasCustomAxis ? Vector3D::dot(m_customAxis, point) : point[m_spindleAxis];
}

Vector3D NCCycle::getReplacedAxis(const Vector3D& point, double height) const {
  if (m_hasCustomAxis) {
    // Lands on `height` only if the custom axis has unit length. With the axis (0, 0, 1), a point
    // at z = 5 and a height of 2, it moves by -3.
    return point + m_customAxis * (height - getAxisCoordinate(point));
  }
  Vector3D result = point;
  result[m_spindleAxis] = height;
  return result;
}

Vector3D NCCycle::getHelicalPosition(const Vector3D& point, double a, double, double c, double d) const {
  return {point.x, point.y, point.z + a * c * 0.5 * d};
}

Vector3D NCCycle::getRadialOffset(const Vector2D& offset) const {
  const Vector3D first = getAxis().getPerpendicular();
  // The axis is normalised so that the second direction comes out as long as the first.
  return first * offset.x + Vector3D::cross(getAxis().getNormalized(), first) * offset.y;
}

bool NCCycle::onRapid(const Vector3D& end, unsigned flags) {
  // A rapid to the current position is answered true without being sent, unless it carries flags,
  // which the target must still get.
  return (end == m_position && flags == 0) || reached(m_target->onRapid(end, flags), end);
}

bool NCCycle::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  return (end == m_position && flags == 0) || reached(m_target->onLinear(end, feedrate, flags), end);
}

bool NCCycle::onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                      unsigned flags) {
  return reached(m_target->onCWArc(center, end, normal, feedrate, flags), end);
}

bool NCCycle::onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                       unsigned flags) {
  return reached(m_target->onCCWArc(center, end, normal, feedrate, flags), end);
}

bool NCCycle::onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                         unsigned flags) {
  // Not dropped where the end equals the position, as a line is: a whole circle ends where it
  // began.
  return reached(m_target->onCWCircle(center, end, normal, feedrate, flags), end);
}

bool NCCycle::onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                          unsigned flags) {
  return reached(m_target->onCCWCircle(center, end, normal, feedrate, flags), end);
}

bool NCCycle::onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                         double feedrate, unsigned flags) {
  if (m_allowBigSweeps) {
    return reached(m_target->onCircular(center, end, normal, sweep, feedrate, flags), end);
  }
  // The end must lie level with the position along the normal, which can be checked only once a
  // position is known. The branch above skips this, so `onHelical` can send a climbing arc through
  // it.
  TARN_CHECK(!isCurrentPositionKnown() || Math::isZero(Vector3D::dot(end - m_position, normal)),
             "Math::isImproper(dn)");
  return ArcSplitting::writeCircular(*m_target, m_position, {center, end, normal, sweep, feedrate, flags});
}

bool NCCycle::onHelical(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep,
                        double feedrate, unsigned flags) {
  if (m_allowBigSweeps) {
    const Vector3D axis = normal.getNormalized();
    // Lifts the centre to the level of the end: with the normal (0, 0, 1), a centre at z = 0 and
    // an end at z = -4, it goes to z = -4.
    return onCircular(center + axis * Vector3D::dot(end - center, axis), end, normal, sweep, feedrate, flags);
  }
  return ArcSplitting::writeHelical(*m_target, m_position, {center, end, normal, sweep, feedrate, flags});
}

bool NCCycle::onHelical(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                        unsigned flags) {
  if (!isCurrentPositionKnown()) {
    return false;
  }
  const double angle = Vector3D::getAngleAround(m_position - center, end - center, normal);
  // A negative angle gains a whole turn, so -π/2 becomes 3π/2. One that is negative only by
  // rounding becomes 0, or it would add a turn that nobody asked for.
  const double sweep = angle < -Math::EPSILON ? angle + Math::TWO_PI : angle < 0 ? 0 : angle;
  return onHelical(center, end, normal, sweep, feedrate, flags);
}

bool NCCycle::onDogLegRapid(const Vector3D& start, const Vector3D& end, double a, double b, unsigned flags) {
  const auto rapid = [&](const Vector3D& point) { return m_target->onRapid(point, flags); };
  const Vector3D travel = end - start;
  if (Math::isZero(travel.x) && Math::isZero(travel.y)) {
    return rapid(end);
  }
  const bool rises = travel.z >= Math::EPSILON;
  const bool descends = travel.z <= -Math::EPSILON;
  // The higher of the two ends, so that a rise comes before the travel across and a descent after
  // it.
  const double height = rises ? end.z : start.z;
  const double turn = travel.x * a - travel.y * b;
  const auto across = [&] {
    if (Math::isZero(turn)) {
      // On the straight way, only a descent needs a point of its own above the end; otherwise the
      // closing rapid does the whole travel.
      return !descends || rapid({end.x, end.y, height});
    }
    // The sign picks the axis that goes first. From (0, 0, 0) to (10, 4, 5) with `a` and `b` both
    // 1, the turn is 6, so the rapids go to (0, 0, 5), (10, 0, 5) and (10, 4, 5).
    return rapid(turn > 0 ? Vector3D(end.x, start.y, height) : Vector3D(start.x, end.y, height));
  };
  return m_target->onGroup(TARN_PRIMARY_ROOT "nc/group/dogleg-rapid") &&
         (!rises || rapid({start.x, start.y, height})) && across() && rapid(end) && m_target->onGroupEnd();
}

bool NCCycle::onNURBS(double, double*, double startParameter, double endParameter, double, unsigned) {
  return !(startParameter < endParameter) && m_target->onGroup(TARN_PRIMARY_ROOT "nc/cycle/nurbs") &&
         m_target->onGroupEnd();
}

bool NCCycle::onParameter(const char* name, const Variant& value) {
  switch (value.getKind()) {
    case Variant::KIND_INT: return m_target->onParameter(name, value.getAsInt());
    case Variant::KIND_DOUBLE: return m_target->onParameter(name, value.getAsDouble());
    case Variant::KIND_STRING: return m_target->onParameter(name, value.getAsString().c_str());
    // A value of another kind is refused, and the target hears nothing of it.
    default: return false;
  }
}

}  // namespace Tarn
