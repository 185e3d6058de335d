/*
 * Draws tools into a recorder and reads the expected sizes back from the points it keeps. A walk
 * by sketchTool calls the recorder step by step; each step appends a word to the text and one or
 * more samples that start from the last one. sliceSamples then finds radii in those samples
 * without asking the tool itself. The builders supply the tools, from a single type with chosen
 * settings to a list that covers nearly all types.
 */
#pragma once

#include <tarn/nc/tool/sketch/ToolSketching.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <utility>

#include "support/Geometry.h"

namespace Tarn::Testing {

/// Writes down the steps of a walk, and follows them as a dense chain of points.
///
/// The text names each segment, and has h(radius), v(rise), l(radius rise), and ccw or cw(radius sweep start) with the
/// angles in degrees.
class SketchRecorder : public IToolSketch {
 public:
  struct Sample {
    Vector2D point;
    ToolGeometry::ToolSegment segment;  ///< of the piece that ends here
  };

  std::string text;
  // Begins with the origin as a sample, so getPoint has a last sample to read before the first
  // step.
  std::vector<Sample> samples{{{}, ToolGeometry::TOOL_PROBE_TIP}};
  std::size_t steps = 0;
  // The default is not reached in practice, so each step is answered with true. With 3, the third
  // step is still recorded but returns false, which tells the walk to stop.
  std::size_t lastStep = SIZE_MAX;  ///< the one that is answered with false, counted from 1

  Vector2D getPoint() const { return samples.back().point; }
  double getZ() const override { return getPoint().y; }
  double getRadius() const override { return getPoint().x; }

  void setSegment(ToolGeometry::ToolSegment segment) override {
    // Indexed by the value of the segment, so the names must stay in the order of the enumeration.
    constexpr const char* NAMES[] = {"TIP", "FLUTE", "SHOULDER", "SHAFT", "HOLDER"};
    // A walk may stay in its segment or go on to a later one, but not return to an earlier one.
    EXPECT_GE(segment, m_segment);
    m_segment = segment;
    write(NAMES[segment]);
  }

  bool horizontalTo(double radius) override {
    moveTo({radius, getZ()});
    return step("h", {radius});
  }
  bool verticalTo(double dz) override {
    moveTo({getRadius(), getZ() + dz});
    return step("v", {dz});
  }
  bool linearTo(double radius, double dz) override {
    moveTo({radius, getZ() + dz});
    return step("l", {radius, dz});
  }
  bool circularTo(double radius, double sweep, double start) override { return arc("ccw", radius, sweep, start, 1); }
  bool circularCWTo(double radius, double sweep, double start) override { return arc("cw", radius, sweep, start, -1); }

 private:
  void moveTo(const Vector2D& point) { samples.push_back({point, m_segment}); }
  void write(const std::string& word) { text += (text.empty() ? "" : " ") + word; }

  // Negative, infinite and NaN values fail the test, NaN because it compares false with 0. The
  // first value is preceded by a parenthesis and the others by a space, as in "l(5 2)". Values
  // that count as zero are written as 0, which keeps rounding noise and a minus sign out of the
  // expected texts.
  bool step(const char* name, std::initializer_list<double> values) {
    std::ostringstream out;
    out.precision(5);
    out << name;
    char separator = '(';
    for (const double value : values) {
      EXPECT_TRUE(value >= 0 && std::isfinite(value)) << value << " after " << text;
      out << std::exchange(separator, ' ') << (Math::isZero(value) ? 0 : value);
    }
    write(out.str() + ")");
    return ++steps != lastStep;
  }

  // The start angle is that of the current point as seen from the center, so the center is found
  // by going back along the spoke. From (0, 0) with radius 5 and start 270 degrees the center is
  // (0, 5), and a quarter turn counterclockwise ends at (5, 5). The chords count as one step.
  bool arc(const char* name, double radius, double sweep, double start, double sense) {
    constexpr int CHORDS = 1000;
    EXPECT_LE(sweep, Math::PI);
    const Vector2D spoke = Vector2D::getPolar(radius, start);
    const Vector2D center = getPoint() - spoke;
    for (int i = 1; i <= CHORDS; ++i) {
      moveTo(center + spoke.getRotation(sense * sweep * i / CHORDS));
    }
    return step(name, {radius, Math::toDegrees(sweep), Math::toDegrees(Math::wrapAngle(start))});
  }

  ToolGeometry::ToolSegment m_segment = ToolGeometry::TOOL_PROBE_TIP;
};

/// The radius of a sampled outline at a height, and the largest radius at or below it.
struct SampledRadii {
  double at = 0;
  double shadow = 0;
};

// Looks for the first sample above z and interpolates from the one before it. That one is at or
// below z, so the divisor is positive; z must not be negative, or the origin itself would be above
// it. A level step at z is passed completely: for (5, 20), (4, 20), (4, 30) and z = 20 the radius
// is 4 and the shadow 5. Above the top the radius is 0.
inline SampledRadii sliceSamples(const SketchRecorder& outline, double z) {
  double shadow = 0;
  Vector2D from;
  for (const auto& [to, segment] : outline.samples) {
    if (to.y > z) {
      const double at = from.x + (to.x - from.x) * (z - from.y) / (to.y - from.y);
      return {at, std::max(shadow, at)};
    }
    shadow = std::max(shadow, to.x);
    from = to;
  }
  return {0, shadow};
}

inline SketchRecorder recordSketch(const ToolGeometry& tool, ToolGeometry::ToolSegment last, unsigned flags = 0) {
  SketchRecorder recorder;
  ToolSketching::sketchTool(recorder, tool, flags, last);
  return recorder;
}

struct ToolSetting {
  void (ToolGeometry::*set)(double);
  double value;
};

/// A plausible tool of any type, changed by `settings`: 10 wide, with a flute to 20, a shoulder of diameter 8 to 30 and
/// a shaft of diameter 6 to 50.
inline ToolGeometry makeSketchTool(ToolGeometry::Type type, const std::vector<ToolSetting>& settings = {}) {
  using T = ToolGeometry;
  T tool;
  const auto apply = [&](const std::vector<ToolSetting>& list) {
    for (const auto& [set, value] : list) {
      (tool.*set)(value);
    }
  };
  tool.setType(type);
  apply({{&T::setCutterDiameter, 10}, {&T::setFluteLength, 20}, {&T::setShoulderLength, 30}});
  apply({{&T::setShoulderDiameter, 8}, {&T::setShaftDiameter, 6}, {&T::setBodyLength, 50}});
  apply({{&T::setJetDiameter, 1}, {&T::setJetDistance, 3}, {&T::setBeadWidth, 4}, {&T::setLayerThickness, 0.5}});
  apply({{&T::setStandoffDistance, 25}, {&T::setChamferWidth, 1}, {&T::setThreadPitch, 1}});
  apply({{&T::setThreadTipRadius, 0.1}, {&T::setThreadTipWidth, 0.1}});
  tool.setChamferAngle(Angle::fromDegrees(30));
  tool.setNumberOfTeeth(2);
  // The cases that fall through build on each other. A center drill also gets the tip of a spot
  // drill, and a circle segment taper gets the values of the barrel and then those of the oval.
  switch (type) {
    case T::TOOL_DRILL: tool.setTaperAngle(118); break;
    case T::TOOL_CENTER_DRILL: apply({{&T::setTipLength2, 5}, {&T::setTaperAngle2, 60}}); [[fallthrough]];
    case T::TOOL_SPOT_DRILL: apply({{&T::setTipDiameter, 4}, {&T::setTaperAngle, 90}}); break;
    case T::TOOL_TAP_LEFT_HAND:
    case T::TOOL_TAP_RIGHT_HAND: apply({{&T::setCornerRadius, 1}, {&T::setTaperAngle, 60}}); break;
    case T::TOOL_COUNTER_SINK:
    case T::TOOL_CHAMFER_MILL:
      apply({{&T::setTipDiameter, 2}, {&T::setCornerRadius, 0.5}});
      tool.setTaperAngle(type == T::TOOL_COUNTER_SINK ? 90 : 45);
      break;
    case T::TOOL_FACE_MILL: apply({{&T::setMaximumCutterDiameter, 20}, {&T::setUpperRadius, 2}}); [[fallthrough]];
    case T::TOOL_TAPERED_MILL: apply({{&T::setCornerRadius, 1}, {&T::setTaperAngle, 30}}); break;
    case T::TOOL_DOVETAIL_MILL: apply({{&T::setCornerRadius, 1}, {&T::setTaperAngle, 10}}); break;
    case T::TOOL_BULL_NOSE_END_MILL:
    case T::TOOL_SLOT_MILL:
    case T::TOOL_RADIUS_MILL:
    case T::TOOL_BORING_BAR: tool.setCornerRadius(2); break;
    case T::TOOL_BALL_END_MILL:
    case T::TOOL_LOLLIPOP_MILL:
    case T::TOOL_PROBE: tool.setCornerRadius(5); break;
    case T::TOOL_CIRCLE_SEGMENT_TAPER: apply({{&T::setTaperAngle, 20}, {&T::setTipDiameter, 1}}); [[fallthrough]];
    case T::TOOL_CIRCLE_SEGMENT_BARREL: apply({{&T::setUpperRadius, 2}, {&T::setAxialDistance, 9}}); [[fallthrough]];
    case T::TOOL_CIRCLE_SEGMENT_OVAL: apply({{&T::setProfileRadius, 40}, {&T::setLowerRadius, 1}}); break;
    case T::TOOL_CIRCLE_SEGMENT_LENS: apply({{&T::setLowerRadius, 9}, {&T::setCornerRadius, 1}}); break;
    default: break;
  }
  // Comes last so that the caller's values replace the defaults of the type.
  apply(settings);
  return tool;
}

/// A form mill with a bead, a hollow above it and a cone, from (0, 0) to (4, 35).
inline ToolGeometry makeBeadedFormMill() {
  using E = ToolProfileEntity;
  ToolGeometry tool = makeSketchTool(ToolGeometry::TOOL_FORM_MILL);
  // Both arcs have radius 5. The bead around (3, 5) bulges to x = 8 between its ends at 3 and 6,
  // and the hollow around (10, 12) draws in to x = 5 between two ends at 6.
  tool.setCustomCutter({E::makeLine({0, 0}), E::makeLine({3, 0}), E::makeArc({6, 9}, {3, 5}, true),
                        E::makeArc({6, 15}, {10, 12}, false), E::makeLine({4, 35})});
  return tool;
}

/// Every type but the tool station, each kind of thread tip and a form mill, all with a holder.
inline std::vector<ToolGeometry> makeAllSketchTools() {
  std::vector<ToolGeometry> tools{makeBeadedFormMill()};
  for (std::uint32_t type = 0; type < ToolGeometry::TOOL_STATION_ONLY; ++type) {
    tools.push_back(makeSketchTool(static_cast<ToolGeometry::Type>(type)));
  }
  for (const auto tip : {ToolGeometry::THREAD_TIP_FLAT, ToolGeometry::THREAD_TIP_ROUND}) {
    tools.push_back(makeSketchTool(ToolGeometry::TOOL_THREAD_MILL));
    tools.back().setThreadTipType(tip);
    tools.back().setShaft({{0, 12}, {5, 14}, {30, 20}});
  }
  // The sections are pairs of height and diameter. They add 10 + 5 = 15, so on a body of 50 the
  // holder ends at 65.
  for (ToolGeometry& tool : tools) {
    tool.setHolder({{0, 40}, {10, 50}, {5, 30}});
  }
  return tools;
}

}  // namespace Tarn::Testing
