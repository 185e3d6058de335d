/*
 * Builds the insert of a turning tool: an outline, a thickness and the frames that other
 * components are placed by. The constructor draws the outline from a copy of the parameters, then
 * brings outline and copy together into the insert's own coordinates, and takes the frames from
 * the copy last. Rendering extrudes the stored outline later, so it needs nothing more from the
 * tool.
 */
#include <tarn/nc/tool/component/ParameterizedInsert.h>
#include <tarn/nc/tool/detail/Placement.h>
#include <tarn/nc/tool/detail/SketchRendering.h>

namespace Tarn {
namespace {

using enum ToolGeometry::InsertType;
using Parameters = ToolGeometry::TurningParameterization;

/// What brings an insert from the way it is drawn into its own coordinates, in this order.
struct Pose {
  // The fields stand in the order in which applyPose uses them, and designated initialisers have
  // to name them in that order too.
  bool mirrorY = false;
  double degrees = 0;
  bool mirrorX = false;
};

Pose getPose(const Parameters& p, bool mirrored) {
  // Without a holder this is false whatever the hand, so the L and R shapes then take the same
  // pose as a mirrored insert.
  const bool heldAsDrawn = p.holderType != ToolGeometry::HOLDER_NONE && !mirrored;
  if (isRhombus(p)) {
    // Half the corner angle: 80 degrees gives a turn of 40, or of 180 - 40 = 140 when mirrored.
    const double half = getHalf(ToolGeometry::adjustedInsertTypeAngle(p)).getDegrees();
    return {.degrees = mirrored ? 180 - half : half};
  }
  if (p.insertType == INSERT_CUSTOM || isIsoParallelogram(p.insertType)) {
    return {.mirrorX = mirrored};
  }
  // Relies on the order of the enumerators: a type inserted between these two is posed as a
  // grooving or threading insert. INSERT_GROOVING_V lies outside the rule and falls to the default
  // below, which leaves it as drawn.
  if (p.insertType >= INSERT_GROOVING_RADIUS_1 && p.insertType <= INSERT_THREADING_8 &&
      p.insertType != INSERT_GROOVING_V) {
    return isCrossHolder(p.holderType) ? Pose{.mirrorY = true, .mirrorX = !mirrored}
                                       : Pose{.degrees = 180, .mirrorX = !mirrored};
  }
  switch (p.insertType) {
    case INSERT_ISO_L: return {.mirrorY = heldAsDrawn, .degrees = 90};
    case INSERT_ISO_R: return heldAsDrawn ? Pose{.degrees = 180} : Pose{.mirrorY = true};
    case INSERT_ISO_S: return {.mirrorY = true};
    case INSERT_ISO_T: return {.degrees = 180};
    case INSERT_ISO_W: return {.degrees = 70};
    default: return {};
  }
}

// Outline and parameters must go through the same steps, or the frames taken from the parameters
// would no longer sit on the outline. The order counts as well: a mirror followed by a turn of 90
// degrees does not give the same result as the turn followed by the mirror.
void applyPose(const Pose& pose, ToolProfile& profile, Parameters& p) {
  if (pose.mirrorY) {
    profile.mirrorYProfile();
    p.mirrorY();
  }
  const double angle = Math::toRadians(pose.degrees);
  profile.rotateProfile(angle);
  p.rotate(Vector2D::M2(angle));
  if (pose.mirrorX) {
    profile.mirrorXProfile();
    p.mirrorX();
  }
}

Frame toFrame(const Point2D& point) { return *Frame::make({point.x, point.y, 0}, Vector3D::X, Vector3D::Z); }

}  // namespace

ParameterizedInsert::ParameterizedInsert(const ToolGeometry& tool, double tolerance)
    : m_tolerance(tolerance),
      m_thickness(tool.getTurningParameterization().getAdjustedInsertThickness(tool.getUnit())),
      m_insertType(tool.getInsertType()),
      m_insertHand(tool.getTurningParameterization().getInsertHand()) {
  const bool mirrored = m_insertHand == Parameters::INSERT_HAND_MIRRORED;
  Parameters p = tool.getTurningParameterization();
  // Replaces the tool's hand in the copy before the outline is drawn, so a neutral tool is drawn
  // here as 'L' or 'R'.
  p.hand = mirrored ? 'R' : 'L';
  ToolGeometry::createTurningCutterProfile(p, m_profile);
  applyPose(getPose(p, mirrored), m_profile, p);
  initialiseGeneralFrames(p);
  initialiseReferenceAndCompensationFrames(tool.getType(), p);
}

void ParameterizedInsert::writeSegments(ToolSegmentStream& stream) const {
  // The depth is negative because the body lies below the rake face: a thickness of 4 extrudes
  // from z = 0 to z = -4.
  renderSketch(stream, m_tolerance,
               [&](TurningToolRenderSketchAdapter& sketch) { sketch.renderInsert(m_profile, -m_thickness); });
}

void ParameterizedInsert::initialiseGeneralFrames(const Parameters& p) {
  // Assigns the whole map, so it has to run before the reference and compensation frames are
  // added. Tip points are taken relative to the attach point, which becomes the origin: a tip at
  // (12, 3) with the attach point at (8, 1) gives (4, 2, 0).
  m_frames = {{ToolFrame::INSERT_CENTER, Frame()},
              {ToolFrame::TIP, toFrame(p.tipPoint - p.attachPoint)},
              {ToolFrame::REFERENCE_TIP, toFrame(p.getReferenceTipPoint() - p.attachPoint)},
              {ToolFrame::TIP_CENTER, toFrame(p.tipCenterPoint - p.attachPoint)},
              {ToolFrame::REFERENCE_TIP_CENTER, toFrame(p.getReferenceTipCenterPoint() - p.attachPoint)},
              {ToolFrame::LEFT, toFrame(p.secondEdgePoint)},
              {ToolFrame::RIGHT, toFrame(p.firstEdgePoint)}};
}

void ParameterizedInsert::initialiseReferenceAndCompensationFrames(ToolGeometry::Type type, const Parameters& p) {
  // Both frames are the identity unless a case below turns them. A cross angle turns the
  // compensation alone, while use of the obtuse corner turns both alike.
  Frame reference;
  Frame compensation;
  if (isGroovingOrThreading(type)) {
    compensation = compensation.transformedBy(turnAbout(-Vector3D::Z, getCrossAngle(p)));
  } else if (p.useDiamondInsertObtuseAngle()) {
    const Angle angle = m_insertHand == Parameters::INSERT_HAND_MIRRORED ? Angle::fromDegrees(180)
                                                                         : ToolGeometry::adjustedInsertTypeAngle(p);
    reference = compensation = reference.transformedBy(turnAbout(Vector3D::Z, angle));
  }
  m_frames.emplace(ToolFrame::INSERT_COMPENSATION, compensation);
  m_frames.emplace(ToolFrame::INSERT_REFERENCE, reference);
}

}  // namespace Tarn
