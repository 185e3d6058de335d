#pragma once

#include <tarn/Export.h>

#include <cstdint>

namespace Tarn {

/// Follows a long operation and may stop it.
class TARN_API ProgressListener {
 public:
  virtual ~ProgressListener() = default;

  /// Told the work done and the total. Answers whether to go on.
  virtual bool onProgress(std::uint64_t done, std::uint64_t total) = 0;
};

}  // namespace Tarn
