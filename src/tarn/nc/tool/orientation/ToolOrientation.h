#pragma once

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/orientation/TurningOrientationParameterization.h>
#include <tarn/utils/math/Matrix4x4.h>
#include <tarn/utils/math/Transform2D.h>

namespace Tarn {

class ToolingComponent;

/// Turns the outlines of a turning tool, or the host's model of its holder, the way that each consumer needs them.
///
/// With `use3DOrientation` the tool's orientation angle tells whether it is set upside down, and where that matters an
/// angle other than 0 or 180 throws NotSupportedException. Without it a counter-clockwise spindle tells. An `angle` is
/// in radians unless stated, and is added to the tool angle.
class TARN_API ToolOrientation {
 public:
  // Outlines.

  /// Redraws the tool unturned, and sets `origin` to the way from its turning origin to (0, 0). For a general or boring
  /// tool that is the turning origin which it has when turned.
  static void applyToolAngleTo2DProfile(NCTool& tool, Vector3D& origin, double angle, bool use3DOrientation);
  /// Redraws the tool as it stands at the workpiece, without a round shank. The mirrors are applied last.
  static void orient2DToolForSetupMachining(NCTool& tool, bool use3DOrientation, double angle, bool mirrorX,
                                            bool mirrorY);
  /// Redraws the tool as a library shows it: with its shank, turned by its tool angle.
  static void orient2DToolForSetupToolLibrary(NCTool& tool, bool use3DOrientation);

  /// The sum of the angles in degrees, in [-90, 270); if `mirrored`, 180 less that.
  static double getProfileAngle(const ToolGeometry& tool, double angle, bool mirrored);
  /// The profile with `origin` moved to (0, 0), turned by `angle` degrees (back, with `mirrorX`), then mirrored.
  static ToolProfile getProfileOrientedForJobWriter(const ToolProfile& profile, const Vector2D& origin, double angle,
                                                    bool skipMirrorY, bool mirrorX);

  // The host's models.

  /// Relates the coordinates of a holder's model to those of the cutting point, for the tool as it is set.
  static Transform3D getGeometryToCuttingPointTransformWithSetupOrientation(const NCTool& tool,
                                                                            const Tool3DGeometry& model,
                                                                            bool use3DOrientation);
  /// Places the model about the cutting point of the tool when that is upright and has no tool angle.
  static Matrix4x4 get3DHolderTransform(const NCTool& tool, const Tool3DGeometry& model, bool use3DOrientation);
  /// Places the model about the cutting point of the tool as it is set, in the frame `setup`.
  static Matrix4x4 get3DHolderSetupTransform(const NCTool& tool, const Tool3DGeometry& model, const Matrix4x4& setup,
                                             bool use3DOrientation);
  /// The frame for a tool's drawing within `frame`: laid into the turning plane, turned over about X if `flip`, and
  /// turned about -Y by `angle` alone.
  static Matrix4x4 orientFrameForSetup(Matrix4x4 frame, bool flip, double angle);

  /// The tilt of an insert in the seat that `transform` describes, without its turn in the plane.
  static Matrix4x4 getInsertAlignmentTransform(const Transform3D& transform);
  /// The same about the axes of the tool as it is set.
  static Matrix4x4 getInsertAlignmentTransformForTool(const NCTool& tool, const Transform3D& transform,
                                                      bool use3DOrientation);

  /// All turns of a TurningOrientationParameterization; the identity for parameters of another kind.
  static Transform3D transformFor3DOrientation(const ToolOrientationParameterization& p);

  /// These are always the identity.
  static Transform3D getRelativeTransform(const ToolingComponent&, const ToolingComponent&) { return {}; }
  static Transform2D getRelative2DTransform(const ToolingComponent&, const ToolingComponent&) { return {}; }
};

}  // namespace Tarn
