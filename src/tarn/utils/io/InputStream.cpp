#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/InputStream.h>

namespace Tarn {

void InputStream::read(void* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const std::size_t count = readSome(static_cast<std::byte*>(data) + done, size - done);
    if (count == 0) {
      throw EndOfStreamException("Unexpected end of data.");
    }
    done += count;
  }
}

}  // namespace Tarn
