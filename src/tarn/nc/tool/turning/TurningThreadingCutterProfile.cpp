/*
 * Builds a threading insert from a single tooth: the tooth is worked out with its apex at the
 * origin, joined to its share of the body, shifted so that the insert's centre becomes the origin,
 * and repeated round it. Missing thread data has to be filled in first because the tooth is
 * computed from it. The parameters carry results as well as input, and their reference points move
 * with the outline. A body sector must start and end at equal distances from the centre, or the
 * copies would not join.
 */
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/detail/TurningOutlines.h>
#include <tarn/nc/tool/turning/TurningThreadingCutterProfile.h>

namespace Tarn {
namespace {

using Parameters = ToolGeometry::TurningParameterization;

/// The share of the body that belongs to one tooth. It runs from `start` over `shoulder` and the tooth to `end`.
struct BodySector {
  Vector2D start;
  Vector2D shoulder;
  Vector2D end;
  Vector2D insertCenter;
};

BodySector getTwoTipSector(const Vector2D& leftBase, double centerY, double bodyWidth) {
  const double right = leftBase.x + bodyWidth;
  // With leftBase (-2, -3), centerY -8 and a width of 10, the sector runs from (8, -8) to (-2, -8)
  // about the centre (3, -8), and a half turn carries one end onto the other.
  return {{right, centerY}, {right, leftBase.y}, {leftBase.x, centerY}, {(right + leftBase.x) / 2, centerY}};
}

BodySector getThreeTipSector(const Vector2D& leftBase, double centerY) {
  const double inset = tanDegrees(30) * std::abs(leftBase.x);
  const double bodyWidth = tanDegrees(60) * (inset - leftBase.y);
  // Start and end both lie (inset - centerY) * tan 30 from the centre and 120 degrees apart, so
  // three copies close.
  return {Vector2D(0, inset + centerY).getRotation(Math::PI / 3),
          {leftBase.x + bodyWidth, leftBase.y},
          {leftBase.x, centerY},
          {leftBase.x + (inset - centerY) * tanDegrees(30), centerY}};
}

}  // namespace

void TurningThreadingCutterProfile::migrateMissingParameters(Parameters& p) {
  if (p.threadProfileAngle == 0 && p.threadTipRadius == 0 && p.threadPitch == 0) {
    const double rootFlat = p.pitch / (p.internalThread ? 8 : 4);
    p.threadPitch = p.pitch;
    p.threadProfileAngle = ToolGeometry::DEFAULT_THREAD_PROFILE_ANGLE;
    p.threadTipType = ToolGeometry::THREAD_TIP_ROUND;
    // The arc of this radius meets the flanks where the tooth is rootFlat wide. An external thread
    // of pitch 2 at 60 degrees gets 0.5 / 2 / cos 30 = 0.289.
    p.threadTipRadius = rootFlat / 2 / cosDegrees(p.threadProfileAngle / 2);
  }
  p.cornerRadius = p.threadTipRadius;
}

std::array<Vector2D, 5> TurningThreadingCutterProfile::createTipProfile(Parameters& p) {
  const double profileAngle =
      p.threadProfileAngle == 0 ? ToolGeometry::DEFAULT_THREAD_PROFILE_ANGLE : p.threadProfileAngle;
  const double halfThreadProfileAngle = Math::toRadians(profileAngle) / 2;
  const double slope = std::tan(halfThreadProfileAngle);
  const auto onRightFlank = [&](double width) { return Vector2D(width / 2, -width / 2 / slope); };

  const bool round = p.threadTipType == ToolGeometry::THREAD_TIP_ROUND;
  const double radius = round ? p.threadTipRadius : 0;
  const double crestFlat = p.threadPitch / (p.internalThread ? 4 : 8);
  const Vector2D tip = onRightFlank(round ? 2 * radius * std::cos(halfThreadProfileAngle) : p.threadTipWidth);
  const Vector2D base = onRightFlank(p.threadPitch - crestFlat);

  p.tipCenterPoint = {0, round ? tip.y - tip.x * slope : tip.y};
  p.tipPoint = p.tipCenterPoint + Vector2D(0, radius);
  p.tipTangentPoint = {0, radius};
  p.firstEdgePoint = {-base.x, base.y};
  p.secondEdgePoint = base;
  p.attachPoint = {};
  return {{{}, tip, base, p.firstEdgePoint, {-tip.x, tip.y}}};
}

void TurningThreadingCutterProfile::createTurningThreadingCutterProfile(Parameters& p, ToolProfile& profile) {
  using enum ToolGeometry::InsertType;
  migrateMissingParameters(p);
  const auto [apex, rightTip, rightBase, leftBase, leftTip] = createTipProfile(p);
  const bool threeTips =
      isOneOf(p.insertType, INSERT_THREADING_2, INSERT_THREADING_4, INSERT_THREADING_6, INSERT_THREADING_8);
  // The base height cancels out, which leaves -(insertLength / 2 + tip radius): a length of 16 and
  // a radius of 0.3 give -8.3.
  const double centerY = leftBase.y - (p.insertLength / 2 - std::abs(leftBase.y) + std::abs(p.tipTangentPoint.y));
  const BodySector body =
      threeTips ? getThreeTipSector(leftBase, centerY) : getTwoTipSector(leftBase, centerY, p.bodyWidth);

  appendLines(profile, {body.start, body.shoulder, rightBase, rightTip});
  // With a radius of 0 the two tip points coincide and there is no arc to draw.
  if (p.threadTipType == ToolGeometry::THREAD_TIP_ROUND && leftTip != rightTip) {
    profile.appendArcTo(leftTip, p.tipCenterPoint, true);
  }
  appendLines(profile, {leftTip, leftBase, body.end});

  // attachPoint is left out because createTipProfile set it to zero, which is the insert's centre
  // after this shift.
  for (Vector2D* point : {&p.tipPoint, &p.firstEdgePoint, &p.secondEdgePoint, &p.tipCenterPoint, &p.tipTangentPoint}) {
    *point -= body.insertCenter;
  }
  profile.offsetProfile(-body.insertCenter);
  profile.patternProfile(threeTips ? 3 : 2);
}

}  // namespace Tarn
