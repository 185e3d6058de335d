#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

/// Gives every move of one movement another, such as high feed in place of rapid.
class TARN_API ToolpathReplaceMoveFilter : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  ToolpathReplaceMoveFilter(SafePointer<ToolpathStream> next, Movement from, Movement to)
      : ToolpathMoveStream(next), m_from(from), m_to(to) {}

 protected:
  bool onMove(const ToolpathMove& move) override;

 private:
  Movement m_from;
  Movement m_to;
};

}  // namespace Tarn
