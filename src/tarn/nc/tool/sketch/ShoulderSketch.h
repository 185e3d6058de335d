#pragma once

#include <tarn/nc/tool/sketch/CollectToolDimension.h>
#include <tarn/utils/SafePointer.h>

namespace Tarn {

/// Hands on only the shoulder of an outline, beginning with a level step to the radius at which the flute ends.
///
/// The closing step is handed on as well when the walk ends with the shoulder.
class TARN_API ShoulderSketch : public IToolSketch {
 public:
  /// `sketch` must outlive this object, and stand at the height at which the flute ends.
  explicit ShoulderSketch(IToolSketch* sketch) : m_sketch(sketch) {}

  double getZ() const override;
  double getRadius() const override;
  void setSegment(ToolGeometry::ToolSegment segment) override;
  bool horizontalTo(double radius) override;
  bool verticalTo(double dz) override;
  bool linearTo(double radius, double dz) override;
  bool circularTo(double radius, double sweep, double startAngle) override;
  bool circularCWTo(double radius, double sweep, double startAngle) override;

 private:
  bool isInShoulder() const { return m_segment == ToolGeometry::TOOL_SHOULDER; }
  IToolSketch& getReceiver() { return isInShoulder() ? *m_sketch : m_fluteDimension; }

  ToolGeometry::ToolSegment m_segment = ToolGeometry::TOOL_FLUTE;
  /// Is never told of a segment, so it also takes whatever follows the shoulder.
  ToolSketching::CollectToolDimension m_fluteDimension{ToolGeometry::TOOL_FLUTE};
  SafePointer<IToolSketch> m_sketch;
};

}  // namespace Tarn
