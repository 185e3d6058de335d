/*
 * Converts the configured path on each call, without checking that it exists.
 */
#include <tarn/nc/tool/detail/DevData.h>

namespace Tarn {

std::filesystem::path getDevDataFolder() { return TARN_DEV_DATA_PATH; }

}  // namespace Tarn
