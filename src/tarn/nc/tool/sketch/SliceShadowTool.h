#pragma once

#include <tarn/nc/tool/sketch/SliceTool.h>

namespace Tarn::ToolSketching {

/// Finds the largest radius of an outline at or below a height, and ends the walk there. It is the radius of the hole
/// that the tool needs to plunge that deep.
class TARN_API SliceShadowTool : public IToolSketch {
 public:
  /// A height below the tip, or one that is not a number, is met by the first step, which gives its radius.
  explicit SliceShadowTool(double zSlice) : m_slice(zSlice) {}

  double getZ() const override { return m_slice.getZ(); }
  double getRadius() const override { return m_slice.getRadius(); }
  void setSegment(ToolGeometry::ToolSegment) override {}
  bool horizontalTo(double radius) override;
  bool verticalTo(double dz) override;
  bool linearTo(double radius, double dz) override;
  bool circularTo(double radius, double sweep, double startAngle) override;
  bool circularCWTo(double radius, double sweep, double startAngle) override;

  double getZSlice() const { return m_slice.getZSlice(); }
  /// The result.
  double getZRadius() const { return m_zRadius; }

 private:
  bool keepLargest(bool goOn);
  void addBulge(const SketchArc& arc);

  SliceTool m_slice;
  double m_zRadius = 0;
};

}  // namespace Tarn::ToolSketching
