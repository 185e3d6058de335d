/*
 * Checks how a toolpath turns distances, times and entity ids into positions, how it steps between
 * points, and how it maps between local and global frames. Random models are compared with the
 * plain walk, first without and then with the distance table. Small models with hand-computed
 * values cover the ends, section boundaries, bad indices and cylinder winding.
 */
#include "Models.h"

namespace Tarn::Testing {
namespace {

constexpr double FLOAT_PRECISION = 1e-4;

void expectAt(const PositionContext& p, const std::vector<Point>& points, unsigned id) {
  EXPECT_EQ(p.entityId, id);
  EXPECT_EQ(p.fragment, points[id].fragment);
  EXPECT_EQ(p.entityIndex, points[id].index);
  EXPECT_EQ(p.sectionId, points[id].fragment->sectionId);
}

// Reads the time table directly, so `buildTimeLOT` must have run on the model; the distance table
// is optional.
void expectQueriesFollowTheWalk(const NCToolpath& model, Random& random) {
  const std::vector<Point> points = walk(model);
  for (unsigned id = 0; id < points.size(); ++id) {
    const Point& to = points[id];
    const PositionContext atEntity = model.getPositionContextByEntityId(id);
    expectAt(atEntity, points, id);
    EXPECT_NEAR(atEntity.distance, to.distance, FLOAT_PRECISION);
    EXPECT_EQ(atEntity.u, to.index == 0 ? 0 : 1);
    EXPECT_EQ(atEntity.position, to.position);
    EXPECT_EQ(atEntity.toolAxis, to.axis);
    // The first entity of a fragment has no move leading to it, and testing that first also keeps
    // `id - 1` from being read at id 0. Short moves are left out because `u` is a distance divided
    // by the length: an error of 0.00005 over a length of 0.1 is already 0.0005 in `u`.
    if (to.index == 0 || to.distance - points[id - 1].distance < 1) {
      continue;
    }

    const Point& from = points[id - 1];
    const double u = random.real(0.01, 0.99);
    const double along = std::lerp(from.distance, to.distance, u);
    const auto isPosition = IsNear(from.position * (1 - u) + to.position * u, FLOAT_PRECISION);
    // The axis is blended linearly and not brought back to unit length: halfway from (0, 0, 1) to
    // (0, 0.8, 0.6) it is (0, 0.4, 0.8).
    const auto isAxis = IsNear(from.axis * (1 - u) + to.axis * u, FLOAT_PRECISION);
    const PositionContext byDistance = model.getPositionContext(along);
    const PositionContext byTime =
        model.getPositionContextByTime(std::lerp(model.timeLot[id - 1], model.timeLot[id], u));
    PositionContext blended = atEntity;
    NCToolpath::interpolate(blended, model.getPositionContextByEntityId(id - 1), u);
    expectAt(byDistance, points, id);
    expectAt(blended, points, id);
    // Lookup by time names the entity where the move starts, the others the one where it ends. A
    // quarter of the way from 6 to 7, the time lookup gives 6 and the distance lookup 7, both with
    // `u` at 0.25.
    expectAt(byTime, points, id - 1);
    for (const PositionContext& p : {byDistance, byTime, blended}) {
      EXPECT_NEAR(p.distance, along, FLOAT_PRECISION);
      EXPECT_NEAR(p.u, u, FLOAT_PRECISION);
      EXPECT_THAT(p.position, isPosition);
      EXPECT_THAT(p.toolAxis, isAxis);
    }

    // These functions count from the start of the fragment, so the distance of its first entity is
    // taken off.
    const double inFragment = along - points[id - to.index].distance;
    EXPECT_THAT(to.fragment->getStateAtDistance(inFragment).position.getAsVector(), isPosition);
    EXPECT_THAT(to.fragment->getStateAtDistance(inFragment).toolAxis.getAsVector(), isAxis);
    // Gives the end point of the move that contains the distance, not a blended point.
    EXPECT_EQ(to.fragment->getPositionAt(inFragment), to.position);
  }
}

TEST(ToolpathPositions, EqualAPlainWalkWithAndWithoutTheTable) {
  Random random;
  for (unsigned i = 0; i < 10; ++i) {
    NCToolpath model = makeRandomModel(random);
    model.connectSections(RAPID);
    model.buildTimeLOT();
    expectQueriesFollowTheWalk(model, random);
    model.buildLOT();
    expectQueriesFollowTheWalk(model, random);
  }
}

/// Entities 0 to 3 run along X and repeat a point; 4 and 5 are a second section.
NCToolpath makeSmallModel() {
  NCToolpath model = makeModel({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  addSection(model);
  addFragment(model, {{5, 0, 0}, {5, 3, 4}});
  // The distances by id are 0, 1, 1, 2, 2 and 7: the jump to the second section adds nothing, and
  // its move of (0, 3, 4) adds 5.
  model.buildTimeLOT();
  return model;
}

TEST(ToolpathPositions, AtEndsAndBoundaries) {
  NCToolpath model = makeSmallModel();
  const auto place = [](const PositionContext& p) { return std::tuple(p.entityId, p.u, p.distance); };
  // Entities 3 and 4 are both at distance 2. Without the table the end of the first section is
  // found, with it the start of the second.
  EXPECT_EQ(place(model.getPositionContext(2)), std::tuple(3u, 1, 2));
  model.buildLOT();
  EXPECT_EQ(place(model.getPositionContext(2)), std::tuple(4u, 0, 2));
  // Distances and times out of range, infinity included, are held to the nearest end; only NaN
  // gives an empty context.
  EXPECT_EQ(place(model.getPositionContext(-5)), std::tuple(0u, 0, 0));
  EXPECT_EQ(place(model.getPositionContext(Math::INFINITE_VALUE)), std::tuple(5u, 1, 7));
  EXPECT_EQ(place(model.getPositionContextByTime(-1)), std::tuple(0u, 0, 0));
  EXPECT_EQ(place(model.getPositionContextByTime(2)), std::tuple(4u, 0, 2));
  EXPECT_EQ(place(model.getPositionContextByTime(8)), std::tuple(5u, 1, 7));
  EXPECT_EQ(place(model.getEndOfSection(0)), std::tuple(3u, 1, 2));
  EXPECT_EQ(place(model.getStartOfSection(1)), std::tuple(4u, 0, 2));
  EXPECT_EQ(place(model.getEndOfSection(1)), std::tuple(5u, 1, 7));
  EXPECT_FALSE(model.isEndOfSection(model.getPositionContext(6)));
  EXPECT_LT(model.getStartContext(), model.getEndContext());

  EXPECT_FALSE(model.getPositionContext(Math::NOT_A_NUMBER));
  EXPECT_FALSE(model.getPositionContextByTime(Math::NOT_A_NUMBER));
  EXPECT_FALSE(NCToolpath().getStartContext());
}

TEST(ToolpathPositions, BadIndicesAreReportedAndGiveTheEmptyAnswer) {
  NCToolpath model = makeSmallModel();
  Fragment& fragment = model.fragments.back();
  ExpectedReports reports;
  // Each index here is one past the last valid one: sections 0 and 1, entity ids 0 to 5, and
  // entities 0 and 1 in the fragment. The eight bad calls must make eight reports in all.
  EXPECT_EQ(model.getNumberOfEntitiesForSection(2), 0u);
  EXPECT_FALSE(model.getStartOfSection(2));
  EXPECT_FALSE(model.getEndOfSection(2));
  EXPECT_EQ(model.getGlobalPosition(2, Vector3D::X), Vector3D());
  EXPECT_EQ(model.getLocalToolAxis(2, {}, Vector3D::X), Vector3D::Z);
  EXPECT_EQ(model.getPositionContextByEntityId(6).entityId, 5u);
  EXPECT_TRUE(model.getEntityBox({}, fragment, 2).isEmpty());
  fragment.assignCommandToEntity(2, NCStream::POWER_ON);
  EXPECT_EQ(fragment.flags, 0u);
  EXPECT_EQ(reports.take().size(), 8u);
}

TEST(ToolpathPositions, SegmentsHaveLengthSlopeAndTilt) {
  NCToolpath model = makeModel({{0, 0, 0}, {2, 0, 0}, {5, 4, -5}});
  Fragment& fragment = model.fragments.front();
  // Index 0 gives the first move, and an index past the end the last one: (3, 4, -5) has a square
  // length of 9 + 16 + 25 = 50.
  EXPECT_EQ(fragment.getSquareLength(0), 4);
  EXPECT_EQ(fragment.getSquareLength(9), 50);
  EXPECT_EQ(fragment.getSlope(1), 0);
  // The move goes 5 across and 5 down, hence minus 45 degrees.
  EXPECT_NEAR(fragment.getSlope(2), -Math::PI / 4, 1e-6);
  EXPECT_EQ(fragment.getToolAxisChange(2), 0);
  fragment.entities5D = {{0, 0, 1}, {0, 0, 1}, {0, 0.8f, 0.6f}};
  // The expected 0.6 is the dot product of the last two axes, not the angle between them, which is
  // about 0.93.
  EXPECT_EQ(fragment.getToolAxisChange(2), 0.6f);
}

TEST(ToolpathNavigation, PassesOverGeneratedAndSharedPoints) {
  NCToolpath model;
  addSection(model);
  Fragment fragment;
  model.append({0, 0, 0}, fragment, CUTTING);
  model.appendInterpolated({1, 0, 0}, fragment, CUTTING);
  model.appendInterpolated({2, 0, 0}, fragment, CUTTING);
  model.append({3, 0, 0}, fragment, CUTTING);
  // The change of movement starts a new fragment that repeats (3, 0, 0), so this point gets id 5
  // and the repeated one id 4.
  model.append({4, 0, 0}, fragment, RAPID);
  model.append(fragment);
  addFragment(model, {{8, 0, 0}, {9, 0, 0}});

  std::vector<unsigned> visited;
  PositionContext p = model.getStartContext();
  while (model.gotoNext(p)) {
    visited.push_back(p.entityId);
  }
  while (model.gotoPrevious(p)) {
    visited.push_back(p.entityId);
  }
  // Of the shared pair 3 and 4, going forward stops at 3 and going back stops at 4. The generated
  // points 1 and 2 are passed both ways.
  EXPECT_THAT(visited, ElementsAre(3, 5, 6, 7, 6, 5, 4, 0));
}

TEST(ToolpathFrames, MapBothWaysAndWindASubstitutedAxis) {
  NCToolpath model;
  NCToolpath::Section& section = addSection(model);
  section.localToGlobal = Matrix4x4(Vector3D(10, 0, 0)) * Matrix4x4::getXRotation(Math::HALF_PI);
  // The turn comes before the shift: (1, 2, 3) becomes (1, -3, 2), then (11, -3, 2). Tool axes are
  // turned but not shifted.
  EXPECT_THAT(model.getGlobalPosition(0, {1, 2, 3}), IsNear(Vector3D(11, -3, 2)));
  EXPECT_THAT(model.getLocalPosition(0, {11, -3, 2}), IsNear(Vector3D(1, 2, 3)));
  EXPECT_THAT(model.getGlobalToolAxis(0, {}, Vector3D::Y), IsNear(Vector3D::Z));
  EXPECT_THAT(model.getLocalToolAxis(0, {}, Vector3D::Z), IsNear(Vector3D::Y));

  section.context.setAxisSubstitution(true);
  section.context.setAxisSubstitutionRadius(2);
  // With substitution, X runs along the cylinder, Y is arc length and Z is the distance from its
  // axis. An arc of pi at radius 2 is a quarter turn, giving (0, 5, 1) locally and (10, -1, 5)
  // globally.
  const PositionContext quarterTurn{.position = {1, Math::PI, 5}};
  EXPECT_THAT(model.getGlobalPosition(quarterTurn), IsNear(Vector3D(10, -1, 5)));
  EXPECT_THAT(model.getGlobalToolAxis(quarterTurn), IsNear(Vector3D::Z));
}

TEST(ToolpathFrames, WindNothingOntoACylinderWithoutAFinitePositiveRadius) {
  NCToolpath model;
  NCToolpath::Section& section = addSection(model);
  section.context.setAxisSubstitution(true);
  // Division alone would not give NaN for all of these: 50 / infinity is 0 and 50 / -2 is -25.
  for (const double radius : {Math::INFINITE_VALUE, 0.0, -2.0}) {
    section.context.setAxisSubstitutionRadius(radius);
    for (const Vector3D& position : {Vector3D(0, 50, 20), Vector3D(0, -50, 20), Vector3D()}) {
      EXPECT_TRUE(std::isnan(model.getGlobalPosition(0, position).x)) << radius << " " << position;
      EXPECT_TRUE(std::isnan(model.getGlobalToolAxis(0, position, Vector3D::Z).x)) << radius << " " << position;
    }
  }
  // The context's radius until one is set is infinite too.
  section.context = {};
  section.context.setAxisSubstitution(true);
  EXPECT_TRUE(std::isnan(model.getGlobalPosition(0, {0, 50, 20}).x));
}

}  // namespace
}  // namespace Tarn::Testing
