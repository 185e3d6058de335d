/*
 * Checks tool outlines by turning each sketch into a line of text and comparing it with the
 * expected steps. A tool is built from defaults plus a few changed settings, then sketched into a
 * SketchRecorder, which notes segment names and drawing steps in the order they arrive. The
 * outline starts at the tip on the axis and climbs through flute, shoulder, shaft and holder up to
 * the requested last segment. Later tests cover custom profiles, a receiver that stops early, and
 * dimensions that make no sense.
 */
#include <tarn/nc/tool/sketch/ToolSketching.h>

#include "Sketches.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using namespace ToolSketching;
using enum ToolGeometry::Type;
using enum ToolGeometry::ToolSegment;
using enum ToolGeometry::ThreadTipType;
using T = ToolGeometry;
using E = ToolProfileEntity;

// In the steps, h goes to a radius and v climbs by a height. The step l goes to a radius while
// climbing by a height, and ccw and cw give the radius, sweep and start angle of an arc. For
// example, ccw(5 126.87 270) starts at the bottom of a circle and ends at 36.87 degrees, so at
// radius 4 and height 5 + 3 = 8.
struct CutterCase {
  T::Type type;
  std::vector<ToolSetting> settings;
  std::string steps;
};

// SKETCH_NO_CLOSE leaves out the final h(0) back to the axis, so the text ends with the flute
// itself.
void expectCutters(const std::vector<CutterCase>& cases) {
  for (const auto& [type, settings, steps] : cases) {
    EXPECT_EQ(recordSketch(makeSketchTool(type, settings), TOOL_FLUTE, SKETCH_NO_CLOSE).text, "FLUTE " + steps)
        << T::getToolTypeAsString(type);
  }
}

// Runs one of the partial sketchers on a fresh recorder, so the part starts on the axis at height
// 0 and not on top of the tool's lower segments.
std::string recordPart(const auto& producer, const auto& subject, unsigned flags = 0) {
  SketchRecorder recorder;
  producer(recorder, subject, flags);
  return recorder.text;
}

// The default cutter has radius 5 and flute length 20, so the climbs of a row normally add up to
// 20. A corner radius of 7 on the bull nose mill is cut down to 5, which makes it a ball mill.
TEST(ToolSketching, DrawsMillingCutters) {
  // The face mill starts its corner at 4.4226 = 5 - tan(30), so that the flank, extended down to
  // the tip plane, would meet radius 5. The dovetail mill at 45 degrees reaches the axis at height
  // 1.7071 + 4.7071 = 6.4142 and ends there, short of its flute length.
  expectCutters({
      {TOOL_FLAT_END_MILL, {}, "h(5) v(20)"},
      {TOOL_FORM_MILL, {}, "h(5) v(20)"},
      {TOOL_BALL_END_MILL, {}, "ccw(5 90 270) v(15)"},
      {TOOL_BULL_NOSE_END_MILL, {}, "h(3) ccw(2 90 270) v(18)"},
      {TOOL_BULL_NOSE_END_MILL, {{&T::setCornerRadius, 7}}, "ccw(5 90 270) v(15)"},
      {TOOL_RADIUS_MILL, {{&T::setTipLength2, 1}}, "h(5) v(1) cw(2 90 180) v(17)"},
      {TOOL_LOLLIPOP_MILL, {}, "ccw(5 126.87 270) v(12)"},
      {TOOL_LOLLIPOP_MILL, {{&T::setShoulderDiameter, 0}}, "ccw(5 180 270) v(10)"},
      {TOOL_LOLLIPOP_MILL, {{&T::setShoulderDiameter, 12}}, "ccw(5 90 270) v(15)"},
      {TOOL_CORNER_CHAMFER_END_MILL, {}, "h(4) l(5 0.57735) v(19.423)"},
      {TOOL_CHAMFER_MILL, {}, "h(0.79289) ccw(0.5 45 270) l(5 3.8536) l(4 1) v(15)"},
      {TOOL_CHAMFER_MILL, {{&T::setTaperAngle, 90}}, "h(1) ccw(0.5 0 270) l(5 0) l(4 0) v(20)"},
      {TOOL_CHAMFER_MILL, {{&T::setTaperAngle, 0}}, "h(0.5) ccw(0.5 90 270) v(19.5)"},
      {TOOL_FACE_MILL, {}, "h(4.4226) ccw(1 60 270) l(9.7321 7.6962) ccw(2 30 330) v(10.804)"},
      {TOOL_FACE_MILL, {{&T::setTaperAngle, 0}}, "h(4) ccw(1 90 270) v(19)"},
      {TOOL_TAPERED_MILL, {}, "h(4.4226) ccw(1 60 270) l(16.547 19.5)"},
      {TOOL_SLOT_MILL, {}, "h(3) ccw(2 90 270) v(16) ccw(2 90 0) h(3)"},
      {TOOL_SLOT_MILL, {{&T::setFluteLength, 4}}, "h(3) ccw(2 90 270) ccw(2 90 0) h(3)"},
      {TOOL_DOVETAIL_MILL, {}, "h(4) ccw(1 100 270) l(1.6652 18.826)"},
      {TOOL_DOVETAIL_MILL, {{&T::setTaperAngle, 0}}, "h(4) ccw(1 90 270) l(5 19)"},
      {TOOL_DOVETAIL_MILL, {{&T::setTaperAngle, 45}}, "h(4) ccw(1 135 270) l(0 4.7071)"},
  });
}

TEST(ToolSketching, DrawsHoleMakingTools) {
  // The point angle is the full angle of the cone. The drill rises 5 / tan(59) = 3.0043 over its
  // radius of 5, and the cylinder adds 16.996 to reach 20. The centre drill has a pilot of radius
  // 2 that ends at height 5, followed by a cone that rises 3 * tan(60) = 5.1962.
  expectCutters({
      {TOOL_DRILL, {}, "l(5 3.0043) v(16.996)"},
      {TOOL_DRILL, {{&T::setTaperAngle, 0}}, "l(5 0) v(20)"},
      {TOOL_CENTER_DRILL, {}, "l(2 2) v(3) l(5 5.1962) v(9.8038)"},
      {TOOL_CENTER_DRILL, {{&T::setTipLength2, 0}}, "l(5 5) v(15)"},
      {TOOL_SPOT_DRILL, {}, "h(2) l(5 3) v(17)"},
      {TOOL_SPOT_DRILL, {{&T::setTipDiameter, 0}}, "l(5 5) v(15)"},
      {TOOL_TAP_RIGHT_HAND, {}, "ccw(1 60 270) l(5 7.1603) v(12.34)"},
      {TOOL_TAP_LEFT_HAND, {{&T::setTaperAngle, 0}}, "l(5 0) v(20)"},
      {TOOL_BORING_BAR, {}, "h(3) ccw(2 90 270) v(18)"},
      {TOOL_BORING_BAR, {{&T::setCornerRadius, 6}}, "ccw(6 90 270) v(14)"},
      {TOOL_COUNTER_SINK, {}, "h(0.79289) ccw(0.5 45 270) l(5 3.8536) v(16)"},
  });
}

TEST(ToolSketching, AFlatDrillPointKeepsItsRadius) {
  // Half of 180 degrees gives a cone without height, and 0 gives one without finite height. Both
  // become a flat step to the tip radius of 2, which must not vanish from the outline.
  for (const double angle : {0, 180}) {
    expectCutters({{TOOL_SPOT_DRILL, {{&T::setTaperAngle, angle}}, "h(2) h(5) v(20)"},
                   {TOOL_CENTER_DRILL, {{&T::setTaperAngle, angle}}, "h(2) v(5) l(5 5.1962) v(9.8038)"}});
  }
}

// With pitch 1 and a profile angle of 60, a pointed tooth is 0.5 / tan(30) = 0.866 deep, so its
// root lies at 4.134. The flute length 2.5 has room for two rows however many teeth are asked for,
// and v(0.5) fills the rest. No teeth at all still give one row.
TEST(ToolSketching, DrawsThreadRows) {
  struct Case {
    T::ThreadTipType tip;
    std::uint32_t teeth;
    std::string steps;
  };
  // One round row climbs 2 * 0.32679 plus 0.1732 for the tip arc, and the root arc adds another
  // 0.1732 to complete the pitch of 1. The last root arc sweeps only 60 degrees, to where the
  // outline is vertical.
  const std::string round = "l(4.95 0.32679) ccw(0.1 120 300) l(4.384 0.32679) ";
  const std::string flat = "l(5 0.4) v(0.1) l(4.3072 0.4) v(0.1) ";
  const Case cases[] = {
      {THREAD_TIP_POINT, 10, "h(4.134) l(5 0.5) l(4.134 0.5) l(5 0.5) l(4.134 0.5) v(0.5)"},
      {THREAD_TIP_POINT, 0, "h(4.134) l(5 0.5) l(4.134 0.5) v(1.5)"},
      {THREAD_TIP_ROUND, 1, "h(4.234) l(4.95 0.4134) ccw(0.1 120 300) l(4.234 0.4134) v(1.5)"},
      {THREAD_TIP_ROUND, 10, "h(4.384) " + round + "cw(0.1 120 240) " + round + "cw(0.1 60 240) v(0.5866)"},
      {THREAD_TIP_FLAT, 1, "h(4.2206) l(5 0.45) v(0.1) l(4.2206 0.45) v(1.5)"},
      {THREAD_TIP_FLAT, 10, "h(4.3072) " + flat + flat + "v(0.5)"},
  };
  for (const auto& [tip, teeth, steps] : cases) {
    T tool = makeSketchTool(TOOL_THREAD_MILL, {{&T::setFluteLength, 2.5}});
    tool.setThreadTipType(tip);
    tool.setNumberOfTeeth(teeth);
    EXPECT_EQ(recordSketch(tool, TOOL_FLUTE, SKETCH_NO_CLOSE).text, "FLUTE " + steps);
    // Whatever the rows do, the shaft must end at the body length of 50.
    EXPECT_NEAR(recordSketch(tool, TOOL_SHAFT).getZ(), 50, 1e-9);

    // Without an angle or a pitch no tooth can be computed, so the cutter falls back to a plain
    // cylinder.
    for (const auto clear : {&T::setThreadProfileAngle, &T::setThreadPitch}) {
      T plain = tool;
      (plain.*clear)(0);
      EXPECT_EQ(recordSketch(plain, TOOL_FLUTE).text, "FLUTE h(5) v(2.5) h(0)");
    }
  }
}

TEST(ToolSketching, CountsThreadRowsDespiteRoundingAndWithinReason) {
  // In floating point 4.8 / 0.8 falls just below 6, so plain truncation would lose a row. The six
  // rows take two lines each after the first horizontal step, and no climb is left over.
  T tool = makeSketchTool(TOOL_THREAD_MILL, {{&T::setFluteLength, 4.8}, {&T::setThreadPitch, 0.8}});
  tool.setNumberOfTeeth(UINT32_MAX);
  EXPECT_EQ(recordSketch(tool, TOOL_FLUTE, SKETCH_NO_CLOSE).steps, 1 + 6 * 2u);

  // This length alone would allow about 1e300 rows and the tooth count over four billion, yet the
  // flute must still end at exactly the requested height.
  tool.setFluteLength(1e300);
  EXPECT_DOUBLE_EQ(tool.getDimension(TOOL_FLUTE).z, 1e300);
}

TEST(ToolSketching, CircleSegmentsAreSmoothAndReachTheirDiameter) {
  for (const T::Type type :
       {TOOL_CIRCLE_SEGMENT_TAPER, TOOL_CIRCLE_SEGMENT_BARREL, TOOL_CIRCLE_SEGMENT_OVAL, TOOL_CIRCLE_SEGMENT_LENS}) {
    const SketchRecorder outline = recordSketch(makeSketchTool(type), TOOL_FLUTE, SKETCH_NO_CLOSE);
    SCOPED_TRACE(outline.text);
    // The outline has to leave the axis horizontally. From there each chord may turn only slightly
    // from the one before, so a corner between two arcs fails at once.
    Vector2D direction(1, 0);
    Vector2D widest;
    for (std::size_t i = 1; i < outline.samples.size(); ++i) {
      const Vector2D point = outline.samples[i].point;
      const Vector2D chord = point - outline.samples[i - 1].point;
      ASSERT_NEAR(Vector2D::getAngle(direction, chord), 0, 0.005);
      direction = chord.getNormalized();
      // Only a strictly larger radius replaces the point, so a vertical wall leaves its lowest
      // point in place.
      widest = point.x > widest.x ? point : widest;
    }
    const bool barrel = type == TOOL_CIRCLE_SEGMENT_BARREL;
    // The barrel closes towards the axis at the top, while the other shapes end in a vertical
    // wall.
    EXPECT_THAT(direction, IsNear(barrel ? Vector2D(-1, 0) : Vector2D(0, 1), 0.005));
    EXPECT_NEAR(outline.getZ(), 20, 1e-9);
    EXPECT_NEAR(widest.x, 5, 1e-5);
    if (barrel) {
      EXPECT_NEAR(widest.y, 9, 0.02);
    }
  }
}

TEST(ToolSketching, CircleSegmentsWhoseRadiiCannotMeetAreCylinders) {
  // When no tangent arcs exist, the result is a cylinder of the cutter radius and flute length. In
  // the last case they do exist: two arcs of radius 5 sweep 45 degrees each, which makes a quarter
  // circle of height 5 and leaves v(15).
  expectCutters({
      {TOOL_CIRCLE_SEGMENT_TAPER, {{&T::setProfileRadius, 2}}, "h(5) v(20)"},
      {TOOL_CIRCLE_SEGMENT_BARREL, {{&T::setProfileRadius, 3}}, "h(5) v(20)"},
      // The flank would come back across the axis below the flute length.
      {TOOL_CIRCLE_SEGMENT_BARREL, {{&T::setFluteLength, 30}}, "h(5) v(30)"},
      {TOOL_CIRCLE_SEGMENT_OVAL, {{&T::setLowerRadius, 6}}, "h(5) v(20)"},
      {TOOL_CIRCLE_SEGMENT_LENS, {{&T::setLowerRadius, 3}}, "h(5) v(20)"},
      {TOOL_CIRCLE_SEGMENT_OVAL,
       {{&T::setLowerRadius, 5}, {&T::setProfileRadius, 5}},
       "ccw(5 45 270) ccw(5 45 315) v(15)"},
  });
}

// The groups hold numeric type values that share an ending. Only the end of the text is compared,
// so the cutter below it may differ within a group. Without an h after SHOULDER, the shoulder
// keeps the radius at which the cutter ended.
TEST(ToolSketching, EachTypeHasItsShoulderAndTail) {
  const std::string holder = "HOLDER h(20) l(20 10) h(0)";
  // The shaft climbs 20 because the shoulder ends at 30 and the body at 50.
  const std::string tail = "h(3) SHAFT v(20) " + holder;
  const std::pair<std::vector<std::uint32_t>, std::string> groups[] = {
      {{22, 23, 24, 25, 26, 99}, "FLUTE SHAFT h(3) v(20) " + holder},
      // A type that names no cutter, with a diameter, is drawn as a form mill without a profile.
      {{0, 1, 2, 3, 4, 15, 16, 17, 18, 19, 20, 33, 34, 35, 47}, " SHOULDER v(10) " + tail},
      {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 38, 42, 43, 45, 46}, " SHOULDER h(4) v(10) " + tail},
      {{44}, " SHOULDER h(5) v(10) " + tail},
      {{21}, "FLUTE " + holder},
      {{28}, "FLUTE h(5) v(50) h(0)"},
      {{29, 30, 36}, "FLUTE h(0.5) v(4) " + holder},
      {{31}, "FLUTE h(1.5) v(50) " + holder},
      {{32}, "FLUTE h(5) v(20) SHOULDER v(10) h(0)"},
      {{37}, "FLUTE h(0.5) v(0) SHAFT h(3) v(20) " + holder},
      {{39, 40, 41}, "FLUTE h(2) v(0.5) SHOULDER v(24.5) " + holder},
  };
  for (const auto& [types, ending] : groups) {
    for (const std::uint32_t type : types) {
      T tool = makeSketchTool(static_cast<T::Type>(type));
      tool.setHolder({{0, 40}, {10, 40}});
      EXPECT_THAT(recordSketch(tool, TOOL_HOLDER).text, testing::EndsWith(ending)) << type;
    }
  }
  // Without a diameter it has no outline below its shaft.
  EXPECT_EQ(recordSketch(makeSketchTool(TOOL_UNSPECIFIED, {{&T::setCutterDiameter, 0}}), TOOL_SHAFT).text,
            "FLUTE SHAFT h(3) v(20) h(0)");
  EXPECT_EQ(recordSketch(makeSketchTool(TOOL_GRINDER, {{&T::setCutterDiameter, 0}}), TOOL_HOLDER).text, "FLUTE h(0)");
  // A shaft wider than the ball leaves the arc at a full quarter turn, 5 high, and 45 remain up to
  // the body length.
  EXPECT_EQ(recordSketch(makeSketchTool(TOOL_PROBE, {{&T::setShaftDiameter, 12}}), TOOL_HOLDER).text,
            "TIP ccw(5 90 270) SHAFT h(6) v(45) h(0)");
  // The default shaft radius 3 cuts the ball of radius 5 at height 5 + 4 = 9.
  EXPECT_NEAR(recordSketch(makeSketchTool(TOOL_PROBE), TOOL_FLUTE).getZ(), 9, 1e-9);
}

TEST(ToolSketching, TheShoulderBeginsWhereTheCutterReallyEnds) {
  // A shoulder length equal to the flute length leaves nothing for the shoulder when the cutter
  // fills its flute. If the cutter ends lower, the shoulder fills the gap: 20 - 6.4142 = 13.586.
  // The short chamfer mill ends at 5 instead of 4, so 25 remain up to 30.
  const ToolSetting noShoulder{&T::setShoulderLength, 20};
  EXPECT_EQ(recordSketch(makeSketchTool(TOOL_FLAT_END_MILL, {noShoulder}), TOOL_SHAFT).text,
            "FLUTE h(5) v(20) h(3) SHAFT v(30) h(0)");
  // This flank meets the axis far below the flute length, and this chamfer ends above it.
  EXPECT_THAT(
      recordSketch(makeSketchTool(TOOL_DOVETAIL_MILL, {noShoulder, {&T::setTaperAngle, 45}}), TOOL_SHOULDER).text,
      testing::EndsWith("SHOULDER h(4) v(13.586) h(0)"));
  EXPECT_THAT(recordSketch(makeSketchTool(TOOL_CHAMFER_MILL, {{&T::setFluteLength, 4}}), TOOL_SHOULDER).text,
              testing::EndsWith("l(4 1) SHOULDER h(4) v(25) h(0)"));
}

// A section holds a height and a diameter, and the shaft has 20 to fill. In the last case the
// second section would reach radius 10 after 40 but is cut after 10, at 6 + 4 * 10 / 40 = 7, and
// the third is not reached. A shaft that starts no wider than the shoulder takes its step before
// the SHAFT mark, a wider one after it.
TEST(ToolSketching, WalksShaftSectionsUpToTheBodyLength) {
  struct Case {
    std::vector<ToolSection> sections;
    std::string inTool;
    std::string alone;
  };
  const Case cases[] = {
      {{}, "h(3) SHAFT v(20)", "SHAFT h(3) v(20)"},
      {{{0, 8}, {0, 8}, {5, 10}}, "h(4) SHAFT l(5 5) v(15)", "SHAFT h(4) l(5 5) v(15)"},
      {{{0, 12}, {20, 12}}, "SHAFT h(6) l(6 20)", "SHAFT h(6) l(6 20)"},
      {{{10, 12}, {40, 20}, {5, 30}}, "SHAFT l(6 10) l(7 10)", "SHAFT l(6 10) l(7 10)"},
  };
  T tool = makeSketchTool(TOOL_FLAT_END_MILL);
  for (const auto& [sections, inTool, alone] : cases) {
    tool.setShaft(sections);
    EXPECT_EQ(recordSketch(tool, TOOL_HOLDER, SKETCH_NO_CLOSE).text, "FLUTE h(5) v(20) SHOULDER h(4) v(10) " + inTool);
    EXPECT_EQ(recordPart(sketchShaft, tool), alone + " h(0)");
  }

  // The body now ends where the shoulder does, so no section is drawn. A plain shaft still gives a
  // climb of 0, unless its diameter is 0 too.
  tool.setBodyLength(30);
  EXPECT_EQ(recordPart(sketchShaft, tool), "SHAFT h(0)");
  tool.removeShaft();
  EXPECT_EQ(recordPart(sketchShaft, tool, SKETCH_NO_CLOSE), "SHAFT h(3) v(0)");
  tool.setShaftDiameter(0);
  EXPECT_EQ(recordPart(sketchShaft, tool), "SHAFT h(0)");
  EXPECT_EQ(recordPart(sketchShaft, makeSketchTool(TOOL_HOLDER_ONLY)), "SHAFT h(0)");
}

TEST(ToolSketching, DrawsAHolderAlone) {
  T tool = makeSketchTool(TOOL_DRILL);
  EXPECT_EQ(recordPart(sketchHolder, tool), "HOLDER h(0)");
  // The second section adds neither height nor width and so gives no step, while the third widens
  // the holder without height and does give one.
  tool.setHolder({{70, 40}, {0, 40}, {0, 60}, {5, 60}});
  EXPECT_EQ(recordPart(sketchHolder, tool, SKETCH_NO_CLOSE), "HOLDER HOLDER l(20 70) l(30 0) l(30 5)");
}

TEST(ToolSketching, DrawsAProfileOrItsShadow) {
  EXPECT_EQ(recordPart(sketchProfile, ToolProfile(), SKETCH_SHADOW_PROFILE), "FLUTE h(0)");
  EXPECT_EQ(recordPart(sketchProfile, makeBeadedFormMill().getCustomCutter()),
            "FLUTE l(3 0) ccw(5 143.13 270) cw(5 73.74 216.87) l(4 20) h(0)");

  // The profile narrows from 5 to 2 on its way up. Its shadow keeps the widest radius met so far,
  // so the upper part stays at 5.
  const ToolProfile dovetail{E::makeLine({0, 0}), E::makeLine({5, 0}), E::makeLine({2, 10})};
  EXPECT_EQ(recordPart(sketchProfile, dovetail, SKETCH_SHADOW_PROFILE), "FLUTE l(5 0) l(5 10) h(0)");
  T tool = makeSketchTool(TOOL_FLAT_END_MILL);
  tool.setCustomCutter(dovetail);
  // A flat end mill ignores its custom cutter until SKETCH_CUSTOM_PROFILE asks for it, whereas the
  // form mill below uses it without the flag.
  EXPECT_EQ(recordSketch(tool, TOOL_FLUTE).text, "FLUTE h(5) v(20) h(0)");
  EXPECT_EQ(recordSketch(tool, TOOL_HOLDER, SKETCH_CUSTOM_PROFILE).text, "FLUTE l(5 0) l(2 10) h(0)");
  EXPECT_EQ(recordSketch(tool, TOOL_HOLDER, SKETCH_CUSTOM_PROFILE | SKETCH_SHADOW_PROFILE).text,
            "FLUTE l(5 0) l(5 10) h(0)");
}

TEST(ToolSketching, OnlyACustomCutterStartsAtTheReceiversHeight) {
  T tool = makeSketchTool(TOOL_FORM_MILL);
  tool.setCustomCutter({E::makeLine({3, 7})});
  SketchRecorder recorder;
  // The receiver is already at 5, so the custom cutter's point at height 7 is only 2 above it. The
  // profile drawn on its own measures from its own zero and climbs the full 7.
  recorder.verticalTo(5);
  sketchTool(recorder, tool, 0, TOOL_HOLDER);
  sketchProfile(recorder, tool.getCustomCutter(), 0);
  EXPECT_EQ(recorder.text, "v(5) FLUTE l(3 2) h(0) FLUTE l(3 7) h(0)");
}

TEST(ToolSketching, SplitsTheLinesOfACustomCutterOnRequest) {
  T tool =
      makeSketchTool(TOOL_FORM_MILL, {{&T::setFluteLength, 2}, {&T::setShoulderLength, 5}, {&T::setBodyLength, 9}});
  // The line gains 2 in radius for each unit of height, so the cuts at 2, 5 and 9 fall on the
  // radii 4, 10 and 18. Without the split flag the line stays whole, even past the requested last
  // segment.
  tool.setCustomCutter({E::makeLine({0, 0}), E::makeLine({20, 10})});
  const auto split = [&](T::ToolSegment last) { return recordSketch(tool, last, SKETCH_SPLIT_AT_SEGMENTS).text; };
  EXPECT_EQ(recordSketch(tool, TOOL_FLUTE).text, "FLUTE l(20 10) h(0)");
  EXPECT_EQ(split(TOOL_FLUTE), "FLUTE l(4 2) h(0)");
  EXPECT_EQ(split(TOOL_SHOULDER), "FLUTE l(4 2) SHOULDER l(10 3) h(0)");
  EXPECT_EQ(split(TOOL_SHAFT), "FLUTE l(4 2) SHOULDER l(10 3) SHAFT l(18 4) h(0)");
  EXPECT_EQ(split(TOOL_HOLDER), "FLUTE l(4 2) SHOULDER l(10 3) SHAFT l(18 4) l(20 1) h(0)");

  // A shoulder without length still ends the walk, and a holder presses the profile down to the body length.
  tool.setShoulderLength(2);
  EXPECT_EQ(split(TOOL_SHOULDER), "FLUTE l(4 2) SHOULDER h(0)");
  tool.setHolder({{5, 60}});
  // Pressing the height 10 down to 9 steepens the gain to 20 / 9, so the cut at height 2 now falls
  // on radius 4.4444.
  EXPECT_EQ(split(TOOL_HOLDER), "FLUTE l(4.4444 2) SHOULDER SHAFT l(20 7) HOLDER l(30 5) h(0)");
}

// An arc is not divided, so the segment changes only at its end. The first arc ends at height 9,
// past the flute length of 8, and the second at 15, past the shoulder length of 12.
TEST(ToolSketching, ACustomCutterChangesSegmentAfterAnArc) {
  T tool = makeBeadedFormMill();
  tool.setFluteLength(8);
  tool.setShoulderLength(12);
  EXPECT_EQ(recordSketch(tool, TOOL_FLUTE).text, "FLUTE l(3 0) ccw(5 143.13 270) SHOULDER h(0)");
  EXPECT_EQ(recordSketch(tool, TOOL_SHAFT).text,
            "FLUTE l(3 0) ccw(5 143.13 270) SHOULDER cw(5 73.74 216.87) SHAFT l(4 20) h(0)");
}

// Refuses each step of each tool in turn and expects the text to break off right there, without a
// further step or segment name.
TEST(ToolSketching, NothingFollowsTheFirstRefusal) {
  for (const T& tool : makeAllSketchTools()) {
    const SketchRecorder whole = recordSketch(tool, TOOL_HOLDER, SKETCH_SPLIT_AT_SEGMENTS);
    std::size_t length = 0;
    for (std::size_t step = 1; step <= whole.steps; ++step) {
      // Each recorded step ends with a closing parenthesis and segment names have none, so the
      // next parenthesis marks the end of this step.
      length = whole.text.find(')', length) + 1;
      SketchRecorder recorder;
      recorder.lastStep = step;
      sketchTool(recorder, tool, SKETCH_SPLIT_AT_SEGMENTS, TOOL_HOLDER);
      ASSERT_EQ(recorder.text, whole.text.substr(0, length));
    }
  }
}

// A tool may come from a file, so what cannot be drawn is drawn as nothing, and no contract check fires.
TEST(ToolSketching, DrawsNothingOfToolsThatHaveNoOutline) {
  EXPECT_EQ(recordSketch(makeSketchTool(TOOL_STATION_ONLY), TOOL_HOLDER).text, "FLUTE");
  // The flute stays empty, so the shoulder starts on the axis and has to climb the whole 30
  // itself.
  const T taper = makeSketchTool(TOOL_CIRCLE_SEGMENT_TAPER, {{&T::setTipDiameter, 30}});
  EXPECT_EQ(recordSketch(taper, TOOL_SHOULDER).text, "FLUTE SHOULDER h(4) v(30) h(0)");
}

// The recorder fails the test on any step that is negative or not finite.
TEST(ToolSketching, NonsenseDimensionsStillGiveLegalSteps) {
  const NormalRun normalRun;
  for (const T& plausible : makeAllSketchTools()) {
    // The braced list needs a single element type, so a setter added here must have the same
    // signature as the others.
    for (const auto set : {&T::setCutterDiameter, &T::setCornerRadius, &T::setTaperAngle, &T::setFluteLength,
                           &T::setShoulderDiameter, &T::setThreadPitch, &T::setLowerRadius}) {
      for (const double value : {0.0, -3.0, 400.0, Math::NOT_A_NUMBER}) {
        SCOPED_TRACE(testing::Message() << T::getToolTypeAsString(plausible.getType()) << ' ' << value);
        // A fresh copy for each value keeps the nonsense to one dimension at a time.
        T tool = plausible;
        (tool.*set)(value);
        EXPECT_TRUE(recordSketch(tool, TOOL_HOLDER).getPoint().isFinite());
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
