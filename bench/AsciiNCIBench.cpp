/*
 * Times the import of an NCI text from memory; the text is built from the rosette once, outside
 * the work.
 */
#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/MemoryStream.h>

#include <cstdio>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark nciRead("io/nci-read", [](const Row& row) {
  std::string text = "1050\n\n1001\n\n";
  for (const Vector3D& p : rosette()) {
    // snprintf returns the length the whole record needs, so a record must stay below 96
    // characters for the append to stay within this array.
    char record[96];
    text.append(record,
                std::snprintf(record, sizeof record, "1\n0 %.6f %.6f %.6f %.1f 0\n", p.x, p.y, p.z, ROSETTE_FEED));
  }
  NCStreamDefaultImpl sink;
  MastercamNCIReader reader;
  reader.setNCStream(&sink);
  const Work work = [&] {
    MemoryInputStream input(text);
    require(reader.import(&input));
  };
  row.cost(rosette().size(), 12, work);
  row.noAllocationPerItem(rosette().size(), work);
});

}  // namespace
}  // namespace Tarn::Bench
