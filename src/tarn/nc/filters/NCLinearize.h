#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// Replaces arcs, circles and helices by straight moves that stay within a tolerance of them.
///
/// Generated points carry FLAG_INTERPOLATED. The last one is exactly the arc's end. A section starts at the origin, and
/// an arc that is not finite is refused, as is one that would need more than `Helix::MAXIMUM_SEGMENTS` lines to keep
/// the tolerance, before its first line. Arcs with extrusion, splines, Bézier curves and NURBS pass unchanged.
class TARN_API NCLinearize : public NCMoveStream<FilterNCStream> {
 public:
  NCLinearize() = default;
  explicit NCLinearize(SafePointer<NCStream> next) : NCMoveStream(next) {}

  /// Unless it is positive, there is one move for each degree.
  double getTolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  /// Sends the straight moves for one helix. The last of them goes to `end`.
  bool onHelix(const Helix& helix, const Vector3D& end, double feedrate, unsigned flags);

  bool onSection() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  double m_tolerance = 0;
  Vector3D m_position;
};

}  // namespace Tarn
