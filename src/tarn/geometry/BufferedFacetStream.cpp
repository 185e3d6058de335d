/*
 * Collects facets in a vector and sends them on when enough have gathered or the surface closes.
 * Single facets take the same path as batches.
 */
#include <tarn/geometry/BufferedFacetStream.h>

namespace Tarn {

BufferedFacetStream& BufferedFacetStream::operator=(const BufferedFacetStream& other) {
  flush();
  setStream(other.getStream());
  return *this;
}

bool BufferedFacetStream::onFacet(const Vertex3D& normal, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c) {
  const Facet facet = Facet::makeFlat(normal, a, b, c);
  return onFacets(&facet, 1);
}

bool BufferedFacetStream::onFacets(const Facet* facets, std::size_t count) {
  // Batches are not split: 4000 pending facets and 500 more leave as one batch of 4500.
  m_pending.insert(m_pending.end(), facets, facets + count);
  return m_pending.size() < BATCH_SIZE || flush();
}

bool BufferedFacetStream::onClose() {
  // A refused flush does not keep the stream from being closed.
  const bool flushed = flush();
  return FacetStreamFilter::onClose() && flushed;
}

bool BufferedFacetStream::flush() {
  const std::vector<Facet> batch = std::exchange(m_pending, {});
  return batch.empty() || FacetStreamFilter::onFacets(batch.data(), batch.size());
}

}  // namespace Tarn
