#pragma once

#include <tarn/geometry/Facet.h>
#include <tarn/utils/SafePointer.h>

#include <cstddef>

namespace Tarn {

/// Receives a surface in batches of facets, between `onOpen` and `onClose`. A further surface may follow.
///
/// Each event answers true to go on. A batch lives only during its call.
class TARN_API FacetStream {
 public:
  FacetStream() = default;
  FacetStream(const FacetStream&) = default;
  FacetStream& operator=(const FacetStream&) = default;
  virtual ~FacetStream();

  virtual bool onOpen() { return true; }
  virtual bool onFacets(const Facet*, std::size_t) { return true; }
  virtual bool onClose() { return true; }
};

/// The same for facets with a colour.
class TARN_API ColorFacetStream {
 public:
  ColorFacetStream() = default;
  ColorFacetStream(const ColorFacetStream&) = default;
  ColorFacetStream& operator=(const ColorFacetStream&) = default;
  virtual ~ColorFacetStream();

  virtual bool onOpen() { return true; }
  virtual bool onFacets(const ColorFacet*, std::size_t) { return true; }
  virtual bool onClose() { return true; }
};

/// Forwards every event to a stream that it does not own.
class TARN_API FacetStreamFilter : public FacetStream {
 public:
  explicit FacetStreamFilter(SafePointer<FacetStream> stream = {}) : m_stream(stream) {}

  SafePointer<FacetStream> getStream() const { return m_stream; }
  void setStream(SafePointer<FacetStream> stream) { m_stream = stream; }

  bool onOpen() override;
  bool onFacets(const Facet* facets, std::size_t count) override;
  bool onClose() override;

 private:
  SafePointer<FacetStream> m_stream;
};

}  // namespace Tarn
