/*
 * Lets the opens and closes of the merged programs end here with true, while the caller's two
 * merge calls reach the next stream.
 */
#include <tarn/nc/filters/NCMerge.h>

namespace Tarn {

bool NCMerge::onMergeOpen() { return next().onOpen(); }

bool NCMerge::onMergeClose() { return next().onClose(); }

bool NCMerge::onOpen() { return true; }

bool NCMerge::onClose() { return true; }

}  // namespace Tarn
