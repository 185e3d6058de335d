// Random closed outlines of lines and arcs, checked against the closed form of their area and a sampling of their own.

#include <tarn/nc/tool/profile/ToolProfile3D.h>
#include <tarn/utils/math/Transform2D.h>

#include <functional>

#include "Profiles.h"

namespace Tarn::Testing {
namespace {

using Math::PI;

/// The signed sweep of an arc from `start`, counter-clockwise positive; a whole turn where it ends where it starts.
double getSweep(const Vector2D& start, const ToolProfileEntity& arc) {
  const Vector2D from = start - arc.center;
  const Vector2D to = arc.end - arc.center;
  // The angle between the two spokes, in -π to π. It says nothing yet about which way round the
  // arc goes.
  double sweep = std::atan2(Vector2D::cross(from, to), Vector2D::dot(from, to));
  if (!arc.ccw) {
    sweep = -sweep;
  }
  // Measured in the arc's own direction the sweep must be positive. Clockwise from (1, 0) to (0,
  // 1) about the origin, atan2 gives π/2, negated -π/2, here 3π/2, and -3π/2 is returned. A sweep
  // of zero becomes the whole turn.
  if (sweep <= 0) {
    sweep += 2 * PI;
  }
  return arc.ccw ? sweep : -sweep;
}

/// Green's theorem, entity by entity: a chord adds its triangle, an arc also its sector.
double getExactArea(const ToolProfile& profile) {
  double area = 0;
  // Entry 0 has no start of its own and adds nothing. The sum is an area only if the last end
  // meets the first.
  for (std::size_t i = 1; i < profile.size(); ++i) {
    const Vector2D& start = profile[i - 1].end;
    const ToolProfileEntity& entity = profile[i];
    if (entity.arc) {
      const double radius = (start - entity.center).getModulus();
      // With a point on the arc written as centre plus spoke, the integral splits into centre ×
      // (end - start) and r² times the sweep. A full circle of radius 2 about (5, 0) has end equal
      // to start, so the first part vanishes and 4π remains.
      area += (Vector2D::cross(entity.center, entity.end - start) + radius * radius * getSweep(start, entity)) / 2;
    } else {
      area += Vector2D::cross(start, entity.end) / 2;
    }
  }
  return area;
}

/// Points along the outline, a thousand to each arc, followed by our own reading of its sweep.
std::vector<Vector2D> sampleExactly(const ToolProfile& profile) {
  // The profile must hold at least one entity, whose end is the start of the outline.
  std::vector<Vector2D> points{profile.front().end};
  for (std::size_t i = 1; i < profile.size(); ++i) {
    const ToolProfileEntity& entity = profile[i];
    if (entity.arc) {
      const Vector2D spoke = profile[i - 1].end - entity.center;
      const double sweep = getSweep(profile[i - 1].end, entity);
      // Rotating the spoke from the start keeps the samples in the order of the outline, clockwise
      // ones through a negative sweep. The last, k = 1000, reaches the end of the arc by rotation
      // and is not copied from it.
      for (int k = 1; k <= 1000; ++k) {
        points.push_back(entity.center + spoke.getRotation(sweep * k / 1000));
      }
    } else {
      points.push_back(entity.end);
    }
  }
  return points;
}

/// A closed outline through random corners, each edge a line or an arc bulging either way by up to a half circle.
ToolProfile makeRandomOutline(Random& random) {
  const Vector2D center = random.position(50).getXY();
  std::vector<Vector2D> corners;
  // Three to seven corners in no particular order, so the outline may cross itself and its signed
  // area may be negative or close to zero.
  for (unsigned i = 3 + random.below(5); i > 0; --i) {
    corners.push_back(center + random.position(20).getXY());
  }
  ToolProfile profile{ToolProfileEntity::makeLine(corners.front())};
  // The index runs one past the last corner and wraps to the first, which gives the closing edge.
  for (std::size_t i = 1; i <= corners.size(); ++i) {
    const Vector2D& start = corners[i - 1];
    const Vector2D& end = corners[i % corners.size()];
    if (random.chance(0.4)) {
      profile.push_back(ToolProfileEntity::makeLine(end));
    } else {
      const Vector2D middle = (start + end) / 2;
      // A centre on the perpendicular bisector is equally far from both ends, whatever the factor.
      // From (0, 0) to (2, 0) with factor 0.5 it is (1, 1), at √2 from each. The direction is
      // drawn separately, so this arc sweeps 90° counter-clockwise or 270° clockwise.
      const Vector2D across = Vector2D(start.y - end.y, end.x - start.x) * random.real(-2, 2);
      profile.push_back(ToolProfileEntity::makeArc(end, middle + across, random.chance(0.5)));
    }
  }
  profile.back().end = profile.front().end;
  return profile;
}

// On an arc the samples can miss the outermost point by up to half a step, so this box may be
// slightly too small, and callers have to allow for that.
Region getSampledRegion(const ToolProfile& profile) {
  Region region;
  for (const Vector2D& point : sampleExactly(profile)) {
    region.expandTo(point);
  }
  return region;
}

TEST(RandomProfiles, AreasAndRegionsFollowEveryOperation) {
  // The fixed seed repeats the same outlines on each run, and the trace prints the one that
  // failed.
  Random random(11);
  for (int i = 0; i < 300; ++i) {
    const ToolProfile outline = makeRandomOutline(random);
    SCOPED_TRACE(::testing::PrintToString(outline));
    const double area = getExactArea(outline);
    // The diagonal of the outline scales the tolerances. The floor of 1 keeps them from shrinking
    // to rounding noise for a small outline.
    const double size = std::max(1.0, getSampledRegion(outline).getDimension().getModulus());
    // Compared against size squared and not against the area itself, which can cancel to almost
    // nothing where an outline crosses itself.
    ASSERT_NEAR(getArea(outline), area, 1e-3 * size * size);
    // Flattening shifts the edge by a bounded distance, so the error in area grows with the length
    // of the outline, hence size to the first power.
    ASSERT_NEAR(getArea(outline.linearizeProfile(1e-3)), area, 1e-2 * size);

    const Region region = outline.getProfileRegion();
    const Region sampled = getSampledRegion(outline);
    ASSERT_THAT(region.getLower(), IsNear(sampled.getLower(), 1e-4 * size));
    ASSERT_THAT(region.getUpper(), IsNear(sampled.getUpper(), 1e-4 * size));

    const double angle = random.real(-7, 7);
    // A negative factor is a half turn combined with scaling. It does not mirror the plane, so the
    // area keeps its sign and grows by the factor squared.
    const double factor = random.real(0.1, 3) * (random.chance(0.5) ? 1 : -1);
    const Vector2D shift = random.position().getXY();
    const Vector2D axis = Vector2D::getPolar(1, random.real(0, 2 * PI));
    // The second axis is the first turned clockwise by 90°, which makes the determinant -(x² + y²)
    // = -1, a reflection. For the axis (1, 0) it is (0, -1), which flips y.
    const Transform2D mirror(axis, Vector2D(axis.y, -axis.x), shift);
    // Each row pairs an operation on the profile with the point map it must amount to and the
    // factor on the signed area. Reflections and reversal have -1. The lambdas capture locals of
    // this iteration by reference, so the table must not outlive it.
    const struct {
      std::function<void(ToolProfile&)> change;
      std::function<Vector2D(const Vector2D&)> map;
      double areaFactor;
    } operations[] = {
        {&ToolProfile::mirrorXProfile, [](const Vector2D& p) { return Vector2D(-p.x, p.y); }, -1},
        {&ToolProfile::mirrorYProfile, [](const Vector2D& p) { return Vector2D(p.x, -p.y); }, -1},
        {[&](ToolProfile& p) { p.offsetProfile(shift); }, [&](const Vector2D& p) { return p + shift; }, 1},
        {[&](ToolProfile& p) { p.rotateProfile(angle); }, [&](const Vector2D& p) { return p.getRotation(angle); }, 1},
        {[&](ToolProfile& p) { p.scaleProfile(factor); }, [&](const Vector2D& p) { return p * factor; },
         factor * factor},
        {[&](ToolProfile& p) { p.transformProfile(mirror); },
         [&](const Vector2D& p) { return mirror.transformPoint(p); }, -1},
        {&ToolProfile::reverseProfile, [](const Vector2D& p) { return p; }, -1},
    };
    for (const auto& [change, map, areaFactor] : operations) {
      ToolProfile changed = outline;
      change(changed);
      ASSERT_NEAR(getExactArea(changed), area * areaFactor, 1e-6 * size * size * std::abs(areaFactor));
      Region expected;
      // The samples come from the original outline and are then mapped. Samples of the changed
      // profile would carry over a wrong centre or direction and agree with it.
      for (const Vector2D& point : sampleExactly(outline)) {
        expected.expandTo(map(point));
      }
      // The factor matters for the scaling row alone, but this one allowance serves all rows. The
      // floor of 1 stops a small factor from tightening it for the others.
      const double error = 1e-4 * size * std::max(1.0, std::abs(factor));
      ASSERT_THAT(changed.getProfileRegion().getLower(), IsNear(expected.getLower(), error));
      ASSERT_THAT(changed.getProfileRegion().getUpper(), IsNear(expected.getUpper(), error));
    }
    ToolProfile twice = outline;
    // Since an entity stores its end, reversing has to attach each arc to what was its start and
    // flip its direction. Doing it twice must restore the entities themselves, which the area and
    // the box could not show.
    twice.reverseProfile();
    twice.reverseProfile();
    ASSERT_THAT(twice, IsProfile(outline));
  }
}

TEST(RandomProfiles, ExtentsReachTheSampledOutlineAndAgreeWithThePlacedProfile) {
  Random random(17);
  for (int i = 0; i < 300; ++i) {
    const ToolProfile outline = makeRandomOutline(random);
    SCOPED_TRACE(::testing::PrintToString(outline));
    const std::vector<Vector2D> points = sampleExactly(outline);
    const double size = std::max(1.0, getSampledRegion(outline).getDimension().getModulus());
    const ToolProfile3D placed = ToolProfile3D::from2D(outline);
    for (int k = 0; k < 8; ++k) {
      const Vector2D direction = Vector2D::getPolar(1, random.real(0, 2 * PI));
      const auto reach = [&](const Vector2D& p) { return Vector2D::dot(p, direction); };
      // The projection picks the sampled point that reaches furthest, and the outer call turns
      // that point into its distance along the direction.
      const double sampled = reach(std::ranges::max(points, {}, reach));
      const Vector2D extent = outline.getProfileExtent(direction);
      // A thousand samples to an arc of radius up to twice the size fall short of it by less than 1e-5 of the size.
      ASSERT_GE(reach(extent), sampled - 1e-9 * size);
      // The upper bound catches an extent taken from the full circle where the arc does not get
      // that far.
      ASSERT_LE(reach(extent), sampled + 1e-5 * size);
      // Distances are compared and not points, because along an edge at right angles to the
      // direction many points reach equally far.
      ASSERT_NEAR(reach(extent),
                  reach(placed.getProfileExtent(Vector3D::getFromVector(direction)).getAsVector().getXY()),
                  1e-9 * size);
    }
  }
}

TEST(RandomProfiles, RoundedCornersCutTheirClosedFormFromTheArea) {
  Random random(13);
  for (int i = 0; i < 300; ++i) {
    // A convex outline: corners on a circle, counter-clockwise.
    std::vector<double> angles;
    for (unsigned n = 3 + random.below(8); n > 0; --n) {
      angles.push_back(random.real(0, 2 * PI));
    }
    std::ranges::sort(angles);
    ToolProfile polygon;
    for (const double angle : angles) {
      polygon.appendLineTo(Vector2D::getPolar(10, angle));
    }
    // Fewer than three entries enclose no area, and the turns below would have no meaning.
    if (polygon.size() < 3) {
      continue;
    }
    // Repeats the first corner, so the polygon now has one entry more than it has corners.
    polygon.appendLineTo(polygon.front().end);
    // Each corner gives up r²(tan(α/2) - α/2) of area, where α is the turn of the outline there.
    double shortest = Math::INFINITE_VALUE;
    double removed = 0;
    const std::size_t corners = polygon.size() - 1;
    std::vector<double> turns;
    for (std::size_t k = 0; k < corners; ++k) {
      // Corner 0 is also the last entry, so its incoming edge is the closing one, from entry
      // corners - 1 to entry corners.
      const Vector2D in = polygon[k == 0 ? corners : k].end - polygon[k == 0 ? corners - 1 : k - 1].end;
      const Vector2D out = polygon[k + 1].end - polygon[k].end;
      shortest = std::min(shortest, out.getModulus());
      turns.push_back(std::atan2(Vector2D::cross(in, out), Vector2D::dot(in, out)));
    }
    // Rounding takes r·tan(α/2) off both edges at a corner, so the sharpest turn limits the
    // radius. In a square of side 10 the tangent is 1, so r stays below 4.5 and two roundings use
    // less than 9 of an edge.
    double largestTan = 0;
    for (const double turn : turns) {
      largestTan = std::max(largestTan, std::tan(turn / 2));
    }
    // Small enough that the roundings of two corners never meet on an edge.
    const double radius = random.real(0.01, 0.45) * shortest / largestTan;
    for (const double turn : turns) {
      // For r = 1 and a right-angled turn this is 1 - π/4, about 0.215: the unit square at the
      // corner less its quarter circle.
      removed += radius * radius * (std::tan(turn / 2) - turn / 2);
    }
    ToolProfile rounded = polygon;
    rounded.roundProfile(radius);
    SCOPED_TRACE(::testing::PrintToString(polygon) + " r " + std::to_string(radius));
    // The start is itself a rounded corner, so the first and the last point both move and must
    // still coincide.
    ASSERT_EQ(rounded.front().end, rounded.back().end);
    ASSERT_NEAR(getExactArea(rounded), getExactArea(polygon) - removed, 1e-9 * getExactArea(polygon));
    // One arc per corner, which fails if the corner where the outline starts and ends is left
    // sharp or rounded twice. The cast is there because count_if returns a signed count.
    ASSERT_EQ(std::ranges::count_if(rounded, &ToolProfileEntity::arc), static_cast<std::ptrdiff_t>(corners));
  }
}

TEST(RandomProfiles, KeepTheirAreaInSpaceAndWhenMirroredThere) {
  Random random(12);
  for (int i = 0; i < 100; ++i) {
    const ToolProfile outline = makeRandomOutline(random);
    SCOPED_TRACE(::testing::PrintToString(outline));
    const double area = getExactArea(outline);
    const double handedness = random.chance(0.5) ? -1 : 1;
    // With handedness -1 the placement includes a flip along the normal of the outline and so is a
    // mirror and not a pure rotation.
    const Transform3D place(random.rotation() * Matrix3x3::getScale(1, 1, handedness), random.position());
    ToolProfile3D profile = ToolProfile3D::from2D(outline);
    profile.transformProfile(place);
    // Seen in the placed frame, the mirror turns the plane over and with it every sense of turning.
    const ToolProfile back = profile.getProfile2D(Frame().transformedBy(
        Transform3D(place.getLinear() * Matrix3x3::getScale(1, 1, handedness), place.getTranslation())));
    // The signed areas are compared, so an arc that comes back turning the wrong way shows up as
    // well as a misplaced point.
    ASSERT_NEAR(getExactArea(back), area, 1e-6 * std::max(1.0, std::abs(area)));
    const ToolProfile chords = profile.linearize(0.02).getProfile2D(Frame().transformedBy(
        Transform3D(place.getLinear() * Matrix3x3::getScale(1, 1, handedness), place.getTranslation())));
    // The chord error goes with the length of the outline, for which the root of the area stands
    // in.
    ASSERT_NEAR(getExactArea(chords), area, 1e-2 * std::max(1.0, std::sqrt(std::abs(area))));
  }
}

}  // namespace
}  // namespace Tarn::Testing
