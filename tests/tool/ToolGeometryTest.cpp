/*
 * Checks the data side of a tool: names and classes of its types, derived sizes, normalising,
 * comparing, converting units and changing its shape. Most tests start from makeMill or a default
 * tool, apply one operation and compare with numbers worked out by hand. The table of numeric
 * members lets the tests for normalising, comparing and converting walk through the same getters
 * and setters, so these operations are held to one list. Tables of cases elsewhere pair an input
 * with the result that the operation must give.
 */
#include <tarn/nc/tool/NCHolder.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/Tool3DGeometryBase.h>

#include <functional>
#include <set>

#include "Profiles.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using G = ToolGeometry;
using enum G::Type;
using Sections = std::vector<ToolSection>;

// The lengths are fixed at 10 for the flute, 20 for the shoulder and 30 for the body, and the
// expected values of many tests below count on them. No shaft diameter or holder is set.
NCTool makeMill(G::Type type, double diameter, double cornerRadius = 0, double taperAngle = 0) {
  NCTool tool;
  tool.setType(type);
  tool.setCutterDiameter(diameter);
  tool.setCornerRadius(cornerRadius);
  tool.setTaperAngle(taperAngle);
  tool.setFluteLength(10);
  tool.setShoulderLength(20);
  tool.setBodyLength(30);
  return tool;
}

/// A number of a tool, and what the operations on all numbers do with it.
struct Field {
  // Printed on failure, and also used to pick out the members that are treated differently in a
  // test.
  const char* name;
  double (NCTool::*get)() const;
  void (NCTool::*set)(double);
  // True if the value scales with the unit of length. The surface speed is included, as a length
  // per time.
  bool isLength;
};

// The name is pasted after get and set, so a member needs both, with a double.
#define LENGTH(name) \
  { #name, &NCTool::get##name, &NCTool::set##name, true }
#define OTHER(name) \
  { #name, &NCTool::get##name, &NCTool::set##name, false }
// A new numeric member must be added here to be covered by the tests that loop over the table.
const Field FIELDS[] = {LENGTH(CutterDiameter),
                        LENGTH(MaximumCutterDiameter),
                        LENGTH(TipDiameter),
                        LENGTH(CornerRadius),
                        OTHER(TaperAngle),
                        LENGTH(TipLength2),
                        OTHER(TaperAngle2),
                        LENGTH(FluteLength),
                        LENGTH(ShoulderLength),
                        LENGTH(ShaftDiameter),
                        LENGTH(BodyLength),
                        LENGTH(OverallLength),
                        LENGTH(TipOffset),
                        OTHER(ThreadProfileAngle),
                        LENGTH(ThreadPitch),
                        LENGTH(MinimumThreadPitch),
                        LENGTH(ThreadTipRadius),
                        LENGTH(ThreadTipWidth),
                        LENGTH(UpperRadius),
                        LENGTH(ProfileRadius),
                        LENGTH(LowerRadius),
                        LENGTH(AxialDistance),
                        LENGTH(JetDistance),
                        LENGTH(JetDiameter),
                        LENGTH(KerfWidth),
                        LENGTH(BeadWidth),
                        LENGTH(LayerThickness),
                        LENGTH(StandoffDistance),
                        LENGTH(AssemblyGaugeLength),
                        LENGTH(HolderGaugeLength),
                        LENGTH(ChamferWidth),
                        LENGTH(ShoulderDiameter),
                        OTHER(AdaptiveItemSize),
                        OTHER(SpindleRPM),
                        OTHER(RampingSpindleRPM),
                        LENGTH(SurfaceSpeed),
                        OTHER(MaximumSpindleSpeed),
                        OTHER(BoringBarOrientation),
                        LENGTH(MinimumDiameter),
                        OTHER(MaximumRampAngle),
                        OTHER(MaximumAxialStep),
                        OTHER(MaximumRadialStep),
                        LENGTH(CutHeight),
                        LENGTH(PierceHeight),
                        OTHER(Pressure),
                        OTHER(PierceTime),
                        OTHER(AbrasiveFlowRate),
                        OTHER(PiercePower),
                        OTHER(CutPower),
                        OTHER(MaximumRotationalSpeed)};
#undef LENGTH
#undef OTHER

TEST(ToolGeometry, TypeNamesReadBack) {
  for (std::uint32_t type = 0; type <= TOOL_STATION_ONLY; ++type) {
    const std::string name = G::getToolTypeAsString(G::Type(type));
    // The name is widened character by character, since it comes as narrow text and is read as
    // wide text.
    EXPECT_EQ(G::getToolTypeFromStringNoThrow({name.begin(), name.end()}), type);
  }
  EXPECT_STREQ(G::getToolTypeAsString(TOOL_PLASMA_CUTTER), "plasma cutter");
  EXPECT_STREQ(G::getToolTypeAsString(G::Type(49)), "");
  // A second name for the ball end mill is accepted on reading. The next line shows that capital
  // letters are not.
  EXPECT_EQ(G::getToolTypeFromString(L"spherical mill"), TOOL_BALL_END_MILL);
  EXPECT_FALSE(G::getToolTypeFromStringNoThrow(L"Drill"));
  EXPECT_EQ(G::getThreadTipTypeByString(G::getThreadTipTypeAsString(G::THREAD_TIP_ROUND)).get(), 1u);
  EXPECT_FALSE(G::getThreadTipTypeByString(L"Round"));
  EXPECT_EQ(G::getThreadTipTypeAsString(G::ThreadTipType(3)), L"");
}

TEST(ToolGeometry, ClassifiesByTypeCode) {
  using Codes = std::set<std::uint32_t>;
  // Each set lists the type codes for which the predicate is true. The codes outside it are
  // checked to be false as well, up to 49, which has no type name.
  const std::pair<bool (*)(G::Type), Codes> cases[] = {
      {G::isDrill, {1, 2, 3, 4, 15, 16, 17, 18, 19, 20}},
      {G::isMill, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 33, 38, 42, 43, 44, 45, 46}},
      {G::isUndercutType, {10, 12, 14, 18, 38}},
      {G::isCornerRadiusDefined, {0, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 27, 34, 35, 37, 45, 46, 49}},
      {G::isCornerRadiusModifiable, {0, 4, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 20, 34, 35, 37, 45, 46, 49}},
      {G::isTaperAngleDefined, {0, 1, 2, 3, 4, 8, 9, 12, 13, 15, 16, 18, 20, 34, 35, 37, 42, 49}},
      {G::isTipDiameterDefined, {2, 3, 8, 20, 42}},
  };
  std::string categories;
  for (std::uint32_t type = 0; type <= 49; ++type) {
    for (const auto& [predicate, codes] : cases) {
      EXPECT_EQ(predicate(G::Type(type)), codes.contains(type)) << type;
    }
    categories += std::to_string(NCTool::getToolCategory(G::Type(type)));
  }
  // One digit per type code, counted from 0. The codes 1 to 4 have category 2 and 15 to 20 have 3,
  // which together are the drills; the digit 1 stands at the codes that isMill accepts.
  EXPECT_EQ(categories, "02222111111111133333304444400555010050166611111000");
}

TEST(ToolGeometry, MatchesAMillingTypeToTheDimensions) {
  // A corner radius of half the diameter makes a ball, anything between that and 0 a bull nose. A
  // taper angle goes before both, as the third line shows with a full corner.
  EXPECT_EQ(G::getMatchingMillingType(makeMill(TOOL_UNSPECIFIED, 10, 5)), TOOL_BALL_END_MILL);
  EXPECT_EQ(G::getMatchingMillingType(makeMill(TOOL_UNSPECIFIED, 10, 4.9)), TOOL_BULL_NOSE_END_MILL);
  EXPECT_EQ(G::getMatchingMillingType(makeMill(TOOL_UNSPECIFIED, 10, 5, 3)), TOOL_TAPERED_MILL);
  EXPECT_EQ(G::getMatchingMillingType(G()), TOOL_FLAT_END_MILL);
}

TEST(ToolGeometry, MeasuresShaftAndHolder) {
  G tool = makeMill(TOOL_DRILL, 5);
  tool.setShaftDiameter(4);
  EXPECT_EQ(tool.getShadowShaftDiameter(), 4);
  // Sections are pairs of height and diameter. The shaft is 1 + 2 + 3 = 6 high and 10 at its
  // widest, while its diameter is that of the last section, 8.
  tool.setShaft({{1, 6}, {2, 10}, {3, 8}});
  tool.setHolder({{20, 30}, {50, 40}});
  EXPECT_EQ(tool.getShaftDiameter(), 8);
  EXPECT_EQ(tool.getShaftDimension(), Vector3D(10, 10, 6));
  // The body of 30 and the holder of 20 + 50 add up to 100. A gauge length that was set, as on the
  // next line, replaces the sum.
  EXPECT_EQ(tool.calculateAssemblyGaugeLength(), 100);
  tool.setAssemblyGaugeLength(77);
  EXPECT_EQ(tool.calculateAssemblyGaugeLength(), 77);

  const G flute = tool.getReducedToolGeometry(G::TOOL_FLUTE);
  // Reducing to the flute pulls the shoulder and body lengths down to the flute's 10 and clears
  // the base shaft diameter.
  EXPECT_EQ(Vector3D(flute.getShoulderLength(), flute.getBodyLength(), flute.getBaseShaftDiameter()),
            Vector3D(10, 10, 0));
  EXPECT_TRUE(flute.hasShaft() && !flute.hasHolder());
  EXPECT_EQ(tool.getReducedToolGeometry(G::TOOL_SHOULDER).getBodyLength(), 20);

  NCHolder holder;
  holder.setSections(tool.getHolder());
  holder.scale(2);
  // Scaling applies to heights and diameters alike: 40 becomes 80, and 20 + 50 becomes 140.
  EXPECT_EQ(holder.getHolderDimension(), Vector3D(80, 80, 140));
}

TEST(ToolGeometry, MaximumRadiusIncludesEverythingBelow) {
  G lollipop = makeMill(TOOL_LOLLIPOP_MILL, 10, 5);
  lollipop.setShaftDiameter(6);
  lollipop.addHolderSection({10, 8});
  EXPECT_EQ(lollipop.getMaximumRadius(G::TOOL_SHAFT), 5);
  // The holder section is only 8 wide, so the ball of radius 5 below it still decides.
  EXPECT_EQ(lollipop.getMaximumRadius(G::TOOL_HOLDER), 5);
  lollipop.addHolderSection({10, 40});
  EXPECT_EQ(lollipop.getMaximumRadius(G::TOOL_HOLDER), 20);

  G tapered = makeMill(TOOL_TAPERED_MILL, 10, 1, 45);
  tapered.setShoulderDiameter(50);
  // The flank leaves the cutter radius of 5 at 45 degrees and gains 10 over the flute of 10. The
  // corner radius does not take part. One line on, the shoulder of diameter 50 is wider still.
  EXPECT_NEAR(tapered.getMaximumRadius(G::TOOL_FLUTE), 15, 1e-12);
  EXPECT_NEAR(tapered.getMaximumRadius(G::TOOL_SHAFT), 25, 1e-12);
  EXPECT_EQ(makeMill(TOOL_DRILL, 10, 0, 118).getMaximumRadius(G::TOOL_SHAFT), 5);
  G form = makeMill(TOOL_FORM_MILL, 10);
  form.setCustomCutter(polyline({{0, 0}, {7, 1}, {2, 5}}));
  EXPECT_EQ(form.getMaximumRadius(G::TOOL_FLUTE), 7);

  // The ball of a lollipop on a thin neck, the flare of a radius mill and the lead of a face mill widen the outline
  // beyond the cutter diameter.
  lollipop = makeMill(TOOL_LOLLIPOP_MILL, 10, 5);
  lollipop.setShaftDiameter(4);
  lollipop.setShoulderDiameter(8);
  EXPECT_EQ(lollipop.getMaximumRadius(G::TOOL_SHOULDER), 5);
  // The flare adds the corner radius to the cutter radius: 5 + 1.
  EXPECT_EQ(makeMill(TOOL_RADIUS_MILL, 10, 1).getMaximumRadius(G::TOOL_FLUTE), 6);
  const double lead = 5 + std::tan(Math::toRadians(10));
  G faceMill = makeMill(TOOL_FACE_MILL, 10, 0, 10);
  // Limits the lead to a radius of about 5.18. At 10 degrees over the whole flute of 10 it would
  // reach about 6.76.
  faceMill.setMaximumCutterDiameter(2 * lead);
  EXPECT_NEAR(faceMill.getMaximumRadius(G::TOOL_FLUTE), lead, 1e-12);
  form.setCustomCutter({lineTo(0, 0), lineTo(3, 0), ccwTo({3, 10}, {3, 5}), lineTo(0, 12)});
  // Both ends of the arc are at x = 3, but its middle reaches 3 + 5 = 8, so looking at the end
  // points alone would give too little.
  EXPECT_NEAR(form.getMaximumRadius(G::TOOL_FLUTE), 8, 1e-12);
}

TEST(ToolGeometry, TheLargestCornerRadiusFitsTheTip) {
  // A circle on the axis that touches the tip plane and a flank 30 degrees from the axis.
  EXPECT_NEAR(makeMill(TOOL_TAPERED_MILL, 10, 0, 30).getMaximumCornerRadius(), 5 * std::sqrt(3), 1e-12);
  // The tip counts as spherical when the corner radius reaches the largest one that fits, here 5 *
  // cos 30 / (1 - sin 30), about 8.66. Half the diameter is not enough on a tapered mill.
  EXPECT_TRUE(makeMill(TOOL_TAPERED_MILL, 10, 5 * std::sqrt(3), 30).hasSphericalTip());
  EXPECT_FALSE(makeMill(TOOL_TAPERED_MILL, 10, 5, 30).hasSphericalTip());
  // The taper of a countersink is the full angle, so its flank is 60 degrees from the axis. A ball
  // of radius r touches it at a distance r * cos 60 from the axis, which reaches the cutter radius
  // of 5 at r = 10.
  EXPECT_NEAR(makeMill(TOOL_COUNTER_SINK, 10, 0, 120).getMaximumCornerRadius(), 10, 1e-12);
  G chamfer = makeMill(TOOL_CHAMFER_MILL, 10, 0, 30);
  chamfer.setTipDiameter(8);
  // The flank goes from radius 4 to 5 at 30 degrees and is 1 / sin 30 = 2 long. A corner that
  // turns by 60 degrees takes up r * tan 30 of it, so the flank is used up at r = 2 * sqrt(3).
  EXPECT_NEAR(chamfer.getMaximumCornerRadius(), 2 * std::sqrt(3), 1e-12);
  EXPECT_EQ(makeMill(TOOL_BULL_NOSE_END_MILL, -10, 2).getNormalizedCornerRadius(), 0);
}

TEST(ToolGeometry, NormalisesDimensionsAndSections) {
  NCTool drill = makeMill(TOOL_DRILL, 10, 2, 200);
  drill.setTipDiameter(3);
  drill.setNumberOfTeeth(0);
  drill.setFluteLength(40);
  drill.setShaft({{0, 6}, {-1, 6}, {5, 6}, {0, 9}});
  drill.normalize();
  // A drill of this type has no tip diameter and no corner, so both become 0. The angle of 200 is
  // limited to 180.
  EXPECT_EQ(Vector3D(drill.getTipDiameter(), drill.getCornerRadius(), drill.getTaperAngle()), Vector3D(0, 0, 180));
  // The body was 30 and is lengthened to hold the flute of 40.
  EXPECT_EQ(drill.getBodyLength(), 40);
  EXPECT_EQ(drill.getNumberOfTeeth(), 1u);
  // The section of negative height is dropped. The last one has no height but stays, since it
  // changes the diameter, and it gives the base shaft diameter that had not been set.
  EXPECT_EQ(drill.getShaft(), (Sections{{0, 6}, {5, 6}, {0, 9}}));
  EXPECT_EQ(drill.getBaseShaftDiameter(), 9);

  G slot = makeMill(TOOL_SLOT_MILL, 10, 2);
  slot.setFluteLength(-4);
  slot.setShoulderLength(-2);
  slot.setShaftDiameter(4);
  slot.setShaft({{5, 6}});
  slot.normalize();
  // Negative lengths become 0, and a flute without height leaves no room for the corner. A shaft
  // diameter that was set stays at 4, although the shaft section has 6.
  EXPECT_EQ(Vector3D(slot.getCornerRadius(), slot.getFluteLength(), slot.getBaseShaftDiameter()), Vector3D(0, 0, 4));
}

TEST(NCTool, NormalisingTwiceChangesNothingMore) {
  const NormalRun normalRun;  // for the negative spindle speeds
  const double values[] = {-1e300, -3, 0, 5e-10, 1.5e-9, 0.5, 2, 10, 90, 118, 180, 500, 1e300};
  NCTool::ComparisonOptions exactly;
  // With no tolerance even a last digit that moves in the second pass fails the test. This catches
  // limits that depend on values corrected later in the same pass.
  exactly.tolerance = 0;
  Random random;
  for (int i = 0; i < 5000; ++i) {
    const auto pick = [&] { return values[random.below(std::size(values))]; };
    NCTool tool;
    // Goes through the codes 0 to 49, each with 100 random sets of values.
    tool.setType(G::Type(i % 50));
    for (const Field& field : FIELDS) {
      (tool.*field.set)(pick());
    }
    tool.setShaft({{pick(), pick()}, {pick(), pick()}, {pick(), pick()}});
    tool.normalize();
    NCTool again = tool;
    again.normalize();
    ASSERT_TRUE(again.isSame(tool, exactly)) << i;
    ASSERT_GE(tool.getCornerRadius(), 0) << i;
  }
}

TEST(NCTool, NormalisesAnyTypeAndBoringBarOrientation) {
  // Angles are wrapped into one turn from 0. The tiny negative angle must give 0: adding a full
  // turn to -1e-20 rounds to the full turn itself, which is outside the range. Values that are not
  // finite become 0.
  const std::pair<double, double> cases[] = {
      {-Math::PI / 2, 1.5 * Math::PI}, {-1e-20, 0}, {Math::INFINITE_VALUE, 0}, {Math::NOT_A_NUMBER, 0}};
  for (const auto& [given, expected] : cases) {
    NCTool tool;
    tool.setBoringBarOrientation(given);
    tool.normalize();
    EXPECT_EQ(tool.getBoringBarOrientation(), expected);
  }
  for (std::uint32_t type = 0; type < 50; ++type) {
    NCTool tool = makeMill(G::Type(type), 10);
    tool.setMaximumRampAngle(120);
    tool.normalize();
    EXPECT_EQ(tool.getMaximumRampAngle(), 90);
  }
}

// normalize must pass values through the overridable setters, so that a derived tool learns of
// them. The setters here only write down what they get.
TEST(NCTool, NormalisesThroughTheVirtualSetters) {
  struct Observed : NCTool {
    void setKerfWidth(double value) override { seen.push_back(value); }
    void setPressure(double value) override { seen.push_back(value); }
    std::vector<double> seen;
  } tool;
  // The qualified calls bypass the overrides, so the list is still empty when normalize starts.
  tool.NCTool::setPressure(3);
  tool.NCTool::setKerfWidth(-1);
  tool.normalize();
  // The pressure arrives although it was valid and does not change. The kerf width arrives after
  // it, corrected from -1 to 0.
  EXPECT_THAT(tool.seen, ::testing::ElementsAre(3, 0));
}

TEST(ToolGeometry, MakeIncreasingNeverNarrows) {
  G tool = makeMill(TOOL_FLAT_END_MILL, 10);
  tool.setShaft({{0, 6}, {0, 8}, {5, 12}, {5, 11}});
  tool.setHolder({{0, 9}, {9, 30}, {9, 20}});
  tool.makeIncreasing();
  // The two sections without height are raised to the cutter's 10 and then say the same, so one is
  // left. The last section is widened from 11 to the 12 below it.
  EXPECT_EQ(tool.getShaft(), (Sections{{0, 10}, {5, 12}, {5, 12}}));
  // The first holder section has no height and is narrower than the shaft, so nothing of it
  // remains. The last is widened from 20 to 30.
  EXPECT_EQ(tool.getHolder(), (Sections{{9, 30}, {9, 30}}));

  tool = makeMill(TOOL_TAPERED_MILL, 10, 0, 45);
  tool.makeIncreasing();
  // At 45 degrees the radius grows from 5 by the shoulder length of 20 to 25, and the shaft must
  // be at least that wide.
  EXPECT_NEAR(tool.getShaftDiameter(), 50, 1e-12);
}

TEST(ToolGeometry, StockChangesTheCornerAndTheType) {
  struct Case {
    G tool;
    double radial, axial;
    G::Type type;
    // The expected cutter diameter, corner radius and body length, packed into a vector to be
    // compared at once.
    Vector3D diameterRadiusBody;
  };
  // The diameter grows by twice the radial stock, the corner and the body by the axial stock. The
  // corner is then kept between 0 and the largest that fits, and an end mill's type follows from
  // it. A ball of 10 with stock 1 and 0.25 gets a corner of 5.25 on a diameter of 12, which is
  // less than the full 6, so it becomes a bull nose. The tapered mill shrinks to a diameter of 8,
  // where a corner of at most 4 * sqrt(3), about 6.93, fits.
  const Case cases[] = {
      {makeMill(TOOL_FLAT_END_MILL, 10), 0.5, 0.5, TOOL_BULL_NOSE_END_MILL, {11, 0.5, 30.5}},
      {makeMill(TOOL_FLAT_END_MILL, 10), 0.5, 0, TOOL_FLAT_END_MILL, {11, 0, 30}},
      {makeMill(TOOL_BALL_END_MILL, 10), 1, 1, TOOL_BALL_END_MILL, {12, 6, 31}},
      {makeMill(TOOL_BALL_END_MILL, 10), 1, 0.25, TOOL_BULL_NOSE_END_MILL, {12, 5.25, 30.25}},
      {makeMill(TOOL_BULL_NOSE_END_MILL, 10, 1), -1, -2, TOOL_FLAT_END_MILL, {8, 0, 28}},
      {makeMill(TOOL_BULL_NOSE_END_MILL, 10, 4), -1, 0, TOOL_BALL_END_MILL, {8, 4, 30}},
      {makeMill(TOOL_TAPERED_MILL, 10, 8, 30), -1, 0, TOOL_TAPERED_MILL, {8, 4 * std::sqrt(3), 30}},
      // Only an end mill changes its type. A full corner does not make another tool a ball end mill.
      {makeMill(TOOL_LOLLIPOP_MILL, 10), 0, 1, TOOL_LOLLIPOP_MILL, {10, 5, 31}},
      {makeMill(TOOL_LOLLIPOP_MILL, 10), 1, 1, TOOL_LOLLIPOP_MILL, {12, 6, 31}},
      {makeMill(TOOL_LOLLIPOP_MILL, 10), -1, 0, TOOL_LOLLIPOP_MILL, {8, 4, 30}},
      {makeMill(TOOL_PROBE, 10), 0, 1, TOOL_PROBE, {10, 5, 31}},
      {makeMill(TOOL_RADIUS_MILL, 10, 5), 0, 1, TOOL_RADIUS_MILL, {10, 5, 31}},
      {makeMill(TOOL_CIRCLE_SEGMENT_LENS, 10, 5), 0, 1, TOOL_CIRCLE_SEGMENT_LENS, {10, 5, 31}},
      {makeMill(TOOL_UNSPECIFIED, 10, 5), 0, 1, TOOL_UNSPECIFIED, {10, 5, 31}},
      {makeMill(TOOL_TURNING_BORING, 10, 5), 0, 1, TOOL_TURNING_BORING, {10, 5, 31}},
  };
  // Each case is copied because applyThickness changes the tool in place.
  for (Case c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool.getType() << " stock " << c.radial << ", " << c.axial);
    EXPECT_TRUE(c.tool.applyThickness(c.radial, c.axial));
    EXPECT_EQ(c.tool.getType(), c.type);
    EXPECT_THAT(Vector3D(c.tool.getCutterDiameter(), c.tool.getCornerRadius(), c.tool.getBodyLength()),
                IsNear(c.diameterRadiusBody));
  }

  const G ball = makeMill(TOOL_BALL_END_MILL, 10, 5);
  // A diameter of 10 - 2 * 5 = 0, a body cut to 4 and stock that is not a number are refused. The
  // refusal must come before anything is changed, as the exact comparison below shows.
  for (const Vector2D& stock : {Vector2D(-5, 0), Vector2D(0, -26), Vector2D::getNaN()}) {
    G tool = ball;
    EXPECT_FALSE(tool.applyThickness(stock.x, stock.y));
    EXPECT_TRUE(tool.isSame(ball, 0));
  }
  EXPECT_FALSE(makeMill(TOOL_TURNING_GENERAL, 10).applyThickness(1, 1));
}

TEST(ToolGeometry, UndercutTypesBecomeEndMills) {
  // The result keeps the shape at the tip. The dovetail loses its taper but keeps its corner, and
  // the lollipop with a corner of 4 becomes a ball of diameter 8, not 10. The drill is no undercut
  // type and stays as it is.
  const std::pair<G, G> cases[] = {
      {makeMill(TOOL_DOVETAIL_MILL, 10, 1, 30), makeMill(TOOL_BULL_NOSE_END_MILL, 10, 1)},
      {makeMill(TOOL_SLOT_MILL, 10), makeMill(TOOL_FLAT_END_MILL, 10)},
      {makeMill(TOOL_LOLLIPOP_MILL, 10, 4), makeMill(TOOL_BALL_END_MILL, 8, 4)},
      {makeMill(TOOL_THREAD_MILL, 10), makeMill(TOOL_FLAT_END_MILL, 10)},
      {makeMill(TOOL_DRILL, 10, 0, 118), makeMill(TOOL_DRILL, 10, 0, 118)},
  };
  // The pair is bound by value, since the conversion works on the tool itself.
  for (auto [tool, expected] : cases) {
    tool.convertToNonUndercutType();
    EXPECT_TRUE(tool.isSame(expected, 0));
  }
}

TEST(NCTool, EveryNumberCountsInAComparison) {
  NCTool::ComparisonOptions loosely;
  loosely.tolerance = 0.1;
  for (const Field& field : FIELDS) {
    NCTool tool;
    (tool.*field.set)((tool.*field.get)() + 0.05);
    // These two are compared without the tolerance, so a difference of 0.05 counts even when 0.1
    // is allowed.
    const bool exact = std::set<std::string>{"AdaptiveItemSize", "MaximumRotationalSpeed"}.contains(field.name);
    EXPECT_FALSE(tool.isSame({}, {})) << field.name;
    EXPECT_EQ(tool.isSame({}, loosely), !exact) << field.name;
  }
}

TEST(NCTool, ComparesWhatMattersToTheMachine) {
  // The flag tells whether the changed tool still equals a default one. Descriptive data and
  // turning profiles are passed over for a tool that is not a turning tool, a chamfer angle of a
  // full turn equals none, and tiny differences fall within the default tolerance.
  const std::pair<std::function<void(NCTool&)>, bool> cases[] = {
      {[](NCTool& t) { t.setProductLink(L"x"), t.setCustomId(1), t.setMachineQualityControl(L"x"); }, true},
      {[](NCTool& t) {
         t.setTurningCutter(polyline({{1, 1}})), t.setTurningOrigin({1, 1});
       },
       true},
      {[](NCTool& t) { t.setCompensationOffset(1); }, true},
      {[](NCTool& t) { t.setChamferAngle(Angle::fromDegrees(360)); }, true},
      {[](NCTool& t) { t.getTurningParameterization().angle = 1e-12; }, true},
      {[](NCTool& t) { t.setChamferAngle(Angle::fromDegrees(1)); }, false},
      {[](NCTool& t) { t.setDiameterOffset(1); }, false},
      {[](NCTool& t) { t.setToolId(L"x"); }, false},
      {[](NCTool& t) { t.setCapableOfRoughing(false); }, false},
      {[](NCTool& t) {
         t.addHolderSection({1, 1});
       },
       false},
      {[](NCTool& t) { t.getTurningParameterization().hand = 'L'; }, false},
      {[](NCTool& t) { t.getTurningParameterization().orientationTransform = Transform3D(Vector3D::X); }, false},
      {[](NCTool& t) { t.set3DGeometry(ToolPlaceholder3DGeometry(L"a")); }, false},
  };
  for (const auto& c : cases) {
    NCTool tool;
    c.first(tool);
    EXPECT_EQ(tool.isSame({}, {}), c.second) << &c - cases;
    // Repeats the comparison from the other side, since the result must not depend on which tool
    // is asked.
    EXPECT_EQ(NCTool().isSame(tool, {}), c.second) << &c - cases;
  }

  NCTool turning;
  turning.setTurning();
  turning.setInsertType(G::INSERT_CUSTOM);
  NCTool other = turning;
  other.setDiameterOffset(1);
  // For a turning tool the diameter offset does not matter, although it does for the default tool
  // above.
  EXPECT_TRUE(turning.isSame(other, {}));
  other.getTurningParameterization().angle = 1e-12;
  // The difference of 1e-12 that was passed over for the default tool counts with a custom insert.
  EXPECT_FALSE(turning.isSame(other, {}));
  // Parameterizations of different classes are never the same, however large the tolerance.
  EXPECT_FALSE(G::TurningToolParameterization().isSame(G::TurningParameterization(), 1));
}

TEST(NCTool, OptionsLeavePartsOutOfAComparison) {
  NCTool tool;
  tool.setNumber(5);
  tool.setLengthOffset(5);
  tool.setToolId(L"x");
  tool.setSpindleRPM(100);
  tool.setCoolant(NCTool::COOLANT_AIR);
  // The three bits each leave out one group of differences: the number and length offset, the tool
  // id, and the process settings with speed and coolant. The tools differ in all three groups, so
  // they are equal only when all bits are set, at 7.
  for (unsigned leftOut = 0; leftOut < 8; ++leftOut) {
    NCTool::ComparisonOptions options;
    options.ignoreUnnumbered = leftOut & 1;
    options.compareToolId = !(leftOut & 2);
    options.compareProcessSettings = !(leftOut & 4);
    EXPECT_EQ(tool.isSame({}, options), leftOut == 7);
  }
}

TEST(ToolGeometry, HoldsClonesOfSolidModelsAndComparesThemById) {
  G block;
  block.setToolBlockOnly();
  G other = block;
  block.set3DGeometry(ToolPlaceholder3DGeometry(L"a"));
  EXPECT_EQ(block.getPlaceholder3DGeometry()->id(), L"a");
  EXPECT_EQ(block.getNumberOfAttachmentPoints(), 2);
  // The tool keeps a clone of what it is given, so the two pointers differ while the ids, and
  // therefore the tools, are equal.
  other.set3DGeometry(*block.getRaw3DGeometry());
  EXPECT_NE(other.getRaw3DGeometry(), block.getRaw3DGeometry());
  EXPECT_TRUE(block.isSame(other, 0));
  other.set3DGeometry(ToolPlaceholder3DGeometry(L"b"));
  EXPECT_FALSE(block.isSame(other, 0));

  // Clears the main model. A nested model alone gives a block-only tool no attachment points;
  // after setToolBlock(true) it gives two.
  block.set3DGeometry(std::nullopt);
  block.setNested3DGeometry(ToolPlaceholder3DGeometry(L"c"));
  EXPECT_FALSE(block.getRaw3DGeometry());
  EXPECT_EQ(block.getNumberOfAttachmentPoints(), 0);
  block.setToolBlock(true);
  block.setNested3DGeometry(*block.getPlaceholderNested3DGeometry());
  EXPECT_EQ(block.getNumberOfAttachmentPoints(), 2);
}

TEST(NCTool, ReadsAndWritesCoolantAndMaterialNames) {
  NCTool tool;
  // Case, surrounding white space and repeated inner words of the name are handled on reading, so
  // the text need not look like the one written.
  tool.setCoolant(L" Flood MIST\t");
  tool.setCoolant(L"floodmist");
  EXPECT_EQ(tool.getCoolant(), NCTool::COOLANT_FLOOD_MIST);
  EXPECT_EQ(NCTool::getCoolantAsString(NCTool::COOLANT_AIR_THROUGH_TOOL), L"air through tool");
  // The second argument is the result for an empty name.
  EXPECT_EQ(NCTool::getAsCoolant({}, NCTool::COOLANT_MIST).get(), NCTool::COOLANT_MIST);
  // A hyphen is read like a space, and the name is written back in lower case with a space.
  EXPECT_EQ(NCTool::getMaterialAsString(NCTool::getAsMaterial(std::wstring(L"TI-Coated"), {}).get()), L"ti coated");
  EXPECT_FALSE(NCTool::getAsMaterial(std::wstring(L"wood"), {}));

  const NormalRun normalRun;
  EXPECT_EQ(NCTool::getCoolantAsString(NCTool::Coolant(9)), L"");
  EXPECT_EQ(NCTool::getMaterialAsString(NCTool::Material(0xFFFFFFFF)), L"");
}

TEST(NCTool, ConvertsLengthsAndPressureOnly) {
  NCTool tool;
  for (const Field& field : FIELDS) {
    (tool.*field.set)(25.4);
  }
  tool.setHolder({{25.4, 50.8}});
  tool.setCustomCutter(polyline({{0, 0}, {25.4, 254}}));
  NCTool converted = tool;
  converted.convertToUnit(NCUnit::UNIT_INCHES);
  for (const Field& field : FIELDS) {
    // A length of 25.4 millimeters becomes 1 inch. Members that are not lengths keep 25.4, apart
    // from the pressure, which has its own factor.
    const double expected = field.isLength ? 1 : field.name == std::string("Pressure") ? 25.4 / 14.503773773 : 25.4;
    EXPECT_NEAR((converted.*field.get)(), expected, 1e-9) << field.name;
  }
  // The holder's height of 25.4 and diameter of 50.8 are both lengths, so they become 1 and 2. The
  // points of the custom cutter follow in the same way.
  EXPECT_THAT(converted.getHolderDimension(), IsNear(Vector3D(2, 2, 1)));
  EXPECT_THAT(converted.getCustomCutter(), IsProfile(polyline({{0, 0}, {1, 10}})));
  converted.convertToUnit(NCUnit::UNIT_MILLIMETERS);
  // Converting back restores the tool within the default tolerance, not to the last digit.
  EXPECT_TRUE(converted.isSame(tool, {}));
}

TEST(ToolGeometry, FlipsTheCustomCutterWithinItsHeight) {
  for (const Vector2D& tipOffsets : {Vector2D(2, 8), Vector2D(0, 0)}) {
    G tool;
    tool.setCustomCutter({lineTo(0, 0), ccwTo({3, 3}, {0, 3}), lineTo(3, 10), lineTo(0, 10)});
    tool.setTipOffset(tipOffsets.x);
    tool.flipCustomCutterY();
    // Each height y becomes 10 - y, and the order of the points is reversed so that the profile
    // again starts at the bottom. Mirroring turns the sense of the arc and reversing turns it
    // back, so it stays counterclockwise, now around (0, 7).
    EXPECT_THAT(tool.getCustomCutter(), IsProfile({lineTo(0, 0), lineTo(3, 0), lineTo(3, 7), ccwTo({0, 10}, {0, 7})}));
    // An offset of 2 is measured from the other end afterwards and becomes 10 - 2 = 8. An offset
    // of 0 stays 0 and does not become 10.
    EXPECT_EQ(tool.getTipOffset(), tipOffsets.y);
  }
}

}  // namespace
}  // namespace Tarn::Testing
