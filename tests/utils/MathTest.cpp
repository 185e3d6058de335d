/*
 * Pins down the conventions of the vector, matrix, frame, box, line and circle types with small
 * cases worked by hand. Each test stands alone and mixes ordinary values with degenerate ones such
 * as zero length, parallel lines or NaN. Exact comparison is used where the arithmetic must leave
 * no rounding error, IsNear or EXPECT_NEAR where some is expected.
 */
#include <tarn/utils/math/Circle2D.h>
#include <tarn/utils/math/Frame.h>
#include <tarn/utils/math/Line.h>
#include <tarn/utils/math/Line2D.h>
#include <tarn/utils/math/Matrix4x4f.h>
#include <tarn/utils/math/Plane.h>
#include <tarn/utils/math/Region.h>
#include <tarn/utils/math/Transform2D.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

using Math::PI;

TEST(Vector3D, ProperMeansFiniteAndNotTiny) {
  EXPECT_TRUE(Vector3D(0, 2e-9, 0).isProper());
  for (const Vector3D& v : {Vector3D(), Vector3D(0, 5e-10, 0), Vector3D::getNaN(), Vector3D::getInfinity()}) {
    EXPECT_FALSE(v.isProper()) << v;
  }
  // A zero vector has no direction and stays zero instead of turning into NaN.
  EXPECT_EQ(Vector3D().getNormalized(), Vector3D());
  EXPECT_EQ(Vector2D().getNormalized(), Vector2D());
  EXPECT_NE(Vector3D::getNaN(), Vector3D::getNaN());
  // Equality has no tolerance, so even 1e-300 counts as a difference.
  EXPECT_NE(Vector3D(1, 0, 0), Vector3D(1, 1e-300, 0));
}

TEST(Vector3D, NiceVectorDropsRoundingNoiseOnly) {
  EXPECT_EQ(Vector3D(1.0000000001, -2.9999999999, 0.1234).getNiceVector(), Vector3D(1, -3, 0.1234));
  // -0.0 compares equal to 0, so only the sign bit shows that the minus sign is gone.
  EXPECT_FALSE(std::signbit(Vector3D(-1e-12, 0, 0).getNiceVector().x));
  EXPECT_EQ(Vector3D::getInfinity().getNiceVector(), Vector3D::getInfinity());
}

TEST(Angles, TurnCounterClockwiseAndWrap) {
  EXPECT_THAT(Vector2D(2, 0).getRotation(PI / 2), IsNear(Vector2D(0, 2)));
  EXPECT_NEAR(Vector2D::getAngle({0, 1}, {1, 1}), -PI / 4, 1e-15);
  // The parts along the axis, 5 and -2, do not count. X to Y is a left turn about +Z, hence
  // negative about -Z.
  EXPECT_NEAR(Vector3D::getAngleAround({1, 0, 5}, {0, 1, -2}, {0, 0, -3}), -PI / 2, 1e-15);
  EXPECT_NEAR((Angle::fromDegrees(170) + Angle::fromDegrees(30)).getDegrees(), -160, 1e-12);
  // Three full turns are added: -4.5 PI + 6 PI = 1.5 PI.
  EXPECT_NEAR(Math::wrapAngle(-4.5 * PI), 1.5 * PI, 1e-14);
  // Adding 2 PI to -1e-300 rounds to 2 PI itself, which is outside the half-open range, so the
  // result must be 0.
  EXPECT_EQ(Math::wrapAngle(-1e-300), 0);
  EXPECT_EQ(Math::wrapAngle(Math::INFINITE_VALUE), 0);
}

TEST(Matrix3x3, AxesAreColumnsAndRotationsRightHanded) {
  Matrix3x3 m({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
  // The constructor takes columns, but the index operator gives a row.
  EXPECT_EQ(m[0], Vector3D(1, 4, 7));
  EXPECT_EQ(m * Vector3D::getUp(), Vector3D(4, 5, 6));
  EXPECT_EQ(m.getDeterminant(), -3);
  // The arguments are column, row, value: this replaces the 7 at the end of the first row.
  m.setValue(2, 0, 9);
  m.setRight({0, 1, 0});
  EXPECT_EQ(m, Matrix3x3::fromRows({0, 4, 9}, {1, 5, 8}, {0, 6, 10}));

  // A third of a turn about the diagonal takes X to Y, Y to Z and Z to X.
  const Matrix3x3 third = Matrix3x3::getAxisRotation(Vector3D(1, 1, 1).getNormalized(), 2 * PI / 3);
  EXPECT_THAT(third, IsNear(Matrix3x3::getByXY(Vector3D::Y, Vector3D::Z)));
  EXPECT_NEAR(third.getAngleRotation(), 2 * PI / 3, 1e-15);
  EXPECT_THAT(Matrix4x4::getXRotation(PI / 2) * Vector3D::Y, IsNear(Vector3D::Z));
  EXPECT_THAT(Matrix4x4::getYRotation(PI / 2) * Vector3D::Z, IsNear(Vector3D::X));
}

TEST(Matrix3x3, NormalizeKeepsForwardAndHandedness) {
  Matrix3x3 mirrored({2, 0, 1}, {0.1, -3, 0}, {0, 0, 5});
  mirrored.normalize();
  // The third column keeps its direction and the first loses its part along it: (2, 0, 1) becomes
  // X. The determinant is negative before (-30) and after, so the mirroring survives.
  EXPECT_THAT(mirrored, IsNear(Matrix3x3::getScale(1, -1, 1)));

  const Matrix3x3 rotation = Random().rotation();
  Matrix3x3 same = rotation;
  same.normalize();
  EXPECT_THAT(same, IsNear(rotation, 1e-15));

  Matrix3x3 flat = Matrix3x3::getScale(2, 0, 0);
  flat.normalize();
  // Columns without length stay zero; dividing by their length would give NaN.
  EXPECT_EQ(flat, Matrix3x3::getScale(1, 0, 0));
}

TEST(Transforms, ComposeRightToLeftAndInvert) {
  const Transform3D turn = Transform3D::getRotation({1, 0, 0}, {0, 0, 7}, Angle::fromDegrees(90));
  const Transform3D skew(Matrix3x3({2, 0, 0}, {1, 3, 0}, {0, 0, -1}), {5, 6, 7});
  const Vector3D p(1, 1, 1);
  // The skew acts first and takes (1, 1, 1) to (8, 9, 6). The quarter turn about (1, 0) then takes
  // the offset (7, 9) to (-9, 7), giving (-8, 7, 6).
  const Vector3D expected(-8, 7, 6);
  const Matrix4x4 product = Matrix4x4(turn) * Matrix4x4(skew);
  EXPECT_THAT(compose(turn, skew).transformPoint(p), IsNear(expected));
  EXPECT_THAT(product * p, IsNear(expected));
  EXPECT_THAT(compose(turn, skew).inverse().transformPoint(expected), IsNear(p));
  EXPECT_THAT(product.getInverseCramer().value() * expected, IsNear(p));

  // A tiny determinant alone must not count as singular. In the next matrix the middle column is
  // the mean of its neighbours, so its determinant is zero except for rounding.
  EXPECT_TRUE(Matrix4x4(1e-6).getInverseCramer());
  EXPECT_FALSE(Matrix4x4(Matrix3x3({.1, .2, .3}, {.4, .5, .6}, {.7, .8, .9})).getInverseCramer());
  EXPECT_FALSE(Matrix4x4(Vector3D::getNaN()).getInverseCramer());
}

TEST(Frame, IsOrthonormalOrEmpty) {
  // X is kept and Z gives way: (0, 5, 5) loses its part along Y and becomes Z. The Y axis follows
  // as Z cross X.
  const Frame frame = Frame::make({1, 2, 3}, {0, 2, 0}, {0, 5, 5}).value();
  EXPECT_EQ(frame.xAxis(), Vector3D::Y);
  EXPECT_EQ(frame.yAxis(), -Vector3D::X);
  EXPECT_EQ(frame.zAxis(), Vector3D::Z);

  EXPECT_FALSE(Frame::make({}, {}, Vector3D::Z));
  EXPECT_FALSE(Frame::make({}, Vector3D::X, Vector3D::getNaN()));
  EXPECT_FALSE(Frame::make({}, {1, 1, 0}, {-2, -2, 0}));
  // Only the axes decide whether a frame exists; the origin is not checked.
  EXPECT_TRUE(Frame::make(Point3D(Vector3D::getNaN()), Vector3D::X, Vector3D::Z));

  const Frame mirrored = frame.transformedBy(Transform3D(Matrix3x3::getScale(2, -2, 2)));
  EXPECT_EQ(mirrored, Frame::make({2, -4, 6}, -Vector3D::Y, Vector3D::Z));
  // A mirroring would leave this axis at -X, but the frame rebuilds it from the other two and so
  // stays right-handed.
  EXPECT_EQ(mirrored.yAxis(), Vector3D::X);
}

TEST(Frame, ActiveTransformCarriesOneOntoTheOther) {
  Random random;
  const auto any = [&] { return Frame::make(Point3D(random.position()), random.direction(), random.direction()); };
  const Frame from = any().value();
  const Frame to = any().value();
  const Transform3D motion = activeTransform3D(from, to);
  EXPECT_THAT(motion.transformPoint(from.origin()), IsNear(to.origin()));
  EXPECT_THAT(motion.transformDirection(from.xAxis()), IsNear(to.xAxis()));
  EXPECT_THAT(motion.transformDirection(from.yAxis()), IsNear(to.yAxis()));
}

TEST(Boxes, OrderTheirCornersAndStartEmpty) {
  BoundingBox3D box;
  EXPECT_EQ(box.getUpper(), Vector3D());
  box.expandTo(BoundingBox3D({4, 2, 9}, {1, 5, 3}));
  // An empty box adds nothing. Were it taken as a point at the origin, the lower corner would drop
  // to (0, 0, 0).
  box.expandTo(BoundingBox3D());
  EXPECT_EQ(box.getLower(), Vector3D(1, 2, 3));
  // 5 is binary 101: upper x and z, lower y.
  EXPECT_EQ(box.getCorner(5), Vector3D(4, 2, 9));

  const Region region({4, 2}, {1, 5});
  EXPECT_EQ(region.getCornerCCW(1), Vector2D(4, 2));
  EXPECT_EQ(region.getCornerCCW(3), Vector2D(1, 5));
  EXPECT_FALSE(region.isZero());
  EXPECT_TRUE(Region().isZero());
}

TEST(Screen, RegionsNormaliseAndProjectionsDivideByW) {
  const Region region({10, 20}, {110, 70});
  EXPECT_EQ(region.getArea(), 5000);
  EXPECT_EQ(region.getNormalized({10, 70}), Vector2D(-1, 1));
  // The centre is (60, 45) and half the width is 50, so x is (85 - 60) / 50 = 0.5.
  EXPECT_EQ(region.getNormalized({85, 45}), Vector2D(0.5, 0));

  Matrix4x4 perspective(Vector3D(1, 2, 0));
  // Setting the last row makes w = -z. The point moves to (2, 6, -4), and dividing by w = 4 gives
  // (0.5, 1.5).
  perspective[3] = {0, 0, -1, 0};
  EXPECT_EQ(Matrix4x4f(perspective).getTransformed2D({1, 4, -4}), Vector2D(0.5, 1.5));
}

TEST(Line, MeasuresToTheLineOrToTheSegment) {
  const Line line({0.1, 0.7, 0.3}, {0.1, 0.7, 1.3});
  EXPECT_EQ(line.getSquareInfiniteLineDistance({0.1, 0.7, 77.7}), 0);
  // Beyond an end the distance runs to that end: 3² + 4² = 25. Between the ends only the 3 across
  // counts, giving 9.
  EXPECT_NEAR(line.getSquareSegmentDistance({3.1, 0.7, 5.3}), 25, 1e-12);
  EXPECT_NEAR(line.getSquareSegmentDistance({3.1, 0.7, -3.7}), 25, 1e-12);
  EXPECT_NEAR(line.getSquareSegmentDistance({3.1, 0.7, 1}), 9, 1e-12);
  EXPECT_EQ(Line({1, 1, 1}, {1, 1, 1}).getSquareInfiniteLineDistance({1, 4, 5}), 25);
}

TEST(Line2D, IntersectsUnlessParallelOrWithoutLength) {
  const Line2D diagonal({0, 0}, {1, 1});
  // The lines extend past their given points: (3, 3) lies outside both pairs.
  EXPECT_THAT(Line2D::getIntersection(diagonal, {{6, 0}, {5, 1}}).get(), IsNear(Vector2D(3, 3)));
  // 0.4 - 0.1 and 0.6 - 0.3 differ in the last bit, so the test for parallel lines needs a
  // tolerance.
  EXPECT_FALSE(Line2D::getIntersection(diagonal, {{0.1, 0.3}, {0.4, 0.6}}));
  EXPECT_FALSE(Line2D::getIntersection(diagonal, {{2, 0}, {2, 0}}));
  EXPECT_EQ(diagonal.getProjection({4, 0}), Vector2D(2, 2));
}

TEST(Line2D, SegmentsCrossOnlyBetweenTheirEnds) {
  const Line2D diagonal({0, 0}, {4, 4});
  EXPECT_TRUE(Line2D::areSegmentsIntersecting(diagonal, {{6, 0}, {0, 6}}));
  // Touching with an end point counts as crossing, while overlapping on the same line, as in the
  // {1, 1} to {2, 2} case, does not.
  EXPECT_TRUE(Line2D::areSegmentsIntersecting(diagonal, {{6, 0}, {3, 3}}));
  EXPECT_FALSE(Line2D::areSegmentsIntersecting(diagonal, {{6, 0}, {5, 1}}));
  EXPECT_FALSE(Line2D::areSegmentsIntersecting(diagonal, {{10, 0}, {0, 10}}));
  EXPECT_FALSE(Line2D::areSegmentsIntersecting(diagonal, {{1, 1}, {2, 2}}));
  EXPECT_EQ(Line2D({1, 2}, {3, 6}).getY(7), 14);
  // A vertical line has no single y for an x; the first point's y is returned.
  EXPECT_EQ(Line2D({1, 2}, {1, 6}).getY(7), 2);
}

TEST(Plane, IsPiercedByALineThatIsNotParallel) {
  // The normal comes first and need not have unit length; the plane is y + z = 1.
  const Plane plane({0, 2, 2}, {9, 1, 0});
  EXPECT_THAT(plane.getIntersectionPoint({{5, 0, 4}, {5, 3, 4}}).value(), IsNear(Point3D(5, -3, 4)));
  EXPECT_FALSE(plane.getIntersectionPoint({{0, 0, 0}, {1, 1, -1}}));
}

TEST(Transform2D, ComposesRightToLeft) {
  const Transform2D turn({0, 1}, {-1, 0}, {10, 0});
  const Transform2D mirror({-1, 0}, {0, 1}, {0, 3});
  // The mirror acts first: (1, 2) becomes (-1, 5), which the turn takes to (5, -1).
  EXPECT_EQ(compose(turn, mirror).transformPoint({1, 2}), Vector2D(5, -1));
  EXPECT_TRUE(compose(turn, mirror).isOrientationReversing());
  EXPECT_FALSE(compose(mirror, mirror).isOrientationReversing());
}

TEST(Circle2D, FitsIntoACorner) {
  EXPECT_THAT(Circle2D::getCircleByRadius2Lines(1, {0, 3}, {4, 0}, {0, 0}).getCenter(), IsNear(Vector2D(1, 1)));
  // Radius 0 is the answer when no circle exists, here because the three points form no corner.
  EXPECT_EQ(Circle2D::getCircleByRadius2Lines(1, {0, 0}, {1, 1}, {2, 2}).getRadius(), 0);
}

TEST(Circle2D, ThroughThreePointsAndSweeps) {
  // Seen from (1000, 0) the points are (3, 4), (-4, 3) and (0, -5), each at distance 5.
  const Circle2D circle = Circle2D::getCircleBy3Points({1003, 4}, {996, 3}, {1000, -5});
  EXPECT_THAT(circle.getCenter(), IsNear(Vector2D(1000, 0)));
  EXPECT_NEAR(circle.getRadius(), 5, 1e-12);
  EXPECT_EQ(Circle2D::getCircleBy3Points({0, 0}, {0.1, 0.3}, {0.3, 0.9}).getRadius(), 0);
  EXPECT_EQ(Circle2D::getCircleBy3Points({0, 0}, {1, 2}, {0, 0}).getRadius(), 0);

  // From the centre (1, 1) the way from (2, 1) to (1, 0) is a quarter turn clockwise. The sweep is
  // a positive size in each mode, so counterclockwise gives the remaining three quarters.
  EXPECT_DOUBLE_EQ(Circle2D::getSweep({1, 1}, {2, 1}, {1, 0}, Circle2D::SWEEP_SHORTER), PI / 2);
  EXPECT_DOUBLE_EQ(Circle2D::getSweep({1, 1}, {2, 1}, {1, 0}, Circle2D::SWEEP_CW), PI / 2);
  EXPECT_DOUBLE_EQ(Circle2D::getSweep({1, 1}, {2, 1}, {1, 0}, Circle2D::SWEEP_CCW), 3 * PI / 2);
}

}  // namespace
}  // namespace Tarn::Testing
