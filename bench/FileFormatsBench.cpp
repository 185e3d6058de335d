#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/BufferedInputStream.h>
#include <tarn/utils/io/MemoryStream.h>
#include <tarn/utils/text/Format.h>

#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

/// What a row reports of a work.
using Figure = std::function<void(const Row&, const Work&)>;

/// The time in u for each point of the rosette.
Figure inU(double target) {
  return [target](const Row& row, const Work& work) { row.cost(rosette().size(), target, work); };
}

/// The time as a multiple of that of `baseline`.
Figure over(Work baseline, double target, std::string unit) {
  return [=](const Row& row, const Work& work) { row.atMost(ratio(work, baseline), target, unit); };
}

void measure(const Row& row, const Figure& figure, const Work& work) {
  work();
  figure(row, work);
  row.noAllocationPerItem(rosette().size(), work);
}

template <typename Writer>
void measureWriting(const Row& row, const Figure& figure) {
  MemoryOutputStream memory;
  Writer writer(&memory);
  measure(row, figure, [&] {
    memory.clear();
    sendProgram(writer, rosette());
  });
}

void measureImport(const Row& row, const Figure& figure, NCReader&& reader, const std::string& file) {
  NCStreamDefaultImpl sink;
  reader.setNCStream(&sink);
  measure(row, figure, [&] {
    MemoryInputStream input(file);
    require(reader.import(&input));
  });
}

template <typename Writer, typename Reader>
void measureReading(const Row& row, const Figure& figure) {
  MemoryOutputStream memory;
  Writer writer(&memory);
  sendProgram(writer, rosette());
  measureImport(row, figure, Reader(), memory.getBytes());
}

/// The least that a compact file of the rosette can cost: a linear move is a code, three coordinates, a feed and flags,
/// 24 bytes.
struct PackedMove {
  std::uint32_t code;
  float x;
  float y;
  float z;
  float feedrate;
  std::uint32_t flags;
};
static_assert(sizeof(PackedMove) == 24);

/// Packs the rosette's moves one after another into `bytes`, which has grown to their size before.
void pack(std::string& bytes) {
  bytes.resize(rosette().size() * sizeof(PackedMove));
  char* next = bytes.data();
  for (const Vector3D& point : rosette()) {
    const PackedMove move{100,
                          static_cast<float>(point.x),
                          static_cast<float>(point.y),
                          static_cast<float>(point.z),
                          static_cast<float>(ROSETTE_FEED),
                          0};
    std::memcpy(next, &move, sizeof move);
    next += sizeof move;
  }
  benchmark::DoNotOptimize(bytes.data());
}

/// The least that a reader does: it reads what `pack` wrote through a buffered stream, a field at a time, and sends an
/// event for each move. These are the records of a linear move in a compact file.
void readPacked(const std::string& bytes, NCStream& target) {
  MemoryInputStream memory(bytes);
  BufferedInputStream input(&memory);
  while (!input.isAtEnd()) {
    const auto code = input.readLE<std::uint32_t>();
    const Vector3D end{input.readLE<float>(), input.readLE<float>(), input.readLE<float>()};
    const float feedrate = input.readLE<float>();
    require(code == 100 && target.onLinear(end, feedrate, input.readLE<std::uint32_t>()));
  }
}

const Benchmark compactWrite("io/compact-write", [](const Row& row) {
  measureWriting<CompactNCIWriter>(row, over([packed = std::string()]() mutable { pack(packed); }, 4, "x packing"));
});
const Benchmark compactRead("io/compact-read", [](const Row& row) {
  std::string packed;
  pack(packed);
  NCStreamDefaultImpl sink;
  NCStream* target = &sink;
  benchmark::DoNotOptimize(target);
  measureReading<CompactNCIWriter, CompactNCIReader>(
      row, over([packed, target] { readPacked(packed, *target); }, 1.5, "x by hand"));
});
const Benchmark cldWrite("io/cld-write", [](const Row& row) { measureWriting<CutterLocationDataWriter>(row, inU(1)); });
const Benchmark cldRead("io/cld-read", [](const Row& row) {
  measureReading<CutterLocationDataWriter, CutterLocationDataReader>(row, inU(1));
});

const Benchmark kernelTextRead("io/kernel-text-read", [](const Row& row) {
  const auto number = [](double value) { return Format::getAsPosixString(value, 9); };
  std::string text = "# " TARN_KERNEL_ROOT "camkernel/format/cld\nOPEN\n";
  for (const Vector3D& p : rosette()) {
    text += "POINT, (" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "), CUT\n";
  }
  measureImport(row, inU(12), KernelCLDReader(), text);
});

}  // namespace
}  // namespace Tarn::Bench
