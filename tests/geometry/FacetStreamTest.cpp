/*
 * Checks how triangles are buffered, mirrored, written to files and read back. The tests share the
 * one triangle FACET, so whole files and whole event lists can be compared with short literals.
 * toBytes supplies the float parts of the binary formats.
 */
#include <tarn/geometry/ASCIISTLWriter.h>
#include <tarn/geometry/BinarySTLReader.h>
#include <tarn/geometry/BufferedFacetStream.h>
#include <tarn/geometry/ExtensibleBinarySurfaceWriter.h>
#include <tarn/geometry/FacetTransform.h>

#include "support/Facets.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using namespace std::string_literals;

constexpr Facet FACET = Facet::makeFlat({0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {0, 1, 0});

/// Floats as a file holds them, from the digits 0 to 2.
std::string toBytes(std::string_view digits) {
  std::string bytes;
  for (const char digit : digits) {
    // The lowest byte comes first. The s suffix matters: without it the string would end at its
    // first zero byte.
    bytes += digit == '0' ? "\0\0\0\0"s : digit == '1' ? "\0\0\x80\x3f"s : "\0\0\0\x40"s;
  }
  return bytes;
}

std::string write(auto makeWriter) {
  MemoryOutputStream out;
  auto writer = makeWriter(&out);
  EXPECT_TRUE(writer.onOpen() && writer.onFacets(&FACET, 1) && writer.onClose());
  return out.getBytes();
}

TEST(BufferedFacetStream, PassesEachFacetOnOnceAndBeforeItCloses) {
  FacetRecorder out;
  BufferedFacetStream buffer(&out);
  buffer.onOpen();
  buffer.flush();
  for (std::size_t i = 0; i < BufferedFacetStream::BATCH_SIZE + 2; ++i) {
    buffer.onFacets(&FACET, 1);
  }
  // The copy must not send the two facets still waiting in the original, or they would go out
  // again on close.
  BufferedFacetStream(buffer).flush();
  buffer.onClose();
  EXPECT_EQ(out.events, "(4096 2)");
}

TEST(FacetTransform, KeepsTheOutsideOutsideUnderAMirror) {
  FacetRecorder out;
  // A mirror reverses the winding, so the last two vertices have to change places to agree with
  // the new normal.
  FacetTransform(&out, Matrix4x4(Matrix3x3::getScale(1, 1, -1), {0, 0, 5})).onFacets(&FACET, 1);
  EXPECT_EQ(out.facets, Facets{Facet::makeFlat({0, 0, -1}, {0, 0, 5}, {0, 1, 5}, {2, 0, 5})});
}

TEST(FacetFiles, AreWrittenAsTheirFormatsSay) {
  EXPECT_EQ(write([](OutputStream* out) { return ASCIISTLWriter(out); }),
            "solid surface\nfacet normal 0 0 1\n  outer loop\n    vertex 0 0 0\n    vertex 2 0 0\n    vertex 0 1 0\n"
            "  endloop\nendfacet\nendsolid surface\n");
  // The size \x48 is 72 bytes: a normal and a position for three vertices make 18 floats of 4
  // bytes.
  EXPECT_EQ(
      write([](OutputStream* out) { return ExtensibleBinarySurfaceWriter(out); }),
      "SURF\4\0\0\0\0\0\0\0\1\0\0\0FCTS\x48\0\0\0\0\0\0\0"s + toBytes("001000001200001010") + "DONE\0\0\0\0\0\0\0\0"s);
}

TEST(BinarySTLReader, ReadsOnlyAFileThatHoldsWhatItAnnounces) {
  const std::string title(80, ' ');
  const std::string record = toBytes("001000200010") + "\0\0"s;
  const std::string whole = title + "\2\0\0\0"s + record + record;
  FacetRecorder out;
  BinarySTLReader reader(&out);
  // No count at all, a last record one byte short, and a huge count with a single record.
  for (const std::string& damaged : {title, whole.substr(0, whole.size() - 1), title + "\xff\xff\xff\xff" + record}) {
    EXPECT_FALSE(reader.import(TemporaryFile(damaged).path()));
  }
  EXPECT_FALSE(reader.import(L"no such file"));
  EXPECT_TRUE(reader.import(TemporaryFile(whole).path()));
  // One batch in all, so the failed imports sent nothing.
  EXPECT_EQ(out.events, "(2)");
  EXPECT_EQ(out.facets, Facets(2, FACET));
}

}  // namespace
}  // namespace Tarn::Testing
