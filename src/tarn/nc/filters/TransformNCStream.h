#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/utils/math/Matrix4x4.h>

namespace Tarn {

/// Moves a program rigidly by moving the work frame of each context. The moves and the other frames pass unchanged.
class TARN_API TransformNCStream : public FilterNCStream {
 public:
  TransformNCStream() = default;
  explicit TransformNCStream(SafePointer<NCStream> next) : FilterNCStream(next) {}

  /// From the next context on. Expects a rotation and a translation, the latter in each context's unit; to mirror, use
  /// AnyTransformNCStream.
  void setTransform(const Matrix4x4& transform);

  bool onContext(const NCContext& context) override;

 private:
  Matrix4x4 m_transform;
};

}  // namespace Tarn
