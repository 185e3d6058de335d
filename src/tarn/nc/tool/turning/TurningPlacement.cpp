// Drawing a whole turning tool, and placing it about its origin.

#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/detail/TurningOutlines.h>
#include <tarn/nc/tool/turning/TurningToolTipTangent.h>

namespace Tarn {
namespace {

using Parameters = ToolGeometry::TurningParameterization;

/// Takes the tip tangent points from the corners of the insert's bounding box.
void setTangentsFromBox(Parameters& p, const Region& box) {
  if (!isOneOf(p.hand, 'L', 'R')) {
    return;
  }
  const double tipSide = p.hand == 'R' ? box.getLower().x : box.getUpper().x;
  const double otherSide = p.hand == 'R' ? box.getUpper().x : box.getLower().x;
  p.tipTangentPoint = {tipSide, box.getUpper().y};
  // With the opposite edge in use, the corner found first becomes the opposite point and the tip
  // moves along the box. For a right-handed tool and a box from (0, 0) to (10, 4) the opposite
  // point is (0, 4), and the tip is (0, 0) when the insert is held across, else (10, 4).
  if (p.useOppositeEdge) {
    p.oppositeTipTangentPoint = p.tipTangentPoint;
    p.tipTangentPoint =
        holdsInsertAcross(p.holderType) ? Vector2D(tipSide, box.getLower().y) : Vector2D(otherSide, box.getUpper().y);
  }
}

std::optional<Vector2D> getChosenOrigin(const Parameters& p) {
  switch (p.turningOriginMode) {
    case ToolGeometry::ORIGIN_INSERT_CENTER: return p.attachPoint;
    case ToolGeometry::ORIGIN_TIP: return p.tipPoint;
    case ToolGeometry::ORIGIN_TIP_CENTER: return p.tipCenterPoint;
    case ToolGeometry::ORIGIN_TIP_TANGENT: return p.tipTangentPoint;
    default: return std::nullopt;
  }
}

bool checkTurning(const ToolGeometry& tool) {
  TARN_CHECK(tool.isTurning(), "isTurning()");
  return tool.isTurning();
}

}  // namespace

// The order carries the result: the holder step may turn and mirror the freshly drawn insert, the
// extra rotation follows, and only then are the tangent points taken, because they depend on how
// the outline finally lies. A move to the default position ends the method before an origin is
// chosen.
void ToolGeometry::updateTurningCutterProfile(bool holderFlag, double angle, bool toDefaultPosition) {
  TurningParameterization& p = m_turning;
  TARN_ASSERT(p.isValid());
  if (!checkTurning(*this) || !p.isValid()) {
    return;
  }
  createTurningCutterProfile(p, m_turningCutter);
  updateTurningHolderProfile(holderFlag);
  if (std::abs(angle) > 0) {
    rotate(angle);
  }
  if (toDefaultPosition) {
    transformToDefaultPosition(p);
    return;
  }
  calculateTipTangentPoint(p, m_turningCutter, angle);
  // An origin mode that getChosenOrigin does not list keeps the previous origin.
  m_turningOrigin = getChosenOrigin(p).value_or(m_turningOrigin);
  shiftTurningOriginToTipCenter(p);
}

void ToolGeometry::updateTurningHolderProfile(bool holderFlag) { createTurningHolderProfile(*this, holderFlag); }

void ToolGeometry::updateTipTangent() {
  if (checkTurning(*this)) {
    calculateTipTangentPoint(m_turning, m_turningCutter, 0);
    m_turningOrigin = m_turning.tipTangentPoint;
  }
}

void ToolGeometry::GetRotatedTurningOriginAboutInsertCenter(double angle, Vector3D& out) {
  if (checkTurning(*this)) {
    // This redraws the tool at the given angle, so the call changes the tool and not just `out`.
    // The origin is then turned back by the same angle and negated.
    updateTurningCutterProfile(false, angle, false);
    out = Vector3D::getFromVector(-m_turningOrigin.getRotation(-angle));
  }
}

void ToolGeometry::calculateTipTangentPoint(TurningParameterization& p, const ToolProfile& profile, double) const {
  if (p.insertType == INSERT_ISO_R && !isOneOf(m_type, TOOL_TURNING_THREADING, TOOL_TURNING_GROOVING)) {
    p.tipTangentPoint = p.tipPoint;
  } else if (toolOriginAtTipCenter()) {
    p.tipTangentPoint = TurningToolTipTangent::calculate(m_type, p, profile);
  } else {
    setTangentsFromBox(p, profile.getProfileRegion());
  }
}

void ToolGeometry::shiftTurningOriginToTipCenter(TurningParameterization& p) {
  if (toolOriginAtTipCenter()) {
    // Brings the tip centre to where the attach point lay.
    offset(p.attachPoint - p.tipCenterPoint);
  }
}

void ToolGeometry::transformToDefaultPosition(TurningParameterization& p) {
  const double bottom = m_turningHolder.getProfileExtent({0, -1}).y;
  const double side =
      isOneOf(p.hand, 'L', 'R') ? m_turningHolder.getProfileExtent({p.hand == 'R' ? 1.0 : -1.0, 0}).x : 0;
  // The holder's corner goes to the origin before the half turn, which therefore leaves it in
  // place. A right-handed holder that reaches x = 25 and y = -150 moves by (-25, 150); a neutral
  // one moves only vertically.
  offset({-side, -bottom});
  rotate(Math::PI);
}

}  // namespace Tarn
