#pragma once

#include <tarn/geometry/Vertex3D.h>
#include <tarn/utils/math/Triangle.h>

#include <array>
#include <cstdint>
#include <utility>

namespace Tarn {

struct FacetVertex {
  Vertex3D normal;
  Vertex3D position;

  constexpr bool operator==(const FacetVertex&) const = default;
};

/// A triangle of a surface. Seen from outside, its vertices run counter-clockwise.
struct Facet {
  std::array<FacetVertex, 3> vertices;

  /// With one normal for all three vertices.
  static constexpr Facet makeFlat(const Vertex3D& normal, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c) {
    return {{{{normal, a}, {normal, b}, {normal, c}}}};
  }

  /// Swaps the second and third vertex. The normals keep their directions.
  constexpr void reverseWinding() { std::swap(vertices[1], vertices[2]); }

  constexpr Triangle getTriangle() const {
    return {Point3D(vertices[0].position.getAsVector()), Point3D(vertices[1].position.getAsVector()),
            Point3D(vertices[2].position.getAsVector())};
  }

  constexpr bool operator==(const Facet&) const = default;
};

struct ColorFacet {
  std::array<std::uint8_t, 4> color{};  ///< red, green, blue and opacity
  Facet facet;
};

namespace Stereolithography {

constexpr Vector3D getAsVector(const Vertex3D& vertex) { return vertex.getAsVector(); }

/// The unit normal that follows from the order of the vertices; zero for a facet without area.
inline Vector3D getFacetNormal(const Facet& facet) { return facet.getTriangle().getNormal(); }

/// Whether its area is below 1e-9 or not a number.
inline bool isFacetDegenerate(const Facet& facet) { return !(facet.getTriangle().getArea() >= Math::EPSILON); }

}  // namespace Stereolithography
}  // namespace Tarn
