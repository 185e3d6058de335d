/*
 * Checks how orientations are built and taken apart, and where a segment meets a triangle. The
 * cases centre on input that leaves a direction undefined: a hint parallel to the axis, a middle
 * Euler angle of a quarter turn, a segment within the triangle's plane.
 */
#include <tarn/utils/math/Frame.h>
#include <tarn/utils/math/Triangle.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

TEST(Frame, FromAxisAndHintKeepsZWhateverXIs) {
  // Here Z is kept and X gives way: (0, 5, -2) loses its part along Y, leaving -Z.
  EXPECT_EQ(Frame::makeFromAxisAndHint({1, 2, 3}, {0, 5, -2}, {0, 3, 0}),
            Frame::make({1, 2, 3}, -Vector3D::Z, Vector3D::Y));
  // Neither hint has a part across the axis, so a substitute X is needed. Its choice is left open;
  // only Z and the unit length of Y are fixed.
  for (const Vector3D& x : {Vector3D::O, -Vector3D::X}) {
    const Frame frame = Frame::makeFromAxisAndHint({}, x, Vector3D::X);
    EXPECT_EQ(frame.zAxis(), Vector3D::X);
    EXPECT_EQ(frame.yAxis().getModulus(), 1);
  }
}

TEST(Matrix3x3, EulerAnglesUndoTurnsAboutXThenYThenZ) {
  // At ±HALF_PI the turns about X and Z share one axis and only their combination is defined. The
  // expected split puts it all into X, with Z at 0.
  for (const Vector3D& angles : {Vector3D(0.3, -1.1, 2.5), Vector3D(-3, 0.2, -0.4), Vector3D(1, Math::HALF_PI, 0),
                                 Vector3D(2, -Math::HALF_PI, 0)}) {
    const Matrix3x3 rotation = Matrix3x3::getAxisRotation(Vector3D::Z, angles.z) *
                               Matrix3x3::getAxisRotation(Vector3D::Y, angles.y) *
                               Matrix3x3::getAxisRotation(Vector3D::X, angles.x);
    EXPECT_THAT(rotation.getEulerXYZAngles(), IsNear(angles));
  }
}

TEST(Triangle, IsMetOnlyBySegmentsThatPierceIt) {
  const Triangle triangle({0, 0, 1}, {4, 0, 1}, {0, 2, 1});
  EXPECT_EQ(triangle.getArea(), 4);
  EXPECT_EQ(triangle.getNormal(), Vector3D::Z);
  // Hits are fractions from 0 to 1 along the segment, so -1 can stand for a miss.
  const auto meet = [&](const Point3D& a, const Point3D& b) { return triangle.getSegmentIntersection(a, b).getOr(-1); };
  EXPECT_EQ(meet({3, 0.25, 0}, {3, 0.25, 4}), 0.25);
  // Halfway the segment is at (1, 1, 1), and 1/4 + 1/2 < 1 puts that inside.
  EXPECT_EQ(meet({0, 0, 2}, {2, 2, 0}), 0.5);
  EXPECT_EQ(meet({0.25, 3, 0}, {0.25, 3, 4}), -1);
  EXPECT_EQ(meet({1, 1, 2}, {1, 1, 4}), -1);
  EXPECT_EQ(meet({-1, 1, 1}, {5, 1, 1}), -1);
}

}  // namespace
}  // namespace Tarn::Testing
