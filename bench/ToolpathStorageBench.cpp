/*
 * Measures toolpath storage: writing and reading the compact form, replaying a table, recording
 * arcs, and asking for the length of each record. The rosette rows share one helper, and the
 * reading and replay rows fill their source before the work begins, so that they time the way out
 * alone.
 */
#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/toolpath/ToolpathTable.h>
#include <tarn/utils/io/MemoryStream.h>

#include "support/Toolpaths.h"

namespace Tarn::Bench {
namespace {

/// Stores every move, and drops the feeds.
struct Table : ToolpathTable {
  // The overrides hide the base's overloads without a feed, so each call must name the base to
  // reach them.
  bool onLinearMove(const Vector3D& end, double, Movement movement) override {
    return ToolpathTable::onLinearMove(end, movement);
  }
  bool onCircularMove(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double,
                      Movement movement) override {
    return ToolpathTable::onCircularMove(center, end, normal, movement);
  }
  bool onLinear5DMove(const Vector3D& end, const Vector3D& toolAxis, double, Movement movement) override {
    return ToolpathTable::onLinear5DMove(end, toolAxis, movement);
  }
};

// The ends alternate between -10 and 10 on X, so from the second arc on each is half a circle of
// radius 10 about the origin. The first has no move before it.
void recordArcs(Table& table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    require(table.onCircularMove({}, {i % 2 == 0 ? -10.0 : 10.0, 0, 0}, Vector3D::Z, ROSETTE_FEED,
                                 NCStream::MOVEMENT_CUTTING));
  }
}

// Runs the work once ahead of the figures, so that buffers which outlive a run have grown before
// they are measured.
void measureRosette(const Row& row, const Work& work) {
  work();
  row.cost(rosette().size(), 1, work);
  row.noAllocationPerItem(rosette().size(), work);
}

const Benchmark compactWrite("toolpath/compact-write", [](const Row& row) {
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  measureRosette(row, [&] {
    memory.clear();
    sendToolpath(writer, rosette());
  });
});

const Benchmark compactRead("toolpath/compact-read", [](const Row& row) {
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  sendToolpath(writer, rosette());
  ToolpathSink sink;
  measureRosette(row, [&] {
    MemoryInputStream input(memory.getBytes());
    require(CompactRawToolpathReader(&sink).import(&input));
  });
});

const Benchmark replay("toolpath/replay", [](const Row& row) {
  Table table;
  sendToolpath(table, rosette());
  ToolpathSink sink;
  measureRosette(row, [&] { require(table.exportTo(&sink)); });
});

const Benchmark arcs("toolpath/arcs", [](const Row& row) {
  row.growth(10000, [](std::size_t count) {
    return [count] {
      Table table;
      recordArcs(table, count);
    };
  });
});

const Benchmark lengths("toolpath/lengths", [](const Row& row) {
  row.growth(10000, [](std::size_t count) {
    Table table;
    recordArcs(table, count);
    // The work holds its own copy of the filled table, so recording is not part of it. Records are
    // asked for one by one, so a cost that rose with the index would show as growth.
    return [table] {
      double length = 0;
      for (std::size_t i = 0; i < table.getNumberOfRecords(); ++i) {
        length += table.getLength(i);
      }
      // Using the sum also keeps the loop from being dropped as dead code.
      require(length > 0);
    };
  });
});

}  // namespace
}  // namespace Tarn::Bench
