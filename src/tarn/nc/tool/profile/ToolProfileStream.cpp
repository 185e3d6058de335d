/*
 * Defines the pure virtual destructor, which the destructors of derived streams call.
 */
#include <tarn/nc/tool/profile/ToolProfileStream.h>

namespace Tarn {

ToolProfileStream::~ToolProfileStream() = default;

}  // namespace Tarn
