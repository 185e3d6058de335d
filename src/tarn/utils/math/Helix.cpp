#include <tarn/utils/math/Helix.h>

#include <algorithm>

namespace Tarn {

Helix::Helix(const Vector3D& center, const Vector3D& start, const Vector3D& end, double sweep, const Vector3D& normal)
    : m_start(start), m_end(end), m_normal((sweep < 0 ? -normal : normal).getNormalized()), m_sweep(std::abs(sweep)) {
  const Vector3D toStart = (start - center).getAcross(m_normal);
  const Vector3D toEnd = (end - center).getAcross(m_normal);
  m_center = center + m_normal * Vector3D::dot(start - center, m_normal);
  m_startRadius = toStart.getModulus();
  m_endRadius = toEnd.getModulus();
  m_height = Vector3D::dot(end - start, m_normal);

  if (m_startRadius >= Math::EPSILON) {
    m_u = toStart / m_startRadius;
  } else if (m_endRadius >= Math::EPSILON) {
    // A spiral out of the centre has no start direction; take the one from which the sweep arrives at the end.
    const Vector3D last = toEnd / m_endRadius;
    m_u = last * std::cos(m_sweep) - Vector3D::cross(m_normal, last) * std::sin(m_sweep);
  } else {
    m_u = m_normal.getPerpendicular();
  }
  m_v = Vector3D::cross(m_normal, m_u);
}

Helix::Helix(const Vector3D& center, const Vector3D& start, const Vector3D& end, const Vector3D& normal, Mode mode)
    : Helix(center, start, end, 0.0, mode == CIRCLE_CW || mode == ARC_CW ? -normal : normal) {
  if (mode == CIRCLE_CCW || mode == CIRCLE_CW) {
    m_sweep = Math::TWO_PI;
    return;
  }
  const Vector3D toEnd = end - m_center;
  const double angle = std::atan2(Vector3D::dot(toEnd, m_v), Vector3D::dot(toEnd, m_u));
  // Without this margin, rounding would decide between no sweep and a full turn.
  m_sweep = Math::isZero(angle * m_endRadius) ? 0 : Math::wrapAngle(angle);
  if (m_sweep == 0 && mode == ARC_OR_CIRCLE_CCW) {
    m_sweep = Math::TWO_PI;
  }
}

double Helix::getLength() const {
  // Per unit of t the path moves straight (outward and along the axis) and, at right angles to that, around.
  const double straight2 = Math::square(m_endRadius - m_startRadius) + Math::square(m_height);
  const auto speed = [&](double around) { return std::sqrt(straight2 + around * around); };
  const double first = m_sweep * m_startRadius;
  const double last = m_sweep * m_endRadius;

  // The exact integral cancels when the speed hardly changes, which is where Simpson's rule is exact to rounding.
  const double middleSpeed = speed((first + last) / 2);
  if (!(std::abs(last - first) > 1e-3 * middleSpeed)) {
    return middleSpeed + (speed(first) + speed(last) - 2 * middleSpeed) / 6;
  }
  const auto integral = [&](double around) {
    return (around * speed(around) + straight2 * std::asinh(around / std::sqrt(straight2))) / 2;
  };
  return (integral(last) - integral(first)) / (last - first);
}

Vector3D Helix::getP(double t) const {
  if (t == 0 || t == 1) {
    return t == 0 ? m_start : m_end;
  }
  const Vector2D polar = Vector2D::getPolar(getRadiusAt(t), m_sweep * t);
  return getC(t) + m_u * polar.x + m_v * polar.y;
}

Vector3D Helix::getDirection(double t) const {
  const Vector2D velocity = Vector2D(m_endRadius - m_startRadius, m_sweep * getRadiusAt(t)).getRotation(m_sweep * t);
  return (m_u * velocity.x + m_v * velocity.y + m_normal * m_height).getNormalized();
}

/// Not capped, and 1 for a path that cannot be drawn.
double Helix::getSegmentsWanted(double tolerance) const {
  // A sweep of exactly 90 degrees must not become 91 chords by rounding.
  const auto roundUp = [](double count) { return std::ceil(count - Math::EPSILON); };
  double count = roundUp(Math::toDegrees(m_sweep));
  if (tolerance > 0) {
    // A chord over the fraction 1/n of a curve strays from it by at most the largest second derivative over 8n².
    const double bend =
        m_sweep * Vector2D(m_sweep * getMaximumRadius(), 2 * (m_endRadius - m_startRadius)).getModulus();
    count = std::max(roundUp(std::sqrt(bend / (8 * tolerance))), roundUp(m_sweep / Math::PI));
  }
  const bool drawable = std::isfinite(m_sweep) && std::isfinite(m_startRadius) && std::isfinite(m_endRadius);
  return drawable && count > 1 ? count : 1;
}

unsigned Helix::getNumberOfSegments(double tolerance) const {
  return static_cast<unsigned>(std::min<double>(getSegmentsWanted(tolerance), MAXIMUM_SEGMENTS));
}

bool Helix::hasEnoughSegments(double tolerance) const { return getSegmentsWanted(tolerance) <= MAXIMUM_SEGMENTS; }

}  // namespace Tarn
