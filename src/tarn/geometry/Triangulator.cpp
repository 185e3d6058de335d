#include <tarn/geometry/Triangulator.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace Tarn {
namespace {

/// A distinct point of an outline, with the directions in which the outline arrives and leaves.
struct Corner {
  Vector2D point;
  Vector2D arriving;
  Vector2D leaving;
};

using Ring = std::vector<Corner>;

Vertex3D toVertex(const Vector2D& point, double z) { return Vertex3D::fromVector(Vector3D::getFromVector(point, z)); }

/// Positive when the way from `a` over `b` to `c` turns left.
double getTurn(const Vector2D& a, const Vector2D& b, const Vector2D& c) { return Vector2D::cross(b - a, c - b); }

bool isSamePlace(const Vector2D& a, const Vector2D& b) {
  return Vector2D::approximatelyEqual(a, b, Math::EPSILON) || toVertex(a, 0) == toVertex(b, 0);
}

Ring mergeRepeatedPoints(std::span<const PointTangent2D> points) {
  Ring ring;
  for (const auto& [point, tangent] : points) {
    if (!ring.empty() && isSamePlace(ring.back().point, point)) {
      ring.back().leaving = tangent;
    } else {
      ring.push_back({point, tangent, tangent});
    }
  }
  while (ring.size() > 1 && isSamePlace(ring.back().point, ring.front().point)) {
    ring.front().arriving = ring.back().arriving;
    ring.pop_back();
  }
  return ring;
}

/// The corners counter-clockwise; none if they are fewer than three. No ring at all if a point is not finite.
std::optional<Ring> makeRing(std::span<const PointTangent2D> points) {
  if (!std::ranges::all_of(points, &Vector2D::isFinite, &PointTangent2D::point)) {
    return std::nullopt;
  }
  Ring ring = mergeRepeatedPoints(points);
  if (ring.size() < 3) {
    return Ring();
  }
  double twiceArea = 0;
  for (std::size_t i = 2; i < ring.size(); ++i) {
    twiceArea += getTurn(ring[0].point, ring[i - 1].point, ring[i].point);
  }
  if (twiceArea < 0) {
    std::ranges::reverse(ring);
    for (Corner& corner : ring) {
      corner = {corner.point, -corner.leaving, -corner.arriving};
    }
  }
  return ring;
}

/// Cuts a counter-clockwise ring into triangles, one convex corner at a time.
class EarClipper {
 public:
  using Piece = std::array<Vector2D, 3>;

  explicit EarClipper(const Ring& ring) : m_left(ring.size()) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      m_nodes.push_back({ring[i].point, (i + m_left - 1) % m_left, (i + 1) % m_left});
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
      if (const auto [a, b, c] = getPiece(i); getTurn(a, b, c) <= 0) {
        m_dents.push_back(i);
      }
    }
  }

  std::vector<Piece> clipAll() {
    std::size_t node = 0;
    // A ring in which a whole round finds no ear crosses itself. What is left of it is cut regardless.
    for (std::size_t misses = 0; m_left >= 3;) {
      const bool hopeless = misses >= m_left;
      if (hopeless || isEar(node)) {
        node = clipWithSpikes(node);
        misses = hopeless ? misses : 0;
      } else {
        ++misses;
      }
      node = m_nodes[node].next;
    }
    return std::move(m_pieces);
  }

 private:
  struct Node {
    Vector2D point;
    std::size_t previous;
    std::size_t next;
    bool clipped = false;
  };

  Piece getPiece(std::size_t i) const {
    const Node& node = m_nodes[i];
    return {m_nodes[node.previous].point, node.point, m_nodes[node.next].point};
  }

  /// Whether the ring turns back on itself here, enclosing nothing.
  bool isSpike(std::size_t i) const {
    const auto [a, b, c] = getPiece(i);
    return getTurn(a, b, c) == 0 && Vector2D::dot(b - a, c - b) <= 0;
  }

  bool isEar(std::size_t i) const {
    const Piece ear = getPiece(i);
    const auto blocks = [&](std::size_t dent) { return dent != i && !m_nodes[dent].clipped && reachesInto(dent, ear); };
    return isSpike(i) || (getTurn(ear[0], ear[1], ear[2]) > 0 && std::ranges::none_of(m_dents, blocks));
  }

  bool reachesInto(std::size_t i, const Piece& ear) const {
    const auto& [a, b, c] = ear;
    const Vector2D& point = m_nodes[i].point;
    if (point == b) {
      // The ring touches itself at the tip of the ear.
      return std::ranges::any_of(getPiece(i), [&](const Vector2D& end) {
        return getTurn(ear[0], ear[1], end) > 0 && getTurn(ear[1], ear[2], end) > 0;
      });
    }
    return point != a && point != c && getTurn(c, a, point) >= 0 && getTurn(a, b, point) >= 0 &&
           getTurn(b, c, point) >= 0;
  }

  /// Returns the node after it.
  std::size_t clip(std::size_t i) {
    if (const auto [a, b, c] = getPiece(i); a != b && b != c && c != a) {
      m_pieces.push_back({a, b, c});
    }
    Node& node = m_nodes[i];
    m_nodes[node.previous].next = node.next;
    m_nodes[node.next].previous = node.previous;
    node.clipped = true;
    --m_left;
    return node.next;
  }

  /// A spike that stayed would make the corner at its foot look like an ear.
  std::size_t clipWithSpikes(std::size_t i) {
    std::size_t node = clip(i);
    while (m_left >= 3 && (isSpike(node) || isSpike(m_nodes[node].previous))) {
      node = clip(isSpike(node) ? node : m_nodes[node].previous);
    }
    return node;
  }

  std::vector<Node> m_nodes;
  /// The corners that were not convex at the start. No ear is blocked unless one of these blocks it.
  std::vector<std::size_t> m_dents;
  std::vector<Piece> m_pieces;
  std::size_t m_left;
};

/// The directions of a wall at the two ends of an edge.
std::array<Vector2D, 2> getEdgeTangents(const Corner& from, const Corner& to) {
  constexpr double STRAIGHT_COSINE = 1 - 1e-12;
  const Vector2D chord = (to.point - from.point).getNormalized();
  // A straight edge may be listed with the tangent of its neighbour at one end.
  const auto isCurved = [&](const Vector2D& tangent) {
    const double cosine = Vector2D::dot(chord, tangent);
    return cosine > 0 && cosine < STRAIGHT_COSINE;
  };
  return isCurved(from.leaving) && isCurved(to.arriving) ? std::array{from.leaving, to.arriving}
                                                         : std::array{chord, chord};
}

bool send(FacetStream& stream, std::vector<Facet>& facets, bool reversed) {
  if (reversed) {
    std::ranges::for_each(facets, &Facet::reverseWinding);
  }
  return facets.empty() || stream.onFacets(facets.data(), facets.size());
}

}  // namespace

bool Triangulator::triangulate(double z, std::span<const Vector2D> vertices, bool facingDown) {
  std::vector<PointTangent2D> points;
  for (const Vector2D& vertex : vertices) {
    points.push_back({vertex, {}});
  }
  const std::optional<Ring> ring = makeRing(points);
  if (!ring) {
    return false;
  }
  const Vertex3D normal{0, 0, facingDown ? -1.0f : 1.0f};
  std::vector<Facet> facets;
  for (const auto& [a, b, c] : EarClipper(*ring).clipAll()) {
    facets.push_back(Facet::makeFlat(normal, toVertex(a, z), toVertex(b, z), toVertex(c, z)));
  }
  return send(*this, facets, facingDown);
}

bool Triangulator::triangulateWall(double z0, double z1, std::span<const PointTangent2D> points, bool facingOut) {
  const std::optional<Ring> ring = makeRing(points);
  if (!ring) {
    return false;
  }
  const double bottom = std::min(z0, z1);
  const double top = std::max(z0, z1);
  const auto makeVertex = [&](const Corner& corner, const Vector2D& tangent, double z) {
    return FacetVertex{toVertex(tangent.getLeftNormal() * (facingOut ? -1 : 1), 0), toVertex(corner.point, z)};
  };
  std::vector<Facet> facets;
  for (std::size_t i = 0; i < ring->size(); ++i) {
    const Corner& from = (*ring)[i];
    const Corner& to = (*ring)[(i + 1) % ring->size()];
    const auto [start, end] = getEdgeTangents(from, to);
    facets.push_back({{makeVertex(from, start, bottom), makeVertex(to, end, bottom), makeVertex(to, end, top)}});
    facets.push_back({{makeVertex(from, start, bottom), makeVertex(to, end, top), makeVertex(from, start, top)}});
  }
  return send(*this, facets, !facingOut);
}

}  // namespace Tarn
