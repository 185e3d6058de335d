#pragma once

#include <tarn/geometry/FacetStream.h>

#include <span>

namespace Tarn {

/// Makes the caps and the wall of an outline that is extruded along Z, and sends each as one batch.
///
/// An outline is closed from its last point to its first. It may run either way round, be concave, repeat points and
/// touch itself. Caps and wall of the same points meet edge to edge, even if the outline crosses itself; the caps then
/// overlap. Fewer than three distinct points give no facets. Both calls answer false, and send nothing, when a point
/// is not finite.
class TARN_API Triangulator : public FacetStreamFilter {
 public:
  using FacetStreamFilter::FacetStreamFilter;

  /// The inside of the outline at the height `z`, facing +Z or, with `facingDown`, -Z.
  bool triangulate(double z, std::span<const Vector2D> vertices, bool facingDown);

  /// The wall between two heights, given in any order. It faces away from the inside of the outline if `facingOut`,
  /// and else into it, as the wall of a hole does. Where the outline is curved the normals follow its tangents.
  bool triangulateWall(double z0, double z1, std::span<const PointTangent2D> points, bool facingOut);
};

}  // namespace Tarn
