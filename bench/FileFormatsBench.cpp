#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/utils/io/MemoryStream.h>
#include <tarn/utils/text/Format.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

void measure(const Row& row, double target, const Work& work) {
  work();
  row.cost(rosette().size(), target, work);
  row.noAllocationPerItem(rosette().size(), work);
}

template <typename Writer>
void measureWriting(const Row& row) {
  MemoryOutputStream memory;
  Writer writer(&memory);
  measure(row, 1, [&] {
    memory.clear();
    sendProgram(writer, rosette());
  });
}

void measureImport(const Row& row, double target, NCReader&& reader, const std::string& file) {
  NCStreamDefaultImpl sink;
  reader.setNCStream(&sink);
  measure(row, target, [&] {
    MemoryInputStream input(file);
    require(reader.import(&input));
  });
}

template <typename Writer, typename Reader>
void measureReading(const Row& row) {
  MemoryOutputStream memory;
  Writer writer(&memory);
  sendProgram(writer, rosette());
  measureImport(row, 1, Reader(), memory.getBytes());
}

const Benchmark compactWrite("io/compact-write", measureWriting<CompactNCIWriter>);
const Benchmark compactRead("io/compact-read", measureReading<CompactNCIWriter, CompactNCIReader>);
const Benchmark cldWrite("io/cld-write", measureWriting<CutterLocationDataWriter>);
const Benchmark cldRead("io/cld-read", measureReading<CutterLocationDataWriter, CutterLocationDataReader>);

const Benchmark kernelTextRead("io/kernel-text-read", [](const Row& row) {
  const auto number = [](double value) { return Format::getAsPosixString(value, 9); };
  std::string text = "# " TARN_KERNEL_ROOT "camkernel/format/cld\nOPEN\n";
  for (const Vector3D& p : rosette()) {
    text += "POINT, (" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "), CUT\n";
  }
  measureImport(row, 12, KernelCLDReader(), text);
});

}  // namespace
}  // namespace Tarn::Bench
