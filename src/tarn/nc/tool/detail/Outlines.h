#pragma once

#include <tarn/nc/tool/detail/SketchPen.h>

/// The pieces of which the outline of a rotating tool is put together.
namespace Tarn::ToolSketching {

// Shapes that several cutters share. Each starts at the tip.

void drawCylinder(SketchPen& pen, double diameter, double top);

/// A flat bottom, and a quarter circle of `cornerRadius` where the tool's own corner begins.
void drawRoundedBottom(SketchPen& pen, const ToolGeometry& tool, double cornerRadius);

/// A ball, from its lowest point up to where a neck leaves it; up to its equator if the neck is the wider.
void drawBallOnNeck(SketchPen& pen, const ToolGeometry& tool, double neckDiameter);

/// A flat tip, a corner radius and a cone out to the cutter diameter, `flankAngle` degrees off the axis.
/// Returns the cone's rise for each unit of radius, or nothing if it runs along the axis and so was not drawn.
std::optional<double> drawCone(SketchPen& pen, const ToolGeometry& tool, double flankAngle);

/// How far, in radians, a corner turns from the bottom to a flank that is `flankAngle` degrees off the axis.
double getCornerSweep(double flankAngle);

// Cutters, from the tip to the end of the flute.

void drawFlatEndMill(SketchPen& pen, const ToolGeometry& tool);
void drawBallEndMill(SketchPen& pen, const ToolGeometry& tool);
void drawBullNoseEndMill(SketchPen& pen, const ToolGeometry& tool);
void drawRadiusMill(SketchPen& pen, const ToolGeometry& tool);
void drawLollipopMill(SketchPen& pen, const ToolGeometry& tool);
void drawCornerChamferEndMill(SketchPen& pen, const ToolGeometry& tool);
void drawChamferMill(SketchPen& pen, const ToolGeometry& tool);
void drawFaceMill(SketchPen& pen, const ToolGeometry& tool);
void drawTaperedMill(SketchPen& pen, const ToolGeometry& tool);
void drawSlotMill(SketchPen& pen, const ToolGeometry& tool);
void drawDovetailMill(SketchPen& pen, const ToolGeometry& tool);

void drawDrill(SketchPen& pen, const ToolGeometry& tool);
void drawCenterDrill(SketchPen& pen, const ToolGeometry& tool);
void drawSpotDrill(SketchPen& pen, const ToolGeometry& tool);
void drawTap(SketchPen& pen, const ToolGeometry& tool);
void drawBoringBar(SketchPen& pen, const ToolGeometry& tool);
void drawCounterSink(SketchPen& pen, const ToolGeometry& tool);

void drawThreadMill(SketchPen& pen, const ToolGeometry& tool);

void drawCircleSegmentTaper(SketchPen& pen, const ToolGeometry& tool);
void drawCircleSegmentBarrel(SketchPen& pen, const ToolGeometry& tool);
void drawCircleSegmentOval(SketchPen& pen, const ToolGeometry& tool);
void drawCircleSegmentLens(SketchPen& pen, const ToolGeometry& tool);

// Profiles. `flags` are SketchFlags.

void drawProfile(SketchPen& pen, const ToolProfile& profile, unsigned flags);
/// From the tip to the holder, changing the segment on the way.
void drawCustomCutter(SketchPen& pen, const ToolGeometry& tool, unsigned flags, ToolGeometry::ToolSegment lastSegment);

}  // namespace Tarn::ToolSketching
