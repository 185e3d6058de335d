#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// Cleans lines, arcs and circles of rounding noise and of needless variety.
///
/// - Ends and centres are made nice, as by `Vector3D::getNiceVector`, and tool axes and normals get unit length.
/// - An arc about a main axis turns about the positive one, in the opposite sense if need be. A zero normal becomes Z.
/// - A full circle ends exactly where it starts, or straight above or below that if it is a helix.
/// - A negative feed becomes 0.
/// - A rapid loses its cutting flags, and FLAG_END_CUTTING goes where no cutting has started.
///
/// Four-vector moves, extrusions, splines, Bézier curves and NURBS pass unchanged.
class TARN_API NCNormalize : public NCMoveStream<FilterNCStream> {
 public:
  NCNormalize() = default;
  explicit NCNormalize(SafePointer<NCStream> next) : NCMoveStream(next) {}

  bool onSection() override;
  /// Programs are mostly lines, so these take a short cut past `onMove`.
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  /// Follows the start and end of cutting, and returns the flags to pass on.
  unsigned trackCutting(unsigned flags, bool rapid);

  Vector3D m_position;
  bool m_cutting = false;
};

}  // namespace Tarn
