#pragma once

#include <tarn/utils/io/InputStream.h>
#include <tarn/utils/io/OutputStream.h>

#include <string>

namespace Tarn {

/// Reads a file or a named pipe, unbuffered. The destructor closes it.
class TARN_API FileInputStream : public InputStream {
 public:
  enum Mode : unsigned { READ = 80 };

  FileInputStream() = default;
  /// Throws IOException when the file cannot be opened.
  explicit FileInputStream(const std::wstring& path, Mode mode = READ);
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;
  ~FileInputStream() override;

  /// Answers false when the file cannot be opened.
  bool open(const std::wstring& path, Mode mode = READ);
  void close() override;
  std::size_t readSome(void* data, std::size_t size) override;

 private:
  int m_descriptor = -1;
};

/// Writes a file, unbuffered. The destructor closes it, but only `close` can report a failure to do so.
class TARN_API FileOutputStream : public OutputStream {
 public:
  enum Mode : unsigned {
    CREATE_AND_TRUNCATE = 65,
    CREATE_NEW = 66,  ///< fails when anything has that name already
  };

  FileOutputStream() = default;
  /// Throws IOException when the file cannot be created.
  explicit FileOutputStream(const std::wstring& path, Mode mode = CREATE_AND_TRUNCATE);
  FileOutputStream(const FileOutputStream&) = delete;
  FileOutputStream& operator=(const FileOutputStream&) = delete;
  ~FileOutputStream() override;

  /// Answers false when the file cannot be created.
  bool open(const std::wstring& path, Mode mode = CREATE_AND_TRUNCATE);
  void close() override;
  void write(const void* data, std::size_t size) override;
  bool isOpen() const override { return m_descriptor >= 0; }
  bool isSeekable() const override;
  void seek(std::uint64_t position) override;

 private:
  int m_descriptor = -1;
};

}  // namespace Tarn
