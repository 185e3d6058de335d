/*
 * Works out the side angle of a turning insert, and the offset from its reference point to the
 * turning origin. getInsertSideAngle() chooses the rule by tool type first and by insert type
 * second; the rules count in degrees, and it turns their result into an Angle. An insert that is
 * set upside down has its angle or its offset mirrored.
 */
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/detail/Placement.h>

namespace Tarn {
namespace {

/// The point by which a threading insert with two tips is placed.
Vector3D getTwoTipReference(const Transform3D& transform, const ToolGeometry::TurningParameterization& p) {
  const double side = p.hand == 'L' ? 1 : -1;
  const double x = side * p.bodyWidth / 2;
  const Vector3D holderHead(side * p.holderHeadLength, p.holderThickness, -p.holderLength);
  // A transform that moves to within 1 of the head of the holder marks an insert placed by half
  // its length. Otherwise the point depends on whether the thread is internal.
  if (Vector3D::approximatelyEqual(transform.getTranslation(), holderHead, 1.0)) {
    return {x, p.insertLength / 2, 0};
  }
  return p.internalThread ? Vector3D(x, side * p.insertLength / 2, 0) : Vector3D(x, 0, -p.thickness / 2);
}

}  // namespace

Angle NCTool::getInsertSideAngle(const Transform3D& transform, const TurningParameterization& p, bool use3D) const {
  if (getType() == TOOL_TURNING_GROOVING) {
    return Angle::fromDegrees(getTurningGroovingInsertSideAngle(p, use3D));
  }
  if (getType() == TOOL_TURNING_THREADING) {
    return Angle::fromDegrees(getTurningThreadingInsertSideAngle(transform, p, use3D));
  }
  if (!isOneOf(p.insertType, INSERT_ISO_R, INSERT_ISO_A, INSERT_ISO_B, INSERT_ISO_K)) {
    return Angle::fromDegrees(getPolygonalInsertSideAngle(p, use3D));
  }
  // The angle of a custom holder counts the other way from those in the table, hence the minus.
  // For a right-hand tool with a custom angle of 5 and a tool angle of 10 the result is -5 - 10 =
  // -15, or 5 when upside down.
  const double side =
      getHolderType() == HOLDER_CUSTOM ? -p.customHolderSideAngle : getHolderProperties(getHolderType()).sideAngle;
  return Angle::fromDegrees((p.hand == 'L' ? -side : side) +
                            (isSetUpsideDown(*this, p, use3D) ? p.toolAngle : -p.toolAngle));
}

double NCTool::getPolygonalInsertSideAngle(const TurningParameterization& p, bool use3D) const {
  // Upside down, the other edge is measured and the sign is reversed: a direction of 100 gives 10
  // here and -10 in the other case.
  return isSetUpsideDown(*this, p, use3D) ? getDirectionDegrees(p.tipPoint - p.secondEdgePoint) - 90
                                          : 90 - getDirectionDegrees(p.tipPoint - p.firstEdgePoint);
}

double NCTool::getTurningGroovingInsertSideAngle(const TurningParameterization& p, bool use3D) const {
  // Stays 0 for a holder that holds the insert neither along nor across, and the tool angle is
  // then left out.
  double angle = 0;
  if (holdsInsertAlong(getHolderType())) {
    angle = 90 - p.toolAngle;
  } else if (holdsInsertAcross(getHolderType())) {
    angle = (p.hand == 'L' ? 180 : 0) - p.toolAngle;
  }
  return isSetUpsideDown(*this, p, use3D) ? 180 - angle : angle;
}

double NCTool::getTurningThreadingInsertSideAngle(const Transform3D& transform, const TurningParameterization& p,
                                                  bool use3D) const {
  // An insert that points along its holder is placed by about a half turn, one that points across by much less.
  constexpr double ALONG_HOLDER_ROTATION = 2.5;
  // An internal thread counts as across whatever the transform is, so only external ones can start
  // from 90.
  const bool across = p.internalThread || transform.getLinear().getAngleRotation() < ALONG_HOLDER_ROTATION;
  const bool flipped = isSetUpsideDown(*this, p, use3D);
  double angle = !across ? 90 : p.hand == 'L' ? 180 : 0;
  if (p.internalThread) {
    // In 2D this half turn offsets the one in the last line: a right-hand insert with a tool angle
    // of 10 gives 180 - (0 + 180 - 10) = 10 when flipped, and -10 when not.
    angle += use3D ? p.orientationAngle : flipped ? 180 : 0;
  }
  angle -= p.toolAngle;
  return flipped ? 180 - angle : angle;
}

Vector3D NCTool::calculateInsertOffsetForTransform(const Transform3D& transform, const TurningParameterization& p,
                                                   bool use3D) const {
  const bool twoTips = getType() == TOOL_TURNING_THREADING && isTwoTipThreadingInsert(p.insertType);
  const Vector3D reference = twoTips ? getTwoTipReference(transform, p) : Vector3D::getFromVector(p.attachPoint);
  const Vector3D v = Vector3D::getFromVector(getTurningOrigin()) - reference;
  if (!isSetUpsideDown(*this, p, use3D)) {
    return v;
  }
  const bool across = getType() == TOOL_TURNING_GROOVING && holdsInsertAcross(getHolderType());
  // Only one axis is mirrored: an offset of (3, 4, 0) becomes (3, -4, 0) for a grooving insert
  // held across, and (-3, 4, 0) for others.
  return across ? Vector3D(v.x, -v.y, v.z) : Vector3D(-v.x, v.y, v.z);
}

}  // namespace Tarn
