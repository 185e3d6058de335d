#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/BufferedInputStream.h>
#include <tarn/utils/text/Messages.h>

namespace Tarn {
namespace {

constexpr std::size_t BUFFER_SIZE = 32768;

}  // namespace

void BufferedInputStream::setInputStream(SafePointer<InputStream> source) {
  m_source = source;
  m_next = m_end = 0;
  m_fetched = 0;
}

void BufferedInputStream::close() {
  m_next = m_end;
  m_source->close();
}

std::size_t BufferedInputStream::readSome(void* data, std::size_t size) {
  return take(size).copy(static_cast<char*>(data), size);
}

std::string BufferedInputStream::readBytes(std::size_t count) {
  std::string bytes;
  while (bytes.size() < count) {
    bytes += takeOrThrow(count - bytes.size());
  }
  return bytes;
}

std::wstring BufferedInputStream::readUTF16(std::size_t units) {
  std::u16string text;
  while (text.size() < units) {
    text += readLE<char16_t>();
  }
  return Messages::fromUTF16(text);
}

void BufferedInputStream::skip(std::size_t count) {
  while (count > 0) {
    count -= takeOrThrow(count).size();
  }
}

bool BufferedInputStream::readUntil(char delimiter, std::string& text) {
  while (!isAtEnd()) {
    const std::string_view available = take(BUFFER_SIZE);
    const std::size_t found = available.find(delimiter);
    text += available.substr(0, found);
    if (found != std::string_view::npos) {
      m_next -= available.size() - found - 1;
      return true;
    }
  }
  return false;
}

bool BufferedInputStream::fill() {
  m_buffer.resize(BUFFER_SIZE);
  m_end = m_source->readSome(m_buffer.data(), m_buffer.size());
  m_next = 0;
  m_fetched += m_end;
  return m_end > 0;
}

std::string_view BufferedInputStream::take(std::size_t count) {
  if (count == 0 || isAtEnd()) {
    return {};
  }
  const std::string_view bytes(reinterpret_cast<const char*>(m_buffer.data()) + m_next,
                               std::min(count, m_end - m_next));
  m_next += bytes.size();
  return bytes;
}

std::string_view BufferedInputStream::takeOrThrow(std::size_t count) {
  const std::string_view bytes = take(count);
  if (bytes.empty()) {
    throw EndOfStreamException("Unexpected end of data.");
  }
  return bytes;
}

}  // namespace Tarn
