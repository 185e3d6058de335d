/*
 * Checks the announced count against the size of the file before it opens the surface, then turns
 * one record after another into a flat facet. The facets pass through a local buffer, and closing
 * that buffer sends the last, partial batch.
 */
#include <tarn/geometry/BinarySTLReader.h>
#include <tarn/geometry/BufferedFacetStream.h>
#include <tarn/utils/io/BufferedInputStream.h>
#include <tarn/utils/io/FileStream.h>
#include <tarn/utils/io/FileSystem.h>

namespace Tarn {
namespace {

// A file is a title, a 32-bit count, and for each facet its normal, three positions and two spare bytes.
constexpr std::size_t TITLE_SIZE = 80;
constexpr std::size_t HEADER_SIZE = TITLE_SIZE + sizeof(std::uint32_t);
constexpr std::size_t SPARE_SIZE = 2;
// 12 floats and 2 bytes make 50, so two facets need 84 + 100 = 184 bytes.
constexpr std::size_t RECORD_SIZE = 4 * 3 * sizeof(float) + SPARE_SIZE;

// Braces evaluate from left to right, which keeps the reads in file order. Arguments of a call
// would have no fixed order.
Vertex3D readVertex(BufferedInputStream& in) { return {in.readLE<float>(), in.readLE<float>(), in.readLE<float>()}; }

}  // namespace

bool BinarySTLReader::import(const std::wstring& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(FileSystem::toPath(path), error);
  FileInputStream file;
  if (error || size < HEADER_SIZE || !file.open(path)) {
    return false;
  }
  BufferedInputStream in(&file);
  in.skip(TITLE_SIZE);
  const auto count = in.readLE<std::uint32_t>();
  BufferedFacetStream out(m_stream);
  // Dividing the size avoids an overflow, and the check above keeps the subtraction from wrapping.
  if (count > (size - HEADER_SIZE) / RECORD_SIZE || !out.onOpen()) {
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const Vertex3D record[] = {readVertex(in), readVertex(in), readVertex(in), readVertex(in)};
    in.skip(SPARE_SIZE);
    if (!out.onFacet(record[0], record[1], record[2], record[3])) {
      return false;
    }
  }
  return out.onClose();
}

}  // namespace Tarn
