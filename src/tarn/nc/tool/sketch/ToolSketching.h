#pragma once

#include <tarn/nc/tool/sketch/IToolSketch.h>

/// Walks the outline of a rotating tool, or a part of it, into an IToolSketch.
///
/// A walk names its first segment, goes on from the receiver's current point and closes with a step back to the axis.
/// It ends at once, without closing, when a step answers false.
namespace Tarn::ToolSketching {

/// The bits of a `flags` argument. Others are ignored.
enum SketchFlags : unsigned {
  SKETCH_NO_CLOSE = 1,           ///< leave out the step back to the axis
  SKETCH_CUSTOM_PROFILE = 2,     ///< draw the custom cutter of any tool that has one, not only of a form mill
  SKETCH_SHADOW_PROFILE = 4,     ///< draw a profile without its undercuts
  SKETCH_SPLIT_AT_SEGMENTS = 8,  ///< cut the lines of a custom cutter at the flute, shoulder and body lengths
};

/// The cutter and then, as far as `lastSegment`, the shoulder, the shaft and the holder. A tool station has no outline:
/// the sketch gets only the first segment.
///
/// A custom cutter stands for everything below the holder. Unless it is split, its segment changes only after an arc,
/// and its lines are drawn whatever `lastSegment` is. A circle-segment cutter whose radii cannot meet is drawn as the
/// cylinder of its diameter, and a taper whose radii meet only below its bottom without its cutting end.
///
/// A tool of a type that names no shape of a cutter (unspecified, rotary or slot broach, grinder, tool block) is, if it
/// has a diameter, the cylinder of that diameter up to its flute length with a shoulder as wide up to its shoulder
/// length, as a form mill without a profile is; its shaft and holder follow from there. Such a tool with no diameter
/// has no outline below its shaft.
TARN_API void sketchTool(IToolSketch& sketch, const ToolGeometry& tool, unsigned flags,
                         ToolGeometry::ToolSegment lastSegment);

/// The shaft alone, as long as it is between the shoulder length and the body length.
TARN_API void sketchShaft(IToolSketch& sketch, const ToolGeometry& tool, unsigned flags);

/// The holder alone.
TARN_API void sketchHolder(IToolSketch& sketch, const ToolGeometry& tool, unsigned flags);

/// Any profile, all of it as TOOL_FLUTE, starting from (0, 0). Its arcs must not exceed a half turn, and a line that
/// falls is drawn level.
TARN_API void sketchProfile(IToolSketch& sketch, const ToolProfile& profile, unsigned flags);

}  // namespace Tarn::ToolSketching
