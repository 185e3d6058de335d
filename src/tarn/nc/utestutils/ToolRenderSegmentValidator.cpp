/*
 * Tests facet normals and vertex normals with one shared ray check, `checkNormals`, which is given
 * a function that picks the normal. The profile check uses positions alone.
 */
#include <tarn/nc/utestutils/ToolRenderSegmentValidator.h>

#include <algorithm>

namespace Tarn {
namespace {

// In lengths of the normal. The ray starts off the surface, so that it misses the facets that meet at its vertex.
constexpr double RAY_START = 0.01;
// A facet further away than this is not noticed.
constexpr double RAY_END = 1000;

std::vector<Triangle> toTriangles(const std::vector<Facet>& facets) {
  std::vector<Triangle> triangles;
  for (const Facet& facet : facets) {
    triangles.push_back(facet.getTriangle());
  }
  return triangles;
}

bool checkNormalPointsOutward(const std::vector<Triangle>& triangles, const Point3D& point, const Vector3D& normal) {
  // A hit counts only on a facet that faces the ray. For a normal (0, 0, 1), a facet with normal
  // (0, 0, -1) gives -1 and fails, while one with (0, 0, 1) gives 1 and passes. The intersection
  // is tested last, after the simpler conditions.
  return std::ranges::none_of(triangles, [&](const Triangle& triangle) {
    return triangle.getArea() >= Math::EPSILON && Vector3D::dot(normal, triangle.getNormal()) < -Math::EPSILON &&
           triangle.getSegmentIntersection(point + normal * RAY_START, point + normal * RAY_END).isValid();
  });
}

bool checkNormals(const std::vector<Facet>& geometry, const auto& getNormal) {
  // Without this, `all_of` would accept an empty segment.
  TARN_EXPECTS(!geometry.empty());
  const std::vector<Triangle> triangles = toTriangles(geometry);
  return std::ranges::all_of(geometry, [&](const Facet& facet) {
    const auto pointsOutward = [&](const FacetVertex& vertex) {
      return checkNormalPointsOutward(triangles, Point3D(vertex.position.getAsVector()), getNormal(facet, vertex));
    };
    // A degenerate facet casts no rays and counts as passed.
    return Stereolithography::isFacetDegenerate(facet) || std::ranges::all_of(facet.vertices, pointsOutward);
  });
}

}  // namespace

bool ToolRenderSegmentValidator::checkFacetNormals(const ToolRenderSegment& segment) {
  return checkNormals(segment.geometry(),
                      [](const Facet& facet, const FacetVertex&) { return Stereolithography::getFacetNormal(facet); });
}

bool ToolRenderSegmentValidator::checkVertexNormals(const ToolRenderSegment& segment) {
  return checkNormals(segment.geometry(),
                      [](const Facet&, const FacetVertex& vertex) { return vertex.normal.getAsVector(); });
}

bool ToolRenderSegmentValidator::checkProfileMatches(const ToolRenderSegment& segment, const Boundary3D& profile,
                                                     double tolerance) {
  // Works one way: surplus vertices are ignored and an empty profile passes. A point in the middle
  // of a long edge fails, as only vertices are compared.
  return std::ranges::all_of(profile, [&](const Point3D& point) {
    const auto isAtPoint = [&](const FacetVertex& vertex) {
      return Vector3D::approximatelyEqual(point.getAsVector(), vertex.position.getAsVector(), tolerance);
    };
    return std::ranges::any_of(segment.geometry(),
                               [&](const Facet& facet) { return std::ranges::any_of(facet.vertices, isAtPoint); });
  });
}

}  // namespace Tarn
