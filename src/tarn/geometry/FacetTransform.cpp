/*
 * Maps facets one by one in double precision, rounds them back to float and passes them on in the
 * same order and number.
 */
#include <tarn/geometry/FacetTransform.h>

namespace Tarn {

Facet TransformFacet::operator()(Facet facet) const {
  for (auto& [normal, position] : facet.vertices) {
    normal = Vertex3D::fromVector(m_transform.transformDirection(normal.getAsVector()));
    position = Vertex3D::fromVector(m_transform.transformPoint(position.getAsVector()));
  }
  if (m_transform.isOrientationReversing()) {
    // Whole vertices change places, so each normal stays with its position.
    facet.reverseWinding();
  }
  return facet;
}

std::vector<Facet> TransformFacet::operator()(std::span<const Facet> facets) const {
  std::vector<Facet> mapped;
  mapped.reserve(facets.size());
  for (const Facet& facet : facets) {
    mapped.push_back((*this)(facet));
  }
  return mapped;
}

bool FacetTransform::onFacets(const Facet* facets, std::size_t count) {
  // The mapped facets are a temporary that lives until the call returns, as long as a batch has
  // to.
  return FacetStreamFilter::onFacets(m_transform({facets, count}).data(), count);
}

}  // namespace Tarn
