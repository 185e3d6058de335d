#pragma once

#include <tarn/nc/tool/render/ToolRenderSegment.h>
#include <tarn/utils/math/Boundary3D.h>

namespace Tarn {

/// Checks of a rendered tool, for tests.
///
/// The checks of normals cast a ray from each vertex of each facet that has an area, and fail when one runs into a
/// facet that faces it. So they suit convex bodies, and do not notice a body that is inside out as a whole. They expect
/// a segment that is not empty, and take time quadratic in its size.
class TARN_API ToolRenderSegmentValidator {
 public:
  /// Casts along the normal that follows from the winding.
  static bool checkFacetNormals(const ToolRenderSegment& segment);
  /// Casts along the normal that the vertex carries.
  static bool checkVertexNormals(const ToolRenderSegment& segment);

  /// Whether each point of the profile lies within `tolerance` of some vertex.
  static bool checkProfileMatches(const ToolRenderSegment& segment, const Boundary3D& profile, double tolerance);
};

}  // namespace Tarn
