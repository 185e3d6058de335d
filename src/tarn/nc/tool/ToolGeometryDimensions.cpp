// The size of a tool, measured on its outline.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/sketch/CollectToolDimension.h>
#include <tarn/nc/tool/sketch/SliceShadowTool.h>
#include <tarn/nc/tool/sketch/ToolSketching.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {
namespace {

using namespace ToolSketching;

// The outline is sketched up to the holder whatever `segment` is; the choice of what to measure is
// left to the collector.
CollectToolDimension measure(const ToolGeometry& tool, ToolGeometry::ToolSegment segment) {
  CollectToolDimension collector(segment);
  sketchTool(collector, tool, 0, ToolGeometry::TOOL_HOLDER);
  return collector;
}

double slice(auto slicer, const ToolGeometry& tool, unsigned flags, ToolGeometry::ToolSegment lastSegment) {
  sketchTool(slicer, tool, flags, lastSegment);
  return slicer.getZRadius();
}

}  // namespace

BoundingBox3D ToolGeometry::getBoundingBox(ToolSegment segment) const {
  return measure(*this, segment).getBoundingBox();
}

double ToolGeometry::getMaximumRadius(ToolSegment segment) const { return measure(*this, segment).getMaximumRadius(); }

BoundingCylinder ToolGeometry::getBoundingCylinder(ToolSegment segment) const {
  // One collector serves both values, so the outline is sketched only once.
  const CollectToolDimension size = measure(*this, segment);
  return {size.getMaximumRadius(), size.getLength()};
}

Vector3D ToolGeometry::getDimension(ToolSegment segment) const {
  // A turning tool is measured on its profile region, other tools on the sketched outline.
  return isTurning() ? Vector3D::getFromVector(getTurningRegion(segment).getDimension())
                     : measure(*this, segment).getDimension();
}

Region ToolGeometry::getTurningRegion(ToolSegment segment) const {
  TARN_ASSERT(isTurning());
  Region region;
  // Relies on the order of the segments: below TOOL_FLUTE the region stays as constructed, from
  // TOOL_FLUTE it holds the cutter, and from TOOL_HOLDER the holder as well.
  if (isTurning() && segment >= TOOL_FLUTE) {
    region = m_turningCutter.getProfileRegion();
    if (segment >= TOOL_HOLDER) {
      region.expandTo(m_turningHolder.getProfileRegion());
    }
  }
  return region;
}

double ToolGeometry::getZRadius(double z) const {
  // At the tip or below it the radius is found without a slice. The flat shapes must be tested
  // first: the corner limit of a flat end mill is 0, so the second test would return 0 for a
  // diameter of 10 instead of 5. A ball, or a corner that reaches its limit, ends in a point on
  // the axis. A bull nose of diameter 10 with corner radius 2 passes both tests and is sliced.
  if (z <= Math::EPSILON) {
    if (m_type == TOOL_FLAT_END_MILL || isDrawnAsCylinder(*this)) {
      // As the outline draws it: a diameter that is negative or NaN as 0.
      return notNegative(m_cutterDiameter) / 2;
    }
    if (m_type == TOOL_BALL_END_MILL || m_type == TOOL_LOLLIPOP_MILL || m_type == TOOL_PROBE ||
        m_cornerRadius >= getMaximumCornerRadius() - Math::EPSILON) {
      return 0;
    }
  }
  // The whole outline up to the holder takes part, so `z` may lie above the cutter.
  return slice(SliceTool(z), *this, 0, TOOL_HOLDER);
}

double ToolGeometry::getShadowZRadius(double z) const { return slice(SliceShadowTool(z), *this, 0, TOOL_HOLDER); }

double ToolGeometry::getShoulderRadius() const {
  // The closing step would lie in the slice, and end on the axis.
  return slice(SliceTool(m_shoulderLength), *this, SKETCH_NO_CLOSE, TOOL_SHOULDER);
}

double ToolGeometry::getShadowShoulderRadius() const {
  return slice(SliceShadowTool(m_shoulderLength), *this, 0, TOOL_SHOULDER);
}

}  // namespace Tarn
