/*
 * Formats a whole batch of facets as text in memory and hands it to the output in a single write.
 * Opening and closing frame the surface with one line each, whatever it contains, so an empty
 * surface is still a complete solid.
 */
#include <tarn/geometry/ASCIISTLWriter.h>
#include <tarn/utils/text/Format.h>

#include <limits>
#include <span>

namespace Tarn {
namespace {

std::string makeLine(std::string keyword, const Vector3D& v) {
  for (const double value : {v.x, v.y, v.z}) {
    // For a float max_digits10 is 9, the number of significant digits that tells any two floats
    // apart.
    keyword += ' ' + Format::getAsPosixString(value, std::numeric_limits<float>::max_digits10);
  }
  return keyword + '\n';
}

}  // namespace

bool ASCIISTLWriter::onOpen() { return write("solid surface\n"); }

bool ASCIISTLWriter::onFacets(const Facet* facets, std::size_t count) {
  std::string text;
  for (const Facet& facet : std::span(facets, count)) {
    text += makeLine("facet normal", Stereolithography::getFacetNormal(facet).getNiceVector()) + "  outer loop\n";
    for (const FacetVertex& vertex : facet.vertices) {
      text += makeLine("    vertex", vertex.position.getAsVector());
    }
    text += "  endloop\nendfacet\n";
  }
  return write(text);
}

bool ASCIISTLWriter::onClose() { return write("endsolid surface\n"); }

bool ASCIISTLWriter::write(const std::string& text) {
  m_out->write(text.data(), text.size());
  // A constant, so the writer itself does not stop the surface.
  return true;
}

}  // namespace Tarn
