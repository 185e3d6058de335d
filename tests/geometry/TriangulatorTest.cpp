/*
 * Checks the triangulator mainly by building solids: if caps and wall do not fit together, the
 * result is not closed. expectSolid tests closedness, winding and volume for every starting point
 * in both directions. Single cap triangles are not compared, so an outline may be divided in any
 * way that passes.
 */
#include <tarn/geometry/Triangulator.h>

#include "support/Facets.h"

namespace Tarn::Testing {
namespace {

using Outline = std::vector<Vector2D>;

/// From z = -1 to z = 1.
Facets extrude(const Outline& outline) {
  std::vector<PointTangent2D> points;
  for (const Vector2D& point : outline) {
    points.push_back({point, {}});
  }
  FacetRecorder out;
  Triangulator triangulator(&out);
  // The caps take opposite last arguments, since the lower one has to face down for the solid to
  // face outwards everywhere.
  EXPECT_TRUE(triangulator.triangulate(1, outline, false) && triangulator.triangulateWall(1, -1, points, true) &&
              triangulator.triangulate(-1, outline, true));
  return out.facets;
}

/// A facet that lay outside the outline would have to be made up for by one that faces the wrong way.
void expectSolid(Outline outline, bool touchesItself) {
  double area = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // Half the cross products add up to the signed area: (0, 0), (2, 0), (2, 1) gives 0 + 1 + 0 =
    // 1. Clockwise outlines give a negative sum, hence the abs below.
    area += Vector2D::cross(outline[i], outline[(i + 1) % outline.size()]) / 2;
  }
  for (std::size_t variant = 0; variant < 2 * outline.size(); ++variant) {
    const Facets facets = extrude(outline);
    ASSERT_TRUE(isClosed(facets, touchesItself) && normalsFollowWinding(facets)) << ::testing::PrintToString(outline);
    ASSERT_NEAR(getVolume(facets), 2 * std::abs(area), 1e-4);
    std::ranges::rotate(outline, outline.begin() + 1);
    // After as many variants as there are points, each point has been the start once; the second
    // half repeats this in reverse.
    if (variant + 1 == outline.size()) {
      std::ranges::reverse(outline);
    }
  }
}

TEST(Triangulator, ClosesConcaveOutlinesFromAnyStartAndInBothDirections) {
  expectSolid({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, false);
  // Holds a repeated point, points along straight edges, and an end that nearly meets the start.
  expectSolid({{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}, {0, 2}, {1e-12, 0}}, false);

  // Stars on a coarse grid, where many points lie on one line.
  Random random;
  for (int star = 0; star < 20; ++star) {
    Outline outline;
    // The rays are in order of angle, so no choice of lengths makes the outline cross itself.
    for (const Vector2D& ray : Outline{{1, 0}, {2, 1}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
      outline.push_back(ray * (1 + random.below(4)));
    }
    expectSolid(outline, false);
  }
}

TEST(Triangulator, ClosesRandomStarsWithNearlyStraightRuns) {
  Random random(31);
  for (int star = 0; star < 40; ++star) {
    Outline outline;
    const unsigned count = 5 + random.below(30);
    for (unsigned i = 0; i < count; ++i) {
      // Every third ray nearly continues the edge before it.
      const double angle = 2 * Math::PI * (i + random.real(0, 0.5)) / count;
      // The -1 is a placeholder, replaced in the next loop once both neighbours are known.
      const double radius = i % 3 == 2 ? -1 : random.real(0.2, 5);
      outline.push_back(Vector2D::getPolar(radius, angle));
    }
    for (unsigned i = 2; i < count; i += 3) {
      const Vector2D& a = outline[i - 1];
      const Vector2D& b = outline[(i + 1) % count];
      // Between 10 and 90 percent of the way from a to b, then off the line by at most 1e-7 per
      // axis, so the corner can bend either way.
      outline[i] = a + (b - a) * random.real(0.1, 0.9) + Vector2D(random.real(-1, 1), random.real(-1, 1)) * 1e-7;
    }
    expectSolid(outline, false);
  }
}

TEST(Triangulator, ClosesOutlinesThatTouchThemselves) {
  expectSolid({{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  expectSolid({{0, 0}, {3, 4}, {1, 4}, {0, 0}, {-1, 4}, {-3, 4}}, true);
  // The edge to (5, 1) and back encloses nothing.
  expectSolid({{0, 0}, {2, 0}, {2, 1}, {5, 1}, {2, 1}, {2, 2}, {0, 2}}, true);
  // A cut from corner to corner leads to a square hole, run the other way round: the area is 36 -
  // 4 = 32.
  expectSolid({{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}, true);
}

TEST(Triangulator, EndsOnOutlinesThatAreNone) {
  Random random;
  Outline scribble(200);
  std::ranges::generate(scribble, [&] { return random.position().getXY(); });
  EXPECT_TRUE(isClosed(extrude(scribble)));
  // No area gives no facets, not even for the wall, yet extrude still expects each call to
  // succeed.
  EXPECT_TRUE(extrude({{0, 0}, {1, 0}, {0, 0}}).empty());
  EXPECT_TRUE(extrude({}).empty());

  // A single NaN must be noticed before anything is sent.
  scribble[7].x = Math::NOT_A_NUMBER;
  FacetRecorder out;
  EXPECT_FALSE(Triangulator(&out).triangulate(0, scribble, false));
  EXPECT_EQ(out.events, "");
}

TEST(Triangulator, WallNormalsFollowTheTangentsOfACurve) {
  std::vector<PointTangent2D> clockwise;
  for (int i = 0; i <= 12; ++i) {
    const Vector2D point = Vector2D::getPolar(-i * Math::PI / 6);
    clockwise.push_back({point, -point.getLeftNormal()});
  }
  for (const bool facingOut : {true, false}) {
    FacetRecorder out;
    Triangulator(&out).triangulateWall(0, 1, clockwise, facingOut);
    // The 13 points bound 12 wall pieces of two facets each.
    EXPECT_EQ(out.events, "24");
    EXPECT_TRUE(normalsFollowWinding(out.facets));
    for (const Facet& facet : out.facets) {
      for (const auto& [normal, position] : facet.vertices) {
        // On a unit circle about the origin, the outward normal at a point is the point itself
        // without its z.
        EXPECT_THAT(normal.getAsVector(), IsNear(Vector3D(position.x, position.y, 0) * (facingOut ? 1 : -1), 1e-6));
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
