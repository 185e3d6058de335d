#pragma once

#include <tarn/geometry/FacetStream.h>

#include <vector>

namespace Tarn {

/// Gathers facets into larger batches.
///
/// No facet is offered twice: a batch that the stream refuses or throws at is gone, and a copy starts empty. The
/// destructor does not flush, since it could not report a failure.
class TARN_API BufferedFacetStream : public FacetStreamFilter {
 public:
  /// A batch is passed on once it holds this many facets or more.
  static constexpr std::size_t BATCH_SIZE = 4096;

  explicit BufferedFacetStream(SafePointer<FacetStream> stream = {}) : FacetStreamFilter(stream) {}
  BufferedFacetStream(const BufferedFacetStream& other) : FacetStreamFilter(other) {}
  /// Pending facets first go to the stream that they were meant for.
  BufferedFacetStream& operator=(const BufferedFacetStream& other);

  bool onFacet(const Vertex3D& normal, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c);
  bool onFacets(const Facet* facets, std::size_t count) override;
  /// Flushes, then closes the stream.
  bool onClose() override;

  /// Passes on the pending facets, if there are any.
  bool flush();

 private:
  std::vector<Facet> m_pending;
};

}  // namespace Tarn
