/*
 * Checks a helix against sweeps worked out by hand, against a closed-form curve in random frames,
 * and at the limits of its chord count. The lambda for the closed form supplies both the
 * constructor's end points and the expected positions, directions, length and deviation, so the
 * two sides share one parameter t from 0 to 1. Values that must be hit exactly use EXPECT_EQ, the
 * others a tolerance.
 */
#include <tarn/utils/math/Helix.h>
#include <tarn/utils/math/Line.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

using Math::PI;

TEST(Helix, ModeDecidesTheSweep) {
  struct Case {
    Helix::Mode mode;
    Vector3D end;
    double sweep;
    double sense;
  };
  // The start lies at angle 0. An end 1e-13 below it is rounding noise and gives sweep 0, but 5e-6
  // below it at radius 5 is a real 1e-6 rad and gives almost a full turn. An end on the axis has
  // no angle and gives 0.
  const Case cases[] = {
      {Helix::CIRCLE_CCW, {5, 0, 0}, 2 * PI, 1},
      {Helix::CIRCLE_CW, {5, 0, 1}, 2 * PI, -1},
      {Helix::ARC_CCW, {0, 5, 0}, PI / 2, 1},
      {Helix::ARC_CW, {0, 5, 0}, 3 * PI / 2, -1},
      {Helix::ARC_CCW, {5, 0, 2}, 0, 1},
      {Helix::ARC_CCW, {5, -1e-13, 0}, 0, 1},
      {Helix::ARC_CCW, {5, -5e-6, 0}, 2 * PI - 1e-6, 1},
      {Helix::ARC_CCW, {0, 0, 0}, 0, 1},
      {Helix::ARC_OR_CIRCLE_CCW, {5, 1e-13, 0}, 2 * PI, 1},
      {Helix::ARC_OR_CIRCLE_CCW, {-5, 0, 0}, PI, 1},
  };
  for (const Case& c : cases) {
    const Helix helix({0, 0, 40}, {5, 0, 0}, c.end, {0, 0, 3}, c.mode);
    EXPECT_NEAR(helix.getSweep(), c.sweep, 1e-12) << c.mode << c.end;
    // The sweep stays positive in both senses; a clockwise mode flips V instead.
    EXPECT_EQ(helix.getV(), Vector3D(0, c.sense, 0)) << c.mode;
  }
}

TEST(Helix, FollowsTheClosedFormInAnyFrame) {
  Random random;
  for (int i = 0; i < 200; ++i) {
    const Transform3D place(random.rotation(), random.position());
    // Every seventh curve starts on the axis. The rest are spirals, near circles whose radii
    // differ by 1e-4, or true circles.
    const double r0 = i % 7 == 0 ? 0 : random.real(1, 20);
    const double r1 = r0 + (i % 7 == 0 || i % 3 == 0 ? random.real(0.5, 5) : i % 3 == 1 ? 1e-4 : 0);
    const double height = i % 2 == 0 ? 0 : random.real(-10, 10);
    const double sweep = random.real(-15, 15);
    const auto curve = [&](double t) {
      const double r = r0 + (r1 - r0) * t;
      return place.transformPoint(Vector3D(r * std::cos(sweep * t), r * std::sin(sweep * t), height * t));
    };
    const Helix helix(place.transformPoint(Vector3D(0, 0, 9)), curve(0), curve(1), sweep,
                      place.transformDirection({0, 0, 2}));

    EXPECT_EQ(helix.getP(1), curve(1));
    EXPECT_THAT(helix.getP(0.37), IsNear(curve(0.37)));
    EXPECT_THAT(helix.getC(0.5), IsNear(place.transformPoint(Vector3D(0, 0, height / 2))));
    EXPECT_THAT(helix.getStartDirection(), IsNear((curve(1e-6) - curve(-1e-6)).getNormalized(), 1e-6));
    EXPECT_THAT(helix.getEndDirection(), IsNear((curve(1 + 1e-6) - curve(1 - 1e-6)).getNormalized(), 1e-6));

    // At most 15 / 5000 = 0.003 rad per sample leaves a circle's summed length short by about
    // 0.003² / 24 = 4e-7 of itself, within the 1e-6 allowed.
    constexpr int SAMPLES = 5000;
    const double tolerance = std::pow(10, random.real(-3, 1));
    const double chords = helix.getNumberOfSegments(tolerance);
    double length = 0;
    double deviation2 = 0;
    for (int k = 0; k < SAMPLES; ++k) {
      const double t = static_cast<double>(k) / SAMPLES;
      const double chord = std::floor(t * chords);
      length += distance(curve(t), curve(t + 1.0 / SAMPLES));
      deviation2 = std::max(
          deviation2, Line(curve(chord / chords), curve((chord + 1) / chords)).getSquareSegmentDistance(curve(t)));
    }
    EXPECT_NEAR(helix.getLength(), length, 1e-6 * length);
    EXPECT_LE(std::sqrt(deviation2), tolerance);
    // With few chords, rounding up to a whole number weighs too much: using 2 where 1.1 would do
    // cuts the deviation to about 0.3 of the tolerance.
    if (chords > 10) {
      EXPECT_GT(std::sqrt(deviation2), tolerance / 2) << "needlessly many chords";
    }
  }
}

TEST(Helix, SegmentCountIsBounded) {
  const Helix quarter({}, {5, 0, 0}, {0, 5, 0}, Vector3D::Z, Helix::ARC_CCW);
  // Without a usable tolerance a quarter turn gets 90 chords, one per degree.
  for (const double tolerance : {0.0, -1.0, Math::NOT_A_NUMBER}) {
    EXPECT_EQ(quarter.getNumberOfSegments(tolerance), 90u);
  }
  EXPECT_EQ(quarter.getNumberOfSegments(1e-300), Helix::MAXIMUM_SEGMENTS);
  EXPECT_EQ(quarter.getNumberOfSegments(Math::INFINITE_VALUE), 1u);
  EXPECT_EQ(Helix({}, {5, 0, 0}, {5, 0, 0}, 1e300, Vector3D::Z).getNumberOfSegments(0), Helix::MAXIMUM_SEGMENTS);
  EXPECT_EQ(Helix({}, {5, 0, 0}, {5, 0, 0}, Math::NOT_A_NUMBER, Vector3D::Z).getNumberOfSegments(0.1), 1u);

  const Helix onAxis({}, {}, {0, 0, 3}, Vector3D::Z, Helix::ARC_CCW);
  EXPECT_EQ(onAxis.getNumberOfSegments(0.1), 1u);
  EXPECT_EQ(onAxis.getP(0.5), Vector3D(0, 0, 1.5));
  EXPECT_EQ(onAxis.getLength(), 3);
}

}  // namespace
}  // namespace Tarn::Testing
