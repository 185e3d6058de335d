/*
 * Checks which rapids are kept and which become linear moves at a set feed, and when an arc goes
 * out whole, as chords or not at all. The stream tests send moves into a filter whose output is
 * recorded in `out`, then compare the recorded events or the filter's statistics. Moves are judged
 * from where the last one ended, so a test first places the tool, and often clears `out` before
 * the move that matters.
 */
#include <tarn/nc/filters/NCMappingStream.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

using Policy = NCMapRapidMoves::FilteringPolicy;

TEST(NCMapRapidMoves, PreservesWhatThePolicySays) {
  // A drop of 1e-12 over 5 still counts as level for policy 3 but is enough to lose policy 5. A
  // drift of 1e-10 leaves a plunge straight enough for policy 2.
  const struct {
    Vector3D displacement;
    std::string threeAxis, fiveAxis;  // the numbers of the policies that preserve it
  } cases[] = {{{5, 0, 0}, "01345", "013"},  {{3, 4, 0}, "0135", "013"}, {{1e-10, 0, -5}, "0124", "0124"},
               {{0, 0, 5}, "01245", "0124"}, {{1, 0, 1}, "05", "0"},     {{0, 5, -1e-12}, "0134", "013"}};
  const Matrix3x3 tilt = turn(X, 30);
  for (const auto& [displacement, threeAxis, fiveAxis] : cases) {
    std::string found3, found5;
    // Policies 6 and 7 stand in no list, so the loop also checks that they preserve none of these
    // moves.
    for (unsigned policy = 0; policy < 8; ++policy) {
      found3 += NCMapRapidMoves::preserveRapid(Policy(policy), displacement) ? show(policy) : "";
      // Displacement and tool axis are tilted together, so the result must depend on their
      // relation alone. The axis has length 2 because its length must not matter.
      found5 += NCMapRapidMoves::preserveRapid5D(Policy(policy), tilt * displacement, tilt * Z * 2) ? show(policy) : "";
    }
    EXPECT_EQ(found3, threeAxis) << displacement;
    EXPECT_EQ(found5, fiveAxis) << displacement;
  }
}

TEST(NCMappingStream, ReplacesRapidsByHighFeedMovesWhoseVectorsMeanTheSame) {
  Recording<NCMappingStream> filter;
  filter.setRapidFilteringPolicy(NCMapRapidMoves::POLICY_PRESERVE_AXIAL);
  filter.setHighFeedrate(9000);
  filter.onRapid(Z, 0);
  filter.onRapid(X, START | MACHINE);
  // This step and the next both go 1 along X. Here the tool axis is X as well, so the rapid is
  // axial and stays; next the axis is Z, and the step across it is replaced.
  filter.onRapid5D(X * 2, X, 0);
  filter.onRapid5D(X * 3, Z, END | MACHINE | DIRECTION);
  EXPECT_THAT(filter.takeTexts(),
              ElementsAre("onRapid((0, 0, 1), 0x0)", "onLinear((1, 0, 0), 9000, 0xf0010)",
                          "onRapid5D((2, 0, 0), (1, 0, 0), 0x0)", "onLinear5D((3, 0, 0), (0, 0, 1), 9000, 0xf0030)"));

  // A plunge that cuts counts neither as a slope nor as a move that does not cut; a tool change ends the cut.
  filter.onLinear({3, 0, -1}, 100, START);
  filter.onToolChange();
  filter.onLinear({0, 0, -1}, 100, 0);
  const NCMappingStream::Stats& s = filter.getStats();
  // The four linear moves include the two replaced rapids. Those two and the line after the tool
  // change are the three that do not cut.
  EXPECT_EQ(std::tie(s.numberOfRapidMoves, s.numberOfLinearMoves, s.numberOfNonCuttingMoves, s.numberOfToolChanges),
            std::tuple(2u, 4u, 3u, 1u));
  // The 45 degrees come from the replaced rapid from (0, 0, 1) to (1, 0, 0). The cutting plunge
  // would have given 90.
  EXPECT_DOUBLE_EQ(s.maximumSlope, 45);
}

/// A target that takes radii from 1 to 10, behind a scale of 2.
struct Target : Recording<NCMappingStream> {
  Target() {
    setScale(2);
    setTolerance(0.01);
    // The range holds after scaling, so callers may pass radii from 0.5 to 5.
    setArcRadiusRange({1, 10});
  }

  /// What becomes of a counter-clockwise arc about the origin.
  std::vector<NCMove> arc(const Vector3D& normal, double radius = 2, double degrees = 90) {
    const Vector3D start = normal.getPerpendicular() * radius;
    onRapid(start, 0);
    out = {};
    EXPECT_TRUE(onCCWArc(O, turn(normal, degrees) * start, normal, 100, BREAK | START | END));
    return takeMoves();
  }
};

MATCHER_P2(IsArc, kind, normal, "") { return arg.size() == 1 && arg[0].kind == kind && arg[0].normal == normal; }
MATCHER(IsChords, "") { return arg.size() > 1 && arg[0].kind == NCMove::LINEAR; }
MATCHER(IsOneLine, "") { return arg.size() == 1 && arg[0].kind == NCMove::LINEAR; }

TEST(NCMappingStream, TurnsArcsAboutThePositiveMainAxesAndCountsThem) {
  Target target;
  EXPECT_THAT(target.arc(Z), IsArc(NCMove::CCW_ARC, Z));
  EXPECT_THAT(target.arc(-Z, 5, 180), IsArc(NCMove::CW_ARC, Z));
  EXPECT_THAT(target.arc(-Y, 1, 60), IsArc(NCMove::CW_ARC, Y));
  for (int i = 0; i < 3; ++i) {
    EXPECT_THAT(target.arc(X), IsArc(NCMove::CCW_ARC, X));
  }
  // The output refuses this arc, and it must stay uncounted: three arcs in YZ below, not four.
  target.out.refuseAt(0);
  EXPECT_FALSE(target.onCCWArc(O, Y * 2, X, 100, 0));

  const NCMappingStream::Stats& s = target.getStats();
  EXPECT_EQ(std::tie(s.numberOfArcs, s.numberOfCWArcs, s.numberOfCCWArcs, s.numberOfXYArcs, s.numberOfXZArcs,
                     s.numberOfYZArcs, s.numberOfNonCuttingMoves),
            std::tuple(6u, 2u, 4u, 2u, 1u, 3u, 0u));
  // The smallest values come from the arc of radius 1 over 60 degrees: scaled radius 2, chord 2 *
  // 2 * sin(30°) = 2.
  EXPECT_THAT(Vector3D(s.minimumRadius, s.minimumSweep, s.minimumChordLength), IsNear(Vector3D(2, Math::PI / 3, 2)));
  EXPECT_THAT(Vector2D(s.maximumRadius, s.maximumSweep), IsNear(Vector2D(10, Math::PI)));
}

TEST(NCMappingStream, JudgesArcsByTheirScaledSizeAndTheirPlane) {
  const Vector3D tilted(0, 0.6, 0.8);
  Target target;
  target.setFilterArcXZ(true);
  target.setMinimumArcChordLength(1);
  EXPECT_THAT(target.arc(Z, 5.1), IsChords());
  EXPECT_THAT(target.arc(Z, 0.49), IsChords());
  // The scaled radius is 4, so 14 degrees span a chord of 8 sin(7°) = 0.97, below the minimum of
  // 1, and 15 degrees span 1.04.
  EXPECT_THAT(target.arc(Z, 2, 14), IsChords());
  EXPECT_THAT(target.arc(Z, 2, 15), IsArc(NCMove::CCW_ARC, Z));
  EXPECT_THAT(target.arc(Y), IsChords());
  EXPECT_THAT(target.arc(tilted), IsChords());

  target.setAllowArbitraryArcs(true);
  // The XZ filter is still on, yet the arc now passes, with its normal left as given. The one
  // about -X is still turned until arcs are preserved.
  EXPECT_THAT(target.arc(-Y), IsArc(NCMove::CCW_ARC, -Y));
  EXPECT_THAT(target.arc(-X), IsArc(NCMove::CW_ARC, X));
  target.setPreserveArcs(true);
  EXPECT_THAT(target.arc(-X), IsArc(NCMove::CCW_ARC, -X));
  // A scaled radius of 0.004 is below the range, and a single chord already lies within the
  // tolerance of 0.01.
  EXPECT_THAT(target.arc(Z, 0.002), IsOneLine());
  EXPECT_THAT(target.arc(Z, 2, 0), IsOneLine());
  // Negating x and y is a half turn about Z, which keeps the sense of rotation.
  target.setScale(-2);
  EXPECT_THAT(target.arc(Z), IsArc(NCMove::CCW_ARC, Z));
}

TEST(NCMappingStream, EndsCuttingOnTheLastChordOnly) {
  Target target;
  // Unscaled, the radius of 20 exceeds the limit of 10, which forces chords.
  target.setScale(1);
  const std::vector<NCMove> chords = target.arc(Z, 20);
  expectPieceFlags(chords, 0);
  EXPECT_LE(getDeviation([](double t) { return turn(Z, 90 * t) * X * 20; }, chords, 1e-4), 0.01);
  EXPECT_EQ(target.getStats().numberOfLinearMoves, chords.size());
}

TEST(NCMappingStream, RefusesAnArcThatTooManyChordsWouldTakeBeforeItsFirstChord) {
  // A quarter turn of scaled radius 2000 within 1e-12 takes about 2.5e7 chords, more than a helix may have.
  Target target;
  target.setTolerance(1e-12);
  target.onRapid(X * 1000, 0);
  target.out = {};
  EXPECT_FALSE(target.onCCWArc(O, Y * 1000, Z, 100, 0));
  EXPECT_THAT(target.out.events, testing::IsEmpty());
  // At this tolerance the same quarter turn needs only about 250 chords.
  target.setTolerance(0.01);
  EXPECT_TRUE(target.onCCWArc(O, Y * 1000, Z, 100, 0));
}

TEST(NCMappingStream, StartsAnArcWhereAnyMoveEndedAndRefusesOneWithoutAStart) {
  for (const NCMove& move : everyMove()) {
    // Arcs are left out because they need a start themselves, and onSection() has just dropped it.
    if (move.kind != NCMove::CW_ARC && move.kind != NCMove::CCW_ARC) {
      Target target;
      EXPECT_TRUE(target.onRapid(O, 0) && target.onSection());
      // From O this would be a proper half turn of radius 1, so only the new section can cause the
      // refusal.
      EXPECT_FALSE(target.onCCWArc(X, X * 2, Z, 100, 0));
      EXPECT_TRUE(move.sendTo(target) && target.onCCWArc(move.end + X, move.end + X * 2, Z, 100, 0));
      // A half turn of radius 1 has a chord of 2, scaled to 4, only if it starts exactly at
      // move.end.
      EXPECT_NEAR(target.getStats().minimumChordLength, 4, 1e-9) << int{move.kind};
    }
  }
}

TEST(NCMappingStream, RefusesAMoveThatScalingWouldTakeBeyondTheFinite) {
  constexpr double MOST = std::numeric_limits<double>::max();
  Recording<NCMappingStream> filter;
  filter.setScale(2);
  ASSERT_TRUE(filter.onLinear(Z, 100, 0));
  filter.out = {};
  const Vector3D controlPoints[] = {Z, {MOST, 0, 0}};
  const double knots[] = {0, 0, 1, 1};
  EXPECT_FALSE(filter.onLinear({MOST, MOST, 0}, 100, 0));
  EXPECT_FALSE(filter.onLinear({-MOST, -MOST, 0}, 100, 0));
  EXPECT_FALSE(filter.onRapid({0, MOST, 0}, 0));
  // Here the end is finite and only the center overflows, so checking end points alone would not
  // do.
  EXPECT_FALSE(filter.onCCWArc({MOST, 0, 0}, Z, Y, 100, 0));
  EXPECT_FALSE(filter.onCircular({MOST, 0, 0}, Z, Y, 1, 100, 0));
  EXPECT_FALSE(filter.onNURBS(controlPoints, 2, knots, 4, 100, 0));
  EXPECT_FALSE(filter.onLinear(Vector3D::getNaN(), 100, 0));
  EXPECT_THAT(filter.out.events, IsEmpty());
  EXPECT_EQ(filter.getStats().numberOfLinearMoves, 1u);
  // Half as far is still finite, and the arc starts where the first line ended.
  EXPECT_TRUE(filter.onLinear({MOST / 2, 0, 0}, 100, 0) && filter.onCCWArc(Z, Z * 3, Y, 100, 0));
  EXPECT_EQ(filter.takeTexts().front(), "onLinear((1.7976931348623157e+308, 0, 0), 100, 0x0)");
}

}  // namespace
}  // namespace Tarn::Testing
