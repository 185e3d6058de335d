/*
 * Redraws and turns the outlines of a turning tool, and works out the transforms that place a
 * model of its holder or tilt its insert. The functions that change the tool redraw it, which
 * replaces its earlier outlines; where they mirror and rotate it afterwards, the order of these
 * steps decides the sign of the angle. The model functions leave the tool as it is and share one
 * chain of steps between cutting point and model, which placeHolder inverts. A tool set upside
 * down is mirrored in its outlines, but turned over for a model.
 */
#include <tarn/nc/tool/Tool3DGeometry.h>
#include <tarn/nc/tool/detail/Placement.h>
#include <tarn/nc/tool/orientation/ToolOrientation.h>
#include <tarn/nc/tool/orientation/TurningToolOrientation.h>
#include <tarn/nc/values/NCContext.h>

namespace Tarn {
namespace {

bool isSetUpsideDown(const NCTool& tool, bool use3D) {
  return isSetUpsideDown(tool.getTurningParameterization(), tool.getSpindleDirection(), use3D);
}

/// In radians.
double getToolAngle(const NCTool& tool) { return Math::toRadians(tool.getTurningParameterization().toolAngle); }

/// By how much the drawing has to be turned so that the tool stands at its angle once it is set.
double getSignedToolAngle(const NCTool& tool, double angle, bool use3D) {
  // In radians. The sign allows for the mirror that follows the drawing: a reflection reverses the
  // sense of a turn, so a tool that is upside down at 30 degrees is drawn at -30, and the mirror
  // brings it to 30.
  return (getToolAngle(tool) + angle) * (isSetUpsideDown(tool, use3D) ? -1 : 1);
}

void mirrorIfUpsideDown(NCTool& tool, bool use3D) {
  if (isSetUpsideDown(tool, use3D)) {
    tool.mirrorTurningProfilesX();
  }
}

Transform3D getTurnOver(const NCTool& tool, bool use3D) {
  const bool across = tool.getType() == ToolGeometry::TOOL_TURNING_GROOVING && holdsInsertAcross(tool.getHolderType());
  const double degrees = use3D                        ? tool.getTurningParameterization().orientationAngle
                         : tool.getSpindleDirection() ? 0
                                                      : 180;
  return turnAbout(across ? Vector3D::X : Vector3D::Z, degrees);
}

/// Carries a holder's model to the cutting point, whose frame has these X and Y axes.
Transform3D placeHolder(const NCTool& tool, const Tool3DGeometry& model, bool use3D, const Vector3D& x,
                        const Vector3D& y) {
  // The chain begins at the cutting point, after the change to the axes `x` and `y`, and ends with
  // the model's attach transform. The inverse runs the whole way back, which is the direction that
  // places the model.
  return compose(ToolOrientation::getGeometryToCuttingPointTransformWithSetupOrientation(tool, model, use3D),
                 Transform3D(Matrix3x3::getByXY(x, y)))
      .inverse();
}

}  // namespace

void ToolOrientation::applyToolAngleTo2DProfile(NCTool& tool, Vector3D& origin, double angle, bool use3DOrientation) {
  if (tool.toolOriginAtTipCenter()) {
    tool.GetRotatedTurningOriginAboutInsertCenter(getSignedToolAngle(tool, angle, use3DOrientation), origin);
    tool.updateTurningCutterProfile(false, 0, false);
  } else {
    // Redrawn first, so that the origin read next is that of the unturned drawing. An origin of
    // (2, -3) gives (-2, 3).
    tool.updateTurningCutterProfile(false, 0, false);
    origin = Vector3D::getFromVector(-tool.getTurningOrigin());
  }
}

void ToolOrientation::orient2DToolForSetupMachining(NCTool& tool, bool use3DOrientation, double angle, bool mirrorX,
                                                    bool mirrorY) {
  // The tip tangent point of a general or boring tool depends on its angle, so it is turned while it is drawn.
  const bool turnedFirst = tool.toolOriginAtTipCenter();
  tool.updateTurningCutterProfile(false, turnedFirst ? getSignedToolAngle(tool, angle, use3DOrientation) : 0, false);
  mirrorIfUpsideDown(tool, use3DOrientation);
  tool.mirrorTurningProfilesY();
  if (!turnedFirst) {
    // Negative because the Y mirror has already reversed the sense of turning. Both routes agree:
    // a tool upside down at 30 degrees is turned to -30 here, while one turned as it is drawn
    // starts at -30, comes to 30 by the X mirror and back to -30 by the Y mirror.
    tool.rotate(-(getToolAngle(tool) + angle));
  }
  if (mirrorX) {
    tool.mirrorTurningProfilesX();
  }
  if (mirrorY) {
    tool.mirrorTurningProfilesY();
  }
}

void ToolOrientation::orient2DToolForSetupToolLibrary(NCTool& tool, bool use3DOrientation) {
  tool.updateTurningCutterProfile(true, 0, false);
  mirrorIfUpsideDown(tool, use3DOrientation);
  tool.rotate(getToolAngle(tool));
  const ToolGeometry::TurningParameterization& p = tool.getTurningParameterization();
  // The tip tangent point was found for the unturned drawing and has only been carried along by
  // the turn, so it is found again. With a tool angle of 0 nothing has turned.
  if (tool.toolOriginAtTipCenter() && p.toolAngle != 0 && p.turningOriginMode == ToolGeometry::ORIGIN_TIP_TANGENT) {
    tool.updateTipTangent();
  }
}

double ToolOrientation::getProfileAngle(const ToolGeometry& tool, double angle, bool mirrored) {
  const double rest = std::fmod(Math::toDegrees(angle) + tool.getTurningParameterization().toolAngle, 360);
  // The remainder lies between -360 and 360 and has the sign of the sum, so one full turn is
  // enough to correct it: 300 becomes -60, and a sum of -480 leaves -120, which becomes 240.
  const double degrees = rest >= 270 ? rest - 360 : rest < -90 ? rest + 360 : rest;
  // Not wrapped again, so a mirrored angle lies in (-90, 270]: -90 gives 270.
  return mirrored ? 180 - degrees : degrees;
}

ToolProfile ToolOrientation::getProfileOrientedForJobWriter(const ToolProfile& profile, const Vector2D& origin,
                                                            double angle, bool skipMirrorY, bool mirrorX) {
  ToolProfile oriented = profile;
  oriented.offsetProfile(-origin);
  oriented.rotateProfile(Math::toRadians(mirrorX ? -angle : angle));
  if (!skipMirrorY) {
    oriented.mirrorYProfile();
  }
  if (mirrorX) {
    oriented.mirrorXProfile();
  }
  return oriented;
}

Transform3D ToolOrientation::getGeometryToCuttingPointTransformWithSetupOrientation(const NCTool& tool,
                                                                                    const Tool3DGeometry& model,
                                                                                    bool use3DOrientation) {
  const ToolGeometry::TurningParameterization& p = tool.getTurningParameterization();
  const Transform3D attach = model.getAttachTransform(tool.getUnit());
  const Vector3D offset = tool.calculateInsertOffsetForTransform(attach, p, use3DOrientation);
  Transform3D transform;
  // The steps are listed in the order in which they act, since each is composed after those before
  // it. The offset changes axes on the way: (1, 2, 3) becomes a move by (1, 3, -2).
  for (const Transform3D& step : {getTurnOver(tool, use3DOrientation), moveBy({offset.x, offset.z, -offset.y}),
                                  turnAbout(Vector3D::Y, tool.getInsertSideAngle(attach, p, use3DOrientation)),
                                  Transform3D(Matrix3x3::getByXY(Vector3D::Y, Vector3D::Z)), attach}) {
    transform = compose(step, transform);
  }
  return transform;
}

Matrix4x4 ToolOrientation::get3DHolderTransform(const NCTool& tool, const Tool3DGeometry& model,
                                                bool use3DOrientation) {
  NCTool upright = tool;
  // The spindle direction makes getTurnOver give 0 degrees in 2D, and the orientation angle below
  // does so in 3D, so both have to be set. Only the copy is changed.
  upright.setSpindleDirection(true);
  upright.getTurningParameterization().toolAngle = 0;
  upright.getTurningParameterization().orientationAngle = 0;
  return Matrix4x4(placeHolder(upright, model, use3DOrientation, Vector3D::X, -Vector3D::Z));
}

Matrix4x4 ToolOrientation::get3DHolderSetupTransform(const NCTool& tool, const Tool3DGeometry& model,
                                                     const Matrix4x4& setup, bool use3DOrientation) {
  const Vector3D x = use3DOrientation ? Vector3D::Z : Vector3D::X;
  return Matrix4x4(compose(setup.toTransform3D(), placeHolder(tool, model, use3DOrientation, x, -Vector3D::Y)));
}

Matrix4x4 ToolOrientation::orientFrameForSetup(Matrix4x4 frame, bool flip, double angle) {
  // Negating both y and z is a half turn about X and no mirror, so the handedness is kept.
  constexpr Matrix3x3 TURN_OVER = Matrix3x3::getScale(1, -1, -1);
  const Matrix3x3 set = Matrix3x3::getAxisRotation(-Vector3D::Y, angle) * (flip ? TURN_OVER : Matrix3x3());
  return frame * Matrix4x4(set * NCContext::getZX2XYTransform().getTranspose() * TURN_OVER);
}

Matrix4x4 ToolOrientation::getInsertAlignmentTransform(const Transform3D& transform) {
  // An x angle of a quarter turn counts as no tilt: 97 degrees about X leave a turn of 7. The z
  // angle is dropped.
  const Vector3D angles = transform.getLinear().getEulerXYZAngles();
  return Matrix4x4::getYRotation(angles.y) * Matrix4x4::getXRotation(angles.x - Math::HALF_PI);
}

Matrix4x4 ToolOrientation::getInsertAlignmentTransformForTool(const NCTool& tool, const Transform3D& transform,
                                                              bool use3DOrientation) {
  const Vector3D angles = transform.getLinear().getEulerXYZAngles();
  // The difference is taken the other way round than in getInsertAlignmentTransform: 97 degrees
  // give -7, or 7 for a tool that is upside down.
  const double tilt = (Math::HALF_PI - angles.x) * (isSetUpsideDown(tool, use3DOrientation) ? -1 : 1);
  const Matrix3x3 axes = Matrix3x3::getAxisRotation(Vector3D::Y, getToolAngle(tool));
  const Vector3D x = axes.getRight();
  const Vector3D z = axes.getForward();
  return Matrix4x4(use3DOrientation ? Matrix3x3::getAxisRotation(x, angles.y) * Matrix3x3::getAxisRotation(z, tilt)
                                    : Matrix3x3::getAxisRotation(z, -angles.y) * Matrix3x3::getAxisRotation(x, tilt));
}

Transform3D ToolOrientation::transformFor3DOrientation(const ToolOrientationParameterization& p) {
  const auto* turning = dynamic_cast<const TurningOrientationParameterization*>(&p);
  return turning ? TurningToolOrientation::calculateTransformFromEngagementToUncompensatedOrientation(*turning, true)
                 : Transform3D();
}

}  // namespace Tarn
