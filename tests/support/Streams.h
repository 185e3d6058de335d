#pragma once

#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>
#include <tarn/utils/io/IOTransfer.h>
#include <tarn/utils/io/MemoryStream.h>

namespace Tarn::Testing {

/// Delivers its bytes one at a time, as a slow pipe would.
class TrickleInputStream : public MemoryInputStream {
 public:
  using MemoryInputStream::MemoryInputStream;

  std::size_t readSome(void* data, std::size_t size) override { return MemoryInputStream::readSome(data, size > 0); }
};

/// A file that is removed with this object.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes = {}) { FileOutputStream(m_path).write(bytes.data(), bytes.size()); }
  TemporaryFile(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(FileSystem::toPath(m_path), ignored);
  }

  const std::wstring& path() const { return m_path; }

  std::string read() const {
    FileInputStream file(m_path);
    MemoryOutputStream memory;
    IOTransfer::transfer(file, memory);
    return memory.getBytes();
  }

 private:
  std::wstring m_path = FileSystem::getTemporaryFile(FileSystem::getTemporaryFolder(), L"tmp");
};

}  // namespace Tarn::Testing
