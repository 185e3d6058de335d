#pragma once

#include <tarn/nc/tool/sketch/IToolSketch.h>

namespace Tarn::ToolSketching {

class SketchArc;

/// Finds the radius of an outline at a height, and ends the walk there.
///
/// A level step at that height gives its end radius. So does the closing step: at and above the top of a closed outline
/// the radius is 0.
class TARN_API SliceTool : public IToolSketch {
 public:
  /// A height below the tip, or one that is not a number, is met by the first step, which gives its radius.
  explicit SliceTool(double zSlice);

  double getZ() const override { return m_z; }
  double getRadius() const override { return m_radius; }
  void setSegment(ToolGeometry::ToolSegment) override {}
  bool horizontalTo(double radius) override;
  bool verticalTo(double dz) override;
  bool linearTo(double radius, double dz) override;
  bool circularTo(double radius, double sweep, double startAngle) override;
  bool circularCWTo(double radius, double sweep, double startAngle) override;

  double getZSlice() const { return m_zSlice; }
  /// The result.
  double getZRadius() const { return m_zRadius; }

 private:
  bool follow(const SketchArc& arc);

  double m_zSlice;
  double m_zRadius = 0;
  double m_z = 0;
  double m_radius = 0;
};

}  // namespace Tarn::ToolSketching
