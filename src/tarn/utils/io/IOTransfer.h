#pragma once

#include <tarn/utils/io/InputStream.h>
#include <tarn/utils/io/OutputStream.h>

namespace Tarn::IOTransfer {

/// Copies everything that is left in `in`. Closes neither stream.
inline void transfer(InputStream& in, OutputStream& out) {
  std::byte block[16384];
  while (const std::size_t count = in.readSome(block, sizeof block)) {
    out.write(block, count);
  }
}

}  // namespace Tarn::IOTransfer
