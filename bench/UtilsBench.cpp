#include <tarn/utils/io/BufferedOutputStream.h>
#include <tarn/utils/io/MemoryStream.h>

#include "support/Bench.h"

namespace Tarn::Bench {
namespace {

// The floor under every binary writer: a code and three floats for each move.
const Benchmark bufferedWrite("utils/buffered-write", [](const Row& row) {
  MemoryOutputStream memory;
  BufferedOutputStream out(&memory);
  const Work work = [&] {
    memory.clear();
    for (const Vector3D& p : rosette()) {
      out.writeLE(std::uint32_t{1}, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    }
    out.flush();
  };
  work();
  row.cost(rosette().size(), 0.5, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
