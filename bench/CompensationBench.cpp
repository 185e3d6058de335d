#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark compensation("compensation/rosette", [](const Row& row) {
  NCStreamDefaultImpl sink;
  NCRadiusCompensationStream filter(&sink);
  const Work work = [&] { sendProgram(filter, rosette(), NCStream::FLAG_COMPENSATION_LEFT); };
  row.cost(rosette().size(), 18, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
