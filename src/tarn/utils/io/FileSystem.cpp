#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>
#include <tarn/utils/text/Format.h>
#include <tarn/utils/text/Messages.h>

#include <random>

namespace Tarn::FileSystem {

#ifdef _WIN32
std::filesystem::path toPath(const std::wstring& name) { return name; }
std::wstring fromPath(const std::filesystem::path& path) { return path.native(); }
#else
std::filesystem::path toPath(const std::wstring& name) { return Messages::getAsString(name); }
std::wstring fromPath(const std::filesystem::path& path) { return Messages::getAsWideString(path.native()); }
#endif

std::wstring getTemporaryFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) {
    throw IOException("There is no temporary folder: " + error.message());
  }
  return fromPath(folder);
}

std::wstring getTemporaryFile(const std::wstring& folder, const std::wstring& extension) {
  constexpr int ATTEMPTS = 16;
  std::random_device random;
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    const std::wstring name = L"tarn-" + Format::getAsString(std::uniform_int_distribution<std::uint64_t>()(random));
    std::wstring path = fromPath(toPath(folder) / toPath(name + L"." + extension));
    if (FileOutputStream().open(path, FileOutputStream::CREATE_NEW)) {
      return path;
    }
  }
  throw IOException(L"Cannot create a temporary file in " + folder);
}

}  // namespace Tarn::FileSystem
