/*
 * Each call adds to the public vector; nothing here empties it.
 */
#include <tarn/nc/utestutils/TestToolSegmentStream.h>

namespace Tarn {

void TestToolSegmentStream::receiveSegment(const ToolRenderSegment& segment) { segments.push_back(segment); }

}  // namespace Tarn
