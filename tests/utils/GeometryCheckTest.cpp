// Random cases against dense sampling, brute force and the defining equations.

#include <tarn/utils/math/Circle2D.h>
#include <tarn/utils/math/Frame.h>
#include <tarn/utils/math/Helix.h>
#include <tarn/utils/math/Line2D.h>
#include <tarn/utils/math/Matrix4x4.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

// The length of y needs no check of its own: it has to equal z cross x, which is a unit vector
// once x and z are square unit vectors.
void expectOrthonormalAndRightHanded(const Frame& frame, double tolerance) {
  EXPECT_NEAR(frame.xAxis().getModulus(), 1, tolerance);
  EXPECT_NEAR(frame.zAxis().getModulus(), 1, tolerance);
  EXPECT_NEAR(Vector3D::dot(frame.xAxis(), frame.zAxis()), 0, tolerance);
  EXPECT_THAT(frame.yAxis(), IsNear(Vector3D::cross(frame.zAxis(), frame.xAxis()), tolerance));
}

TEST(FrameCheck, AxesAreSquareEvenForNearlyParallelOrLargeInput) {
  Random random(7);
  for (int i = 0; i < 500; ++i) {
    // Lengths run from 1e-4 to 1e8, so a result that depends on the length of the input would
    // show.
    const Vector3D x = random.direction() * std::pow(10.0, random.real(-4, 8));
    // Down to just above the angle at which the axes count as parallel.
    const double angle = std::pow(10.0, random.real(-8.5, 0));
    // Turns x by the small angle about a perpendicular, so z leaves x by exactly that angle, from
    // about 3e-9 up to 1 radian, and then gets a length of its own.
    const Vector3D z = Matrix3x3::getAxisRotation(x.getPerpendicular(), angle) * x * std::pow(10.0, random.real(-4, 8));
    const std::optional<Frame> frame = Frame::make(Point3D(random.position()), x, z);
    ASSERT_TRUE(frame) << i;
    expectOrthonormalAndRightHanded(*frame, 1e-12);
    // x keeps its direction and z gives way to make the right angle. That is why z is merely
    // required to stay on the side of the given one: at 0.1 radian and unit length the dot product
    // is about 0.1.
    EXPECT_THAT(frame->xAxis(), IsNear(x.getNormalized(), 1e-15));
    EXPECT_GT(Vector3D::dot(frame->zAxis(), z), 0);
  }
}

TEST(FrameCheck, RigidAndMirroredMotionsCarryTheFrame) {
  Random random(11);
  for (int i = 0; i < 200; ++i) {
    const Frame frame = Frame::make(Point3D(random.position()), random.direction(), random.direction()).value();
    const bool mirror = i % 2 == 1;
    // Flipping one axis makes the determinant -1, so odd rounds test a motion that turns
    // right-handed axes into left-handed ones.
    const Matrix3x3 linear = random.rotation() * (mirror ? Matrix3x3::getScale(1, -1, 1) : Matrix3x3());
    const Transform3D motion(linear, random.position());
    const Frame moved = frame.transformedBy(motion);
    expectOrthonormalAndRightHanded(moved, 1e-12);
    EXPECT_THAT(moved.origin(), IsNear(motion.transformPoint(frame.origin()), 1e-12));
    EXPECT_THAT(moved.xAxis(), IsNear(linear * frame.xAxis(), 1e-12));
    EXPECT_THAT(moved.zAxis(), IsNear(linear * frame.zAxis(), 1e-12));
    // A mirror keeps x and z and turns y over, so that the frame stays right-handed.
    EXPECT_THAT(moved.yAxis(), IsNear(linear * frame.yAxis() * (mirror ? -1 : 1), 1e-12));

    // Built from the two frames alone, so for a mirrored motion it is not the motion itself: it
    // carries y to the moved frame's y, which the mirror would send the opposite way.
    const Transform3D there = activeTransform3D(frame, moved);
    const Transform3D back = activeTransform3D(moved, frame);
    const Vector3D p = random.position();
    // The tolerance is wider than above because the errors of two transforms add up.
    EXPECT_THAT(back.transformPoint(there.transformPoint(p)), IsNear(p, 1e-11));
    EXPECT_THAT(there.inverse().transformPoint(p), IsNear(back.transformPoint(p), 1e-11));
    EXPECT_THAT(there.transformPoint(frame.origin().getAsVector() + frame.yAxis()),
                IsNear(moved.origin().getAsVector() + moved.yAxis(), 1e-11));
  }
}

TEST(TransformCheck, InverseUndoesAnyRegularMap) {
  Random random(3);
  for (int i = 0; i < 200; ++i) {
    const double scale = std::pow(10.0, random.real(-6, 6));
    // Three random rows or columns are nearly dependent at times, and the tolerance below allows
    // for that instead of skipping such rounds.
    const Matrix3x3 linear(random.position() * scale, random.position() * scale, random.position() * scale);
    const Transform3D map(linear, random.position() * scale);
    const Vector3D p = random.position();
    const Vector3D back = map.inverse().transformPoint(map.transformPoint(p));
    // Multiplies the size of the matrix by that of its inverse, so the common scale cancels and
    // what remains tells how strongly rounding errors grow. A value of 1000 allows 1e-8.
    const double condition = std::sqrt(linear.getN2() * map.inverse().getLinear().getN2());
    EXPECT_THAT(back, IsNear(p, 1e-13 * condition * 100)) << i;
  }
}

TEST(TransformCheck, FourByFourInverseIsFoundForRegularMatricesOnly) {
  Random random(4);
  for (int i = 0; i < 200; ++i) {
    const double scale = std::pow(10.0, random.real(-6, 6));
    Matrix4x4 matrix;
    for (int k = 0; k < 16; ++k) {
      // Row and column come from one counter: k = 6 is row 1, column 2.
      matrix[k / 4][k % 4] = random.real(-1, 1) * scale;
    }
    const std::optional<Matrix4x4> inverse = matrix.getInverseCramer();
    // The determinant grows with the fourth power of the scale, so it spans some 48 powers of ten
    // here. A fixed limit for calling a matrix singular would fail at one end.
    ASSERT_TRUE(inverse) << i;
    const Matrix4x4 product = matrix * *inverse;
    for (int k = 0; k < 16; ++k) {
      EXPECT_NEAR(product[k / 4][k % 4], k / 4 == k % 4 ? 1 : 0, 1e-8) << i;
    }
    // A row that repeats another leaves nothing to invert, whatever the scale.
    Matrix4x4 singular = matrix;
    // Two equal rows make the determinant zero in exact arithmetic; rounding may leave a tiny
    // rest, which must still count as singular.
    singular[2] = singular[1];
    EXPECT_FALSE(singular.getInverseCramer()) << i;
  }
}

TEST(Line2DCheck, IntersectionsLieOnBothLinesAndSegmentsCrossAsSampled) {
  Random random(5);
  // A coarse grid from 0 to 3 in steps of a half makes parallel lines, shared ends and lines
  // without length common, which free random numbers would hardly ever give.
  const auto point = [&] { return Vector2D(random.below(7), random.below(7)) * 0.5; };
  for (int i = 0; i < 2000; ++i) {
    const Line2D a(point(), point());
    const Line2D b(point(), point());
    const Validified<Vector2D> at = Line2D::getIntersection(a, b);
    const double cross = Vector2D::cross(a.getDirection(), b.getDirection());
    // Products of halves are exact in a double, so comparing with zero is sound here. A line whose
    // ends coincide has a zero direction and counts as parallel too.
    ASSERT_EQ(at.isValid(), cross != 0) << i;
    if (!at) {
      // Without a single crossing point the segments count as apart, even where they lie on top of
      // each other.
      EXPECT_FALSE(Line2D::areSegmentsIntersecting(a, b));
      continue;
    }
    for (const Line2D& line : {a, b}) {
      // The cross product vanishes when the offset from the line's begin runs along its direction,
      // that is, when the point is on the line.
      EXPECT_NEAR(Vector2D::cross(line.getDirection(), at.get() - line.getBegin()), 0, 1e-12);
    }
    // On a grid of halves the crossing is exact enough to tell inside from outside without tolerance trouble.
    const auto within = [&](const Line2D& line) {
      // u is 0 at the begin and 1 at the end, so segments that just touch at an end count as
      // intersecting.
      const double u = line.getProjectionU(at.get());
      return u >= -1e-12 && u <= 1 + 1e-12;
    };
    EXPECT_EQ(Line2D::areSegmentsIntersecting(a, b), within(a) && within(b)) << i;
  }
}

TEST(Circle2DCheck, ThreePointCirclesPassThroughTheirPoints) {
  Random random(9);
  for (int i = 0; i < 500; ++i) {
    const Vector2D center(random.real(-1e4, 1e4), random.real(-1e4, 1e4));
    const double radius = std::pow(10.0, random.real(-3, 3));
    const auto on = [&] { return center + Vector2D::getPolar(radius, random.real(0, Math::TWO_PI)); };
    const Vector2D a = on();
    const Vector2D b = on();
    const Vector2D c = on();
    const double spread = std::min({distance(a, b), distance(b, c), distance(a, c)});
    // Points that nearly coincide barely fix a circle, so a spread under a thousandth of the
    // radius is left out.
    if (spread < 1e-3 * radius) {
      continue;
    }
    const Circle2D circle = Circle2D::getCircleBy3Points(a, b, c);
    // The tolerance grows with the distance from the origin, where subtraction loses digits, and
    // with closeness of the points. A center 1e4 away, radius 1 and spread 0.1 allow 1e-4.
    EXPECT_NEAR(circle.getRadius(), radius, 1e-9 * std::max(1.0, center.getModulus()) * radius / spread) << i;
  }
  // Points on one line, and repeated points, have no circle; a radius of exactly 0 says so.
  EXPECT_EQ(Circle2D::getCircleBy3Points({0, 0}, {1, 1}, {2, 2}).getRadius(), 0);
  EXPECT_EQ(Circle2D::getCircleBy3Points({1, 1}, {1, 1}, {2, 2}).getRadius(), 0);
}

TEST(Circle2DCheck, CornerCirclesTouchBothLines) {
  Random random(13);
  for (int i = 0; i < 300; ++i) {
    const Vector2D corner(random.real(-100, 100), random.real(-100, 100));
    const Vector2D a = corner + Vector2D::getPolar(random.real(1, 50), random.real(0, Math::TWO_PI));
    const Vector2D b = corner + Vector2D::getPolar(random.real(1, 50), random.real(0, Math::TWO_PI));
    const Line2D first(corner, a);
    const Line2D second(corner, b);
    // The sine of the angle between the legs: near zero they run along one line, in the same or in
    // opposite directions, and no usable corner is left.
    if (std::abs(Vector2D::cross((a - corner).getNormalized(), (b - corner).getNormalized())) < 1e-3) {
      continue;
    }
    const double radius = random.real(0.1, 10);
    const Circle2D circle = Circle2D::getCircleByRadius2Lines(radius, a, corner, b);
    for (const Line2D& line : {first, second}) {
      EXPECT_NEAR(distance(line.getProjection(circle.getCenter()), circle.getCenter()), radius, 1e-8) << i;
      // Positive along both legs puts the center inside the corner rather than in one of the other
      // three sectors. There is no upper limit, since a large circle may touch beyond the end of a
      // leg: radius 10 in a square corner touches 10 away, though a leg may be 1 long.
      EXPECT_GT(line.getProjectionU(circle.getCenter()), 0) << i;
    }
  }
}

Vector3D anyVector(Random& random, double reach) { return random.position(reach); }

TEST(HelixCheck, PointsLengthTangentsAndChordsAgreeWithDenseSampling) {
  Random random(17);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const double reach = std::pow(10.0, random.real(-4, 4));
    // Deliberately not a unit vector, so the helix must not let the normal's length affect its
    // result.
    const Vector3D normal = random.direction() * std::pow(10.0, random.real(-3, 3));
    const Vector3D axis = normal.getNormalized();
    const Vector3D center = anyVector(random, reach);
    const double startRadius = random.chance(0.1) ? 0 : random.real(0, reach);
    // Half of the cases keep the radius and the others are spirals, some of which run into the
    // axis.
    const double endRadius = random.chance(0.5) ? startRadius : random.chance(0.1) ? 0 : random.real(0, reach);
    const double rise = random.chance(0.3) ? 0 : random.real(-reach, reach);
    const Vector3D across = axis.getPerpendicular();
    // Starting at a random height along the axis shows that the center need not lie in the plane
    // of the start.
    const Vector3D start = center + axis * random.real(-reach, reach) + across * startRadius;
    // The end where the sweep or the mode puts it: a given sweep turns about the normal, a negative one clockwise.
    const bool bySweep = random.chance(0.5);
    const auto mode = static_cast<Helix::Mode>(random.below(5));
    const double sweep = random.real(-20, 20);
    // A given sweep may pass three full turns, as 20 radians are about 3.2. Otherwise the turn
    // stays within one, and is zero for the modes up to CIRCLE_CW and for a fifth of the rest,
    // which puts the end at the angle of the start.
    const double turn = bySweep ? sweep
                        : mode <= Helix::CIRCLE_CW || random.chance(0.2)
                            ? 0
                            : random.real(0, Math::TWO_PI) * (mode == Helix::ARC_CW ? -1 : 1);
    // Removes the start's radial part and adds one of the end radius in the turned direction. With
    // radii 2 and 3 and a quarter turn, the end lies 3 from the axis, square to the start and
    // higher by the rise.
    const Vector3D end =
        start + axis * rise - across * startRadius + Matrix3x3::getAxisRotation(axis, turn) * across * endRadius;
    const Helix helix = bySweep ? Helix(center, start, end, sweep, normal) : Helix(center, start, end, normal, mode);
    // Compared exactly: both ends must be the given points, without rounding, so that consecutive
    // moves join.
    EXPECT_EQ(helix.getP(0), start);
    EXPECT_EQ(helix.getP(1), end);
    if (bySweep) {
      // The sweep is reported without its sign: -3 comes back as 3. The sense of turning has to be
      // read from getNormal(), about which the angles below are measured.
      EXPECT_EQ(helix.getSweep(), std::abs(sweep));
    }

    // Dense sampling: the length, the angle turned about the axis, and the tangent at both ends.
    constexpr int SAMPLES = 20'000;
    double length = 0;
    double turned = 0;
    Vector3D previous = helix.getP(0);
    for (int k = 1; k <= SAMPLES; ++k) {
      const Vector3D next = helix.getP(static_cast<double>(k) / SAMPLES);
      ASSERT_FALSE(next.isNaN());
      length += distance(previous, next);
      const double t = static_cast<double>(k) / SAMPLES;
      // Close to the axis the direction from the center is mostly rounding error, so the angle is
      // summed only when both radii are large enough.
      if (helix.getStartRadius() > 1e-3 * reach && helix.getEndRadius() > 1e-3 * reach) {
        // Each point is taken relative to the center at its own parameter, which moves with the
        // helix. A sweep of 20 makes steps of 0.001 radian, so whole turns add up and do not wrap
        // around.
        turned +=
            Vector3D::getAngleAround(previous - helix.getC(t - 1.0 / SAMPLES), next - helix.getC(t), helix.getNormal());
      }
      previous = next;
    }
    const double scale = std::max(helix.getLength(), reach);
    EXPECT_NEAR(helix.getLength(), length, 1e-6 * scale);
    if (helix.getStartRadius() > 1e-3 * reach && helix.getEndRadius() > 1e-3 * reach) {
      EXPECT_NEAR(turned, helix.getSweep(), 1e-6);
    }
    // The height is signed along the helix's own normal.
    EXPECT_NEAR(Vector3D::dot(helix.getEnd() - helix.getStart(), helix.getNormal()), helix.getHeight(), 1e-9 * reach);
    // On a shorter curve the tiny steps below would drown in rounding and give no direction.
    if (helix.getLength() > 1e-6 * reach) {
      const Vector3D ahead = helix.getP(1e-7) - helix.getP(0);
      const Vector3D behind = helix.getP(1) - helix.getP(1 - 1e-7);
      EXPECT_THAT(helix.getStartDirection(), IsNear(ahead.getNormalized(), 1e-4));
      EXPECT_THAT(helix.getEndDirection(), IsNear(behind.getNormalized(), 1e-4));
    }

    // Equal chords stay within the tolerance, as far as a sample inside each chord shows.
    const double tolerance = reach * std::pow(10.0, random.real(-4, -1));
    // Between a ten-thousandth and a tenth of the reach, so coarse and fine divisions both occur.
    const unsigned count = helix.getNumberOfSegments(tolerance);
    ASSERT_GE(count, 1u);
    // Keeps the test quick, as each chord costs fifteen samples.
    if (count > 5000) {
      continue;
    }
    double worst = 0;
    for (unsigned k = 0; k < count; ++k) {
      const Vector3D a = helix.getP(static_cast<double>(k) / count);
      const Vector3D b = helix.getP(static_cast<double>(k + 1) / count);
      for (int s = 1; s < 16; ++s) {
        const Vector3D p = helix.getP((k + s / 16.0) / count);
        const Vector3D chord = b - a;
        // Finds the nearest point of the chord, held between its ends. The lower bound on the
        // divisor avoids 0 / 0 when both ends coincide, and u is then 0.
        const double u = std::clamp(Vector3D::dot(p - a, chord) / std::max(chord.getSquareModulus(), 1e-300), 0.0, 1.0);
        worst = std::max(worst, distance(p, a + chord * u));
      }
    }
    EXPECT_LE(worst, tolerance * (1 + 1e-9));
  }
}

TEST(HelixCheck, ExtremeButLegalInputGivesNoNaN) {
  // Center, start, end and normal. The rows cover a tiny radius, a huge one with a tiny normal, a
  // straight line along the axis, a start and then an end on the axis, and a radius of 1e-6 at
  // coordinates of 1e6, where few digits of the radius survive.
  const Vector3D cases[][4] = {
      {{0, 0, 0}, {1e-12, 0, 0}, {0, 1e-12, 0}, {0, 0, 1}},
      {{0, 0, 0}, {1e9, 0, 0}, {0, 1e9, 1e9}, {0, 0, 1e-9}},
      {{5, 5, 5}, {5, 5, 5}, {5, 5, 6}, {0, 0, 1}},
      {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 1}},
      {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 1}},
      {{1e6, 1e6, 0}, {1e6 + 1e-6, 1e6, 0}, {1e6, 1e6 + 1e-6, 0}, {0, 0, 7}},
  };
  for (const auto& [center, start, end, normal] : cases) {
    for (int mode = 0; mode < 5; ++mode) {
      const Helix helix(center, start, end, normal, static_cast<Helix::Mode>(mode));
      EXPECT_FALSE(std::isnan(helix.getLength())) << start << mode;
      EXPECT_FALSE(helix.getP(0.5).isNaN()) << start << mode;
      EXPECT_FALSE(helix.getStartDirection().isNaN() || helix.getEndDirection().isNaN()) << start << mode;
      // Even a curve far shorter than the tolerance needs one segment, so a caller may divide by
      // the count.
      EXPECT_GE(helix.getNumberOfSegments(1e-3), 1u);
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
