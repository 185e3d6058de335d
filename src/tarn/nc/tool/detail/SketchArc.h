#pragma once

#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Vector2D.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tarn::ToolSketching {

/// The path of an arc step of a sketch. In its points x is the radius and y the height.
class SketchArc {
 public:
  enum Sense { CW = -1, CCW = 1 };

  SketchArc(const Vector2D& start, double radius, double sweep, double startAngle, Sense sense)
      : m_center(start - getDirection(startAngle) * radius),
        m_radius(radius),
        m_sweep(sweep),
        m_startAngle(startAngle),
        m_sign(sense) {
    TARN_EXPECTS(radius >= 0);
    TARN_EXPECTS(sweep >= 0);
    TARN_CHECK(sweep <= Math::PI, "EXPECTS:sweep <= Math::getPi()");
  }

  bool isEmpty() const { return m_radius < Math::EPSILON || m_sweep < Math::EPSILON; }

  Vector2D getMiddle() const { return getPoint(m_sweep / 2); }
  Vector2D getEnd() const { return getPoint(m_sweep); }

  /// The point of its circle that lies farthest from the axis, if the arc passes through it.
  std::optional<Vector2D> getBulge() const {
    if (isEmpty() || Math::wrapAngle(-m_sign * m_startAngle) > m_sweep) {
      return std::nullopt;
    }
    return m_center + Vector2D(m_radius, 0);
  }

  /// Where it climbs through a height: on the outer side of its centre if counter-clockwise, else on the inner side.
  double getRadiusAt(double z) const {
    const double rise = std::abs(z - m_center.y);
    if (!(rise < m_radius)) {
      return m_center.x;
    }
    // The squares of a huge circle overflow; their difference is then taken in factors.
    const double square = Math::square(m_radius) - Math::square(rise);
    const double halfChord =
        std::isfinite(square) ? std::sqrt(square) : std::sqrt(m_radius - rise) * std::sqrt(m_radius + rise);
    return m_center.x + m_sign * halfChord;
  }

 private:
  /// Exact for whole quarter turns, so that a 10 mm ball measures 10 and not a hair more.
  static Vector2D getDirection(double angle) {
    constexpr double ROUNDING_NOISE = 1e-15;
    const Vector2D v = Vector2D::getPolar(angle);
    return {std::abs(v.x) < ROUNDING_NOISE ? 0 : v.x, std::abs(v.y) < ROUNDING_NOISE ? 0 : v.y};
  }

  Vector2D getPoint(double swept) const { return m_center + getDirection(m_startAngle + m_sign * swept) * m_radius; }

  Vector2D m_center;
  double m_radius;
  double m_sweep;
  double m_startAngle;
  double m_sign;
};

}  // namespace Tarn::ToolSketching
