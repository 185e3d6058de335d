#pragma once

#include <tarn/geometry/FacetStream.h>
#include <tarn/utils/math/BoundingBox3D.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/Geometry.h"

namespace Tarn::Testing {

using Facets = std::vector<Facet>;

/// Keeps the facets, and the events as text: "(3 1)" for a surface in two batches.
struct FacetRecorder : FacetStream {
  bool onOpen() override { return note("("); }
  bool onFacets(const Facet* batch, std::size_t count) override {
    facets.insert(facets.end(), batch, batch + count);
    return note((events.empty() || events.back() == '(' ? "" : " ") + std::to_string(count));
  }
  bool onClose() override { return note(")"); }

  bool note(const std::string& event) {
    events += event;
    return true;
  }

  Facets facets;
  std::string events;
};

inline Vector3D getPosition(const Facet& facet, std::size_t i) { return facet.vertices[i % 3].position.getAsVector(); }

/// Of a closed surface; negative when it is inside out.
inline double getVolume(const Facets& facets) {
  double volume = 0;
  for (const Facet& f : facets) {
    volume += Vector3D::dot(getPosition(f, 0), Vector3D::cross(getPosition(f, 1), getPosition(f, 2))) / 6;
  }
  return volume;
}

/// Whether each edge is travelled as often one way as the other: once, unless the surface may touch itself.
inline bool isClosed(const Facets& facets, bool mayTouch = false) {
  using Point = std::array<double, 3>;
  std::map<std::pair<Point, Point>, int> edges;
  for (const Facet& facet : facets) {
    for (std::size_t i = 0; i < 3; ++i) {
      const Vector3D a = getPosition(facet, i);
      const Vector3D b = getPosition(facet, i + 1);
      ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
    }
  }
  return !facets.empty() && std::ranges::all_of(edges, [&](const auto& edge) {
    const auto back = edges.find({edge.first.second, edge.first.first});
    return back != edges.end() && back->second == edge.second && (mayTouch || edge.second == 1);
  });
}

/// Whether each vertex has a unit normal on the side that the winding of its facet calls outside.
inline bool normalsFollowWinding(const Facets& facets) {
  return std::ranges::all_of(facets, [](const Facet& facet) {
    return facet.getTriangle().getArea() < 1e-4 || std::ranges::all_of(facet.vertices, [&](const FacetVertex& vertex) {
             const Vector3D normal = vertex.normal.getAsVector();
             return std::abs(normal.getModulus() - 1) < 1e-5 &&
                    Vector3D::dot(normal, Stereolithography::getFacetNormal(facet)) > 0.8;
           });
  });
}

inline BoundingBox3D getBox(const Facets& facets) {
  BoundingBox3D box;
  for (const Facet& facet : facets) {
    for (const FacetVertex& vertex : facet.vertices) {
      box.expandTo(vertex.position.getAsVector());
    }
  }
  return box;
}

}  // namespace Tarn::Testing
