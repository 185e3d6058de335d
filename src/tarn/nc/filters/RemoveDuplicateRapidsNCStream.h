#pragma once

#include <tarn/nc/stream/PreviousPositionNCStream.h>

namespace Tarn {

/// Drops a rapid with exactly the end and the tool axis of the move before it, and for the four-vector form its X axis
/// and contact normal too: a rapid that turns the tool about its axis, or changes the normal, passes. The first of a
/// section always passes.
class TARN_API RemoveDuplicateRapidsNCStream : public PreviousPositionNCStream {
 public:
  explicit RemoveDuplicateRapidsNCStream(SafePointer<NCStream> next) : PreviousPositionNCStream(next) {}

  bool onSection() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  /// Zero unless the last move had four vectors.
  Vector3D m_previousXAxis;
  Vector3D m_previousContactNormal;
};

}  // namespace Tarn
