/*
 * Measures recording the rosette into a table, replaying it into a sink, and recording a long run
 * of arcs. Recording is set against a bare loop that fills 128-byte records, while the replay row
 * fills its table before the work begins.
 */
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/table/NCTable.h>

#include <array>

#include <benchmark/benchmark.h>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

/// The least that recording can cost: 128 bytes for each point, in memory that the process has not touched before.
void appendBareRecords() {
  struct Record {
    Vector3D end;
    std::array<double, 13> rest;
  };
  static_assert(sizeof(Record) == 128);
  std::vector<std::vector<Record>> blocks;
  std::size_t count = 0;
  for (const Vector3D& point : rosette()) {
    // Opens a block at the first point and whenever the last one is full. As its capacity is
    // reserved, adding a record never moves those before it.
    if (count++ % NCTable::NUMBER_OF_RECORDS_PER_BLOCK == 0) {
      blocks.emplace_back().reserve(NCTable::NUMBER_OF_RECORDS_PER_BLOCK);
    }
    blocks.back().push_back({point, {ROSETTE_FEED}});
  }
  benchmark::DoNotOptimize(blocks);
}

const Benchmark record("table/record", [](const Row& row) {
  const Work work = [] {
    NCTable table;
    sendProgram(table, rosette());
  };
  const std::size_t moves = rosette().size();
  row.atMost(seconds(work) / seconds(appendBareRecords), 1.5, "x bare");
  // The limit leaves 8 bytes a move beyond a bare record of 128.
  row.atMost(static_cast<double>(allocations(work).bytes) / static_cast<double>(moves), 136, "bytes", "bytes");
  row.noAllocationPerItem(moves, work);
});

const Benchmark replay("table/replay", [](const Row& row) {
  NCTable table;
  sendProgram(table, rosette());
  NCStreamDefaultImpl sink;
  const Work work = [&] { require(table.exportTo(&sink, nullptr)); };
  row.cost(rosette().size(), 1, work);
  row.noAllocationPerItem(rosette().size(), work);
});

const Benchmark arcs("table/arcs", [](const Row& row) {
  row.growth(10000, [](std::size_t count) {
    return [count] {
      NCTable table;
      // The rapid ends at (10, 0, 0), so arc 0 runs from there to -10, arc 1 back to 10, and so
      // on, each half a circle about the origin.
      require(table.onSection() && table.onRapid5D({10, 0, 0}, Vector3D::Z, 0));
      for (std::size_t i = 0; i < count; ++i) {
        require(table.onCCWArc({}, {i % 2 == 0 ? -10.0 : 10.0, 0, 0}, Vector3D::Z, ROSETTE_FEED, 0));
      }
    };
  });
});

}  // namespace
}  // namespace Tarn::Bench
