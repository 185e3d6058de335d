#pragma once

#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

/// Removes the integer parameters "family" and "level" from a toolpath.
class TARN_API ToolpathMillingParameterFilter : public ToolpathStreamFilter {
 public:
  ToolpathMillingParameterFilter() = default;
  explicit ToolpathMillingParameterFilter(SafePointer<ToolpathStream> next) : ToolpathStreamFilter(next) {}

  using ToolpathStreamFilter::onParameter;

  bool onParameter(const char* name, int value) override;
};

}  // namespace Tarn
