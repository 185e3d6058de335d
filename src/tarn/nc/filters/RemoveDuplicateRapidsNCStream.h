#pragma once

#include <tarn/nc/stream/PreviousPositionNCStream.h>

namespace Tarn {

/// Drops a rapid with exactly the end and the tool axis of the move before it. The first of a section always passes.
class TARN_API RemoveDuplicateRapidsNCStream : public PreviousPositionNCStream {
 public:
  explicit RemoveDuplicateRapidsNCStream(SafePointer<NCStream> next) : PreviousPositionNCStream(next) {}

 protected:
  bool onMove(const NCMove& move) override;
};

}  // namespace Tarn
