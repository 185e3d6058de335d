#pragma once

#include <tarn/geometry/FacetStream.h>
#include <tarn/utils/io/OutputStream.h>

namespace Tarn {

/// Writes surfaces in a binary form that, unlike STL, keeps the normal of every vertex.
///
/// A file is a row of chunks: four letters, the size of the content as a 64-bit number, and the content. Numbers are
/// little-endian. A reader skips the chunks that it does not know.
///
///     SURF  begins a surface; the version, 1, as a 32-bit number
///     FCTS  a batch of facets; for each of the three vertices of each, normal and position as six 32-bit floats
///     DONE  ends the surface; empty
///
/// It holds nothing back and leaves the output open. What the output throws reaches the caller.
class TARN_API ExtensibleBinarySurfaceWriter : public FacetStream {
 public:
  explicit ExtensibleBinarySurfaceWriter(SafePointer<OutputStream> out) : m_out(out) {}

  bool onOpen() override;
  bool onFacets(const Facet* facets, std::size_t count) override;
  bool onClose() override;

 private:
  SafePointer<OutputStream> m_out;
};

}  // namespace Tarn
