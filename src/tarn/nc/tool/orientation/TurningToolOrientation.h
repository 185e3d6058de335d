#pragma once

#include <tarn/nc/tool/component/TurningTool.h>
#include <tarn/nc/tool/orientation/TurningOrientationParameterization.h>

namespace Tarn {

class NCTool;

/// Assembles a turning tool and sets it in the machine, whose turning plane is XZ, one ToolOrientationState at a time.
///
/// The components are wrapped, never changed, so the same ones can be set any number of ways. With `use3DOrientation`
/// the tilt of attach frames and the 3D angles count; without it the tool stays in the turning plane. A frame that a
/// component lacks throws std::out_of_range.
class TARN_API TurningToolOrientation {
 public:
  using AssembledTool = TurningTool<ToolOrientationState::ASSEMBLY>;
  using EngagedTool = TurningTool<ToolOrientationState::ENGAGEMENT>;
  using UncompensatedTool = TurningTool<ToolOrientationState::UNCOMPENSATED>;
  using CompensatedTool = TurningTool<ToolOrientationState::COMPENSATION>;

  /// At the origin, with its X axis along +Z and its Z axis along +Y.
  static Frame getSetupFrame();
  /// As seen in the turning plane.
  static Point2D getZXCoordinates(const Point3D& point) { return {point.z, point.x}; }
  static Vector2D getZXCoordinates(const Vector3D& vector) { return {vector.z, vector.x}; }

  // The whole tool.

  static AssembledTool convertFromComponentToAssemblyOrientation(const TurningToolComponents& components,
                                                                 bool use3DOrientation);
  /// The tool block is fastened to the turned holder anew, at its attach frame with any tilt that has.
  static EngagedTool convertFromAssemblyToEngagementOrientation(const AssembledTool& tool, bool use3DOrientation);
  static UncompensatedTool convertFromEngagementToUncompensatedOrientation(const EngagedTool& tool,
                                                                           const TurningOrientationParameterization& p,
                                                                           bool use3DOrientation);
  /// Only a ParameterizedInsert has points to compensate for; a tool with another insert stays where it is.
  static CompensatedTool convertFromUncompensatedToCompensationOrientation(const UncompensatedTool& tool,
                                                                           ToolGeometry::CompensationMode mode);

  static EngagedTool convertFromComponentToEngagementOrientation(const TurningToolComponents& components,
                                                                 bool use3DOrientation);
  static CompensatedTool convertFromComponentToCompensationOrientation(const TurningToolComponents& components,
                                                                       const TurningOrientationParameterization& p,
                                                                       ToolGeometry::CompensationMode mode,
                                                                       bool use3DOrientation);

  // The transforms of the single steps.

  /// Lays the insert's compensation frame on the setup frame.
  static Transform3D calculateTransformForInsertFromComponentToAssemblyOrientation(
      const TurningToolComponents& components);
  /// These lay the part's attach frame on `target`. Without a tool block the second is the identity.
  static Transform3D calculateTransformForHolderFromComponentToAssemblyOrientation(
      const TurningToolComponents& components, const Frame& target, bool use3DOrientation);
  static Transform3D calculateTransformForToolBlockFromComponentToAssemblyOrientation(
      const TurningToolComponents& components, const Frame& target, bool use3DOrientation);

  static Transform3D calculateTransformFromEngagementToUncompensatedOrientation(
      const TurningOrientationParameterization& p, bool use3DOrientation);

  /// `insertTransform` carries the insert from its own coordinates to UNCOMPENSATED. A value that is no mode counts as
  /// the tip tangent point.
  static Transform3D calculateTransformFromUncompensatedToCompensationOrientation(
      const TurningToolComponents& components, const Transform3D& insertTransform, ToolGeometry::CompensationMode mode);
  static Transform3D transformForCompensationMode(const Transform3D& insertTransform, const EngagedTool& tool,
                                                  ToolGeometry::CompensationMode mode);

  // The same from an NC tool, which must be a turning tool. Each call builds its components anew.

  static Transform3D calculateTransformFromAssemblyToUncompensatedOrientation(
      const NCTool& tool, const TurningOrientationParameterization& p, bool use3DOrientation);
  static Transform3D transformForInsertFromComponentToUncompensatedOrientation(
      const NCTool& tool, const TurningOrientationParameterization& p, bool use3DOrientation);
  static Transform3D transformForHolderFromComponentToUncompensatedOrientation(
      const NCTool& tool, const TurningOrientationParameterization& p, bool use3DOrientation);

  /// These go on to move the tip centre of a general or boring tool to the origin, and the insert centre of any other.
  static Transform3D transformForInsertFromComponentToToolOriginCompensationOrientation(
      const NCTool& tool, const TurningOrientationParameterization& p, bool use3DOrientation);
  static Transform3D transformForHolderFromComponentToToolOriginCompensationOrientation(
      const NCTool& tool, const TurningOrientationParameterization& p, bool use3DOrientation);

  /// Where the tool is mounted, as seen from its programmed point, once it is set by its own angles with
  /// `contextAngle`, in radians, added to its tool angle.
  static Frame getCompensatedReferenceFrame(const NCTool& tool, double contextAngle, bool use3DOrientation);
};

}  // namespace Tarn
