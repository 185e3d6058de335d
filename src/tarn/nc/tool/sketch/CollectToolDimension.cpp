/*
 * Follows an outline without drawing it, keeping the point reached and the extreme radii met.
 * Level and sloping steps go through linearTo and arcs through follow, and both record radii in
 * widen. Once setSegment names a part beyond the last one wanted, steps change nothing and answer
 * false, so the measures stay those of the wanted parts.
 */
#include <tarn/nc/tool/detail/SketchArc.h>
#include <tarn/nc/tool/sketch/CollectToolDimension.h>

#include <algorithm>

namespace Tarn::ToolSketching {

void CollectToolDimension::setSegment(ToolGeometry::ToolSegment segment) {
  TARN_EXPECTS(segment >= m_currentSegment);
  m_currentSegment = segment;
}

bool CollectToolDimension::horizontalTo(double radius) { return CollectToolDimension::linearTo(radius, 0); }

bool CollectToolDimension::verticalTo(double dz) {
  TARN_EXPECTS(dz >= 0);
  // No call to widen, since the radius stays the one that an earlier step recorded.
  if (isCollecting()) {
    m_z += dz;
  }
  return isCollecting();
}

bool CollectToolDimension::linearTo(double radius, double dz) {
  TARN_EXPECTS(radius >= 0);
  TARN_EXPECTS(dz >= 0);
  if (isCollecting()) {
    m_radius = radius;
    m_z += dz;
    widen(radius);
  }
  return isCollecting();
}

bool CollectToolDimension::circularTo(double radius, double sweep, double startAngle) {
  return follow({{m_radius, m_z}, radius, sweep, startAngle, SketchArc::CCW});
}

bool CollectToolDimension::circularCWTo(double radius, double sweep, double startAngle) {
  return follow({{m_radius, m_z}, radius, sweep, startAngle, SketchArc::CW});
}

BoundingBox3D CollectToolDimension::getBoundingBox() const {
  return {{-m_maximumRadius, -m_maximumRadius, 0}, {m_maximumRadius, m_maximumRadius, m_z}};
}

void CollectToolDimension::widen(double radius) {
  m_maximumRadius = std::max(m_maximumRadius, radius);
  m_minimumRadius = std::min(m_minimumRadius, radius);
}

bool CollectToolDimension::follow(const SketchArc& arc) {
  if (isCollecting() && !arc.isEmpty()) {
    const Vector2D end = arc.getEnd();
    m_radius = end.x;
    m_z = end.y;
    widen(end.x);
    widen(arc.getMiddle().x);
    // Ends and middle can miss the widest point: an arc of radius 5 that starts on the axis at
    // 3π/2 and sweeps 3π/4 ends at radius 3.54 and has its middle at 4.62, but reaches 5.
    if (const auto bulge = arc.getBulge()) {
      widen(bulge->x);
    }
  }
  return isCollecting();
}

}  // namespace Tarn::ToolSketching
