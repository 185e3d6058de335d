#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <array>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark chain8("stream/chain8", [](const Row& row) {
  NCStreamDefaultImpl sink;
  std::array<FilterNCStream, 8> filters;
  NCStream* first = &sink;
  for (FilterNCStream& filter : filters) {
    filter.setNCStream(std::exchange(first, &filter));
  }
  const Work work = [&] { sendProgram(*first, rosette()); };
  row.cost(rosette().size(), 1, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
