// Cutters whose flank is one large arc, joined tangentially to the bottom and the side by smaller ones.
//
// Where the radii cannot meet, an angle comes out as NaN. Such a cutter is drawn as the cylinder that holds it.

#include <tarn/nc/tool/detail/Outlines.h>

namespace Tarn::ToolSketching {
namespace {

using Math::HALF_PI;
using Math::TWO_PI;

/// The angle β between the axis and the lower end of a tapered flank. The three arcs together must reach the cutter
/// diameter, which gives a·sin β + b·cos β = c.
double getLowerFlankAngle(const ToolGeometry& tool, double taper) {
  const double offset = tool.getProfileRadius() - tool.getUpperRadius();
  const double a = offset * std::sin(2 * taper);
  const double b = tool.getLowerRadius() - tool.getProfileRadius() + offset * std::cos(2 * taper);
  const double c = tool.getCutterDiameter() / 2 - tool.getUpperRadius() - tool.getTipDiameter() / 2;
  const double norm2 = a * a + b * b;
  const double k = std::sqrt(norm2 - c * c);
  const double first = std::asin((a * c + k * b) / norm2);
  const double second = std::asin((a * c - k * b) / norm2);
  const double smaller = std::fmin(first, second);
  return smaller > 0 ? smaller : std::fmax(first, second);
}

/// Two arcs that turn from the tip to the vertical, the first of them by `sweep`.
void drawTwoArcs(SketchPen& pen, const ToolGeometry& tool, double firstRadius, double sweep, double secondRadius) {
  if (std::isnan(sweep)) {
    drawFlatEndMill(pen, tool);
    return;
  }
  pen.circularTo(firstRadius, sweep, BOTTOM);
  pen.circularTo(secondRadius, HALF_PI - sweep, BOTTOM + sweep);
  pen.riseTo(tool.getFluteLength());
}

}  // namespace

void drawCircleSegmentTaper(SketchPen& pen, const ToolGeometry& tool) {
  const double taper = Math::toRadians(tool.getTaperAngle());
  const double beta = getLowerFlankAngle(tool, taper);
  if (std::isnan(beta)) {
    drawFlatEndMill(pen, tool);
    return;
  }
  // Radii that meet only below the bottom give no cutting end; the shoulder follows.
  if (beta < 0) {
    return;
  }
  if (tool.getTipDiameter() > 0) {
    pen.horizontalTo(tool.getTipDiameter() / 2);
  }
  pen.circularTo(tool.getLowerRadius(), HALF_PI - beta, BOTTOM);
  pen.circularTo(tool.getProfileRadius(), 2 * (beta - taper), TWO_PI - beta);
  const double upperSweep = 2 * taper - beta;
  if (upperSweep >= Math::EPSILON) {
    pen.circularTo(tool.getUpperRadius(), upperSweep, TWO_PI - upperSweep);
  }
  pen.riseTo(tool.getFluteLength());
}

void drawCircleSegmentBarrel(SketchPen& pen, const ToolGeometry& tool) {
  const double profile = tool.getProfileRadius();
  const double lower = tool.getLowerRadius();
  const double upper = tool.getUpperRadius();
  const double widestAt = tool.getAxialDistance();
  const double lowerSweep = HALF_PI - std::asin((widestAt - lower) / (profile - lower));
  const double upperSweep = HALF_PI - std::asin((tool.getFluteLength() - widestAt - upper) / (profile - upper));
  // Where the flank begins and ends. The profile of a flute too long for it would cross the axis there.
  const double offset = profile - tool.getCutterDiameter() / 2;
  const double bottom = std::sin(lowerSweep) * (profile - lower) - offset;
  const double top = std::sin(upperSweep) * (profile - upper) - offset;
  if (std::isnan(lowerSweep) || std::isnan(upperSweep) || bottom < -Math::EPSILON || top < -Math::EPSILON) {
    drawFlatEndMill(pen, tool);
    return;
  }
  pen.horizontalTo(bottom);
  pen.circularTo(lower, lowerSweep, BOTTOM);
  pen.circularTo(profile, Math::PI - lowerSweep - upperSweep, BOTTOM + lowerSweep);
  pen.circularTo(upper, upperSweep, BOTTOM + Math::PI - upperSweep);
}

void drawCircleSegmentOval(SketchPen& pen, const ToolGeometry& tool) {
  const double profile = tool.getProfileRadius();
  const double lower = tool.getLowerRadius();
  const double flankSweep =
      profile == lower ? Math::PI / 4 : std::acos((profile - tool.getCutterDiameter() / 2) / (profile - lower));
  drawTwoArcs(pen, tool, lower, HALF_PI - flankSweep, profile);
}

void drawCircleSegmentLens(SketchPen& pen, const ToolGeometry& tool) {
  const double lens = tool.getLowerRadius();
  const double corner = tool.getCornerRadius();
  drawTwoArcs(pen, tool, lens, std::asin((tool.getCutterDiameter() / 2 - corner) / (lens - corner)), corner);
}

}  // namespace Tarn::ToolSketching
