#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>
#include <tarn/utils/math/Matrix4x4.h>

namespace Tarn {

/// Moves, turns, scales or mirrors a toolpath.
///
/// Directions are multiplied by the linear part of the transformation and keep their length, so that under a scale a
/// unit tool axis or arc normal stays a unit vector. Under a mirror, arcs change their sense of turning.
class TARN_API ToolpathStreamTransformationFilter : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  /// The identity.
  ToolpathStreamTransformationFilter() = default;

  /// The two switches choose when points go through `alternate` instead: while RADIUS_COMPENSATION_PARAMETER is
  /// "left" or "right", and while CANNED_CYCLE_PATH_PARAMETER is "True". Both states outlast the toolpath.
  ToolpathStreamTransformationFilter(SafePointer<ToolpathStream> next, const Matrix4x4& transformation,
                                     const Matrix4x4& alternate, bool alternateWithCompensation,
                                     bool alternateInCannedCycle);

  /// When set, point parameters go through the transformation, and the heights "clearance", "retract", "stock" and
  /// "bottom" shift by the X of its translation. Otherwise point parameters go through the alternate one.
  void setMapParameters(bool map) { m_mapParameters = map; }

  using ToolpathStreamFilter::onParameter;

  bool onToolAxis(const Vector3D& direction) override { return next().onToolAxis(transformDirection(direction)); }
  bool onContactNormal(const Vector3D& direction) override {
    return next().onContactNormal(transformDirection(direction));
  }
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override;

 protected:
  bool onMove(const ToolpathMove& move) override;

 private:
  Vector3D transformPt(const Vector3D& point) const;
  Vector3D transformDirection(const Vector3D& direction) const;

  Matrix4x4 m_transformation;
  Matrix4x4 m_alternate;
  Matrix3x3 m_rotation;
  double m_orientationSign = 1;
  bool m_alternateWithCompensation = false;
  bool m_alternateInCannedCycle = false;
  bool m_mapParameters = false;

  bool m_compensating = false;
  bool m_inCannedCycle = false;
};

}  // namespace Tarn
