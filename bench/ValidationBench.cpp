/*
 * Times the rosette through a validator that forwards to a default sink.
 */
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/validation/NCValidateStream.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark clean("validation/clean", [](const Row& row) {
  NCStreamDefaultImpl sink;
  NCValidateStream validator;
  validator.setNCStream(&sink);
  const Work work = [&] {
    sendProgram(validator, rosette());
    // Any error or warning fails the run, so the figure stands for a program without findings.
    require(!validator.hasError() && !validator.hasWarning());
  };
  row.cost(rosette().size(), 2, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
