// The cutting ends of the tools that make holes.

#include <tarn/nc/tool/detail/Outlines.h>
#include <tarn/nc/tool/detail/ToolValues.h>

namespace Tarn::ToolSketching {
namespace {

using Math::EPSILON;

/// The height over which a cone widens by `width` of radius. An included angle of 0 means flat, as 180 degrees does.
double getConeRise(double width, double includedAngle) {
  const double half = Math::toRadians(includedAngle) / 2;
  return half >= EPSILON && includedAngle < 180 ? width / std::tan(half) : 0;
}

/// Along the tool's point angle from one radius out to another.
void drawPoint(SketchPen& pen, const ToolGeometry& tool, double innerRadius, double radius) {
  const double rise = getConeRise(radius - innerRadius, tool.getTaperAngle());
  if (rise >= EPSILON) {
    pen.linearTo(radius, rise);
  } else {
    pen.horizontalTo(radius);
  }
}

}  // namespace

void drawDrill(SketchPen& pen, const ToolGeometry& tool) {
  const double radius = tool.getCutterDiameter() / 2;
  pen.linearTo(radius, getConeRise(radius, tool.getTaperAngle()));
  pen.riseTo(tool.getFluteLength());
}

void drawCenterDrill(SketchPen& pen, const ToolGeometry& tool) {
  if (tool.getTipLength2() <= 0) {
    drawDrill(pen, tool);
    return;
  }
  // A pilot wider than the body gives a level step out to the body, as the cone has no height then.
  const double pilotRadius = tool.getTipDiameter() / 2;
  const double radius = tool.getCutterDiameter() / 2;
  drawPoint(pen, tool, 0, pilotRadius);
  pen.riseTo(tool.getTipLength2());
  pen.linearTo(radius, getConeRise(radius - pilotRadius, tool.getTaperAngle2()));
  pen.riseToIfBelow(tool.getFluteLength());
}

void drawSpotDrill(SketchPen& pen, const ToolGeometry& tool) {
  const double tipRadius = tool.getTipDiameter() / 2;
  if (tipRadius >= EPSILON) {
    pen.horizontalTo(tipRadius);
  }
  drawPoint(pen, tool, tipRadius, tool.getCutterDiameter() / 2);
  pen.riseTo(tool.getFluteLength());
}

void drawTap(SketchPen& pen, const ToolGeometry& tool) {
  const double sweep = tool.getTaperAngle() > 0 ? getCornerSweep(tool.getTaperAngle() / 2) : 0;
  const double pointRadius = tool.getCornerRadius();
  if (pointRadius > 0 && sweep > 0) {
    pen.circularTo(pointRadius, sweep, BOTTOM);
  }
  if (Math::HALF_PI - sweep >= EPSILON) {
    const double radius = tool.getCutterDiameter() / 2;
    pen.linearTo(radius, std::tan(sweep) * (radius - std::sin(sweep) * pointRadius));
  }
  pen.riseTo(tool.getFluteLength());
}

void drawBoringBar(SketchPen& pen, const ToolGeometry& tool) {
  drawRoundedBottom(pen, tool, tool.getCornerRadius());
  pen.riseTo(tool.getFluteLength());
}

void drawCounterSink(SketchPen& pen, const ToolGeometry& tool) {
  drawCone(pen, tool, tool.getTaperAngle() / 2);
  pen.riseTo(tool.getFluteLength());
}

}  // namespace Tarn::ToolSketching
