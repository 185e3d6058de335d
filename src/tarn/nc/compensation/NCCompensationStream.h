#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/values/NCContext.h>

#include <vector>

namespace Tarn {

/// Delivers every section as positions of the tool's tip, or of the centre of the tip's rounding.
///
/// A section that is programmed for the other point is shifted by `ToolGeometry::getCenterOffset` of its tool: along
/// the tool axis for five-axis moves, however long the context lets that be, else along Z. The shift is fixed at
/// `onSection`. The context goes on UNCHANGED, and so still names the point that was programmed.
///
/// Where the context's five-axis vectors are rotary angles, a five-axis move names its tool axis only with
/// FLAG_ABSOLUTE_DIRECTION. Under a shift that is not 0, a move without it is not sent on: it goes to the
/// internal-error handler and the filter answers false, as the axis to shift along is unknown.
class TARN_API NCCompensationStream : public NCMoveStream<FilterNCStream> {
 public:
  NCCompensationStream() = default;
  explicit NCCompensationStream(SafePointer<NCStream> next) : NCMoveStream(next) {}

  /// The point that the next stream is to get. The tip at first.
  NCContext::Compensation getCompensation() const { return m_compensation; }
  void setCompensation(NCContext::Compensation compensation) { m_compensation = compensation; }

  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onSection() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  Vector3D getToolAxis(const NCMove& move) const;
  bool hasToolAxis(const NCMove& move) const;

  NCContext::Compensation m_compensation = NCContext::COMPENSATION_TIP;
  NCContext::Compensation m_programmed = NCContext::COMPENSATION_TIP;
  NCContext::MultiAxisMode m_axisMode = NCContext::MULTI_AXIS_UNIT_VECTOR;
  double m_centerOffset = 0;
  double m_offset = 0;
  std::vector<Vector3D> m_controlPoints;
};

}  // namespace Tarn
