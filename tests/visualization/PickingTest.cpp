/*
 * Checks picking by ray and by screen point, and bounding boxes, against brute force over random
 * models. Each picking round sets a current position and a selection, works out which entities the
 * backplot mode shows, and passes all of it to a check that searches the shown ids one by one. The
 * box tests grow their expected boxes from the walked points in the same plain way.
 */
#include "Models.h"

namespace Tarn::Testing {
namespace {

/// The ids of the entities that a mode shows.
std::vector<unsigned> getShown(const NCToolpath& model, const std::vector<Point>& points, unsigned mode,
                               bool includeInterpolated) {
  const PositionContext& current = model.currentPosition;
  // Ids run from `first` up to but not including `end`. With the selection at 4 and the current
  // entity at 9, modes 5 to 7 show 4 to 8, mode 3 shows 0 to 8, and mode 4 shows 9 to the last.
  // Mode 0 shows nothing.
  std::size_t first = mode == 4 ? current.entityId : mode >= 5 && mode <= 7 ? model.selection.entityId : 0;
  std::size_t end = mode == 0 ? 0 : mode == 3 || (mode >= 5 && mode <= 7) ? current.entityId : points.size();
  if (mode == 2) {
    first = model.sections[current.sectionId].firstEntityId;
    end = first + model.getNumberOfEntitiesForSection(current.sectionId);
    // Mode 2 also shows the first fragment after the section: if the section holds ids 10 to 19
    // and that fragment has 6 entities, `end` becomes 26. After the last section there is no such
    // fragment to read.
    end += end < points.size() ? points[end].fragment->entities.size() : 0;
  }
  std::vector<unsigned> ids;
  for (auto id = static_cast<unsigned>(first); id < end; ++id) {
    if (includeInterpolated || !points[id].generated) {
      ids.push_back(id);
    }
  }
  return ids;
}

// A picked entity has `u` equal to 1 even when it is the first of its fragment, unlike a context
// looked up by entity id, where `u` is 0 there.
void expectPicked(const PositionContext& p, const std::vector<Point>& points, std::optional<unsigned> id) {
  ASSERT_EQ(static_cast<bool>(p), id.has_value());
  if (id) {
    EXPECT_EQ(p.entityId, *id);
    EXPECT_EQ(p.fragment, points[*id].fragment);
    EXPECT_EQ(p.toolAxis, points[*id].axis);
    EXPECT_EQ(p.u, 1);
    EXPECT_NEAR(p.distance, points[*id].distance, 1e-4);
  }
}

/// Calls `check` with a random model, mode and point of that model, many times over.
void forRandomPicks(const auto& check) {
  Random random;
  for (unsigned round = 0; round < 20; ++round) {
    NCToolpath model = makeRandomModel(random);
    const std::vector<Point> points = walk(model);
    for (unsigned i = 0; i < 90; ++i) {
      model.updateCurrentPosition(random.real(0, model.length));
      // Drawn from the stretch up to the current position, so that the range from selection to
      // current does not run backwards.
      model.selection = model.getPositionContext(random.real(0, model.currentPosition.distance));
      // Goes through modes 0 to 8 in turn, so each model is picked ten times in each mode.
      const auto mode = static_cast<NCToolpath::BackplotMode>(i % 9);
      const bool all = random.chance(0.5);
      // The aim is taken from all points, so it may be one that the mode hides.
      check(random, model, points, mode, all, getShown(model, points, mode, all),
            points[random.below(points.size())].global);
    }
  }
}

TEST(ToolpathPicking, ARayFindsTheLastShownEntityWithinTheTolerance) {
  forRandomPicks([](Random& random, const NCToolpath& model, const std::vector<Point>& points,
                    NCToolpath::BackplotMode mode, bool all, const std::vector<unsigned>& shown, const Vector3D& aim) {
    const Vector3D eye = random.position();
    const Line ray(eye, aim + random.position(1));
    const double tolerance = random.real(0, 4);
    std::optional<unsigned> expected;
    for (const unsigned id : shown) {
      // Each later hit replaces the earlier one, so if ids 4 and 9 are both within the tolerance,
      // 9 is expected even when 4 is nearer to the ray.
      expected = ray.getSquareInfiniteLineDistance(points[id].global) < tolerance * tolerance ? id : expected;
    }
    expectPicked(model.findClosestEntity(ray, tolerance, mode, all, nullptr), points, expected);
  });
}

TEST(ToolpathPicking, AScreenPointFindsTheNearestShownEntity) {
  forRandomPicks([](Random& random, const NCToolpath& model, const std::vector<Point>& points,
                    NCToolpath::BackplotMode mode, bool all, const std::vector<unsigned>& shown, const Vector3D& aim) {
    // The eye is often in the midst of the toolpath.
    Matrix4x4 view = Matrix4x4(Vector3D(1, -1, -random.real(2, 30))) * Matrix4x4(random.rotation()) * Matrix4x4(-aim);
    // Makes w equal to -z, the depth in front of the eye, which is what a perspective divide
    // needs.
    view[3] = {-view[2][0], -view[2][1], -view[2][2], -view[2][3]};
    // Maps to a region centred on (500, 600) and 400 to each side: a point seen at (1, -1, -2)
    // lands on (700, 400). Points behind the eye are projected by the same formula and not left
    // out.
    const auto getPixel = [&](const Vector3D& global) {
      const Vector3D seen = view * global;
      return Vector2D(500, 600) + seen.getXY() / -seen.z * 400;
    };
    const Vector2D mouse = getPixel(aim) + random.position(20).getXY();
    const double tolerance = random.real(0, 60);
    std::optional<unsigned> expected;
    for (const unsigned id : shown) {
      // The tolerance is the first distance to beat. The comparison is strict, so on a tie the
      // lower id stays.
      const double best = expected ? distance(getPixel(points[*expected].global), mouse) : tolerance;
      expected = distance(getPixel(points[id].global), mouse) < best ? id : expected;
    }
    expectPicked(model.findClosestEntity(Region({100, 200}, {900, 1000}), view, mouse, tolerance, mode, all, nullptr),
                 points, expected);
  });
}

TEST(ToolpathPicking, CopesWithAbortsImproperRaysAndMissingSections) {
  NCToolpath model;
  const Fragment& fragment = addFragment(model, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
  constexpr auto ALL = NCToolpath::BACKPLOT_ALL;
  const Line ray({5, 0, 9}, {5, 0, 8});
  bool abort = false;
  // The ray runs along Z through entity 1 at (5, 0, 0); entity 2 is 5 away, beyond the tolerance
  // of 1.
  EXPECT_EQ(model.findClosestEntity(ray, 1, ALL, false, &abort).entityId, 1u);
  EXPECT_EQ(model.findClosestEntity(Region(), {}, {5, 4.5}, 1, ALL, false, &abort).entityId, 2u);
  EXPECT_EQ(model.getEntityBox({}, fragment, 1), BoundingBox3D({}, {5, 0, 0}));
  EXPECT_TRUE(model.getBoundingBox({}, 0, false).isEmpty());
  // With the flag already set, the same ray that found entity 1 must come back empty.
  abort = true;
  EXPECT_FALSE(model.findClosestEntity(ray, 1, ALL, false, &abort));

  ExpectedReports reports;
  // Two equal points give the line no direction. The null abort pointer is allowed.
  EXPECT_FALSE(model.findClosestEntity(Line({}, {}), 1, ALL, false, nullptr));
  EXPECT_THAT(reports.take(), ElementsAre("viewRay.isProper()"));
}

void expectSameBox(const BoundingBox3D& actual, const BoundingBox3D& expected) {
  EXPECT_EQ(actual.isEmpty(), expected.isEmpty());
  EXPECT_THAT(actual.getLower(), IsNear(expected.getLower()));
  EXPECT_THAT(actual.getUpper(), IsNear(expected.getUpper()));
}

TEST(ToolpathBoxes, EqualBruteForce) {
  Random random;
  const NCToolpath model = makeRandomModel(random);
  const std::vector<Point> points = walk(model);
  const Matrix3x3 rotation = random.rotation();
  const Vector3D origin = random.position();
  const Matrix4x4 frame(rotation, origin);

  for (const bool cuttingOnly : {false, true}) {
    BoundingBox3D whole;
    std::vector<BoundingBox3D> bySection(model.sections.size());
    for (const Point& point : points) {
      if (!cuttingOnly || NCStream::isCuttingMovement(point.fragment->movement)) {
        // Whole and section boxes are measured in the frame, so points go through its inverse; for
        // a rotation the transpose is that inverse. With an unrotated frame at (10, 0, 0), a point
        // at x = 12 counts as 2.
        const Vector3D inFrame = rotation.getTranspose() * (point.global - origin);
        whole.expandTo(inFrame);
        bySection[point.fragment->sectionId].expandTo(inFrame);
      }
    }
    expectSameBox(model.getBoundingBox(frame, cuttingOnly), whole);
    for (unsigned s = 0; s < bySection.size(); ++s) {
      expectSameBox(model.getBoundingBox(frame, s, cuttingOnly), bySection[s]);
    }
  }

  // Each programmed move, from its start over its generated points to its end.
  for (std::size_t start = 0, end = 1; end < points.size(); ++end) {
    if (points[end].index == 0) {
      start = end;
    } else if (!points[end].generated) {
      BoundingBox3D expected;
      for (std::size_t i = start; i <= end; ++i) {
        // Entity boxes apply the frame forwards instead: the same point at x = 12 would count as
        // 22.
        expected.expandTo(frame * points[i].global);
      }
      // Every entity of the move must give the box of the whole move. If it starts at id 4, has
      // generated points 5 and 6 and ends at 7, then 5, 6 and 7 are checked, and `start` is left
      // at 7 for the next move.
      while (start < end) {
        expectSameBox(model.getEntityBox(frame, *points[end].fragment, points[++start].index), expected);
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
