#pragma once

#include <tarn/utils/io/InputStream.h>
#include <tarn/utils/io/OutputStream.h>

#include <string>
#include <string_view>

namespace Tarn {

/// Reads bytes that the caller keeps alive.
class TARN_API MemoryInputStream : public InputStream {
 public:
  explicit MemoryInputStream(std::string_view bytes) : m_rest(bytes) {}
  explicit MemoryInputStream(const char* text) : m_rest(text) {}
  explicit MemoryInputStream(std::string&&) = delete;
  MemoryInputStream(const void* data, std::size_t size) : m_rest(static_cast<const char*>(data), size) {}

  std::size_t readSome(void* data, std::size_t size) override;

 private:
  std::string_view m_rest;
};

/// Collects what is written to it. Once closed it keeps its bytes and refuses more.
class TARN_API MemoryOutputStream : public OutputStream {
 public:
  void write(const void* data, std::size_t size) override;
  void close() override { m_open = false; }
  bool isOpen() const override { return m_open; }

  const std::string& getBytes() const { return m_bytes; }

  /// Makes the stream empty and open again, keeping its memory.
  void clear();

 private:
  std::string m_bytes;
  bool m_open = true;
};

}  // namespace Tarn
