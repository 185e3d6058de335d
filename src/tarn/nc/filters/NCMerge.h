#pragma once

#include <tarn/nc/stream/FilterNCStream.h>

namespace Tarn {

/// Lets several programs flow into one: call `onMergeOpen`, send each program, then call `onMergeClose`.
class TARN_API NCMerge : public FilterNCStream {
 public:
  NCMerge() = default;
  explicit NCMerge(SafePointer<NCStream> next) : FilterNCStream(next) {}

  /// Open and close the next stream.
  bool onMergeOpen();
  bool onMergeClose();

  /// The start and end of each single program go no further.
  bool onOpen() override;
  bool onClose() override;
};

}  // namespace Tarn
