// The flute of a thread mill: rows of teeth, one pitch each, and a plain rest above them.

#include <tarn/nc/tool/detail/Outlines.h>
#include <tarn/nc/tool/detail/ToolValues.h>

namespace Tarn::ToolSketching {
namespace {

/// Far more than any cutter has. It keeps the walk short whatever a file claims.
constexpr std::uint32_t MAXIMUM_ROWS = 100000;

struct Thread {
  double radius;  ///< of the crests
  double halfPitch;
  double halfAngle;  ///< radians between a flank and the radial direction
  std::uint32_t rows;

  /// How far a flank runs in or out while it rises by `rise`.
  double getFlankDepth(double rise) const { return rise / std::tan(halfAngle); }
};

std::uint32_t countRows(const ToolGeometry& tool) {
  // A flute of whole pitches may divide to just under their number.
  const double pitches = (tool.getFluteLength() + Math::EPSILON) / tool.getThreadPitch();
  const double teeth = std::clamp(tool.getNumberOfTeeth(), std::uint32_t{1}, MAXIMUM_ROWS);
  return pitches >= 1 ? static_cast<std::uint32_t>(std::min(pitches, teeth)) : 0;
}

void drawPointedTeeth(SketchPen& pen, const Thread& thread) {
  const double innerRadius = thread.radius - thread.getFlankDepth(thread.halfPitch);
  pen.horizontalTo(innerRadius);
  for (std::uint32_t row = 0; row < thread.rows; ++row) {
    pen.linearTo(thread.radius, thread.halfPitch);
    pen.linearTo(innerRadius, thread.halfPitch);
  }
}

/// The roots are rounded like the crests, except beside a single tooth.
void drawRoundTeeth(SketchPen& pen, const Thread& thread, double tipRadius) {
  const bool roundRoots = thread.rows != 1;
  const double sweep = Math::PI - 2 * thread.halfAngle;
  const double arcHeight = 2 * tipRadius * std::cos(thread.halfAngle);
  const double flankRise = thread.halfPitch - (roundRoots ? arcHeight : arcHeight / 2);
  const double outerRadius = thread.radius - tipRadius * (1 - std::sin(thread.halfAngle));
  const double innerRadius = outerRadius - thread.getFlankDepth(flankRise);

  pen.horizontalTo(innerRadius);
  for (std::uint32_t row = 0; row < thread.rows; ++row) {
    pen.linearTo(outerRadius, flankRise);
    pen.circularTo(tipRadius, sweep, BOTTOM + thread.halfAngle);
    pen.linearTo(innerRadius, flankRise);
    if (roundRoots) {
      // The last root ends at its innermost point, where the plain rest goes on.
      pen.circularCWTo(tipRadius, row + 1 < thread.rows ? sweep : sweep / 2, BOTTOM - thread.halfAngle);
    }
  }
}

/// The roots are flattened like the crests, except beside a single tooth.
void drawFlatTeeth(SketchPen& pen, const Thread& thread, double tipWidth) {
  const bool flatRoots = thread.rows != 1;
  const double flankRise = thread.halfPitch - (flatRoots ? tipWidth : tipWidth / 2);
  const double innerRadius = thread.radius - thread.getFlankDepth(flankRise);

  pen.horizontalTo(innerRadius);
  for (std::uint32_t row = 0; row < thread.rows; ++row) {
    pen.linearTo(thread.radius, flankRise);
    pen.verticalTo(tipWidth);
    pen.linearTo(innerRadius, flankRise);
    if (flatRoots) {
      pen.verticalTo(tipWidth);
    }
  }
}

void drawTeeth(SketchPen& pen, const ToolGeometry& tool, const Thread& thread) {
  switch (tool.getThreadTipType()) {
    case ToolGeometry::THREAD_TIP_POINT: drawPointedTeeth(pen, thread); break;
    case ToolGeometry::THREAD_TIP_ROUND: drawRoundTeeth(pen, thread, tool.getThreadTipRadius()); break;
    case ToolGeometry::THREAD_TIP_FLAT: drawFlatTeeth(pen, thread, tool.getThreadTipWidth()); break;
    default: break;  // a tip that no reader knows draws no rows
  }
}

}  // namespace

void drawThreadMill(SketchPen& pen, const ToolGeometry& tool) {
  const double cutterRadius = notNegative(tool.getCutterDiameter()) / 2;
  const double halfAngle = Math::toRadians(std::min(tool.getThreadProfileAngle() / 2, 90.0));
  if (halfAngle >= Math::EPSILON && tool.getThreadPitch() > 0) {
    drawTeeth(pen, tool, {cutterRadius, tool.getThreadPitch() / 2, halfAngle, countRows(tool)});
  } else {
    pen.horizontalTo(cutterRadius);
  }
  pen.riseToIfBelow(tool.getFluteLength());
}

}  // namespace Tarn::ToolSketching
