#pragma once

#include <tarn/nc/tool/sketch/IToolSketch.h>

#include <algorithm>

namespace Tarn::ToolSketching {

/// The start angle of an arc that begins at the lowest point of its circle.
inline constexpr double BOTTOM = 3 * Math::HALF_PI;

/// Draws on an IToolSketch and keeps the promises made to it, so that an outline is just a list of steps.
///
/// Once a step has answered false, nothing more is sent. A radius, rise or sweep that is negative or NaN is sent as 0,
/// and a sweep as at most π.
class SketchPen {
 public:
  SketchPen(IToolSketch& sketch, ToolGeometry::ToolSegment first) : m_sketch(sketch) { sketch.setSegment(first); }

  bool isStopped() const { return m_stopped; }
  double getZ() const { return m_sketch.getZ(); }
  double getRadius() const { return m_sketch.getRadius(); }
  /// 0 when the pen is at that height or above it.
  double getRiseTo(double z) const { return atLeastZero(z - getZ()); }

  void setSegment(ToolGeometry::ToolSegment segment) {
    if (!m_stopped) {
      m_sketch.setSegment(segment);
    }
  }

  void horizontalTo(double radius) { m_stopped = m_stopped || !m_sketch.horizontalTo(atLeastZero(radius)); }
  void verticalTo(double dz) { m_stopped = m_stopped || !m_sketch.verticalTo(atLeastZero(dz)); }
  void linearTo(double radius, double dz) {
    m_stopped = m_stopped || !m_sketch.linearTo(atLeastZero(radius), atLeastZero(dz));
  }
  void circularTo(double radius, double sweep, double startAngle) {
    m_stopped = m_stopped || !m_sketch.circularTo(atLeastZero(radius), limitSweep(sweep), startAngle);
  }
  void circularCWTo(double radius, double sweep, double startAngle) {
    m_stopped = m_stopped || !m_sketch.circularCWTo(atLeastZero(radius), limitSweep(sweep), startAngle);
  }

  /// Straight up to a height. It is a step even when it has no length.
  void riseTo(double z) { verticalTo(getRiseTo(z)); }
  void riseToIfBelow(double z) {
    if (getRiseTo(z) >= Math::EPSILON) {
      riseTo(z);
    }
  }

 private:
  static double atLeastZero(double value) { return value > 0 ? value : 0; }
  static double limitSweep(double sweep) { return std::min(atLeastZero(sweep), Math::PI); }

  IToolSketch& m_sketch;
  bool m_stopped = false;
};

}  // namespace Tarn::ToolSketching
