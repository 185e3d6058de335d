/*
 * One path comes from the tool code's helper, the other from a macro.
 */
#include <tarn/nc/tool/detail/DevData.h>
#include <tarn/nc/utestutils/DataDirectory.h>

namespace Tarn {

std::filesystem::path DataDirectory::getDevDataPath() { return getDevDataFolder(); }

std::filesystem::path DataDirectory::getDocsPath() { return TARN_DOCS_PATH; }

}  // namespace Tarn
