/*
 * Checks flat outlines made of lines and arcs, from building and comparing them to measuring,
 * reshaping and sampling. An entity stores only its end, so it starts where the one before it
 * ended, and the first line merely sets the starting point. Expected values come from small
 * outlines worked out by hand, or from random arcs whose exact answers are compared with a dense
 * sampling. Signed area serves as a check on both shape and direction, being positive for
 * counterclockwise outlines.
 */
#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/math/Transform2D.h>

#include <functional>

#include "Profiles.h"

namespace Tarn::Testing {
namespace {

using Math::PI;

const ToolProfile SQUARE = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
// An arc that ends where it starts is a full turn, not an empty one.
const ToolProfile CIRCLE{lineTo(10, 0), ccwTo({10, 0}, {0, 0})};

// Start and end are placed at the same distance from the centre, which makes the arc valid. The
// arc is entity 1 of the result, after the line that sets its start.
ToolProfile makeRandomArc(Random& random) {
  const Vector2D center = random.position(20).getXY();
  const double radius = random.real(1, 10);
  const Vector2D start = center + Vector2D::getPolar(radius, random.real(0, 2 * PI));
  const Vector2D end = center + Vector2D::getPolar(radius, random.real(0, 2 * PI));
  return {lineTo(start.x, start.y), ToolProfileEntity::makeArc(end, center, random.chance(0.5))};
}

TEST(ToolProfile, MergesLinesThatContinueTheLastOne) {
  // A repeated point vanishes, and a step back along the last line shortens it. A step back beyond
  // that line's start is kept, as is a sideways offset of 1e-3, while one of 1e-6 is absorbed.
  const std::pair<ToolProfile, ToolProfile> cases[] = {
      {polyline({{1, 2}, {1, 2}}), polyline({{1, 2}})},
      {polyline({{0, 0}, {10, 0}, {20, 0}}), polyline({{0, 0}, {20, 0}})},
      {polyline({{0, 0}, {10, 0}, {5, 0}}), polyline({{0, 0}, {5, 0}})},
      {polyline({{0, 0}, {0, 10}, {0, -5}}), polyline({{0, 0}, {0, 10}, {0, -5}})},
      {polyline({{0, 0}, {1, 0}, {2, 1e-6}}), polyline({{0, 0}, {2, 1e-6}})},
      {polyline({{0, 0}, {1, 0}, {2, 1e-3}}), polyline({{0, 0}, {1, 0}, {2, 1e-3}})},
  };
  for (const auto& [points, expected] : cases) {
    ToolProfile profile;
    for (const ToolProfileEntity& point : points) {
      profile.appendLineTo(point.end);
    }
    EXPECT_EQ(profile, expected);
  }

  // Dense points along a gentle curve: each step turns too little to be told from a straight one.
  ToolProfile curve;
  for (int i = 0; i <= 20000; ++i) {
    curve.appendLineTo(Vector2D::getPolar(1000, i * 1e-5));
  }
  EXPECT_GT(curve.size(), 2u);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    // The middle of a chord over angle a lies about 1000 a² / 8 inside the circle. Eight steps of
    // 1e-5 give 8e-7 and nine give just over 1e-6, so merging must stop after eight or the error
    // would build up unnoticed.
    EXPECT_NEAR(((curve[i - 1].end + curve[i].end) / 2).getModulus(), 1000, 1e-6) << i;
  }

  ToolProfile profile{lineTo(0, 0), ccwTo({2, 0}, {1, 0})};
  profile.appendLineTo({4, 0});
  EXPECT_EQ(profile.getAsString(), L"[\n  line (0, 0),\n  arc (2, 0) ccw (1, 0),\n  line (4, 0),\n]");
}

TEST(ToolProfile, ComparesCentresAndDirectionsOfArcsOnly) {
  // The centres differ widely, but a line's centre carries no meaning and is ignored.
  EXPECT_TRUE(lineTo(1, 2).approximatelyEqual({false, {1, 2.05}, {7, 7}, false}, 0.1));
  EXPECT_FALSE(lineTo(1, 2).approximatelyEqual(ccwTo({1, 2}, {}), 0.1));
  EXPECT_FALSE(cwTo({1, 2}, {}).approximatelyEqual(ccwTo({1, 2}, {}), 0.1));
  EXPECT_FALSE(cwTo({1, 2}, {}).approximatelyEqual(cwTo({1, 2}, {0, 0.2}), 0.1));
  EXPECT_FALSE(polyline({{0, 0}}).approximatelyEqual(SQUARE, 0.1));
}

TEST(ToolProfile, RegionEqualsThatOfADenseSampling) {
  EXPECT_EQ(CIRCLE.getProfileRegion(), Region({-10, -10}, {10, 10}));
  Random random;
  for (int i = 0; i < 200; ++i) {
    const ToolProfile arc = makeRandomArc(random);
    Region sampled;
    for (const Vector2D& point : arc.getTransformedProfile({}, 1e-4, 0, false)) {
      sampled.expandTo(point);
    }
    EXPECT_THAT(arc.getProfileRegion().getLower(), IsNear(sampled.getLower(), 2e-4));
    EXPECT_THAT(arc.getProfileRegion().getUpper(), IsNear(sampled.getUpper(), 2e-4));
  }
}

TEST(ToolProfile, AnswersExtentsRadiiAndCorners) {
  EXPECT_EQ(SQUARE.getProfileExtent({1, 0}), Vector2D(10, 0));
  // Both right corners are equally far, and the reference (0, 9) is nearer to the upper one.
  // Without a reference the first one met is returned.
  EXPECT_EQ(SQUARE.getProfileExtent({1, 0}, Vector2D(0, 9)), Vector2D(10, 10));
  EXPECT_EQ(SQUARE.getProfileCorner({8, 9}).point, Vector2D(10, 10));

  const ToolProfile stepped{lineTo(0, 0), ccwTo({2, 2}, {0, 2}), lineTo(3, 6), lineTo(5, 6), lineTo(4, 9)};
  // The arc sweeps from below its centre to the right of it, so it never reaches x = -2.
  EXPECT_EQ(stepped.getProfileExtent({-1, 0}), Vector2D(0, 0));
  EXPECT_EQ(stepped.getProfileExtent({1, 0}), Vector2D(5, 6));
  EXPECT_EQ(stepped.getProfileRadiiRange(), Range<double>(0, 2));
  // The radius is not interpolated: the line from (2, 2) to (3, 6) is 2.5 wide at height 4, but
  // the answer is the 3 of its end. Above the top, the last end counts.
  EXPECT_EQ(stepped.getProfileRadius(4), 3);
  EXPECT_EQ(stepped.getProfileRadius(6), 5);
  EXPECT_EQ(stepped.getProfileRadius(99), 4);
  // Although (4, 9) is itself an end of the outline, the arc is chosen, and a rounded corner is
  // reported by its centre and radius.
  EXPECT_EQ(stepped.getProfileCorner({4, 9}).point, Vector2D(0, 2));
  EXPECT_EQ(stepped.getProfileCorner({4, 9}).radius, 2);
}

TEST(ToolProfile, AnExtentReachesOnlyWhatAnArcSweeps) {
  // A flat arc of radius 40.3 along the bottom of a box: its circle rises to y = 80.3, its sweep dips to y = -0.31.
  const Vector2D centre(5, 40);
  const double radius = std::hypot(5, 40);
  const ToolProfile box{lineTo(0, 0), ccwTo({10, 0}, centre), lineTo(10, 5), lineTo(0, 5), lineTo(0, 0)};
  // The two top corners tie at y = 5. Taking the arc for its whole circle would wrongly give a
  // point near y = 80.3.
  EXPECT_EQ(box.getProfileExtent({0, 1}), Vector2D(10, 5));
  EXPECT_EQ(box.getProfileExtent({0, 1}, Vector2D(0, 9)), Vector2D(0, 5));
  EXPECT_THAT(box.getProfileExtent({0, -1}), IsNear(Vector2D(5, 40 - radius)));
  EXPECT_EQ(box.getProfileExtent({-1, 0}), Vector2D(0, 0));
  // Turned the other way the same arc bulges upwards, through its whole circle's top.
  const ToolProfile dome{lineTo(0, 0), cwTo({10, 0}, centre), lineTo(0, 0)};
  EXPECT_THAT(dome.getProfileExtent({0, 1}), IsNear(Vector2D(5, 40 + radius)));
  EXPECT_THAT(dome.getProfileExtent({-1, 0}), IsNear(Vector2D(5 - radius, 40)));
}

TEST(ToolProfile, RoundsPatternsMirrorsAndReverses) {
  ToolProfile profile = polyline({{5, 5}, {-5, 5}});
  // One edge turned by quarter turns yields the closed square. It has to end on its starting point
  // for the corner there to be rounded like the others.
  profile.patternProfile(4);
  EXPECT_THAT(profile, IsProfile(polyline({{5, 5}, {-5, 5}, {-5, -5}, {5, -5}, {5, 5}})));
  EXPECT_EQ(profile.back().end, Vector2D(5, 5));

  profile.roundProfile(1);
  // The starting point, four lines and four arcs. The arc at the starting corner comes first,
  // hence the centre (4, 4) of entity 1.
  ASSERT_EQ(profile.size(), 9u);
  EXPECT_THAT(profile[1].center, IsNear(Vector2D(4, 4)));
  // Rounding with radius 1 takes 1 - PI / 4 off each of the four corners of the 10 by 10 square,
  // so 100 - 4 + PI remains.
  const double area = 96 + PI;
  EXPECT_NEAR(getArea(profile), area, 1e-3);

  // Each of these reverses the sense of travel, so one application negates the area and a second
  // restores the profile. Arcs must flip their direction along with their points for that to hold.
  const std::function<void(ToolProfile&)> involutions[] = {&ToolProfile::mirrorXProfile, &ToolProfile::mirrorYProfile,
                                                           &ToolProfile::reverseProfile, [](ToolProfile& p) {
                                                             p.transformProfile(Transform2D({0, 1}, {1, 0}));
                                                           }};
  for (const auto& involution : involutions) {
    ToolProfile changed = profile;
    involution(changed);
    EXPECT_NEAR(getArea(changed), -area, 1e-3);
    involution(changed);
    EXPECT_EQ(changed, profile);
  }
}

TEST(ToolProfile, RoundingLeavesEndsAndStraightVerticesSharp) {
  ToolProfile profile = polyline({{0, 0}, {5, 0}, {10, 0}, {10, 10}});
  profile.roundProfile(2);
  EXPECT_THAT(profile, IsProfile({lineTo(0, 0), lineTo(8, 0), ccwTo({10, 2}, {8, 2}), lineTo(10, 10)}));
}

TEST(ToolProfile, ChordsStayWithinTheTolerance) {
  // A chord over angle a strays 10 (1 - cos(a / 2)) from the arc. For 0.01 that allows a = 0.0894,
  // and a quarter turn of 1.571 needs 17.6 such chords, rounded up to 18, plus the starting point.
  EXPECT_EQ(ToolProfile({lineTo(10, 0), ccwTo({0, 10}, {})}).linearizeProfile(0.01).size(), 1 + 18u);
  EXPECT_NEAR(getArea(CIRCLE.linearizeProfile(1e-4)), 100 * PI, 0.01);
  Random random;
  for (int i = 0; i < 100; ++i) {
    const ToolProfile arc = makeRandomArc(random);
    const ToolProfile chords = arc.linearizeProfile(0.01);
    EXPECT_EQ(chords.back().end, arc.back().end);
    for (std::size_t k = 1; k < chords.size(); ++k) {
      const Vector2D from = chords[k - 1].end - arc[1].center;
      const Vector2D to = chords[k].end - arc[1].center;
      // A chord is farthest from its arc at its middle, so checking the middle bounds the whole
      // chord.
      EXPECT_NEAR(((from + to) / 2).getModulus(), arc[1].getRadius(), 0.01);
      EXPECT_EQ(Vector2D::cross(from, to) > 0, arc[1].ccw);
    }
  }
}

TEST(ToolProfile, AnyToleranceGivesABoundedOutline) {
  for (const double tolerance : {0.0, -1.0, 1e-300, Math::NOT_A_NUMBER}) {
    const ToolProfile chords = CIRCLE.linearizeProfile(tolerance);
    EXPECT_LE(chords.size(), 65537u);
    // The area keeps the limit from being met by too coarse an outline: staying within 1e-4 takes
    // some 4500 chords on this circle.
    EXPECT_NEAR(getArea(chords), 100 * PI, 1e-4);
  }
}

TEST(ToolProfile, PointsAreTurnedThenMovedAndClosedOnRequest) {
  const ToolProfile open = polyline({{1, 0}, {2, 0}, {2, 3}});
  // A quarter turn takes (1, 0) to (0, 1), and the move then gives (10, 21). The height 30 plays
  // no part, and closing repeats the first point.
  EXPECT_THAT(open.getTransformedProfile({10, 20, 30}, 0.1, PI / 2, true),
              ::testing::ElementsAre(IsNear(Vector2D(10, 21)), IsNear(Vector2D(10, 22)), IsNear(Vector2D(7, 22)),
                                     IsNear(Vector2D(10, 21))));
}

TEST(ToolProfile, CornersCarryBothTangents) {
  const auto sample = [](const ToolProfile& profile) {
    std::vector<std::pair<Vector2D, Vector2D>> points;
    for (const auto& [point, tangent] : profile.transformProfileWithTangent({}, 0.1, 0, false)) {
      points.emplace_back(point, tangent);
    }
    return points;
  };
  const Vector2D x(1, 0);
  const Vector2D y(0, 1);
  EXPECT_EQ(sample(polyline({{0, 0}, x, x + y})), (decltype(sample({})){{{}, x}, {x, x}, {x, y}, {x + y, y}}));
  // This corner turns by only about 6 degrees, so its point appears once instead of once per
  // tangent.
  EXPECT_EQ(sample(polyline({{0, 0}, {10, 0}, {20, 1}})).size(), 3u);
  // A closed outline is sampled from the end of its first edge, (10, 0), round to the same point
  // again, not from (0, 0).
  EXPECT_EQ(sample(SQUARE).front(), std::pair(10 * x, x));
  EXPECT_EQ(sample(SQUARE).back(), std::pair(10 * x, x));

  const auto clockwise = sample({lineTo(10, 0), cwTo({10, 0}, {})});
  EXPECT_GT(clockwise.size(), 20u);
  for (const auto& [point, tangent] : clockwise) {
    // At (10, 0) this gives (0, -1), which points down, as clockwise travel requires.
    EXPECT_THAT(tangent, IsNear(Vector2D(point.y, -point.x) / 10));
  }
}

TEST(ToolProfile, ShadowFillsUndercuts) {
  // The shadow keeps the greatest x reached so far while the outline rises. In the fourth case the
  // slope from (6, 5) regains x = 10 at y = 9. In the last, the arc about (8, 10) with radius 5
  // regains x = 5 where it is 3 left of and 4 above its centre, at y = 14.
  const std::pair<ToolProfile, ToolProfile> cases[] = {
      {polyline({{1, 1}}), polyline({{1, 1}})},
      {polyline({{0, 0}, {5, 10}, {5, 20}}), polyline({{0, 0}, {5, 10}, {5, 20}})},
      {polyline({{0, 0}, {10, 0}, {6, 5}, {6, 20}}), polyline({{0, 0}, {10, 0}, {10, 20}})},
      {polyline({{0, 0}, {10, 0}, {6, 5}, {14, 13}, {14, 20}}),
       polyline({{0, 0}, {10, 0}, {10, 9}, {14, 13}, {14, 20}})},
      // A lollipop.
      {{lineTo(0, 0), ccwTo({3, 9}, {0, 5}), lineTo(3, 20)}, {lineTo(0, 0), ccwTo({5, 5}, {0, 5}), lineTo(5, 20)}},
      // An arc that begins at its widest point.
      {{lineTo(0, 0), lineTo(5, 0), ccwTo({3, 4}, {0, 0}), lineTo(3, 9)}, polyline({{0, 0}, {5, 0}, {5, 9}})},
      // A hollow neck.
      {{lineTo(0, 0), lineTo(5, 0), cwTo({5, 8}, {8, 4}), lineTo(5, 9)}, polyline({{0, 0}, {5, 0}, {5, 9}})},
      // A fillet that leads out of a neck.
      {{lineTo(0, 0), lineTo(5, 0), lineTo(3, 1), lineTo(3, 10), cwTo({8, 15}, {8, 10})},
       {lineTo(0, 0), lineTo(5, 0), lineTo(5, 14), cwTo({8, 15}, {8, 10})}},
  };
  for (const auto& [outline, shadow] : cases) {
    EXPECT_THAT(outline.getShadowProfile(), IsProfile(shadow));
    // Sizes whose squares overflow keep the same shadow.
    for (const double factor : {1e160, 1e300}) {
      ToolProfile grown = outline;
      grown.scaleProfile(factor);
      ToolProfile shrunk = grown.getShadowProfile();
      shrunk.scaleProfile(1 / factor);
      EXPECT_THAT(shrunk, IsProfile(shadow, 1e-12)) << factor;
    }
  }
}

/// The widest point of a rising outline at or below a height.
double getWidestBelow(const std::vector<Vector2D>& points, double y) {
  double widest = points.front().x;
  // Stopping at the first segment that starts at or above y relies on the heights never falling.
  for (std::size_t i = 1; i < points.size() && points[i - 1].y < y; ++i) {
    const Vector2D step = points[i] - points[i - 1];
    // The division is reached only when the segment starts below y and ends above it, so step.y is
    // positive.
    widest =
        std::max(widest, points[i].y <= y ? points[i].x : points[i - 1].x + step.x * (y - points[i - 1].y) / step.y);
  }
  return widest;
}

TEST(ToolProfile, ShadowIsTheRunningMaximumOfARisingOutline) {
  Random random;
  for (int i = 0; i < 200; ++i) {
    // An entity shifts x by at most 4 (1 - cos 1.4) = 3.3, so six of them starting from 30 never
    // come near x = 0.
    ToolProfile outline{lineTo(30, 0)};
    while (outline.size() < 7) {
      const Vector2D start = outline.back().end;
      const double radius = random.real(1, 4);
      // Angles stay within a quarter turn of horizontal and grow by at least 0.1, so the outline
      // rises throughout. A negative side mirrors the spoke, which is why the arc then runs
      // clockwise.
      const double from = random.real(-1.4, 1.2);
      const double to = random.real(from + 0.1, 1.4);
      const double side = random.chance(0.5) ? 1 : -1;
      const auto spoke = [&](double angle) { return Vector2D(side * std::cos(angle), std::sin(angle)) * radius; };
      const Vector2D end = start - spoke(from) + spoke(to);
      outline.push_back(random.chance(0.3) ? lineTo(end.x, end.y)
                                           : ToolProfileEntity::makeArc(end, start - spoke(from), side > 0));
    }
    const std::vector<Vector2D> points = outline.getTransformedProfile({}, 1e-4, 0, false);
    const std::vector<Vector2D> shadow = outline.getShadowProfile().getTransformedProfile({}, 1e-4, 0, false);
    ASSERT_NEAR(shadow.back().y, points.back().y, 1e-9);
    for (std::size_t k = 1; k < shadow.size(); ++k) {
      // A shadow may rise straight up but must not narrow; the margin covers rounding.
      ASSERT_GE(shadow[k].x, shadow[k - 1].x - 1e-9);
    }
    for (double y = 0.05; y < points.back().y; y += 0.1) {
      ASSERT_NEAR(getWidestBelow(shadow, y), getWidestBelow(points, y), 2e-3) << i << " at " << y;
    }
  }
}

TEST(ToolProfile, ClearanceIsThatOfTheEdgeAfterTheLowestCorner) {
  ToolProfile profile = SQUARE;
  profile.rotateProfile(0.2);
  ToolProfile::Clearance clearance = profile.getProfileCornerAndClearance({});
  EXPECT_EQ(clearance.radius, 0);
  // The corner at the origin stays lowest after the turn, and its bottom edge now climbs at 0.2.
  EXPECT_NEAR(clearance.horizontalAngle, 0.2, 1e-9);
  EXPECT_NEAR(clearance.verticalAngle, -0.2, 1e-9);

  profile.roundProfile(2);
  clearance = profile.getProfileCornerAndClearance({});
  EXPECT_NEAR(clearance.radius, 2, 1e-9);
  EXPECT_NEAR(clearance.horizontalAngle, 0.2, 1e-6);

  // A flat bottom, and a bulge that hangs lower than the ends of its arc.
  EXPECT_EQ(polyline({{5, 10}, {2, 1e-12}, {8, 0}, {5, 10}}).getProfileCornerAndClearance({}).horizontalAngle, 0);
  const ToolProfile raised{lineTo(0, 0), lineTo(5, 10), ccwTo({15, 10}, {10, 10}), lineTo(15, 20)};
  // The lowest corner is the origin, and the next edge leaves at 63 degrees, but the bulge is seen
  // lower. The tangent to the circle about (10, 10) lies asin(5 / sqrt(200)), or 20.7 degrees,
  // below the 45 degree line to its centre, which leaves 24.3.
  EXPECT_NEAR(raised.getProfileCornerAndClearance({}).horizontalAngle, PI / 4 - std::asin(5 / std::sqrt(200)), 1e-9);
}

}  // namespace
}  // namespace Tarn::Testing
