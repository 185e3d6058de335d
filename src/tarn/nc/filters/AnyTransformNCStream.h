#pragma once

#include <tarn/nc/filters/ReframingNCStream.h>
#include <tarn/utils/math/Matrix4x4.h>

#include <optional>

namespace Tarn {

/// Moves a program by a transform of global space, which may mirror.
///
/// It is the work frame of each context that moves; the other frames stay. Work coordinates change only if the frame is
/// given another orientation, or if it came out left-handed: then its Y axis is reversed, and so is the sense of arcs.
/// The side of radius compensation is NOT swapped under a mirror.
class TARN_API AnyTransformNCStream : public ReframingNCStream {
 public:
  AnyTransformNCStream() : AnyTransformNCStream(nullptr) {}
  explicit AnyTransformNCStream(SafePointer<NCStream> next) : ReframingNCStream(next, false) {}

  /// From the next context on. The translation is taken in each context's unit.
  void setTransform(const Matrix4x4& transform) { m_transform = transform; }

  /// The right-handed plane that every work frame gets, from the next context on.
  void setDesiredOrientation(const Matrix3x3& orientation);

  /// From the next event on, lifts five-axis moves along their tool axis and all other points along the work Z axis.
  void setAxialOffset(double offset) { m_axialOffset = offset; }

  bool onContext(const NCContext& context) override;

 private:
  Matrix4x4 m_transform;
  std::optional<Matrix3x3> m_desiredOrientation;
};

}  // namespace Tarn
