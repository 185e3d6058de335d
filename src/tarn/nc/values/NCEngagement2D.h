#pragma once

#include <tarn/utils/math/Range.h>
#include <tarn/utils/math/Vector2D.h>

#include <vector>

namespace Tarn {

/// The angular intervals over which a cutter is engaged. It only holds them: the trims leave them as they are.
class NCEngagement2D {
 public:
  NCEngagement2D() { m_intervals.reserve(256); }

  void setRadius(double radius) { m_radius = radius; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  /// Starts again from one full turn.
  void reset() { m_intervals.assign(1, {0, Math::TWO_PI}); }

  void trim(const Vector2D&, const Vector2D&, double) {}
  void trimWithArcCCW(const Vector2D&, const Vector2D&, const Vector2D&, double) {}
  void trimWithCircle(const Vector2D&, double, double) {}

 private:
  std::vector<Range<double>> m_intervals;
  double m_radius = 0;
  double m_tolerance = 0;
};

}  // namespace Tarn
