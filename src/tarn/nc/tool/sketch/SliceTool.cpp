/*
 * Follows the current point of an outline and keeps the radius last reached as the result. A step
 * that ends above the slice height answers false, which ends the walk; a line or an arc then gives
 * its radius at that height in place of its end radius.
 */
#include <tarn/nc/tool/detail/SketchArc.h>
#include <tarn/nc/tool/sketch/SliceTool.h>

#include <algorithm>

namespace Tarn::ToolSketching {

SliceTool::SliceTool(double zSlice) : m_zSlice(zSlice) {}

bool SliceTool::horizontalTo(double radius) {
  TARN_EXPECTS(radius >= 0);
  m_zRadius = m_radius = radius;
  return m_z <= m_zSlice;
}

bool SliceTool::verticalTo(double dz) {
  TARN_EXPECTS(dz >= 0);
  m_zRadius = m_radius;
  m_z += dz;
  return m_z <= m_zSlice;
}

bool SliceTool::linearTo(double radius, double dz) {
  TARN_EXPECTS(radius >= 0);
  TARN_EXPECTS(dz >= 0);
  // A step that ends in the slice is taken, as a vertical one is: a level step there then gives its end radius.
  if (m_z + dz > m_zSlice) {
    // From radius 2 at height 0 to radius 4 at height 4, a slice at 1 gives lerp(2, 4, 0.25) =
    // 2.5. The clamp gives the start radius for a slice below the start, and a step with almost no
    // rise is not divided by.
    m_zRadius = dz < Math::EPSILON ? radius : std::lerp(m_radius, radius, std::clamp((m_zSlice - m_z) / dz, 0.0, 1.0));
    return false;
  }
  m_zRadius = m_radius = radius;
  m_z += dz;
  return true;
}

bool SliceTool::circularTo(double radius, double sweep, double startAngle) {
  return follow({{m_radius, m_z}, radius, sweep, startAngle, SketchArc::CCW});
}

bool SliceTool::circularCWTo(double radius, double sweep, double startAngle) {
  return follow({{m_radius, m_z}, radius, sweep, startAngle, SketchArc::CW});
}

bool SliceTool::follow(const SketchArc& arc) {
  if (arc.isEmpty()) {
    return true;
  }
  const Vector2D end = arc.getEnd();
  m_radius = end.x;
  m_z = end.y;
  const bool crosses = m_z > m_zSlice;
  m_zRadius = crosses ? std::max(arc.getRadiusAt(m_zSlice), 0.0) : m_radius;
  return !crosses;
}

}  // namespace Tarn::ToolSketching
