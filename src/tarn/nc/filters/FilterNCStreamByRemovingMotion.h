#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>

namespace Tarn {

/// Drops every move, answering true, and passes on all else. A dwell is no move.
class TARN_API FilterNCStreamByRemovingMotion : public NCMoveStream<FilterNCStream> {
 public:
  FilterNCStreamByRemovingMotion() = default;
  explicit FilterNCStreamByRemovingMotion(SafePointer<NCStream> next) : NCMoveStream(next) {}

 protected:
  bool onMove(const NCMove& move) override;
};

}  // namespace Tarn
