/*
 * Checks facet normals, vertex normals and profile points of a render segment against a small
 * plate built by hand, and that the development data holds its axes model.
 */
#include <tarn/nc/utestutils/DataDirectory.h>
#include <tarn/nc/utestutils/ToolRenderSegmentValidator.h>

#include <gmock/gmock.h>

#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using Validator = ToolRenderSegmentValidator;

/// A small facet at z = 0 under a large one at z = 1, facing away from each other.
std::vector<Facet> makePlate() {
  return {Facet::makeFlat({0, 0, -1}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0}),
          Facet::makeFlat({0, 0, 1}, {0, 0, 1}, {9, 0, 1}, {0, 9, 1})};
}

ToolRenderSegment toSegment(const std::vector<Facet>& facets) { return {ToolRenderSegmentType::INSERT, facets}; }

TEST(ToolRenderSegmentValidator, FindsNormalsThatRunIntoAFacetFacingThem) {
  std::vector<Facet> plate = makePlate();
  // Three equal corners give a facet without area. Its normal points up at the plate, yet both
  // checks still pass.
  plate.push_back(Facet::makeFlat({0, 0, 1}, {1, 1, -1}, {1, 1, -1}, {1, 1, -1}));
  EXPECT_TRUE(Validator::checkFacetNormals(toSegment(plate)) && Validator::checkVertexNormals(toSegment(plate)));

  // Now the small facet faces up and the large one down, so they look at each other. The vertex
  // normals still pass until one is turned by hand.
  std::ranges::for_each(plate, &Facet::reverseWinding);
  EXPECT_FALSE(Validator::checkFacetNormals(toSegment(plate)));
  EXPECT_TRUE(Validator::checkVertexNormals(toSegment(plate)));
  plate[0].vertices[2].normal = {0, 0, 1};
  EXPECT_FALSE(Validator::checkVertexNormals(toSegment(plate)));

  ExpectedReports reports;
  // Empty geometry breaks a precondition, which is reported, but the answer is still true.
  EXPECT_TRUE(Validator::checkFacetNormals(toSegment({})));
  EXPECT_THAT(reports.take(), ::testing::ElementsAre("EXPECTS:!geometry.empty()"));
}

TEST(ToolRenderSegmentValidator, ProfileMatchesOnlyAtVertices) {
  const ToolRenderSegment plate = toSegment(makePlate());
  // The second point lies 0.05 from the corner (1, 2, 0), within 0.1. The one below lies on an
  // edge, 0.5 from both of its corners, and fails.
  EXPECT_TRUE(Validator::checkProfileMatches(plate, {{0, 9, 1}, {1, 2.05, 0}}, 0.1));
  EXPECT_FALSE(Validator::checkProfileMatches(plate, {{0, 9, 1}, {1, 1.5, 0}}, 0.1));
  EXPECT_TRUE(Validator::checkProfileMatches(toSegment({}), {}, 0.1));
}

TEST(DataDirectory, HoldsTheCrossOfAxes) {
  EXPECT_TRUE(std::filesystem::exists(DataDirectory::getDevDataPath() / "axes.stl"));
}

}  // namespace
}  // namespace Tarn::Testing
