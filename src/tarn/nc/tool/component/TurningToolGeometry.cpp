/*
 * Runs the same two checks for the flat and the spatial geometry, and leaves their outlines and
 * facets as default construction made them.
 */
#include <tarn/nc/tool/component/TurningToolGeometry.h>

namespace Tarn {
namespace {

using Parameters = ToolGeometry::TurningToolParameterization;

void checkTurningTool(ToolGeometry::Type type, const Parameters& toolParameterization) {
  // The type is checked first, so a tool of another kind fails here whatever its parameters.
  TARN_ASSERT(ToolGeometry::isTurning(type));
  TARN_ASSERT(toolParameterization.isValid());
}

}  // namespace

TurningToolGeometry2D::TurningToolGeometry2D(ToolGeometry::Type type, const Parameters& toolParameterization) {
  checkTurningTool(type, toolParameterization);
}

TurningToolGeometry3D::TurningToolGeometry3D(ToolGeometry::Type type, const Parameters& toolParameterization) {
  checkTurningTool(type, toolParameterization);
}

}  // namespace Tarn
