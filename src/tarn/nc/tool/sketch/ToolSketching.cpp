// Which pieces make up the outline of each type of tool, and the pieces above the cutter.

#include <tarn/nc/tool/detail/Outlines.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/sketch/ToolSketching.h>

#include <span>

namespace Tarn::ToolSketching {
namespace {

using enum ToolGeometry::Type;
using enum ToolGeometry::ToolSegment;
using Math::EPSILON;

// Tools that have no cutting edge.

void drawNothing(SketchPen&, const ToolGeometry&) {}

void drawProbe(SketchPen& pen, const ToolGeometry& tool) { drawBallOnNeck(pen, tool, tool.getBaseShaftDiameter()); }

void drawWire(SketchPen& pen, const ToolGeometry& tool) {
  drawCylinder(pen, tool.getCutterDiameter(), tool.getBodyLength());
}

// A jet has no length to draw, so it gets one from its diameter: a jet of diameter 0.5 is drawn up
// to height 2.
void drawBeam(SketchPen& pen, const ToolGeometry& tool) {
  constexpr double LENGTH_IN_DIAMETERS = 4;
  drawCylinder(pen, tool.getJetDiameter(), LENGTH_IN_DIAMETERS * tool.getJetDiameter());
}

void drawWelder(SketchPen& pen, const ToolGeometry& tool) {
  drawCylinder(pen, tool.getJetDistance(), tool.getBodyLength());
}

// The height is 0, so the length of a marker comes from the shaft that its row in getOutline()
// lets follow.
void drawMarker(SketchPen& pen, const ToolGeometry& tool) { drawCylinder(pen, tool.getJetDiameter(), 0); }

void drawBead(SketchPen& pen, const ToolGeometry& tool) {
  drawCylinder(pen, tool.getBeadWidth(), tool.getLayerThickness());
}

// Shoulders.

/// Begins the shoulder, unless it has no length.
bool beginShoulder(SketchPen& pen, double length) {
  // A shoulder length below the start of the shoulder gives a negative length, which counts as
  // none. The segment then stays as it was, and the caller must draw nothing.
  if (length >= EPSILON) {
    pen.setSegment(TOOL_SHOULDER);
  }
  return length >= EPSILON;
}

/// As wide as the flute ends.
void drawPlainShoulder(SketchPen& pen, const ToolGeometry& tool) {
  if (beginShoulder(pen, tool.getShoulderLength() - tool.getFluteLength())) {
    pen.riseTo(tool.getShoulderLength());
  }
}

void drawSteppedShoulder(SketchPen& pen, const ToolGeometry& tool) {
  if (beginShoulder(pen, tool.getShoulderLength() - tool.getFluteLength())) {
    // An oval cutter goes on at its cutter diameter, whatever shoulder diameter the tool gives.
    const bool oval = tool.getType() == TOOL_CIRCLE_SEGMENT_OVAL;
    drawCylinder(pen, oval ? tool.getCutterDiameter() : tool.getShoulderDiameter(), tool.getShoulderLength());
  }
}

// The rise is relative, so the pen must already stand at `z` for the shoulder to end at the
// shoulder length: for a shoulder length of 30 and a `z` of 20 it rises by 10.
void drawShoulderAbove(SketchPen& pen, const ToolGeometry& tool, double z) {
  const double length = tool.getShoulderLength() - z;
  if (beginShoulder(pen, length)) {
    pen.horizontalTo(tool.getShoulderDiameter() / 2);
    pen.verticalTo(length);
  }
}

/// For a cutter that may end on either side of its flute length.
void drawShoulderFromHeight(SketchPen& pen, const ToolGeometry& tool) { drawShoulderAbove(pen, tool, pen.getZ()); }

/// For a cutter that may end above its flute length.
void drawShoulderFromFlute(SketchPen& pen, const ToolGeometry& tool) {
  drawShoulderAbove(pen, tool, std::max(tool.getFluteLength(), pen.getZ()));
}

/// The gap between a bead and its nozzle.
void drawStandoff(SketchPen& pen, const ToolGeometry& tool) {
  if (beginShoulder(pen, tool.getStandoffDistance() - tool.getFluteLength())) {
    pen.riseTo(tool.getStandoffDistance());
  }
}

// Shaft and holder.

/// Begins a segment with a level step. The face that it draws belongs to the wider of the two parts that meet there.
void stepInto(SketchPen& pen, std::optional<ToolGeometry::ToolSegment> segment, double radius) {
  // Read before the level step, which changes the pen's radius. Going out from radius 5 to 10, the
  // new segment is set first and owns the face; going in from 10 to 5, the old segment still owns
  // it. Equal radii take the second order, and the new segment then begins after the step.
  const bool outward = pen.getRadius() < radius;
  if (segment && outward) {
    pen.setSegment(*segment);
  }
  pen.horizontalTo(radius);
  if (segment && !outward) {
    pen.setSegment(*segment);
  }
}

/// Draws one or more sections as `segment`, if one is given, and cuts them off after `room`. Returns the room left.
double drawSections(SketchPen& pen, std::optional<ToolGeometry::ToolSegment> segment,
                    std::span<const ToolSection> sections, double room) {
  // Reading the front needs at least one section, so the callers ask hasShaft() or hasHolder()
  // first.
  double previous = sections.front().getDiameter() / 2;
  // A first section without offset only gives the radius at which the part begins. It is used up
  // by the level step, and the loop starts with the next one.
  if (sections.front().getOffset() < EPSILON) {
    stepInto(pen, segment, previous);
    sections = sections.subspan(1);
  } else if (segment) {
    pen.setSegment(*segment);
  }
  for (const ToolSection& section : sections) {
    const double radius = section.getDiameter() / 2;
    const double rise = section.getOffset();
    // Cuts a section at the room left, at the radius it has there. From radius 5 to 10 over a rise
    // of 10, a room of 4 ends at 5 + 4 / 10 * 5 = 7. The room is then used up, and later sections
    // are dropped.
    if (rise > room) {
      pen.linearTo(previous + room / rise * (radius - previous), room);
      return 0;
    }
    // A section that repeats the radius without rising would be an empty step, so it is left out.
    // One with a new radius and no rise is drawn as a level step.
    if (radius != previous || rise != 0) {
      pen.linearTo(radius, rise);
      previous = radius;
      room -= rise;
    }
  }
  return room;
}

/// `segment` is left out when the walk is in the shaft already.
void drawShaft(SketchPen& pen, const ToolGeometry& tool, std::optional<ToolGeometry::ToolSegment> segment) {
  // A probe has its shaft start where the ball and neck end, whatever its shoulder length. For
  // other tools the shaft starts no lower than the shoulder length, nor below a cutter that ended
  // higher than that.
  const double base = tool.isProbe() ? pen.getZ() : std::max(tool.getShoulderLength(), pen.getZ());
  const double length = tool.getBodyLength() - base;
  if (!tool.hasShaft()) {
    // A base diameter is enough to draw the level step even when no length is left, so a holder
    // above still starts from the radius of the shaft.
    if (length >= EPSILON || tool.getBaseShaftDiameter() >= EPSILON) {
      stepInto(pen, segment, tool.getBaseShaftDiameter() / 2);
      pen.verticalTo(length);
    }
  } else if (length >= EPSILON) {
    // Sections that end early are continued straight up: with a length of 20 and sections that
    // rise 15 in all, the last radius goes on for another 5.
    if (const double rest = drawSections(pen, segment, tool.getShaft(), length); rest > 0) {
      pen.verticalTo(rest);
    }
  }
}

// The holder has no upper limit, so its room is infinite and none of its sections is cut. It
// starts from wherever the pen stands, not from the body length.
void drawHolder(SketchPen& pen, const ToolGeometry& tool) {
  if (tool.hasHolder()) {
    drawSections(pen, TOOL_HOLDER, tool.getHolder(), Math::INFINITE_VALUE);
  }
}

// The closing step sets no segment of its own, so it belongs to the last one that was drawn.
void closeOutline(SketchPen& pen, unsigned flags) {
  if ((flags & SKETCH_NO_CLOSE) == 0) {
    pen.horizontalTo(0);
  }
}

/// What follows the shoulder.
enum class Tail { SHAFT_AND_HOLDER, HOLDER, NONE };

// The recipe for one type of tool. The defaults draw no cutter and no shoulder but keep the shaft
// and holder, so a row of the table names only what differs.
struct Outline {
  using Piece = void (*)(SketchPen&, const ToolGeometry&);

  Piece cutter = drawNothing;
  Piece shoulder = drawNothing;
  Tail tail = Tail::SHAFT_AND_HOLDER;
};

// A lookup by type alone. Drawing goes through the overload that takes the tool, which may replace
// the cutter and the shoulder. A new type without a row here falls to the default and gets only
// its shaft and holder.
constexpr Outline getOutline(ToolGeometry::Type type) {
  switch (type) {
    case TOOL_DRILL: return {drawDrill, drawPlainShoulder};
    case TOOL_CENTER_DRILL: return {drawCenterDrill, drawPlainShoulder};
    case TOOL_SPOT_DRILL: return {drawSpotDrill, drawPlainShoulder};
    case TOOL_TAP_RIGHT_HAND:
    case TOOL_TAP_LEFT_HAND: return {drawTap, drawPlainShoulder};
    case TOOL_BORING_BAR: return {drawBoringBar, drawPlainShoulder};
    case TOOL_COUNTER_SINK: return {drawCounterSink, drawPlainShoulder};
    case TOOL_BLOCK_DRILL:
    case TOOL_REAMER:
    case TOOL_COUNTER_BORE:
    case TOOL_FORM_MILL: return {drawFlatEndMill, drawPlainShoulder};

    case TOOL_FLAT_END_MILL: return {drawFlatEndMill, drawSteppedShoulder};
    case TOOL_BALL_END_MILL: return {drawBallEndMill, drawSteppedShoulder};
    case TOOL_BULL_NOSE_END_MILL: return {drawBullNoseEndMill, drawSteppedShoulder};
    case TOOL_RADIUS_MILL: return {drawRadiusMill, drawSteppedShoulder};
    case TOOL_LOLLIPOP_MILL: return {drawLollipopMill, drawSteppedShoulder};
    case TOOL_CORNER_CHAMFER_END_MILL: return {drawCornerChamferEndMill, drawSteppedShoulder};
    case TOOL_CIRCLE_SEGMENT_TAPER: return {drawCircleSegmentTaper, drawSteppedShoulder};
    case TOOL_CIRCLE_SEGMENT_BARREL: return {drawCircleSegmentBarrel, drawSteppedShoulder};
    case TOOL_CIRCLE_SEGMENT_OVAL: return {drawCircleSegmentOval, drawSteppedShoulder};
    case TOOL_CIRCLE_SEGMENT_LENS: return {drawCircleSegmentLens, drawSteppedShoulder};
    // Here the shoulder is measured from the flute length or the pen, whichever is higher. The
    // rows from the face mill on measure it from the pen alone.
    case TOOL_CHAMFER_MILL: return {drawChamferMill, drawShoulderFromFlute};
    case TOOL_THREAD_MILL: return {drawThreadMill, drawShoulderFromFlute};
    case TOOL_FACE_MILL: return {drawFaceMill, drawShoulderFromHeight};
    case TOOL_SLOT_MILL: return {drawSlotMill, drawShoulderFromHeight};
    case TOOL_DOVETAIL_MILL: return {drawDovetailMill, drawShoulderFromHeight};
    case TOOL_TAPERED_MILL: return {drawTaperedMill, drawShoulderFromHeight};

    // Has no shoulder piece, which fits drawShaft(): it starts the shaft of a probe at the pen.
    case TOOL_PROBE: return {drawProbe};
    case TOOL_MARKER: return {drawMarker};
    // With this tail no shaft is drawn, and the holder sits directly on top of the beam.
    case TOOL_WATERJET:
    case TOOL_LASER_CUTTER:
    case TOOL_PLASMA_CUTTER: return {drawBeam, drawNothing, Tail::HOLDER};
    case TOOL_WELDER: return {drawWelder, drawNothing, Tail::HOLDER};
    case TOOL_LASER_POWDER:
    case TOOL_LASER_WIRE:
    case TOOL_ELECTRIC_ARC_WIRE: return {drawBead, drawStandoff, Tail::HOLDER};
    case TOOL_HOLDER_ONLY: return {drawNothing, drawNothing, Tail::HOLDER};
    case TOOL_WIRE: return {drawWire, drawNothing, Tail::NONE};
    case TOOL_GRINDER: return {drawNothing, drawNothing, Tail::NONE};
    default: return {};
  }
}

Outline getOutline(const ToolGeometry& tool) {
  Outline outline = getOutline(tool.getType());
  // The sizes of such a tool, the shaft and holder above its shoulder, and the cycles that size a tool from its outline
  // then see its width.
  if (isDrawnAsCylinder(tool)) {
    // Only the cutter and the shoulder are replaced. The tail stays as the row of the type has it.
    outline.cutter = drawFlatEndMill;
    outline.shoulder = drawPlainShoulder;
  }
  return outline;
}

// The order is that of the tool from its tip upwards, as each piece goes on from where the one
// before left the pen. The cutter is drawn whatever `lastSegment` is. A tool whose tail is only a
// holder gets nothing more for TOOL_SHAFT than for TOOL_SHOULDER.
void drawByType(SketchPen& pen, const ToolGeometry& tool, ToolGeometry::ToolSegment lastSegment) {
  const Outline outline = getOutline(tool);
  outline.cutter(pen, tool);
  if (lastSegment >= TOOL_SHOULDER) {
    outline.shoulder(pen, tool);
  }
  if (lastSegment >= TOOL_SHAFT && outline.tail == Tail::SHAFT_AND_HOLDER) {
    drawShaft(pen, tool, TOOL_SHAFT);
  }
  if (lastSegment >= TOOL_HOLDER && outline.tail != Tail::NONE) {
    drawHolder(pen, tool);
  }
}

}  // namespace

void sketchTool(IToolSketch& sketch, const ToolGeometry& tool, unsigned flags, ToolGeometry::ToolSegment lastSegment) {
  SketchPen pen(sketch, tool.isProbe() ? TOOL_PROBE_TIP : TOOL_FLUTE);
  // A form mill is always drawn from its custom cutter if it has one, while other tools need the
  // flag. Without a custom cutter both fall through to the outline of their type.
  if (tool.hasCustomCutter() && (tool.isFormMill() || (flags & SKETCH_CUSTOM_PROFILE) != 0)) {
    drawCustomCutter(pen, tool, flags, lastSegment);
    // The profile already covers the shoulder and the shaft, so only the holder is added.
    if (lastSegment >= TOOL_HOLDER) {
      drawHolder(pen, tool);
    }
  } else if (tool.isToolStationOnly()) {
    // Leaves before closeOutline(), so there is no step to the axis either.
    return;
  } else {
    drawByType(pen, tool, lastSegment);
  }
  closeOutline(pen, flags);
}

void sketchShaft(IToolSketch& sketch, const ToolGeometry& tool, unsigned flags) {
  SketchPen pen(sketch, TOOL_SHAFT);
  if (!tool.isHolderOnly()) {
    // The pen was opened in TOOL_SHAFT, so no segment is passed on. On a receiver at height 0, a
    // tool with shoulder length 30 and body length 50 gives a shaft that rises from 0 to 20.
    drawShaft(pen, tool, std::nullopt);
  }
  closeOutline(pen, flags);
}

void sketchHolder(IToolSketch& sketch, const ToolGeometry& tool, unsigned flags) {
  SketchPen pen(sketch, TOOL_HOLDER);
  drawHolder(pen, tool);
  closeOutline(pen, flags);
}

void sketchProfile(IToolSketch& sketch, const ToolProfile& profile, unsigned flags) {
  SketchPen pen(sketch, TOOL_FLUTE);
  drawProfile(pen, profile, flags);
  closeOutline(pen, flags);
}

}  // namespace Tarn::ToolSketching
