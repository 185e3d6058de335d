/*
 * Answers true without forwarding, so the producer takes the move as accepted.
 */
#include <tarn/nc/filters/FilterNCStreamByRemovingMotion.h>

namespace Tarn {

bool FilterNCStreamByRemovingMotion::onMove(const NCMove&) { return true; }

}  // namespace Tarn
