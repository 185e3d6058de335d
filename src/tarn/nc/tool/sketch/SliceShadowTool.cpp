/*
 * Passes each step to a SliceTool and keeps the largest radius that it reports, so that a neck
 * above a wide cutter does not shrink the result. An arc is also checked for a bulge, since its
 * widest point may lie between its ends, where the slice reports nothing.
 */
#include <tarn/nc/tool/detail/SketchArc.h>
#include <tarn/nc/tool/sketch/SliceShadowTool.h>

#include <algorithm>

namespace Tarn::ToolSketching {

bool SliceShadowTool::horizontalTo(double radius) { return keepLargest(m_slice.horizontalTo(radius)); }

bool SliceShadowTool::verticalTo(double dz) { return keepLargest(m_slice.verticalTo(dz)); }

bool SliceShadowTool::linearTo(double radius, double dz) { return keepLargest(m_slice.linearTo(radius, dz)); }

bool SliceShadowTool::circularTo(double radius, double sweep, double startAngle) {
  // Comes before the step, because the arc starts at the current point and circularTo() moves that
  // on.
  addBulge({{getRadius(), getZ()}, radius, sweep, startAngle, SketchArc::CCW});
  return keepLargest(m_slice.circularTo(radius, sweep, startAngle));
}

bool SliceShadowTool::circularCWTo(double radius, double sweep, double startAngle) {
  addBulge({{getRadius(), getZ()}, radius, sweep, startAngle, SketchArc::CW});
  return keepLargest(m_slice.circularCWTo(radius, sweep, startAngle));
}

bool SliceShadowTool::keepLargest(bool goOn) {
  m_zRadius = std::max(m_zRadius, m_slice.getZRadius());
  return goOn;
}

void SliceShadowTool::addBulge(const SketchArc& arc) {
  if (const auto bulge = arc.getBulge(); bulge && bulge->y <= getZSlice()) {
    m_zRadius = std::max(m_zRadius, bulge->x);
  }
}

}  // namespace Tarn::ToolSketching
