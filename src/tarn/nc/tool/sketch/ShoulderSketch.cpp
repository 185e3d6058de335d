/*
 * Splits one walk between two receivers by its current segment: the steps of the shoulder go to
 * the wrapped sketch, and those of other segments to a collector. Queries for height and radius go
 * to the same receiver as the steps, so a pen in the flute or the shoulder reads back the point it
 * has just drawn.
 */
#include <tarn/nc/tool/sketch/ShoulderSketch.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>

namespace Tarn {

double ShoulderSketch::getZ() const { return isInShoulder() ? m_sketch->getZ() : m_fluteDimension.getZ(); }

double ShoulderSketch::getRadius() const {
  return isInShoulder() ? m_sketch->getRadius() : m_fluteDimension.getRadius();
}

void ShoulderSketch::setSegment(ToolGeometry::ToolSegment segment) {
  // A probe begins with its tip, in place of a flute.
  segment = std::max(segment, ToolGeometry::TOOL_FLUTE);
  if (segment == m_segment) {
    return;
  }
  // Segments only go forward. A walk may pass from the flute to a later segment, and then m_sketch
  // gets nothing.
  TARN_EXPECTS(segment > m_segment);
  if (segment == ToolGeometry::TOOL_SHOULDER) {
    TARN_CHECK(Math::isZero(m_sketch->getZ() - m_fluteDimension.getZ()),
               "EXPECTS:Math::areSame(m_sketch->getZ(), m_fluteDimension.getZ())");
    // Goes to m_sketch directly, because getReceiver() still answers the collector until m_segment
    // changes below.
    m_sketch->horizontalTo(std::max(m_fluteDimension.getRadius(), 0.0));
  }
  m_segment = segment;
}

bool ShoulderSketch::horizontalTo(double radius) { return getReceiver().horizontalTo(radius); }

bool ShoulderSketch::verticalTo(double dz) { return getReceiver().verticalTo(dz); }

bool ShoulderSketch::linearTo(double radius, double dz) { return getReceiver().linearTo(radius, dz); }

bool ShoulderSketch::circularTo(double radius, double sweep, double startAngle) {
  return getReceiver().circularTo(radius, sweep, startAngle);
}

bool ShoulderSketch::circularCWTo(double radius, double sweep, double startAngle) {
  return getReceiver().circularCWTo(radius, sweep, startAngle);
}

}  // namespace Tarn
