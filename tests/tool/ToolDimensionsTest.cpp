/*
 * Checks the sizes a tool reports against the outline that the sketch code draws for it. The broad
 * tests walk each tool once into a SketchRecorder and derive the expected radii and boxes from its
 * samples, so a change to either the drawing or the measuring shows up as a difference. Others pin
 * exact values for shapes where the radius at a height, the shadow below it and the segment limits
 * part ways. The last tests drive the sketch receivers by hand, step by step, and look at their
 * answers and reports.
 */
#include <tarn/nc/tool/sketch/ShoulderSketch.h>
#include <tarn/nc/tool/sketch/SliceShadowTool.h>

#include "Sketches.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using namespace ToolSketching;
using enum ToolGeometry::Type;
using enum ToolGeometry::ToolSegment;
using Math::PI;
using T = ToolGeometry;
using testing::ElementsAre;

// Covers the gap between an arc and its chords. For a half circle of radius 5 in 1000 chords the
// gap is 5 * (1 - cos(pi / 2000)), about 6e-6, but the error of the radius at a height grows where
// the outline is nearly level.
constexpr double SAMPLING_ERROR = 1e-4;

TEST(ToolDimensions, RadiiEqualThoseOfTheSampledOutline) {
  Random random;
  for (const T& tool : makeAllSketchTools()) {
    const SketchRecorder outline = recordSketch(tool, TOOL_HOLDER);
    SCOPED_TRACE(outline.text);
    for (int i = 0; i < 300; ++i) {
      // A third of the heights falls into the lowest 2.5, where tips and corners lie, a third
      // below 20 and a third up to 70, past the end of the holder. Starting at 0.05 avoids the
      // nearly level bottom of a ball, where chords give a poor radius.
      const double z = random.real(0.05, i < 100 ? 2.5 : i < 200 ? 20 : 70);
      const SampledRadii expected = sliceSamples(outline, z);
      ASSERT_NEAR(tool.getZRadius(z), expected.at, SAMPLING_ERROR) << z;
      ASSERT_NEAR(tool.getShadowZRadius(z), expected.shadow, SAMPLING_ERROR) << z;
    }
    // The heights of the level steps, where the radius jumps, and one above the top, where the closing step lies.
    std::vector<double> heights;
    for (std::size_t i = 1; i < outline.samples.size(); ++i) {
      const Vector2D& from = outline.samples[i - 1].point;
      const Vector2D& to = outline.samples[i].point;
      // The exact comparison of y works because a horizontal step copies the height of the point
      // before it. Steps at the tip plane are left out here; RadiusAtTheTip has exact values for
      // height 0.
      if (from.y == to.y && from.x != to.x && from.y > Math::EPSILON) {
        heights.push_back(to.y);
      }
    }
    heights.push_back(outline.getZ() + 1);
    for (const double z : heights) {
      const SampledRadii expected = sliceSamples(outline, z);
      EXPECT_NEAR(tool.getZRadius(z), expected.at, SAMPLING_ERROR) << z;
      EXPECT_NEAR(tool.getShadowZRadius(z), expected.shadow, SAMPLING_ERROR) << z;
    }
  }
}

TEST(ToolDimensions, BoxesEqualThoseOfTheSampledOutline) {
  for (const T& tool : makeAllSketchTools()) {
    const SketchRecorder outline = recordSketch(tool, TOOL_HOLDER);
    for (const T::ToolSegment last : {TOOL_PROBE_TIP, TOOL_FLUTE, TOOL_SHOULDER, TOOL_SHAFT, TOOL_HOLDER}) {
      SCOPED_TRACE(outline.text + " to " + std::to_string(last));
      double r = 0;
      double z = 0;
      for (const auto& [point, segment] : outline.samples) {
        // Relies on the segments being ordered from tip to holder. The first sample is the origin
        // with the tip's segment, so a tool without a probe tip measures 0 there.
        if (segment <= last) {
          r = std::max(r, point.x);
          z = std::max(z, point.y);
        }
      }
      EXPECT_THAT(tool.getBoundingBox(last).getLower(), IsNear(Vector3D(-r, -r, 0), SAMPLING_ERROR));
      EXPECT_THAT(tool.getBoundingBox(last).getUpper(), IsNear(Vector3D(r, r, z), SAMPLING_ERROR));
      EXPECT_THAT(tool.getBoundingCylinder(last).getDimension(), IsNear(Vector3D(r, r, z), SAMPLING_ERROR));
      EXPECT_NEAR(tool.getMaximumRadius(last), r, SAMPLING_ERROR);
      if (!tool.isTurning()) {
        EXPECT_THAT(tool.getDimension(last), IsNear(Vector3D(2 * r, 2 * r, z), SAMPLING_ERROR));
      }
    }
  }
}

TEST(ToolDimensions, ALollipopIsAsWideAsItsBall) {
  const T tool = makeSketchTool(TOOL_LOLLIPOP_MILL, {{&T::setShoulderDiameter, 4}});
  EXPECT_EQ(tool.getShadowShoulderRadius(), 5);
  EXPECT_EQ(tool.getDimension(TOOL_FLUTE).x, 10);
  // The ball has its center at height 5, so the radius at height 2 is sqrt(25 - 9) = 4. Height 8
  // has the same radius on the upper half, but the shadow keeps the 5 of the equator below.
  EXPECT_DOUBLE_EQ(tool.getShadowZRadius(2), 4);
  EXPECT_EQ(tool.getShadowZRadius(8), 5);
  EXPECT_DOUBLE_EQ(tool.getZRadius(8), 4);
}

TEST(ToolDimensions, ShoulderRadiiIgnoreTheShaftAndTheClosingStep) {
  // The shaft of radius 8 is wider than the cutter and must not count. The shoulder's own radius
  // is 4, while its shadow includes the cutter below.
  T tool = makeSketchTool(TOOL_BALL_END_MILL, {{&T::setShaftDiameter, 16}});
  EXPECT_EQ(tool.getShoulderRadius(), 4);
  EXPECT_EQ(tool.getShadowShoulderRadius(), 5);
  // A shoulder that ends with the flute at 20 has no height of its own, so the radius is that of
  // the cutter.
  tool.setShoulderLength(20);
  EXPECT_EQ(tool.getShoulderRadius(), 5);
}

TEST(ToolDimensions, RadiusAtTheTip) {
  // For the bull nose mills the flat part of the tip is what the corner leaves: 5 - 2 = 3, or
  // nothing with a corner of 5. The ball end mill starts at the axis even with its corner radius
  // set to 0.
  const std::pair<T, double> cases[] = {
      {makeSketchTool(TOOL_FLAT_END_MILL), 5},
      {makeSketchTool(TOOL_BALL_END_MILL, {{&T::setCornerRadius, 0}}), 0},
      {makeSketchTool(TOOL_BULL_NOSE_END_MILL), 3},
      {makeSketchTool(TOOL_BULL_NOSE_END_MILL, {{&T::setCornerRadius, 5}}), 0},
      {makeSketchTool(TOOL_REAMER), 0},
      {makeSketchTool(TOOL_TAP_RIGHT_HAND, {{&T::setTaperAngle, 0}}), 5},  // a level line in the slice
  };
  for (const auto& [tool, radius] : cases) {
    EXPECT_EQ(tool.getZRadius(0), radius) << T::getToolTypeAsString(tool.getType());
  }
  // A point angle of 180 degrees makes the tip a level line, and the shadow at height 0 includes
  // its outer end.
  EXPECT_EQ(makeSketchTool(TOOL_DRILL, {{&T::setTaperAngle, 180}}).getShadowZRadius(0), 5);
}

TEST(ToolDimensions, AToolOfATypeWithoutACutterShapeIsAsWideAsItsDiameter) {
  // 10 wide to a flute of 20 and a shoulder of 30, a shaft of 6 to 50 and a holder of 40 to 100: measured as the flat
  // end mill of the same sizes, whose shoulder is as wide as its cutter.
  const std::vector<ToolSection> holder{{0, 40}, {50, 40}};
  T flat = makeSketchTool(TOOL_FLAT_END_MILL, {{&T::setShoulderDiameter, 10}});
  flat.setHolder(holder);
  for (const auto type : {TOOL_UNSPECIFIED, TOOL_ROTARY_BROACH, TOOL_SLOT_BROACH, TOOL_BLOCK_ONLY, TOOL_GRINDER}) {
    SCOPED_TRACE(T::getToolTypeAsString(type));
    T tool = makeSketchTool(type);
    tool.setHolder(holder);
    EXPECT_EQ(tool.getShadowShoulderRadius(), 5);
    EXPECT_EQ(tool.getShoulderRadius(), 5);
    for (const double z : {0.0, 1.0, 20.0, 25.0, 29.0}) {
      EXPECT_EQ(tool.getZRadius(z), flat.getZRadius(z)) << z;
      EXPECT_EQ(tool.getShadowZRadius(z), 5) << z;
    }
    for (const T::ToolSegment segment : {TOOL_FLUTE, TOOL_SHOULDER}) {
      EXPECT_EQ(tool.getMaximumRadius(segment), 5);
      EXPECT_EQ(tool.getDimension(segment), flat.getDimension(segment));
    }
    // A grinder has no shaft or holder drawn.
    const T::ToolSegment top = type == TOOL_GRINDER ? TOOL_SHOULDER : TOOL_HOLDER;
    EXPECT_EQ(tool.getDimension(TOOL_HOLDER), flat.getDimension(top));
    // Height 40 is in the shaft, which the grinder lacks, so its radius there is 0.
    EXPECT_EQ(tool.getZRadius(40), type == TOOL_GRINDER ? 0 : flat.getZRadius(40));
  }
  EXPECT_EQ(flat.getDimension(TOOL_HOLDER), Vector3D(40, 40, 100));

  // Without a diameter such a tool has no outline below its shaft.
  const T bare = makeSketchTool(TOOL_UNSPECIFIED, {{&T::setCutterDiameter, 0}});
  EXPECT_EQ(bare.getShadowShoulderRadius(), 0);
  EXPECT_EQ(bare.getMaximumRadius(TOOL_SHOULDER), 0);
}

TEST(ToolDimensions, ATurningToolIsMeasuredOnItsProfiles) {
  using E = ToolProfileEntity;
  T tool = makeSketchTool(TOOL_TURNING_GENERAL);
  tool.setTurningHolder({E::makeLine({4, 5}), E::makeLine({20, 100})});
  EXPECT_EQ(tool.getTurningRegion(TOOL_HOLDER), Region({4, 5}, {20, 100}));

  // The arc ends where it starts and so is a full circle of radius 3 around the origin. Alone it
  // measures 6 by 6. Together with the holder the profile spans x from -3 to 20 and y from -3 to
  // 100, hence 23 and 103.
  tool.setTurningCutter({E::makeLine({3, 0}), E::makeArc({3, 0}, {0, 0}, true)});
  EXPECT_EQ(tool.getDimension(TOOL_PROBE_TIP), Vector3D());
  EXPECT_EQ(tool.getDimension(TOOL_SHAFT), Vector3D(6, 6, 0));
  EXPECT_EQ(tool.getDimension(TOOL_HOLDER), Vector3D(23, 103, 0));

  // Takes up the reports of failed checks. Asking a tool that is no longer a turning tool gives an
  // empty region and one report.
  ExpectedReports reports;
  tool.setType(TOOL_DRILL);
  EXPECT_TRUE(tool.getTurningRegion(TOOL_HOLDER).isEmpty());
  EXPECT_THAT(reports.take(), ElementsAre("isTurning()"));
}

TEST(SketchReceivers, PassOverEmptyArcsAndReportIllegalSteps) {
  CollectToolDimension collector(TOOL_HOLDER);
  SliceTool slicer(0);
  SliceShadowTool shadow(0);
  // The three receivers share this contract. An arc with a tiny radius or a tiny sweep is accepted
  // without moving the position, whatever the size of the other value.
  for (IToolSketch* sketch : std::initializer_list<IToolSketch*>{&collector, &slicer, &shadow}) {
    EXPECT_TRUE(sketch->circularTo(1e-10, 1, 0));
    EXPECT_TRUE(sketch->circularCWTo(1e6, 1e-10, PI));
    EXPECT_EQ(Vector2D(sketch->getRadius(), sketch->getZ()), Vector2D());

    ExpectedReports reports;
    sketch->linearTo(-1, -1);
    sketch->circularTo(0, 4, 0);
    // Other reports may come along, so only these three must be among them. A sweep of 4 is beyond
    // a half turn.
    EXPECT_THAT(reports.take(),
                testing::IsSupersetOf({"EXPECTS:radius >= 0", "EXPECTS:dz >= 0", "EXPECTS:sweep <= Math::getPi()"}));
  }
}

TEST(SketchReceivers, TheCollectorKeepsTheSmallestRadiusUntilItsLastSegmentEnds) {
  CollectToolDimension collector(TOOL_FLUTE);
  EXPECT_TRUE(collector.verticalTo(1));
  // The vertical step runs along the axis, at radius 0, and does not count towards the minimum.
  EXPECT_EQ(collector.getMinimumRadius(), std::numeric_limits<double>::max());
  EXPECT_TRUE(collector.circularTo(5, PI / 2, 3 * PI / 2));
  collector.setSegment(TOOL_SHOULDER);
  // After the last wanted segment has ended, steps of any kind are answered with false.
  EXPECT_FALSE(collector.horizontalTo(1));
  EXPECT_FALSE(collector.verticalTo(1));
  EXPECT_FALSE(collector.circularCWTo(1, 1, PI));
  // The arc goes from (0, 1) to (5, 6). The expected minimum is its radius at half the sweep, 45
  // degrees, about 3.54, and not the 0 at which it starts.
  EXPECT_NEAR(collector.getMinimumRadius(), 5 * std::sqrt(0.5), 1e-12);
  EXPECT_EQ(collector.getDimension(), Vector3D(10, 10, 6));
}

TEST(SketchReceivers, ShoulderSketchHandsOnTheShoulderOnly) {
  const auto filter = [](T::Type type, T::ToolSegment last, double height) {
    SketchRecorder inner;
    // Places the inner sketch at the top of the flute, where the shoulder begins. The filter
    // checks this height against the flute it has seen pass by, so 20 fits and 0 at the end of the
    // test is reported.
    inner.samples[0].point.y = height;
    ShoulderSketch sketch(&inner);
    sketchTool(sketch, makeSketchTool(type), 0, last);
    return inner.text;
  };
  // The shoulder of the ball end mill steps in from 5 to 4, rises from 20 to 30 and closes at the
  // axis. The drill keeps its radius of 5 and ends on the shaft's radius of 3, since that walk
  // goes on.
  EXPECT_EQ(filter(TOOL_BALL_END_MILL, TOOL_SHOULDER, 20), "h(5) h(4) v(10) h(0)");
  EXPECT_EQ(filter(TOOL_DRILL, TOOL_HOLDER, 20), "h(5) v(10) h(3)");
  EXPECT_EQ(filter(TOOL_PROBE, TOOL_HOLDER, 20), "");

  ExpectedReports reports;
  filter(TOOL_DRILL, TOOL_SHOULDER, 0);
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:Math::areSame(m_sketch->getZ(), m_fluteDimension.getZ())"));
}

}  // namespace
}  // namespace Tarn::Testing
