/*
 * Checks planar tool outlines placed in space: how they are built, moved, measured and cut into
 * chords. A profile grows entity by entity, settles on a plane once its points define one, and
 * from then on refuses what leaves that plane. Other tests lift a flat outline into space,
 * transform it, and compare its projection, extents or points with the flat original.
 */
#include <tarn/nc/tool/profile/ToolProfile3D.h>
#include <tarn/nc/tool/profile/ToolProfileTransform.h>

#include <sstream>

#include "Profiles.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using Math::PI;
using ::testing::ElementsAre;

// Runs counterclockwise. The right end bulges out by a half circle of radius 2, and the left end
// is hollowed by a quarter turn about (-8, 2). The two arcs differ in direction and radius, so a
// swapped sweep changes the area, which is 24 + 2 PI - (2 PI - 4) = 28.
const ToolProfile SLOT{lineTo(0, 0), ccwTo({0, 4}, {0, 2}), lineTo(-6, 4), cwTo({-6, 0}, {-8, 2}), lineTo(0, 0)};

std::vector<Point3D> getPoints(const ToolProfile3D& lines) {
  std::vector<Point3D> points;
  for (const ToolProfile3D::Entity& entity : lines) {
    // std::get throws on an arc, so the profile must already consist of lines.
    points.push_back(std::get<ToolProfile3DLine>(entity).end);
  }
  return points;
}

TEST(ToolProfile3D, RefusesWhatLeavesThePlane) {
  ExpectedReports reports;
  ToolProfile3D profile;
  EXPECT_FALSE(profile.appendArcTo({1, 0, 0}, {}, Vector3D::Z));
  EXPECT_TRUE(profile.appendLineTo({0, 0, 0}) && profile.appendLineTo({4, 0, 0}));
  EXPECT_EQ(profile.getNormal(), Vector3D::O);
  EXPECT_TRUE(profile.appendLineTo({4, 4, 0}));
  EXPECT_EQ(profile.getNormal(), Vector3D::Z);

  const ToolProfile3D before = profile;
  EXPECT_FALSE(profile.appendLineTo({0, 4, 1}));
  // The centre is 3 from the start (4, 4, 0) but 1 from the end, so no circle fits. The next arc
  // has a sound radius of 2 but turns about an axis lying in the plane.
  EXPECT_FALSE(profile.appendArcTo({0, 4, 0}, {1, 4, 0}, Vector3D::Z));
  EXPECT_FALSE(profile.appendArcTo({0, 4, 0}, {2, 4, 0}, Vector3D::Y));
  EXPECT_EQ(profile, before);
  EXPECT_THAT(reports.take(), ElementsAre("First profile entity must be a line.", "All points must be coplanar.",
                                          "Invalid arc.", "All arcs must be coplanar"));

  // The plane moves with the profile.
  profile.transformProfile(Transform3D(Matrix3x3::getAxisRotation(Vector3D::X, PI / 2)));
  EXPECT_FALSE(profile.appendLineTo({0, 4, 0}));
  // The last point is now (4, 0, 4) and the normal -Y, so an arc axis opposite to the normal is
  // accepted.
  EXPECT_TRUE(profile.appendArcTo({0, 0, 4}, {2, 0, 4}, Vector3D::Y));
  EXPECT_NE(profile, before);

  ToolProfile3D invalid({ToolProfile3DLine{}, ToolProfile3DArc{{3, 0, 0}, {1, 0, 0}, Vector3D::Z}});
  EXPECT_FALSE(invalid.empty() || invalid.appendLineTo({5, 0, 0}));
  EXPECT_THAT(reports.take(), ::testing::Contains("Invalid 3D tool profile"));
}

TEST(ToolProfile3D, KeepsItsShapeAndExtentsInAnyFrame) {
  Random random;
  for (int i = 0; i < 50; ++i) {
    const Transform3D place(random.rotation(), random.position());
    ToolProfile3D profile = ToolProfile3D::from2D(SLOT);
    profile.transformProfile(place);
    EXPECT_THAT(profile.getProfile2D(Frame().transformedBy(place)), IsProfile(SLOT));

    const Vector3D direction = random.direction();
    const auto reach = [&](const Point3D& point) { return Vector3D::dot(point.getAsVector(), direction); };
    EXPECT_NEAR(reach(profile.getProfileExtent(direction)),
                reach(std::ranges::max(getPoints(profile.linearize(0.01)), {}, reach)), 1e-4);
  }
}

TEST(ToolProfile3D, TheReferenceChoosesAmongEquallyFarPoints) {
  const ToolProfile3D triangle = ToolProfile3D::from2D(polyline({{0, 0}, {4, 0}, {4, 4}}));
  EXPECT_EQ(triangle.getProfileExtent(Vector3D::Z), Point3D());
  // The direction is square to the plane, so the three points tie, and the one nearest the
  // reference wins.
  EXPECT_EQ(triangle.getProfileExtent(Vector3D::Z, Point3D(5, 1, 0)), Point3D(4, 0, 0));
  EXPECT_EQ(ToolProfile3D::from2D(polyline({{0, 0}, {4, 0}})).getProfileExtent(Vector3D::X), Point3D(4, 0, 0));
}

TEST(ToolProfile3D, AMirroredArcKeepsItsSweep) {
  for (const Vector3D& scale : {Vector3D(-1, 1, 1), Vector3D(1, 1, -1)}) {
    ToolProfile3D profile = ToolProfile3D::from2D(SLOT);
    profile.transformProfile(Transform3D(Matrix3x3::getScale(scale.x, scale.y, scale.z)));
    // Mirroring x flips the sign of the area. Mirroring z leaves the flat outline where it was, so
    // the area must stay the same although the normal turns over.
    EXPECT_NEAR(getArea(profile.getProfile2D({})), scale.x * getArea(SLOT), 1e-6);
  }
}

TEST(ToolProfile3D, LinearizesByArcLengthAndLosesNoChord) {
  ToolProfile3D circle = ToolProfile3D::from2D({lineTo(1, 0), ccwTo({1, 0}, {})});
  // One point comes from the line. The arc of length 2 PI falls into 32 steps of 0.196, just under
  // twice the tolerance.
  EXPECT_EQ(getPoints(circle.linearize(0.1)).size(), 1 + 32u);
  std::ostringstream dump;
  ToolProfile3D::from2D(polyline({{0, 0}, {1.5, 2}})).debugDump(dump);
  EXPECT_EQ(dump.str(), "0,0,0\n1.5,2,0\n");

  circle.transformProfile(Transform3D(Random().rotation(), {300, 200, 100}));
  for (const double tolerance : {0.0, Math::NOT_A_NUMBER}) {
    EXPECT_NEAR(static_cast<double>(getPoints(circle.linearize(tolerance)).size()), 65537, 100);
  }
}

TEST(ToolProfile3D, NormalisesAnyAngleThatIsNotPositive) {
  // Positive angles pass unchanged, even 9, which exceeds a full turn; zero becomes a full turn.
  const std::pair<double, double> cases[] = {
      {0, 2 * PI}, {-PI / 2, 1.5 * PI}, {-4 * PI, 2 * PI}, {9, 9}, {-Math::INFINITE_VALUE, 2 * PI}};
  for (const auto& [given, expected] : cases) {
    Radian angle(given);
    ToolProfile3D::normaliseAngle(angle);
    EXPECT_DOUBLE_EQ(angle.get(), expected);
  }
}

TEST(ToolProfileTransform, TwoReversalsCancel) {
  const ToolProfileTransform mirror(Transform2D({-1, 0}, {0, 1}));
  EXPECT_EQ(mirror.getZAxis(), -Vector3D::Z);
  EXPECT_EQ(compose(mirror, mirror).getZAxis(), Vector3D::Z);
}

}  // namespace
}  // namespace Tarn::Testing
