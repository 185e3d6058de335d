#pragma once

#include <tarn/utils/math/Vector2D.h>

namespace Tarn {

/// A circle in a plane. The default, of radius 0 about the origin, also stands for "no circle".
class TARN_API Circle2D {
 public:
  /// Which way round a sweep is measured.
  enum SweepMode {
    SWEEP_CCW = 2,      ///< in [0, 2π)
    SWEEP_CW = 3,       ///< in [0, 2π)
    SWEEP_SHORTER = 4,  ///< in [0, π]
  };

  Circle2D() = default;
  Circle2D(const Vector2D& center, double radius) : m_center(center), m_radius(radius) {}

  /// The default circle when the points lie on one line or are not finite.
  static Circle2D getCircleBy3Points(const Vector2D& a, const Vector2D& b, const Vector2D& c);

  /// The circle that fits into the corner between the lines from `corner` to `a` and to `b`, touching both. The default
  /// circle when they make no corner.
  static Circle2D getCircleByRadius2Lines(double radius, const Vector2D& a, const Vector2D& corner, const Vector2D& b);

  /// The unsigned angle travelled about `center` from `start` to `end`.
  static double getSweep(const Vector2D& center, const Vector2D& start, const Vector2D& end, SweepMode mode);

  const Vector2D& getCenter() const { return m_center; }
  double getRadius() const { return m_radius; }

 private:
  Vector2D m_center;
  double m_radius = 0;
};

}  // namespace Tarn
