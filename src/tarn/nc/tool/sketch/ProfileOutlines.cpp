// Outlines that are given as a profile.

#include <tarn/nc/tool/detail/Outlines.h>
#include <tarn/nc/tool/sketch/ToolSketching.h>
#include <tarn/utils/math/Circle2D.h>

namespace Tarn::ToolSketching {
namespace {

using enum ToolGeometry::ToolSegment;

/// Calls `draw(start, entity)` for each entity until it answers false. The first starts at `tip`, unless it only marks
/// the origin as the start.
void forEachEntity(const ToolProfile& profile, unsigned flags, const Vector2D& tip, auto&& draw) {
  if ((flags & SKETCH_SHADOW_PROFILE) != 0) {
    forEachEntity(profile.getShadowProfile(), 0, tip, draw);
    return;
  }
  Vector2D start = tip;
  for (const ToolProfileEntity& entity : profile) {
    if (&entity == &profile.front() && entity.end.isImproper()) {
      start = {};
    } else if (draw(start, entity)) {
      start = entity.end;
    } else {
      return;
    }
  }
}

void drawEntity(SketchPen& pen, const Vector2D& start, const ToolProfileEntity& entity) {
  if (!entity.arc) {
    pen.linearTo(entity.end.x, entity.end.y - start.y);
    return;
  }
  const Vector2D spoke = start - entity.center;
  const double startAngle = std::atan2(spoke.y, spoke.x);
  const double sweep = Circle2D::getSweep(entity.center, start, entity.end, Circle2D::SWEEP_SHORTER);
  if (entity.ccw) {
    pen.circularTo(spoke.getModulus(), sweep, startAngle);
  } else {
    pen.circularCWTo(spoke.getModulus(), sweep, startAngle);
  }
}

/// Draws the entities of a custom cutter, and changes the segment as they pass the tool's lengths.
class CustomCutterWalk {
 public:
  CustomCutterWalk(SketchPen& pen, const ToolGeometry& tool, bool splitLines, ToolGeometry::ToolSegment lastSegment)
      : m_pen(pen), m_tool(tool), m_splitLines(splitLines), m_lastSegment(lastSegment) {}

  /// False once the last segment is complete.
  bool operator()(const Vector2D& start, ToolProfileEntity entity) {
    if (m_tool.hasHolder()) {
      entity.end.y = std::min(entity.end.y, m_tool.getBodyLength());
    }
    if (!entity.arc && m_splitLines) {
      return drawSplitLine(start, entity.end);
    }
    drawEntity(m_pen, start, entity);
    return !entity.arc || advanceTo(entity.end.y);
  }

 private:
  double getSegmentTop() const {
    return m_segment == TOOL_FLUTE      ? m_tool.getFluteLength()
           : m_segment == TOOL_SHOULDER ? m_tool.getShoulderLength()
                                        : m_tool.getBodyLength();
  }

  bool endsBelow(double z) const { return m_segment < TOOL_HOLDER && z > getSegmentTop(); }
  void nextSegment() { m_segment = static_cast<ToolGeometry::ToolSegment>(m_segment + 1); }

  /// A shoulder without length is not cut off, nor is a shaft that would end below its start.
  bool needsCut() const {
    return m_segment == TOOL_FLUTE ||
           (m_segment == TOOL_SHOULDER ? m_tool.getShoulderLength() - Math::EPSILON > m_tool.getFluteLength()
                                       : m_tool.getBodyLength() + Math::EPSILON > m_tool.getShoulderLength());
  }

  bool advanceTo(double z) {
    while (endsBelow(z)) {
      nextSegment();
      m_pen.setSegment(m_segment);
    }
    return m_segment <= m_lastSegment;
  }

  bool drawSplitLine(const Vector2D& start, const Vector2D& end) {
    const Vector2D line = end - start;
    double z = start.y;
    while (endsBelow(end.y)) {
      if (needsCut()) {
        const double top = getSegmentTop();
        if (line.y >= Math::EPSILON) {
          m_pen.linearTo(start.x + line.x * (top - start.y) / line.y, top - z);
        }
        z = top;
      }
      nextSegment();
      if (m_segment > m_lastSegment) {
        return false;
      }
      // What the profile has above the body length is no holder, and goes on as shaft.
      if (m_segment != TOOL_HOLDER) {
        m_pen.setSegment(m_segment);
      }
    }
    m_pen.linearTo(end.x, end.y - z);
    return true;
  }

  SketchPen& m_pen;
  const ToolGeometry& m_tool;
  bool m_splitLines;
  ToolGeometry::ToolSegment m_lastSegment;
  ToolGeometry::ToolSegment m_segment = TOOL_FLUTE;
};

}  // namespace

void drawProfile(SketchPen& pen, const ToolProfile& profile, unsigned flags) {
  forEachEntity(profile, flags, {}, [&](const Vector2D& start, const ToolProfileEntity& entity) {
    drawEntity(pen, start, entity);
    return true;
  });
}

void drawCustomCutter(SketchPen& pen, const ToolGeometry& tool, unsigned flags, ToolGeometry::ToolSegment lastSegment) {
  CustomCutterWalk walk(pen, tool, (flags & SKETCH_SPLIT_AT_SEGMENTS) != 0, lastSegment);
  forEachEntity(tool.getCustomCutter(), flags, {0, pen.getZ()}, walk);
}

}  // namespace Tarn::ToolSketching
