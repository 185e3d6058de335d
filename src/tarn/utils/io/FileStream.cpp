#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>
#include <tarn/utils/text/Messages.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Tarn {
namespace {

// Descriptors rather than the standard streams: those wait on a pipe until the whole request is met.
#ifdef _WIN32
int systemOpen(const std::filesystem::path& path, int flags, bool) {
  return _wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
constexpr auto systemRead = _read;
constexpr auto systemWrite = _write;
constexpr auto systemSeek = _lseeki64;
constexpr auto systemClose = _close;
#else
int systemOpen(const std::filesystem::path& path, int flags, bool ownerOnly) {
  return ::open(path.c_str(), flags | O_CLOEXEC, ownerOnly ? 0600 : 0666);
}
constexpr auto systemRead = ::read;
constexpr auto systemWrite = ::write;
constexpr auto systemSeek = ::lseek;
constexpr auto systemClose = ::close;
#endif

/// The descriptor, or -1 with errno set.
int openFile(const std::wstring& name, int flags) {
  if (name.find(L'\0') != std::wstring::npos) {
    errno = EINVAL;
    return -1;
  }
  const std::filesystem::path path = FileSystem::toPath(name);
  if (std::error_code ignored; std::filesystem::is_directory(path, ignored)) {
    errno = EISDIR;
    return -1;
  }
  return systemOpen(path, flags, (flags & O_EXCL) != 0);
}

bool closeFile(int& descriptor) { return descriptor < 0 || systemClose(std::exchange(descriptor, -1)) == 0; }

/// As much of a request as one system call takes everywhere.
unsigned oneCall(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)); }

[[noreturn]] void throwSystemError(const char* action, const std::wstring& object = L"the file") {
  const std::string reason = std::generic_category().message(errno);
  throw IOException(std::string("Cannot ") + action + " " + Messages::getAsString(object) + ": " + reason);
}

}  // namespace

FileInputStream::FileInputStream(const std::wstring& path, Mode mode) {
  if (!open(path, mode)) {
    throwSystemError("open", path);
  }
}

FileInputStream::~FileInputStream() { closeFile(m_descriptor); }

bool FileInputStream::open(const std::wstring& path, Mode) {
  closeFile(m_descriptor);
  m_descriptor = openFile(path, O_RDONLY);
  return m_descriptor >= 0;
}

void FileInputStream::close() { closeFile(m_descriptor); }

std::size_t FileInputStream::readSome(void* data, std::size_t size) {
  if (m_descriptor < 0) {
    throw IOException("The file is not open.");
  }
  for (;;) {
    if (const auto count = systemRead(m_descriptor, data, oneCall(size)); count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      throwSystemError("read");
    }
  }
}

FileOutputStream::FileOutputStream(const std::wstring& path, Mode mode) {
  if (!open(path, mode)) {
    throwSystemError("create", path);
  }
}

FileOutputStream::~FileOutputStream() { closeFile(m_descriptor); }

bool FileOutputStream::open(const std::wstring& path, Mode mode) {
  closeFile(m_descriptor);
  m_descriptor = openFile(path, O_WRONLY | O_CREAT | (mode == CREATE_NEW ? O_EXCL : O_TRUNC));
  return isOpen();
}

void FileOutputStream::close() {
  if (!closeFile(m_descriptor)) {
    throwSystemError("close");
  }
}

void FileOutputStream::write(const void* data, std::size_t size) {
  if (m_descriptor < 0) {
    throw IOException("The file is not open.");
  }
  for (std::size_t done = 0; done < size;) {
    const auto count = systemWrite(m_descriptor, static_cast<const char*>(data) + done, oneCall(size - done));
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      throwSystemError("write");
    }
  }
}

bool FileOutputStream::isSeekable() const { return isOpen() && systemSeek(m_descriptor, 0, SEEK_CUR) >= 0; }

void FileOutputStream::seek(std::uint64_t position) {
  if (!isSeekable()) {
    OutputStream::seek(position);
  } else if (systemSeek(m_descriptor, static_cast<std::int64_t>(position), SEEK_SET) < 0) {
    throwSystemError("seek in");
  }
}

}  // namespace Tarn
