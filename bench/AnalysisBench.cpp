/*
 * Measures sending the rosette through an analyzer that is built once, so its construction stays
 * outside the work.
 */
#include <tarn/nc/analysis/NCAnalyze.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark program("analysis/program", [](const Row& row) {
  NCAnalyze analyzer;
  const Work work = [&] { sendProgram(analyzer, rosette()); };
  row.cost(rosette().size(), 3, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
