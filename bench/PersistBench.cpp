#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/persist/PersistNodeRead.h>
#include <tarn/nc/persist/PersistNodeWrite.h>
#include <tarn/nc/persist/Serialize.h>

#include "support/Bench.h"

namespace Tarn::Bench {
namespace {

void throughNodes(AxisValues& values) {
  PersistNode root;
  persist::PersistNodeWriteContext writeContext(&root);
  const persist::PersistNodeWrite writer(&writeContext);
  serializeObject(persist::Persist(&writer), "values", values);

  const persist::PersistClassDatabase database;
  persist::PersistNodeReadContext readContext(&root);
  const persist::PersistNodeRead reader(&readContext, &database);
  serializeObject(persist::Persist(&reader), "values", values);
}

// Each array item is found by its name, on writing and on reading. The larger tree no longer fits the caches.
const Benchmark nodes("persist/nodes", [](const Row& row) {
  const auto prepare = [](std::size_t items) -> Work {
    return [values = AxisValues(static_cast<int>(items))]() mutable { throughNodes(values); };
  };
  row.growth(10'000, prepare, 30);
});

}  // namespace
}  // namespace Tarn::Bench
