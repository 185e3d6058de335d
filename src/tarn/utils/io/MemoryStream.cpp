#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/MemoryStream.h>

namespace Tarn {

std::size_t MemoryInputStream::readSome(void* data, std::size_t size) {
  const std::size_t count = m_rest.copy(static_cast<char*>(data), size);
  m_rest.remove_prefix(count);
  return count;
}

void MemoryOutputStream::write(const void* data, std::size_t size) {
  if (!m_open) {
    throw IOException("The stream is closed.");
  }
  m_bytes.append(static_cast<const char*>(data), size);
}

void MemoryOutputStream::clear() {
  m_bytes.clear();
  m_open = true;
}

}  // namespace Tarn
