// The outlines of turning holders. Each is drawn right-handed, with the tip at the top and the shank running down.

#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/detail/TurningOutlines.h>
#include <tarn/utils/math/Line2D.h>

#include <algorithm>

namespace Tarn {
namespace {

using enum ToolGeometry::Type;
using enum ToolGeometry::HolderType;
using Parameters = ToolGeometry::TurningParameterization;
using Style = ToolGeometry::HolderProperties;

Vector2D getUnitVector(double degrees) { return Vector2D::getPolar(Math::toRadians(degrees)); }

/// The edges of a general or boring holder's head, in degrees: the side edge from the shank, the end edge from across.
struct HeadAngles {
  double side;
  double end;
};

// Works on the tool itself: the draw methods may turn and mirror the insert and write reference
// values into its parameters while they collect the outline, so points such as tipPoint have to be
// read after the insert is in place. One object serves one draw, since the outline is moved out at
// the end.
class HolderDrawing {
 public:
  // The gap is the largest of three values: a relief angle of 7, a thickness of 5, a corner radius
  // of 0.8 and a holder width of 20 give 0.61, 0.08 and 0.2, so 0.61 counts. m_withShank is false
  // only for a round shank without `holderFlag`.
  HolderDrawing(ToolGeometry& tool, bool holderFlag)
      : m_tool(tool),
        m_p(tool.getTurningParameterization()),
        m_boring(tool.getType() == TOOL_TURNING_BORING),
        m_withShank(holderFlag || !m_p.roundShank),
        m_handSign(m_p.hand == 'L' ? -1 : 1),
        m_gap(std::max({tanDegrees(m_p.reliefAngle) * m_p.thickness, 0.1 * m_p.cornerRadius, 0.01 * m_p.holderWidth})) {
  }

  /// Empty when there is none to draw.
  ToolProfile draw() {
    m_p.shankCenterX = m_p.holderProfileX = m_p.holderProfileY = 0;
    switch (m_tool.getType()) {
      case TOOL_TURNING_GROOVING:
        m_p.holderType == HOLDER_GROOVING_1 ? drawGroovingAlong() : drawGroovingAcross();
        break;
      case TOOL_TURNING_THREADING: drawThreading(); break;
      case TOOL_TURNING_GENERAL:
      case TOOL_TURNING_BORING: m_p.hand == 'N' ? drawNeutral() : drawHanded(); break;
      default: break;
    }
    return std::move(m_outline);
  }

 private:
  /// The points that follow are measured from here.
  void startAt(const Vector2D& origin) { m_origin = origin; }

  void lines(std::initializer_list<Vector2D> points) {
    for (const Vector2D& point : points) {
      m_outline.appendLineTo(m_origin + point);
    }
  }

  void shank(double left, double right, double bottom) {
    if (m_withShank) {
      lines({{left, bottom}, {right, bottom}});
    }
  }

  /// Makes an insert that is drawn pointing up point to the left.
  void layInsertAcross() {
    // The order matters: mirroring and then turning takes (x, y) to (-y, -x), so up becomes left,
    // while the reverse order would make it right. Callers read the attach and edge points only
    // afterwards.
    m_tool.mirrorTurningProfilesX();
    m_tool.rotate(Math::HALF_PI);
  }

  void drawGroovingAcross() {
    // For HOLDER_GROOVING_2 holderWidth reaches to the middle of the shank, otherwise to its outer
    // side. With a width of 25 and a head thickness of 20 the shank runs from 15 to 35 in the
    // first case and from 5 to 25 in the second.
    const double outer = m_p.holderWidth + (m_p.holderType == HOLDER_GROOVING_2 ? m_p.headThickness / 2 : 0);
    const double inner = outer - m_p.headThickness;
    const double blade = m_p.bodyWidth / 2;
    // Signed for the hand here, because the outline is drawn right-handed and mirrored only at the
    // end.
    m_p.shankCenterX = m_handSign * (outer - m_p.headThickness / 2);
    m_p.holderProfileY = -(m_p.grooveWidth - m_p.bodyWidth) / 2;
    layInsertAcross();

    startAt(m_p.attachPoint);
    lines({{blade, -blade}, {inner, -blade}, {inner, -m_p.holderHeadLength}});
    shank(inner, outer, -m_p.holderLength);
    lines({{outer, -m_p.holderHeadLength}, {outer, blade}, {blade, blade}, {blade, -blade}});
  }

  void drawGroovingAlong() {
    const bool neutral = m_p.hand == 'N';
    const double blade = m_p.bodyWidth / 2;
    const double left = neutral ? -m_p.headThickness / 2 : -blade;
    const double right = left + m_p.headThickness;
    m_p.shankCenterX =
        neutral ? m_p.grooveWidth / 2
                : m_handSign * (m_p.holderWidth - m_p.headThickness / 2 + (m_p.grooveWidth - m_p.bodyWidth) / 2);
    m_p.holderProfileX = m_p.holderProfileY = right - blade;

    // A square shank widens from the blade at 45 degrees, a round one in a step.
    const auto shoulder = [&](double x, double bladeX) {
      // A blade edge at 1 and a shank edge at 19 make a square shoulder drop by 18. Where the two
      // are flush, a square shank needs no extra point.
      const double drop = m_p.roundShank ? 0 : std::abs(x - bladeX);
      if (m_p.roundShank || drop >= Math::EPSILON) {
        lines({{x, -m_p.holderHeadLength - drop}});
      }
    };
    startAt(m_p.attachPoint);
    lines({{-blade, -blade}, {-blade, -m_p.holderHeadLength}});
    shoulder(left, -blade);
    shank(left, right, -m_p.holderLength);
    shoulder(right, blade);
    lines({{blade, -m_p.holderHeadLength}, {blade, -blade}, {-blade, -blade}});
  }

  void drawThreading() {
    // Half the base width of an external tooth, which the threading insert makes 7/8 of the pitch:
    // 0.875 for a pitch of 2.
    const double halfTooth = 0.875 * m_p.pitch / 2;
    m_p.shankCenterX = m_p.hand == 'N' ? m_p.headThickness / 2 - halfTooth
                                       : m_handSign * (m_p.holderWidth - halfTooth - m_p.headThickness / 2);
    m_p.holderProfileX = m_p.pitch / 2;
    m_p.holderProfileY = 8 * m_p.pitch / 5;
    isOneOf(m_p.holderType, HOLDER_THREADING_1, HOLDER_THREADING_2) ? drawThreadingAlong() : drawThreadingAcross();
  }

  void drawThreadingAlong() {
    const Vector2D front(m_p.firstEdgePoint.x, m_p.firstEdgePoint.y - m_gap);
    const double right = front.x + m_p.holderWidth;
    const double left = right - m_p.headThickness;
    const double headEnd = m_p.tipTangentPoint.y - m_p.holderHeadLength;
    const double bottom = m_p.tipTangentPoint.y - m_p.holderLength;
    lines({front});
    // A shank flush with the front needs no step, and the line runs straight to the bottom.
    if (!Math::isZero(left - front.x)) {
      lines({{front.x, headEnd}, {left, headEnd}});
    }
    lines({{left, bottom}, {right, bottom}, {right, front.y}, front});
  }

  void drawThreadingAcross() {
    layInsertAcross();
    const Vector2D front(m_p.secondEdgePoint.x + m_gap, m_p.secondEdgePoint.y);
    const double right = m_p.tipTangentPoint.x + m_p.holderWidth;
    const double left = right - m_p.headThickness;
    const double headEnd = m_tool.getTurningCutter().getProfileExtent({0, -1}).y;
    lines({front, {front.x, headEnd}, {left, headEnd}});
    shank(left, right, m_p.tipPoint.y - m_p.holderLength);
    lines({{right, headEnd}, {right, front.y}, front});
  }

  Style chooseStyle() {
    if (m_p.holderType != HOLDER_CUSTOM) {
      return ToolGeometry::getHolderProperties(m_p.holderType);
    }
    // The style of a custom holder is built from the parameters instead of being looked up, and
    // asking for it also sets these two flags.
    m_p.holderProfileFlagA = !m_boring;
    m_p.holderProfileFlagB = true;
    return {-m_p.auxiliaryAngle, true, -m_p.customHolderSideAngle, !m_boring, "LRN"};
  }

  /// In degrees.
  double getSeatingTurn(const Style& style) const {
    if (m_p.insertType == ToolGeometry::INSERT_ISO_R) {
      return 0;
    }
    if (m_p.hand == 'N') {
      // Turns the tip to point straight up as seen from the origin: a tip at 40 degrees needs 50.
      return m_p.holderType == HOLDER_ISO_C ? 0 : 90 - getDirectionDegrees(m_p.tipPoint);
    }
    if (style.sideAngleFixed) {
      // Brings the edge that runs from firstEdgePoint to the tip to 90 - sideAngle. If it lies at
      // 60 and the side angle is -5, the turn is 35 and the edge ends at 95. The side angle wins
      // when both angles are fixed.
      return 90 - getDirectionDegrees(m_p.tipPoint - m_p.firstEdgePoint) - style.sideAngle;
    }
    return style.endAngleFixed ? 180 + style.endAngle - getDirectionDegrees(m_p.tipPoint - m_p.secondEdgePoint) : 0;
  }

  /// Turns the insert to the angle at which the holder presents it.
  Style seatInsert() {
    const Style style = chooseStyle();
    m_tool.rotate(Math::toRadians(getSeatingTurn(style)));
    return style;
  }

  void drawNeutral() {
    m_p.holderProfileY = -1.6 * m_p.cornerRadius;
    seatInsert();
    if (m_p.holderType == HOLDER_ROUND_S) {
      drawNeutralBox(m_p.tipCenterPoint, m_p.holderWidth / 2);
    } else if (m_p.holderType == HOLDER_ISO_C) {
      drawNeutralBox({0, m_p.tipCenterPoint.y}, std::min(m_p.tipCenterPoint.x, m_p.headThickness / 2));
    } else {
      drawNeutralNose();
    }
  }

  void drawNeutralNose() {
    const double halfAngle = ToolGeometry::insertTypeAngle(m_p) / 2;
    // A tip angle that makes no cone gives a nose of no length.
    const double side = m_p.headThickness / 2;
    // The nose widens at the insert's own corner angle: a half thickness of 10 and a corner of 60
    // give 10 / tan 30 = 17.3.
    const double nose = halfAngle > 0 && halfAngle < 90 ? side / tanDegrees(halfAngle) : 0;
    startAt(m_p.tipCenterPoint);
    lines({{}, {-side, -nose}, {-side, -m_p.holderHeadLength}});
    shank(-side, side, -m_p.holderLength);
    lines({{side, -m_p.holderHeadLength}, {side, -nose}, {}});
  }

  void drawNeutralBox(const Vector2D& front, double halfWidth) {
    const double side = m_p.headThickness / 2;
    // Dropping by the difference of the half widths makes the shoulder run at 45 degrees: 10
    // against 6 puts it 4 lower.
    const double shoulder = -m_p.holderHeadLength - std::abs(side - halfWidth);
    startAt(front);
    lines({{}, {-halfWidth, 0}, {-halfWidth, -m_p.holderHeadLength}, {-side, shoulder}});
    shank(-side, side, -m_p.holderLength);
    lines({{side, shoulder}, {halfWidth, -m_p.holderHeadLength}, {halfWidth, 0}, {}});
  }

  HeadAngles getHeadAngles(const Style& style) const {
    double side = -std::min(style.sideAngle, 0.0);
    // In these cases the angle is measured on the seated insert: an edge that runs straight down
    // from the tip has the direction -90 and gives 0.
    if (m_boring || (side > 0 && side < 180)) {
      side = getDirectionDegrees(m_p.firstEdgePoint - m_p.tipPoint) + 90;
    }
    if (!m_boring && !isWithin(style.endAngle, Style::MISSING_ANGLE, Math::EPSILON)) {
      return {side, std::min(style.endAngle, 0.0)};
    }
    if (m_boring && m_p.insertType == ToolGeometry::INSERT_ISO_R) {
      return {side, style.endAngle + style.sideAngle};
    }
    // The direction of the insert's second edge as seen from the tip: a side angle of 5 and a
    // corner of 80 give -5.
    return {side, ToolGeometry::insertTypeAngle(m_p) - 90 + side};
  }

  /// Where an edge of the head passes behind the insert's farthest point in a direction.
  Vector2D getPointBehindInsert(double degrees) const {
    const Vector2D direction = getUnitVector(degrees);
    return m_tool.getTurningCutter().getProfileExtent(direction) - direction * m_gap;
  }

  void drawHanded() {
    const double shankCenter = m_boring ? m_p.holderWidth : m_p.holderWidth - m_p.headThickness / 2;
    m_p.shankCenterX = m_handSign * shankCenter;
    const HeadAngles angles = getHeadAngles(seatInsert());
    const Vector2D tip = m_p.tipPoint;
    // Both points are set before the early returns below, so they exist even when no outline
    // results.
    m_p.headLeftPoint = tip + m_p.holderHeadLength * getUnitVector(angles.side - 90);
    m_p.headRightPoint = tip + m_p.holderWidth * getUnitVector(angles.end);
    // An edge at a right angle has no finite tangent for the lines below, so the outline stays
    // empty.
    if (Math::isZero(cosDegrees(angles.side))) {
      return;
    }
    if (Math::isZero(cosDegrees(angles.end))) {
      return;
    }

    const double right = tip.x + shankCenter + m_p.headThickness / 2;
    const double left = right - m_p.headThickness;
    const double headEnd = tip.y - m_p.holderHeadLength;
    // A degree towards the tip, so that of an edge of the insert that runs along the holder's, that end is found.
    const Vector2D endPoint = getPointBehindInsert(angles.end + 91);
    const Vector2D sidePoint = getPointBehindInsert(angles.side + 179);
    const Line2D endEdge({right, endPoint.y + tanDegrees(angles.end) * (right - tip.x)}, endPoint);
    // Slopes down to the end of the head: at 5 degrees, a drop of 20 moves x by 1.75.
    const Line2D sideEdge(sidePoint, {sidePoint.x + (sidePoint.y - headEnd) * tanDegrees(angles.side), headEnd});

    drawFront(endEdge, sideEdge);
    if (!m_boring) {
      lines({sideEdge.getEnd()});
    } else if (left != right && sideEdge.getEnd().x > left) {
      // The side edge is followed to where it crosses the left side of the bar, or to its own end
      // when no intersection is found.
      lines({Line2D::getIntersection(sideEdge, Line2D({left, 0}, {left, 1})).getOr(sideEdge.getEnd())});
    }
    lines({{left, headEnd}});
    shank(left, right, tip.y - m_p.holderLength);
    if (!m_withShank) {
      lines({{right, headEnd}});
    }
    m_outline.push_back(m_outline.front());
  }

  /// From the outer corner of the head to where its side edge begins.
  void drawFront(const Line2D& endEdge, const Line2D& sideEdge) {
    const Vector2D& corner = endEdge.getBegin();
    // Both dimensions must be positive to cut the corner: B runs down the outer side, A along the
    // end edge towards the tip.
    if (m_p.holderDimensionA > 0 && m_p.holderDimensionB > 0) {
      lines({corner - Vector2D(0, m_p.holderDimensionB),
             corner + m_p.holderDimensionA * endEdge.getDirection().getNormalized()});
    } else {
      lines({corner});
    }
    // Edges that cross meet in one corner; otherwise a straight line joins the end of one to the
    // start of the other.
    if (Line2D::areSegmentsIntersecting(endEdge, sideEdge)) {
      lines({Line2D::getIntersection(endEdge, sideEdge).get()});
    } else {
      lines({endEdge.getEnd(), sideEdge.getBegin()});
    }
  }

  ToolGeometry& m_tool;
  Parameters& m_p;
  const bool m_boring;
  const bool m_withShank;
  const double m_handSign;
  /// How far the holder stays behind the cutting edges.
  const double m_gap;
  Vector2D m_origin;
  ToolProfile m_outline;
};

}  // namespace

void createTurningHolderProfile(ToolGeometry& tool, bool holderFlag) {
  const Parameters& p = tool.getTurningParameterization();
  // Cleared first, so that the early returns leave no old holder behind.
  tool.setTurningHolder({});
  if (p.holderType == HOLDER_NONE) {
    return;
  }
  // A relief angle of 90 degrees would leave the gap without a finite value, since it depends on
  // the tangent.
  if (Math::isZero(cosDegrees(p.reliefAngle))) {
    return;
  }
  ToolProfile holder = HolderDrawing(tool, holderFlag).draw();
  clearIfNotFinite(holder);
  tool.setTurningHolder(holder);
  // The mirror comes last because the drawing and its measurements assume a right-handed tool.
  // When the holder outline is empty, this step is skipped for the insert too.
  if (p.hand == 'L' && !tool.getTurningHolder().empty()) {
    tool.mirrorTurningProfilesX();
  }
}

}  // namespace Tarn
