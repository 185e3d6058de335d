#pragma once

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/profile/ToolProfile3D.h>

namespace Tarn {

/// Finds the tip tangent point of a general or boring tool: where the two tangents to its corner radius that run along
/// the machine's axes meet. Where the corner radius touches only one of them, it is the point of contact.
class TARN_API TurningToolTipTangent {
 public:
  /// The corners of a box, as Region::getCornerCCW numbers them.
  enum Corner { LOWER_LEFT, LOWER_RIGHT, UPPER_RIGHT, UPPER_LEFT };

  /// For the tip centre and corner radius of `p`; (0, 0) when the tip is the outermost point in no direction.
  static Point2D calculate(ToolGeometry::Type type, const ToolGeometry::TurningToolParameterization& p,
                           const ToolProfile& profile);

  /// The same in space, along the X and Z axes; failing that, the outermost point that is nearest to the tip.
  /// `tipCentre` and `profile` are already placed; `insertCentre` is yet to be placed by `transform`.
  static Point3D calculate3D(ToolGeometry::Type type, ToolGeometry::InsertType insertType,
                             ToolGeometry::TurningToolParameterization::InsertHand insertHand,
                             ToolGeometry::HolderType holderType, double radius, Point3D tipCentre,
                             const ToolProfile3D& profile, const Point3D& insertCentre, const Transform3D& transform);
};

}  // namespace Tarn
