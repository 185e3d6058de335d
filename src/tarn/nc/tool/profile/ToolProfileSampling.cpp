// An outline as chords and as points.

#include <tarn/nc/tool/detail/ArcSpan.h>
#include <tarn/nc/tool/detail/Chords.h>
#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Helix.h>

#include <algorithm>

namespace Tarn {
namespace {

// Replaces the arcs of an outline by chords. linearizeProfile leaves the outline where it is and
// returns another outline, while the two transforming methods work on a copy placed by getPlaced
// and return points, one of them with tangents. An arc is sampled from the end of the entity
// before it, so the entities have to be taken in order.
constexpr std::size_t USUAL_POINT_COUNT = 1024;

// The angle run through in the arc's own direction, from 0 to a full turn. Equal ends mean a full
// circle. A clockwise arc from 0 to 90 degrees gives -90, and so 270; a tiny negative angle is
// rounding and counts as 0, not as a turn.
double getSweep(const Vector2D& start, const ToolProfileEntity& arc) {
  if (start == arc.end) {
    return Math::TWO_PI;
  }
  const double angle = Vector2D::getAngle(start - arc.center, arc.end - arc.center) * (arc.ccw ? 1 : -1);
  return angle < -Math::EPSILON ? angle + Math::TWO_PI : std::max(angle, 0.0);
}

/// Appends the points between the chords of an arc.
void appendInnerPoints(ToolProfile& profile, const Vector2D& start, const ToolProfileEntity& arc, double tolerance) {
  const double radius = arc.getRadius();
  if (!(radius > tolerance)) {
    return;
  }
  const double sweep = getSweep(start, arc);
  // A chord over the angle 2a strays from its arc by r * (1 - cos a). For radius 10 and tolerance
  // 0.1 a step may span 0.283, so a quarter circle takes 5.55 steps, which the added 1 brings up
  // to 6.
  const unsigned count = Chords::limitCount(sweep / (2 * std::acos(1 - tolerance / radius)) + 1);
  const double step = (arc.ccw ? sweep : -sweep) / count;
  // Both ends are left out: the outline already has the start, and the caller appends the exact
  // end.
  for (unsigned k = 1; k < count; ++k) {
    profile.appendLineTo(arc.center + (start - arc.center).getRotation(k * step));
  }
}

/// Calls `visit` with the ends of the chords of an arc, from its start to its end.
void sampleArc(const Vector2D& start, const ToolProfileEntity& arc, double tolerance, const auto& visit) {
  const Helix helix(Vector3D::getFromVector(arc.center), Vector3D::getFromVector(start),
                    Vector3D::getFromVector(arc.end), arc.ccw ? Vector3D::Z : -Vector3D::Z, Helix::ARC_OR_CIRCLE_CCW);
  const unsigned count = helix.getNumberOfSegments(tolerance);
  for (unsigned k = 0; k <= count; ++k) {
    visit(helix.getP(static_cast<double>(k) / count).getXY());
  }
}

// The order matters: (1, 0) turned by 90 degrees and moved by (5, 0) is (5, 1), but moved first it
// would land on (0, 6).
ToolProfile getPlaced(ToolProfile profile, const Vector3D& offset, double angle) {
  profile.rotateProfile(angle);
  profile.offsetProfile(offset.getXY());
  return profile;
}

}  // namespace

ToolProfile ToolProfile::linearizeProfile(double tolerance) const {
  ToolProfile result;
  result.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    const ToolProfileEntity& entity = (*this)[i];
    if (entity.arc) {
      TARN_CHECK(i != 0, "i != begin()");
      appendInnerPoints(result, getEntityStart(*this, i), entity, Chords::limitTolerance(tolerance));
    }
    result.appendLineTo(entity.end);
  }
  return result;
}

std::vector<Vector2D> ToolProfile::getTransformedProfile(const Vector3D& offset, double tolerance, double angle,
                                                         bool close) const {
  std::vector<Vector2D> points;
  if (size() < 2) {
    return points;
  }
  points.reserve(USUAL_POINT_COUNT);
  for (const ToolProfileEntity& entity : getPlaced(*this, offset, angle)) {
    if (entity.arc && !points.empty()) {
      // sampleArc visits the start again, so it is taken off the list first, and copied because
      // the element goes away.
      const Vector2D start = points.back();
      points.pop_back();
      sampleArc(start, entity, tolerance, [&](const Vector2D& point) { points.push_back(point); });
    } else {
      points.push_back(entity.end);
    }
  }
  if (close && points.front() != points.back()) {
    points.push_back(points.front());
  }
  return points;
}

std::vector<PointTangent2D> ToolProfile::transformProfileWithTangent(const Vector3D& offset, double tolerance,
                                                                     double angle, bool close) const {
  // Lines that meet at more than about 8 degrees make a corner.
  constexpr double SMOOTH_COSINE = 0.99;
  std::vector<PointTangent2D> points;
  if (size() < 2) {
    return points;
  }
  points.reserve(std::max(size(), USUAL_POINT_COUNT));
  const bool closed = front().end == back().end;
  const ToolProfile placed = getPlaced(*this, offset, angle);
  for (std::size_t i = 1; i < placed.size(); ++i) {
    const ToolProfileEntity& entity = placed[i];
    const Vector2D& start = placed[i - 1].end;
    if (entity.arc) {
      sampleArc(start, entity, tolerance, [&](const Vector2D& point) {
        // The radius turned left points along a counter-clockwise arc: at (1, 0) about the origin
        // it gives (0, 1).
        points.push_back({point, (point - entity.center).getNormalized().getLeftNormal() * (entity.ccw ? 1 : -1)});
      });
    } else if (entity.end != start) {
      // A line without length has no direction to normalize and is passed over.
      const Vector2D tangent = (entity.end - start).getNormalized();
      // A closed outline reaches its start point at the end.
      if (points.empty() ? !closed : Vector2D::dot(tangent, points.back().tangent) < SMOOTH_COSINE) {
        // A corner is listed twice, once with the tangent of each side.
        points.push_back({start, tangent});
      }
      points.push_back({entity.end, tangent});
    }
  }
  // For a closed square A, B, C, D the list begins at B and runs round to A. Repeating B adds the
  // edge from A to B.
  if ((close || closed) && !points.empty() && points.front().point != points.back().point) {
    points.push_back(points.front());
  }
  return points;
}

}  // namespace Tarn
