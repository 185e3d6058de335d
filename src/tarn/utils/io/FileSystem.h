#pragma once

#include <tarn/Export.h>

#include <filesystem>
#include <string>

namespace Tarn::FileSystem {

/// The library names files by wide texts. These convert without the C locale, which std::filesystem would consult.
TARN_API std::filesystem::path toPath(const std::wstring& name);
TARN_API std::wstring fromPath(const std::filesystem::path& path);

TARN_API std::wstring getTemporaryFolder();

/// Creates an empty file under a name that nothing had, and returns its path. The extension is given without its dot.
/// The caller removes the file. Throws IOException when the folder cannot be written.
TARN_API std::wstring getTemporaryFile(const std::wstring& folder, const std::wstring& extension);

}  // namespace Tarn::FileSystem
