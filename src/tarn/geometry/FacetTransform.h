#pragma once

#include <tarn/geometry/FacetStream.h>
#include <tarn/utils/math/Matrix4x4.h>

#include <span>
#include <vector>

namespace Tarn {

/// Maps facets by a matrix, and their normals by its linear part. Under a mirror it also reverses their winding, so
/// that the outside stays outside.
class TARN_API TransformFacet {
 public:
  explicit TransformFacet(const Matrix4x4& matrix = {}) : m_transform(matrix.toTransform3D()) {}

  Facet operator()(Facet facet) const;
  std::vector<Facet> operator()(std::span<const Facet> facets) const;

 private:
  Transform3D m_transform;
};

/// Passes facets on as TransformFacet maps them.
class TARN_API FacetTransform : public FacetStreamFilter {
 public:
  FacetTransform(SafePointer<FacetStream> stream, const Matrix4x4& matrix)
      : FacetStreamFilter(stream), m_transform(matrix) {}

  bool onFacets(const Facet* facets, std::size_t count) override;

 private:
  TransformFacet m_transform;
};

}  // namespace Tarn
