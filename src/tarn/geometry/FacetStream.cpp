/*
 * Gives the stream interfaces their destructors, and lets the filter pass each event on and return
 * the answer of its target unchanged.
 */
#include <tarn/geometry/FacetStream.h>

namespace Tarn {

FacetStream::~FacetStream() = default;

ColorFacetStream::~ColorFacetStream() = default;

bool FacetStreamFilter::onOpen() { return m_stream->onOpen(); }

bool FacetStreamFilter::onFacets(const Facet* facets, std::size_t count) { return m_stream->onFacets(facets, count); }

bool FacetStreamFilter::onClose() { return m_stream->onClose(); }

}  // namespace Tarn
