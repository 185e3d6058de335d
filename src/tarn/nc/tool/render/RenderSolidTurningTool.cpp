/*
 * Turns outlines and shanks into facets. An outline becomes points with tangents, which extrude
 * gives to a Triangulator that reports back to this object as its stream. A shank is put together
 * from disks and strips, written straight to the buffer. The constructor opens the output and
 * finish closes it, so everything has to be drawn in between.
 */
#include <tarn/geometry/Triangulator.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/nc/tool/render/RenderSolidTurningTool.h>

namespace Tarn {
namespace {

constexpr int STEPS_PER_TURN = 180;
// Any character that getSpan does not single out gives the full rim.
constexpr char WHOLE = ' ';

/// A part of a shank's rim, in steps from +X towards +Z.
struct Span {
  int first;
  int last;
};

// The hand 'L' gives steps 0 to 90, where z is not negative, 'N' and 'R' give 90 to 180, and
// others give 0 to 180.
Span getSpan(char hand) {
  return {isOneOf(hand, 'N', 'R') ? STEPS_PER_TURN / 2 : 0, hand == 'L' ? STEPS_PER_TURN / 2 : STEPS_PER_TURN};
}

/// Steps a whole turn apart give the very same point, so that a wall and its ends meet.
FacetVertex getRimVertex(const Vertex3D& centre, float radius, int step) {
  // The remainder maps step 180 to 0 exactly, where the cosine and sine of a full turn could be
  // off by rounding. Adding a turn first admits steps down to -180, so -90 becomes 90.
  const Vector2D way =
      Vector2D::getPolar(radius, (step + STEPS_PER_TURN) % STEPS_PER_TURN * Math::TWO_PI / STEPS_PER_TURN);
  const Vector3D outward(way.x, 0, way.y);
  return {Vertex3D::fromVector(outward.getNormalized()), Vertex3D::fromVector(centre.getAsVector() + outward)};
}

// A fan around the centre. Steps run from +X to +Z, and Z cross X is +Y, so the order centre, b, a
// faces up.
void addDisk(BufferedFacetStream& out, const Vertex3D& centre, float radius, const Span& span, bool facingUp) {
  for (int step = span.first; step < span.last; ++step) {
    const Vertex3D a = getRimVertex(centre, radius, step).position;
    const Vertex3D b = getRimVertex(centre, radius, step + 1).position;
    facingUp ? out.onFacet({0, 1, 0}, centre, b, a) : out.onFacet({0, -1, 0}, centre, a, b);
  }
}

Vertex3D getFarEnd(const Vertex3D& centre, float length) { return {centre.x, centre.y - length, centre.z}; }

}  // namespace

RenderSolidTurningTool::RenderSolidTurningTool(FacetStream* output, double tolerance, double scale)
    : m_buffer(output), m_tolerance(tolerance), m_scale(scale) {
  if (output) {
    m_buffer.onOpen();
  }
}

RenderSolidTurningTool::~RenderSolidTurningTool() { finish(); }

void RenderSolidTurningTool::finish() noexcept {
  // The output is closed even if it throws at the last facets. Whoever needs to know has flushed before.
  for (const auto step : {&BufferedFacetStream::flush, &BufferedFacetStream::onClose}) {
    try {
      if (m_buffer.getStream()) {
        (m_buffer.*step)();
      }
    } catch (...) {
    }
  }
  // Without a stream a second call does nothing, so a derived class may call this before the
  // destructor does.
  m_buffer.setStream({});
}

void RenderSolidTurningTool::renderProfile(const Vector3D& origin, double extrusion, double scale,
                                           const ToolProfile& profile, double tolerance, double angle) {
  std::vector<PointTangent2D> points = profile.transformProfileWithTangent(origin, tolerance, angle, false);
  // Arcs are sampled before this, so the tolerance counts in unscaled units. The shift by the
  // origin is scaled too, but its height is not: with z = 5, extrusion 2 and scale 10 the solid
  // reaches from 5 to 25.
  for (PointTangent2D& point : points) {
    point.point *= scale;
  }
  extrude(points, origin.z, origin.z + extrusion * scale);
}

void RenderSolidTurningTool::renderProfile(const ToolProfile& profile, double extrusion, double tolerance) {
  extrude(profile.transformProfileWithTangent({}, tolerance, 0, false), 0, extrusion);
}

void RenderSolidTurningTool::extrude(const std::vector<PointTangent2D>& points, double from, double to) {
  std::vector<Vector2D> vertices(points.size());
  std::ranges::transform(points, vertices.begin(), &PointTangent2D::point);
  Triangulator triangulator(this);
  // The two caps get opposite flags so that each faces away from the body, whichever way it is
  // extruded.
  triangulator.triangulate(from, vertices, to >= from);
  if (to != from) {
    triangulator.triangulateWall(from, to, points, true);
    triangulator.triangulate(to, vertices, to < from);
  }
}

void RenderSolidTurningTool::renderShank(const Vertex3D& centre, float radius, double length, char hand, double scale,
                                         unsigned segments) {
  const auto s = static_cast<float>(scale);
  const Vertex3D front{s * centre.x, s * centre.y, s * centre.z};
  const auto depth = static_cast<float>(s * length);
  addDisk(m_buffer, front, s * radius, getSpan(hand == 'L' ? 'R' : 'L'), depth > 0);
  renderShankCylinder(front, s * radius, depth, segments, WHOLE);
  // The far end faces the other way from the end at the centre; a negative depth swaps the two.
  addDisk(m_buffer, getFarEnd(front, depth), s * radius, getSpan(WHOLE), depth <= 0);
}

void RenderSolidTurningTool::renderShankCylinder(const Vertex3D& centre, float radius, float length, unsigned,
                                                 char hand) {
  // The winding in makeStrip faces outward only if top lies above bottom. A centre at y = 2 with
  // length -5 has its far end at 7, which is then the top.
  const Vertex3D top = length > 0 ? centre : getFarEnd(centre, length);
  const Vertex3D bottom = length > 0 ? getFarEnd(centre, length) : centre;
  const auto makeStrip = [&](int from, int to) {
    const auto rim = [&](const Vertex3D& end, int step) { return getRimVertex(end, radius, step); };
    return std::array{Facet{{rim(bottom, from), rim(top, from), rim(top, to)}},
                      Facet{{rim(bottom, from), rim(top, to), rim(bottom, to)}}};
  };
  const auto [first, last] = getSpan(hand);
  for (int step = first; step < last; ++step) {
    const std::array strip = makeStrip(step, step + 1);
    m_buffer.onFacets(strip.data(), strip.size());
  }
  if (last - first < STEPS_PER_TURN) {
    // Running the strip from the last step back to the first spans the flat and winds it away from
    // the body. The rim normals point along the radius, so the flat needs the normal of its facet.
    for (const Facet& flat : makeStrip(last, first)) {
      const auto& [a, b, c] = flat.vertices;
      m_buffer.onFacet(Vertex3D::fromVector(Stereolithography::getFacetNormal(flat)), a.position, b.position,
                       c.position);
    }
  }
}

void RenderSolidTurningTool::renderShankDisk(const Vertex3D& centre, float radius, bool front, char hand) {
  const Span span = getSpan(hand);
  // Negated steps mirror the span in z: 0 to 90 becomes -90 to 0, which wraps to 90 to 180.
  // Swapping the bounds keeps the loop in addDisk running upwards.
  addDisk(m_buffer, centre, radius, front ? span : Span{-span.last, -span.first}, !front);
}

}  // namespace Tarn
