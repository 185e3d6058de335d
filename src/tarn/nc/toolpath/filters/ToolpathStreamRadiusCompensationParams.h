#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

/// Switches radius compensation on after the first lead-in move and off after the next lead-out move, by sending
/// RADIUS_COMPENSATION_PARAMETER. Where no lead-out follows a lead-in, `onClose` switches it off.
///
/// A move that the next stream refuses is followed by nothing, and switches nothing: after a refused lead-in the
/// compensation stays off, and `onClose` sends no parameter for it. A refused parameter still switches.
class TARN_API ToolpathStreamRadiusCompensationParams : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  ToolpathStreamRadiusCompensationParams() = default;
  explicit ToolpathStreamRadiusCompensationParams(SafePointer<ToolpathStream> next) : ToolpathMoveStream(next) {}

  /// Otherwise the cutter runs on the left.
  void setUseRightCompensation(bool right) { m_useRight = right; }

  bool onOpen() override;
  bool onClose() override;

 protected:
  bool onMove(const ToolpathMove& move) override;
  /// Sends the parameter that is due after a move of this kind, if any.
  bool addMoveCompensation(Movement movement);

 private:
  bool m_useRight = false;
  bool m_compensating = false;
};

}  // namespace Tarn
