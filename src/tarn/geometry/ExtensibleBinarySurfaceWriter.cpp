/*
 * Turns each event into one chunk by way of a shared helper, which writes name, size and content
 * through a short-lived buffer. The size goes out before the content, so it must match to the byte
 * what the callback then writes.
 */
#include <tarn/geometry/ExtensibleBinarySurfaceWriter.h>
#include <tarn/utils/io/BufferedOutputStream.h>

#include <span>

namespace Tarn {
namespace {

constexpr std::uint32_t VERSION = 1;
// 3 vertices of 6 floats, 72 bytes.
constexpr std::uint64_t FACET_SIZE = 3 * 6 * sizeof(float);

bool writeChunk(SafePointer<OutputStream> target, std::string_view name, std::uint64_t size, const auto& writeContent) {
  BufferedOutputStream out(target);
  out.write(name);
  out.writeLE(size);
  writeContent(out);
  out.flush();
  return true;
}

}  // namespace

bool ExtensibleBinarySurfaceWriter::onOpen() {
  return writeChunk(m_out, "SURF", sizeof VERSION, [](BufferedOutputStream& out) { out.writeLE(VERSION); });
}

bool ExtensibleBinarySurfaceWriter::onFacets(const Facet* facets, std::size_t count) {
  // Ten facets announce 720 bytes. An empty batch still gives a chunk, of size 0.
  return writeChunk(m_out, "FCTS", count * FACET_SIZE, [&](BufferedOutputStream& out) {
    for (const Facet& facet : std::span(facets, count)) {
      for (const auto& [normal, position] : facet.vertices) {
        out.writeLE(normal.x, normal.y, normal.z, position.x, position.y, position.z);
      }
    }
  });
}

bool ExtensibleBinarySurfaceWriter::onClose() {
  return writeChunk(m_out, "DONE", 0, [](BufferedOutputStream&) {});
}

}  // namespace Tarn
