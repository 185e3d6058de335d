#pragma once

#include <filesystem>

namespace Tarn {

/// The build setting TARN_DEV_DATA_PATH.
std::filesystem::path getDevDataFolder();

}  // namespace Tarn
