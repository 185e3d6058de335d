/*
 * Measures how the expansion of a deep drilling cycle grows with its number of holes.
 */
#include <tarn/nc/cycles/NCExpansionStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark expand("cycles/expand", [](const Row& row) {
  row.growth(10000, [](std::size_t count) -> Work {
    // The holes are copied when the work is made, not when it runs; count must not exceed the
    // rosette's size.
    return [holes = NCCycle::Holes(rosette().begin(), rosette().begin() + count)] {
      NCStreamDefaultImpl sink;
      NCExpansionStream expansion(&sink);
      require(NCCycle(&expansion).generateDeepDrilling(holes, 50, 5, 0, 20, 300, 4, 0, 0, 0, 0));
    };
  });
});

}  // namespace
}  // namespace Tarn::Bench
