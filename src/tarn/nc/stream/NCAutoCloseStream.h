#pragma once

#include <tarn/nc/stream/NCStream.h>

#include <utility>

namespace Tarn {

/// Sends `onClose` to a stream when a scope is left, however it is left. A copy closes the stream again.
class NCAutoCloseStream {
 public:
  explicit NCAutoCloseStream(NCStream* stream) : m_stream(stream) {}
  NCAutoCloseStream(const NCAutoCloseStream&) = default;
  NCAutoCloseStream& operator=(const NCAutoCloseStream&) = default;

  ~NCAutoCloseStream() {
    try {
      close();
    } catch (...) {
      // Another exception may be on its way out, and a second one would end the process.
    }
  }

  /// Closes the stream now and returns its answer, or false when the guard is empty. The guard is empty afterwards,
  /// also when `onClose` throws.
  bool close() {
    NCStream* stream = detach();
    return stream && stream->onClose();
  }

  /// Gives the stream up without closing it.
  NCStream* detach() { return std::exchange(m_stream, nullptr); }

 private:
  NCStream* m_stream;
};

}  // namespace Tarn
