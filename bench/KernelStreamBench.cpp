/*
 * Measures writing the rosette as a kernel stream, in binary and as JSON, and reading the binary
 * form back. One template makes the same calls on both writers and also prepares the reader's
 * input, so a change to that sequence shifts all three rows.
 */
#include <tarn/nc/kernelstream/JSONOutputStream.h>
#include <tarn/nc/kernelstream/KernelOutputStream.h>
#include <tarn/nc/kernelstream/KernelReader.h>
#include <tarn/utils/io/MemoryStream.h>

#include "support/Toolpaths.h"

namespace Tarn::Bench {
namespace {

struct Session : ToolpathSink<KernelStream> {
  bool onProgress(const Progress&) override { return true; }
  bool onTaskId(const std::wstring&) override { return true; }
  bool onBeginFragment() override { return true; }
  bool onEndFragment() override { return true; }
  void onError(const std::wstring&) override {}
  void onWarning(const std::wstring&) override {}
  void onErrorDetail(const std::wstring&, int) override {}
  bool onMemoryInformation(const VirtualMemory::MemoryInformation64&) override { return true; }
};

template <typename Writer>
void writeRosette(MemoryOutputStream& memory) {
  // Without this, each run would append to the output of the one before.
  memory.clear();
  Writer out(&memory);
  out.writeHeader();
  out.writeToolpathOpen();
  for (const Vector3D& point : rosette()) {
    out.writeLine(point, NCStream::MOVEMENT_CUTTING);
  }
  out.writeToolpathClose();
  out.writeEnd();
  out.closeStream();
}

// The target is a template argument so that each instance is a plain function of a row and can be
// handed to a benchmark as it is.
template <typename Writer, int TARGET>
void measureWriter(const Row& row) {
  MemoryOutputStream memory;
  const Work work = [&] { writeRosette<Writer>(memory); };
  // One run ahead of the figures keeps the first growth of the memory out of them.
  work();
  row.cost(rosette().size(), TARGET, work);
  row.noAllocationPerItem(rosette().size(), work);
}

const Benchmark binary("kernelstream/write", measureWriter<KernelOutputStream, 1>);
const Benchmark json("kernelstream/json", measureWriter<JSONOutputStream, 12>);

const Benchmark reading("kernelstream/read", [](const Row& row) {
  MemoryOutputStream memory;
  writeRosette<KernelOutputStream>(memory);
  Session session;
  const Work work = [&] {
    // Input and reader are new for each run, which therefore reads from the first byte.
    MemoryInputStream input(memory.getBytes());
    KernelReader reader(&session);
    reader.setInputStream(&input);
    require(reader.read());
  };
  row.cost(rosette().size(), 1, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
