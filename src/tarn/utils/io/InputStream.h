#pragma once

#include <tarn/Export.h>

#include <cstddef>

namespace Tarn {

/// A source of bytes: a file, a pipe, memory. A host implements `readSome` to supply its own.
class TARN_API InputStream {
 public:
  virtual void close() {}
  virtual ~InputStream() = default;

  /// Reads up to `size` bytes and returns their number, which is 0 only at the end of the data. Waits for the first
  /// byte but not for more. A failure throws IOException.
  virtual std::size_t readSome(void* data, std::size_t size) = 0;

  /// Reads exactly `size` bytes or throws EndOfStreamException.
  void read(void* data, std::size_t size);
};

}  // namespace Tarn
