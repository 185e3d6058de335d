/*
 * Turns the parameters of a turning tool into the named frames of its holder, and builds the
 * holder that stands in when a tool has none. The unit, the parameters and the seat angle must be
 * in place before initialiseFrames runs, since the frames are worked out from them. Points of the
 * drawing, mirrored first if the tool has a hand, go through toFrame, which lifts them onto the
 * face of the head.
 */
#include <tarn/nc/tool/component/ParameterizedHolder.h>
#include <tarn/nc/tool/detail/Placement.h>

namespace Tarn {
namespace {

/// A holder with a hand is the mirror image of its drawing.
Point2D mirror(const Point2D& point) { return {-point.x, point.y}; }

Point2D getSeat(const ToolGeometry::TurningParameterization& p) {
  if (p.hand != 'N') {
    return mirror(p.attachPoint);
  }
  if (isParallelogram(p) || p.insertType == ToolGeometry::INSERT_ISO_L) {
    TARN_CHECK(p.holderType != ToolGeometry::HOLDER_NONE, "Tools with no holder should be forced to hand R.");
    // Puts the seat at the mirror image of x = 0 in the upright line through the tip centre: a tip
    // centre at x = 3 gives x = 6.
    return {2 * p.tipCenterPoint.x, p.attachPoint.y};
  }
  return p.attachPoint;
}

}  // namespace

Transform3D ParameterizedHolder::calculateTransformFromAssemblyToEngagementOrientation(bool) const {
  return turnAbout(Vector3D::Y, m_attachFrameRotationAngle);
}

void ParameterizedHolder::initialiseFrames(const ToolGeometry& tool) {
  initialiseGeneralFrames();
  initialiseReferenceAndAttachFrames(tool.getType());
}

void ParameterizedHolder::initialiseGeneralFrames() {
  const ToolGeometry::TurningParameterization& p = m_parameters;
  const bool neutral = p.hand == 'N';
  m_frames.emplace(ToolFrame::MACHINING_ORIENTATION, Frame::makeFromAxisAndHint({}, -Vector3D::X, Vector3D::Z));
  // Mirroring swaps the sides, so with a hand the left frame comes from the right point: head
  // points at x = -10 and x = 15 give HEAD_LEFT x = -15 and HEAD_RIGHT x = 10.
  m_frames.emplace(ToolFrame::HEAD_LEFT, toFrame(neutral ? p.headLeftPoint : mirror(p.headRightPoint), -Vector3D::X));
  m_frames.emplace(ToolFrame::HEAD_RIGHT, toFrame(neutral ? p.headRightPoint : mirror(p.headLeftPoint), -Vector3D::X));
}

void ParameterizedHolder::initialiseReferenceAndAttachFrames(ToolGeometry::Type type) {
  // Grooving and threading seats take the cross angle; the turn to the engagement orientation uses
  // the member for them too.
  const Angle angle =
      isGroovingOrThreading(type) ? Angle::fromDegrees(getCrossAngle(m_parameters)) : m_attachFrameRotationAngle;
  m_frames.emplace(ToolFrame::HOLDER_REFERENCE, Frame());
  m_frames.emplace(ToolFrame::HOLDER_ATTACH_FOR_INSERT,
                   toFrame(getSeat(m_parameters), Matrix3x3::getAxisRotation(Vector3D::Y, angle) * -Vector3D::X));
}

Frame ParameterizedHolder::toFrame(const Point2D& point, const Vector3D& xAxis) const {
  const Point3D origin(point.x, m_parameters.getAdjustedHeadThickness(m_unit), point.y);
  // An angle of the tool that is not a number leaves no axis, and any axis square to Y stands in for it.
  const std::optional<Frame> frame = Frame::make(origin, xAxis, Vector3D::Y);
  return frame ? *frame : Frame::makeFromAxisAndHint(origin, xAxis, Vector3D::Y);
}

NullParameterizedHolder::NullParameterizedHolder(ToolGeometry::Type type,
                                                 const ToolGeometry::TurningParameterization& p) {
  TARN_EXPECTS(ToolGeometry::isTurning(type));
  TARN_EXPECTS(p.holderType == ToolGeometry::HOLDER_NONE);
  ToolGeometry tool;
  tool.setType(type);
  tool.setTurningParameterization(p);
  tool.updateTurningCutterProfile(false, 0, true);
  TARN_ASSERT(tool.getTurningHolder().empty());
  // Taken from the tool after the update, not from p. The angle below is derived from these
  // parameters, and the frames from both, so the order matters.
  m_parameters = tool.getTurningParameterization();
  m_attachFrameRotationAngle = getAttachFrameRotationAngle();
  initialiseFrames(tool);
}

Angle NullParameterizedHolder::getAttachFrameRotationAngle() const {
  using enum ToolGeometry::InsertType;
  // A rhombus of 80 degrees gives 180 - 40 = 140. Rhombus types have to be caught here, as one
  // without a case below would end in the default.
  if (isRhombus(m_parameters)) {
    return Angle::fromDegrees(180) - getHalf(Angle::fromDegrees(ToolGeometry::insertTypeAngle(m_parameters)));
  }
  switch (m_parameters.insertType) {
    case INSERT_CUSTOM:
    case INSERT_ISO_A:
    case INSERT_ISO_B:
    case INSERT_ISO_K: return Angle::fromDegrees(180);
    case INSERT_ISO_L:
    case INSERT_ISO_R:
    case INSERT_ISO_S: return Angle::fromDegrees(90);
    // Adds up to 180 with the 70 degrees by which getPose turns this insert.
    case INSERT_ISO_W: return Angle::fromDegrees(110);
    default: return {};
  }
}

}  // namespace Tarn
