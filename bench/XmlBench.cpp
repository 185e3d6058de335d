/*
 * Times writing the rosette as XML into memory, after one run that keeps the first growth of that
 * memory out of the figures.
 */
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/utils/io/MemoryStream.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark xml("io/xml", [](const Row& row) {
  MemoryOutputStream memory;
  XMLNCWriter writer(&memory);
  const Work work = [&] {
    memory.clear();
    sendProgram(writer, rosette());
  };
  work();
  row.cost(rosette().size(), 14, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
