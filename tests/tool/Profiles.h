/*
 * Builders, printing and comparison for tool outlines, shared by the tests. An outline is a chain
 * in which an entity stores its end and takes the end of its predecessor as its start, so the
 * first entry just marks where the outline begins. The matcher compares two such chains within a
 * tolerance, and the area helper flattens arcs to chords before summing.
 */
#pragma once

#include <tarn/nc/tool/profile/ToolProfile.h>

#include "support/Geometry.h"

namespace Tarn {

// Declared in Tarn and not in Testing, so that argument-dependent lookup finds it when GoogleTest
// prints an entity.
inline std::ostream& operator<<(std::ostream& out, const ToolProfileEntity& entity) {
  out << entity.end;
  return entity.arc ? out << (entity.ccw ? " ccw about " : " cw about ") << entity.center : out;
}

namespace Testing {

constexpr ToolProfileEntity lineTo(double x, double y) { return ToolProfileEntity::makeLine({x, y}); }
constexpr ToolProfileEntity ccwTo(const Vector2D& end, const Vector2D& center) {
  return ToolProfileEntity::makeArc(end, center, true);
}
constexpr ToolProfileEntity cwTo(const Vector2D& end, const Vector2D& center) {
  return ToolProfileEntity::makeArc(end, center, false);
}

// The first point is the start, not an edge. To close the outline, repeat it at the end.
inline ToolProfile polyline(std::initializer_list<Vector2D> points) {
  ToolProfile profile;
  for (const Vector2D& point : points) {
    profile.push_back(ToolProfileEntity::makeLine(point));
  }
  return profile;
}

MATCHER_P2(IsProfileWithin, expected, tolerance, ::testing::PrintToString(expected)) {
  return arg.approximatelyEqual(expected, tolerance);
}

inline auto IsProfile(const ToolProfile& expected, double tolerance = 1e-9) {
  return IsProfileWithin(expected, tolerance);
}

/// The area inside a closed outline, positive when it runs counter-clockwise.
inline double getArea(const ToolProfile& profile) {
  const std::vector<Vector2D> points = profile.getTransformedProfile({}, 1e-5, 0, true);
  double area = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The signed triangle between the origin and one chord. The unit square from (0, 0)
    // counter-clockwise adds 0, 1/2, 1/2 and 0. No closing edge is added, so the last point has to
    // equal the first.
    area += Vector2D::cross(points[i - 1], points[i]) / 2;
  }
  return area;
}

}  // namespace Testing
}  // namespace Tarn
