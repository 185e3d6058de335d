#pragma once

#include <tarn/nc/tool/profile/ToolProfile.h>

namespace Tarn {

/// Receives the outlines of a tool's components. The host implements it.
class TARN_API ToolProfileStream {
 public:
  /// The profile lives only during the call.
  virtual void receiveProfile(const ToolProfile&) {}

  virtual ~ToolProfileStream() = 0;
};

}  // namespace Tarn
