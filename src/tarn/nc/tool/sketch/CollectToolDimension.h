#pragma once

#include <tarn/nc/tool/sketch/IToolSketch.h>
#include <tarn/utils/math/BoundingBox3D.h>

#include <limits>

namespace Tarn::ToolSketching {

class SketchArc;

/// Measures an outline from the tip to the end of a segment, and ends the walk there.
class TARN_API CollectToolDimension : public IToolSketch {
 public:
  explicit CollectToolDimension(ToolGeometry::ToolSegment lastSegment) : m_lastSegment(lastSegment) {}

  double getZ() const override { return m_z; }
  double getRadius() const override { return m_radius; }
  void setSegment(ToolGeometry::ToolSegment segment) override;
  bool horizontalTo(double radius) override;
  bool verticalTo(double dz) override;
  bool linearTo(double radius, double dz) override;
  bool circularTo(double radius, double sweep, double startAngle) override;
  bool circularCWTo(double radius, double sweep, double startAngle) override;

  double getLength() const { return m_z; }
  /// Includes the bulge of arcs.
  double getMaximumRadius() const { return m_maximumRadius; }
  /// Over the ends of the steps and the middles of arcs. The largest double until a step has set a radius.
  double getMinimumRadius() const { return m_minimumRadius; }

  /// (largest diameter, largest diameter, length)
  Vector3D getDimension() const { return {2 * m_maximumRadius, 2 * m_maximumRadius, m_z}; }
  /// With the tip at the origin and the axis along +Z.
  BoundingBox3D getBoundingBox() const;

 private:
  bool isCollecting() const { return m_currentSegment <= m_lastSegment; }
  void widen(double radius);
  bool follow(const SketchArc& arc);

  ToolGeometry::ToolSegment m_lastSegment;
  ToolGeometry::ToolSegment m_currentSegment = ToolGeometry::TOOL_PROBE_TIP;
  double m_maximumRadius = 0;
  double m_minimumRadius = std::numeric_limits<double>::max();
  double m_radius = 0;
  double m_z = 0;
};

}  // namespace Tarn::ToolSketching
