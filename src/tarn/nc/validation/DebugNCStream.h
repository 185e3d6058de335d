#pragma once

#include <tarn/nc/stream/FilterNCStream.h>

namespace Tarn {

/// Holds the place of a LogNCStream in a chain: passes every event on, and writes nothing.
class TARN_API DebugNCStream : public FilterNCStream {
 public:
  DebugNCStream() = default;
  explicit DebugNCStream(SafePointer<NCStream> next);
};

}  // namespace Tarn
