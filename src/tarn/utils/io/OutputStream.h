#pragma once

#include <tarn/Export.h>

#include <cstddef>
#include <cstdint>

namespace Tarn {

/// A sink of bytes: a file, a pipe, memory. A host implements `write` to supply its own.
class TARN_API OutputStream {
 public:
  virtual void close() {}
  virtual ~OutputStream() = default;

  /// Takes all `size` bytes or throws IOException.
  virtual void write(const void* data, std::size_t size) = 0;

  /// Passes on whatever the stream holds back.
  virtual void flush() {}

  virtual bool isOpen() const { return true; }
  virtual bool isSeekable() const { return false; }

  /// Goes on writing at a distance from the start. Throws NotSupportedException unless the stream is seekable.
  virtual void seek(std::uint64_t position);
};

}  // namespace Tarn
