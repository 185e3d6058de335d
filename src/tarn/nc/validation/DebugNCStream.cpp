/*
 * The base class keeps the next stage and does the forwarding.
 */
#include <tarn/nc/validation/DebugNCStream.h>

namespace Tarn {

DebugNCStream::DebugNCStream(SafePointer<NCStream> next) : FilterNCStream(next) {}

}  // namespace Tarn
