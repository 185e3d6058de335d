#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// The base of a filter that needs to know where the last move ended. Passes every event on unchanged.
class TARN_API PreviousPositionNCStream : public NCMoveStream<FilterNCStream> {
 public:
  explicit PreviousPositionNCStream(SafePointer<NCStream> next) : NCMoveStream(next) {}

  bool onSection() override;

 protected:
  /// Notes the end of the move, then passes it on.
  bool onMove(const NCMove& move) override;

  /// NaN, and so equal to nothing, while it is unknown: at the start of a section and after a NURBS.
  Vector3D m_previousPosition = Vector3D::getNaN();
  /// Zero unless the last move was a five-axis move.
  Vector3D m_previousAxis;
};

}  // namespace Tarn
