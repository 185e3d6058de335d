#pragma once

#include <tarn/Export.h>

#include <filesystem>

namespace Tarn {

/// The folders of the test set-up, which are fixed when the library is built. They need not exist.
struct TARN_API DataDirectory {
  /// The setting TARN_DEV_DATA_PATH, where the debug dumps of tools find their cross of axes.
  static std::filesystem::path getDevDataPath();
  /// The setting TARN_DOCS_PATH.
  static std::filesystem::path getDocsPath();
};

}  // namespace Tarn
