// The cutting ends of milling cutters, and the shapes that they share with other tools.

#include <tarn/nc/tool/detail/Outlines.h>
#include <tarn/nc/tool/detail/ToolValues.h>

namespace Tarn::ToolSketching {
namespace {

using Math::EPSILON;
using Math::HALF_PI;

// Draws nothing for a negative or vanishing radius, as when the corner takes up the whole bottom.
// The arc that follows then starts where the pen already is.
void drawFlat(SketchPen& pen, double radius) {
  constexpr double SMALLEST_FLAT = 1e-6;
  if (radius >= SMALLEST_FLAT) {
    pen.horizontalTo(radius);
  }
}

struct Corner {
  // Where the flat bottom ends and the arc begins. It can be negative, which drawFlat passes over.
  double flatRadius;
  double radius;
  // In radians, from the bottom to the direction of the flank.
  double sweep;
};

/// The corner between the bottom and a flank which, extended, meets the bottom at `sharpRadius`.
Corner getCorner(const ToolGeometry& tool, double flankAngle, double sharpRadius) {
  const double radius = tool.getNormalizedCornerRadius();
  const double sweep = getCornerSweep(flankAngle);
  // The arc climbs by this height and widens by radius · sin(sweep). Its end must lie on the
  // flank, which at this height has moved out by height · tan(flankAngle); going back by the arc's
  // width gives the flat. With a sharp radius of 5 and a corner of 1, a vertical flank gives a
  // flat of 4, and one at 45 degrees gives 4.586.
  const double height = radius * (1 - std::cos(sweep));
  return {height * tanDegrees(flankAngle) + sharpRadius - radius * std::sin(sweep), radius, sweep};
}

/// The bottom of a cutter that is its diameter wide there, and widens by its taper angle.
void drawTaperedBottom(SketchPen& pen, const ToolGeometry& tool) {
  const Corner corner = getCorner(tool, tool.getTaperAngle(), tool.getCutterDiameter() / 2);
  drawFlat(pen, corner.flatRadius);
  pen.circularTo(corner.radius, corner.sweep, BOTTOM);
}

/// Out along the lead angle, and through the upper radius to the vertical at the largest diameter.
void drawFaceMillFlank(SketchPen& pen, const ToolGeometry& tool) {
  const double lead = Math::toRadians(tool.getTaperAngle());
  const double upperRadius = tool.getUpperRadius();
  // The upper arc turns from the flank to the vertical and widens by upperRadius · (1 - cos lead),
  // so the flank stops short by that much. For a largest diameter of 60, an upper radius of 2 and
  // a lead of 45 degrees it ends at 29.414.
  const double flankEnd = tool.getMaximumCutterDiameter() / 2 - upperRadius * (1 - std::cos(lead));
  const double width = flankEnd - pen.getRadius();
  // The lead is measured from the axis and must not be 0 here, which drawFaceMill sees to.
  const double rise = width / std::tan(lead);
  if (width >= EPSILON && rise >= EPSILON) {
    pen.linearTo(flankEnd, rise);
  }
  if (upperRadius > 0) {
    pen.circularTo(upperRadius, lead, Math::TWO_PI - lead);
  }
}

}  // namespace

// The flank angle is measured from the axis: 0 gives a quarter turn, 30 degrees gives π/3, and 90
// or more gives no arc.
double getCornerSweep(double flankAngle) { return std::clamp(Math::toRadians(90 - flankAngle), 0.0, HALF_PI); }

void drawCylinder(SketchPen& pen, double diameter, double top) {
  pen.horizontalTo(diameter / 2);
  pen.riseTo(top);
}

void drawRoundedBottom(SketchPen& pen, const ToolGeometry& tool, double cornerRadius) {
  // For a diameter of 10 and a corner of 2 the flat ends at 3, and the arc brings the pen to
  // radius 5 at height 2. A negative corner counts as 0 here.
  drawFlat(pen, tool.getCutterDiameter() / 2 - notNegative(tool.getCornerRadius()));
  pen.circularTo(cornerRadius, HALF_PI, BOTTOM);
}

void drawBallOnNeck(SketchPen& pen, const ToolGeometry& tool, double neckDiameter) {
  const double diameter = tool.getCutterDiameter();
  double sweep = HALF_PI;
  if (diameter >= neckDiameter) {
    // The arc goes on past the widest point until the ball is as narrow as the neck. A ball of
    // diameter 10 with corner radius 5 on a neck of 5 sweeps 150 degrees and ends at radius 2.5. A
    // ball without size is kept out of the division.
    sweep = diameter / 2 >= EPSILON ? Math::PI - std::asin(neckDiameter / diameter) : 0;
  }
  pen.circularTo(tool.getCornerRadius(), sweep, BOTTOM);
}

// Answers the height gained per unit of radius, which drawChamferMill uses again for its back
// chamfer.
std::optional<double> drawCone(SketchPen& pen, const ToolGeometry& tool, double flankAngle) {
  const Corner corner = getCorner(tool, flankAngle, tool.getTipDiameter() / 2);
  drawFlat(pen, corner.flatRadius);
  if (corner.radius >= EPSILON) {
    pen.circularTo(corner.radius, corner.sweep, BOTTOM);
  }
  // A vertical flank has no finite slope and never widens, so the outline stays at the end of the
  // corner.
  if (HALF_PI - corner.sweep < EPSILON) {
    return std::nullopt;
  }
  const double radius = tool.getCutterDiameter() / 2;
  const double slope = std::tan(corner.sweep);
  // Measured from the pen, because the flat or the arc may have been left out.
  pen.linearTo(radius, slope * (radius - pen.getRadius()));
  return slope;
}

void drawFlatEndMill(SketchPen& pen, const ToolGeometry& tool) {
  drawCylinder(pen, tool.getCutterDiameter(), tool.getFluteLength());
}

void drawBallEndMill(SketchPen& pen, const ToolGeometry& tool) {
  pen.circularTo(tool.getCutterDiameter() / 2, HALF_PI, BOTTOM);
  pen.riseTo(tool.getFluteLength());
}

void drawBullNoseEndMill(SketchPen& pen, const ToolGeometry& tool) {
  drawRoundedBottom(pen, tool, tool.getNormalizedCornerRadius());
  pen.riseTo(tool.getFluteLength());
}

void drawRadiusMill(SketchPen& pen, const ToolGeometry& tool) {
  pen.horizontalTo(tool.getCutterDiameter() / 2);
  if (tool.getTipLength2() >= EPSILON) {
    pen.verticalTo(tool.getTipLength2());
  }
  // The arc starts left of its centre and flares outwards, so the cutter diameter is the narrow
  // end. With a diameter of 6, a tip length of 1 and a corner of 2 it runs from radius 3 at height
  // 1 to radius 5 at height 3.
  pen.circularCWTo(tool.getCornerRadius(), HALF_PI, Math::PI);
  pen.riseTo(tool.getFluteLength());
}

void drawLollipopMill(SketchPen& pen, const ToolGeometry& tool) {
  drawBallOnNeck(pen, tool, tool.getShoulderDiameter());
  pen.riseTo(tool.getFluteLength());
}

void drawCornerChamferEndMill(SketchPen& pen, const ToolGeometry& tool) {
  const double width = tool.getChamferWidth();
  const double tipDiameter = tool.getCutterDiameter() - 2 * width;
  // A chamfer as wide as the radius or wider starts on the axis.
  const Angle angle = tool.getChamferAngle();
  pen.horizontalTo(tipDiameter / 2);
  // The chamfer angle is measured from the bottom plane: a width of 2 at 30 degrees rises 1.155.
  pen.linearTo(tool.getCutterDiameter() / 2, width * (angle.getSin() / angle.getCos()));
  pen.riseTo(tool.getFluteLength());
}

void drawChamferMill(SketchPen& pen, const ToolGeometry& tool) {
  const std::optional<double> slope = drawCone(pen, tool, tool.getTaperAngle());
  const double backChamfer = (tool.getCutterDiameter() - tool.getShoulderDiameter()) / 2;
  // The back chamfer narrows to the shoulder as steeply as the cone widened. From diameter 10 to a
  // shoulder of 6 at 45 degrees it goes in by 2 and up by 2.
  if (slope && backChamfer >= EPSILON) {
    pen.linearTo(tool.getShoulderDiameter() / 2, *slope * backChamfer);
  }
  pen.riseToIfBelow(tool.getFluteLength());
}

void drawFaceMill(SketchPen& pen, const ToolGeometry& tool) {
  drawTaperedBottom(pen, tool);
  if (tool.getTaperAngle() > 0 && pen.getRiseTo(tool.getFluteLength()) >= EPSILON) {
    drawFaceMillFlank(pen, tool);
  }
  // The height of the flank follows from the diameters and the lead, not from the flute length, so
  // it may already be past this point.
  pen.riseToIfBelow(tool.getFluteLength());
}

void drawTaperedMill(SketchPen& pen, const ToolGeometry& tool) {
  drawTaperedBottom(pen, tool);
  const double rise = pen.getRiseTo(tool.getFluteLength());
  if (rise >= EPSILON) {
    // The flank uses up all the height that the corner has left: at 10 degrees a rise of 20 widens
    // the radius by 3.53.
    pen.linearTo(pen.getRadius() + tanDegrees(tool.getTaperAngle()) * rise, rise);
  }
}

void drawSlotMill(SketchPen& pen, const ToolGeometry& tool) {
  const double corner = tool.getCornerRadius();
  drawRoundedBottom(pen, tool, corner);
  // The flute length includes a corner below and one above. With a corner of 1 and a flute of 6
  // the side is 4 high.
  const double side = tool.getFluteLength() - 2 * corner;
  if (side >= EPSILON) {
    pen.verticalTo(side);
  }
  // Starts at the widest point and turns back inwards, so the top is flat from there to the shaft.
  pen.circularTo(corner, HALF_PI, 0);
  pen.horizontalTo(tool.getShaftDiameter() / 2);
}

void drawDovetailMill(SketchPen& pen, const ToolGeometry& tool) {
  const double lean = Math::toRadians(tool.getTaperAngle());
  pen.horizontalTo(tool.getCutterDiameter() / 2 - tool.getCornerRadius());
  // Sweeps past the vertical by the lean, so the arc ends in the direction of a flank that narrows
  // upwards. The radius and the remaining rise are therefore read only after it.
  pen.circularTo(tool.getCornerRadius(), lean + HALF_PI, BOTTOM);

  const double radius = pen.getRadius();
  const double inward = std::tan(lean);
  double rise = pen.getRiseTo(tool.getFluteLength());
  if (inward != 0) {
    // From radius 5 at 45 degrees, a remaining rise of 8 is cut to 5, which ends at radius 0
    // instead of a negative one.
    rise = std::min(rise, radius / inward);  // the flank stops at the axis
  }
  pen.linearTo(radius - inward * rise, rise);
}

}  // namespace Tarn::ToolSketching
