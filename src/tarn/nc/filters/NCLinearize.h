#pragma once

#include <tarn/nc/stream/StateFilterNCStream.h>

namespace Tarn {

/// Replaces arcs, circles and helices by straight moves that stay within a tolerance of them.
///
/// Generated points carry FLAG_INTERPOLATED. The last one is exactly the arc's end. An arc starts where the tool
/// stands: a section's first arc where the section before left it, carried into the new frame and unit; only the
/// program's first section, and one after a disjoint section, start at the origin. An arc that is not finite is
/// refused, as is one that would need more than `Helix::MAXIMUM_SEGMENTS` lines to keep the tolerance, before its
/// first line. Arcs with extrusion, splines, Bézier curves and NURBS pass unchanged. After `onClose`, every move is
/// refused until the next `onOpen`.
class TARN_API NCLinearize : public StateFilterNCStream {
 public:
  NCLinearize() = default;
  explicit NCLinearize(SafePointer<NCStream> next) : StateFilterNCStream(next) {}

  /// Unless it is positive, there is one move for each degree.
  double getTolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  /// Sends the straight moves for one helix. The last of them goes to `end`.
  bool onHelix(const Helix& helix, const Vector3D& end, double feedrate, unsigned flags);

  bool onOpen() override;
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  double m_tolerance = 0;
  bool m_closed = false;
};

}  // namespace Tarn
