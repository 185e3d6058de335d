#pragma once

#include <tarn/utils/SafePointer.h>
#include <tarn/utils/io/Architecture.h>
#include <tarn/utils/io/InputStream.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarn {

/// Reads small fields quickly from a source that it does not own.
///
/// Each read delivers exactly what is asked or throws EndOfStreamException. The source may deliver less than a
/// buffer at a time and is asked again only when more is needed, so a live pipe is never waited on in vain.
class TARN_API BufferedInputStream : public InputStream {
 public:
  explicit BufferedInputStream(SafePointer<InputStream> source = {}) : m_source(source) {}
  BufferedInputStream(const BufferedInputStream&) = default;
  BufferedInputStream& operator=(const BufferedInputStream&) = default;

  SafePointer<InputStream> getInputStream() const { return m_source; }
  /// Starts afresh: what was read ahead from the source before is dropped.
  void setInputStream(SafePointer<InputStream> source);

  /// Closes the source.
  void close() override;
  std::size_t readSome(void* data, std::size_t size) override;

  /// Whether no byte is left. May wait for the source.
  bool isAtEnd() { return m_next == m_end && !fill(); }

  /// How many bytes can be read without asking the source.
  std::size_t getBytesAvailable() const { return m_end - m_next; }

  /// The number of bytes delivered since the source was set.
  std::uint64_t getPosition() const { return m_fetched - (m_end - m_next); }

  /// Reads a little-endian number.
  template <Architecture::Scalar T>
  T readLE() {
    if (m_end - m_next < sizeof(T)) [[unlikely]] {
      std::byte bytes[sizeof(T)];
      read(bytes, sizeof bytes);
      return Architecture::loadLE<T>(bytes);
    }
    m_next += sizeof(T);
    return Architecture::loadLE<T>(m_buffer.data() + m_next - sizeof(T));
  }

  /// These take memory only as the data arrives, so a count from a damaged file does no harm.
  std::string readBytes(std::size_t count);
  std::wstring readUTF16(std::size_t units);
  void skip(std::size_t count);

  /// Appends the bytes before the next `delimiter` to `text` and drops the delimiter. Answers false when the data
  /// ended first.
  bool readUntil(char delimiter, std::string& text);

 private:
  bool fill();
  /// Delivers up to `count` bytes in place, and none only at the end of the data.
  std::string_view take(std::size_t count);
  std::string_view takeOrThrow(std::size_t count);

  SafePointer<InputStream> m_source;
  std::vector<std::byte> m_buffer;
  std::size_t m_next = 0;
  std::size_t m_end = 0;
  std::uint64_t m_fetched = 0;
};

}  // namespace Tarn
