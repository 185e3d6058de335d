#pragma once

#include <tarn/geometry/FacetStream.h>
#include <tarn/utils/io/OutputStream.h>

namespace Tarn {

/// Writes each surface as one solid of a text STL file. The normal of a facet follows from its winding.
///
/// It holds nothing back and leaves the output open. What the output throws reaches the caller.
class TARN_API ASCIISTLWriter : public FacetStream {
 public:
  explicit ASCIISTLWriter(SafePointer<OutputStream> out) : m_out(out) {}

  bool onOpen() override;
  bool onFacets(const Facet* facets, std::size_t count) override;
  bool onClose() override;

 private:
  bool write(const std::string& text);

  SafePointer<OutputStream> m_out;
};

}  // namespace Tarn
