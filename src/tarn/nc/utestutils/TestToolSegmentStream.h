#pragma once

#include <tarn/nc/tool/render/ToolSegmentStream.h>

namespace Tarn {

/// Keeps a copy of every segment, in the order of arrival, for a test to inspect.
class TARN_API TestToolSegmentStream : public ToolSegmentStream {
 public:
  void receiveSegment(const ToolRenderSegment& segment) override;

  std::vector<ToolRenderSegment> segments;
};

}  // namespace Tarn
