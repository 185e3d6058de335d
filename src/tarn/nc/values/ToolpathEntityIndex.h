#pragma once

#include <cstdint>

namespace Tarn {

/// Names the toolpath entity from which the events after it come.
struct ToolpathEntityIndex {
  std::uint32_t index = 0;

  bool operator==(const ToolpathEntityIndex&) const = default;
};

}  // namespace Tarn
