#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/table/NCTable.h>

#include "Files.h"

namespace Tarn::Testing {
namespace {

/// A program of every event and many moves, as a writer leaves it.
template <typename Writer>
Bytes sampleFile(Random& random) {
  return written<Writer>([&](Writer& writer) {
    for (const NCEvent& event : everyEvent()) {
      if (event.name != "onClose") {
        event.sendTo(writer);
      }
      if (event.name == "onSection") {
        for (int i = 0; i < 40; ++i) {
          randomMove(random).sendTo(writer);
        }
      }
    }
  });
}

/// Cut short, with bits flipped, or with counts and lengths made huge: whatever a reader makes of it, the table that
/// takes it in answers every query and replays as XML without a crash, a hang or a report.
template <typename Writer, typename Reader>
void expectDamageIsSurvived() {
  Random random(3);
  const Bytes good = sampleFile<Writer>(random);
  for (int round = 0; round < 1500; ++round) {
    Bytes bad = good;
    const unsigned kind = random.below(4);
    if (kind == 0) {
      bad.resize(random.below(bad.size()));
    }
    for (int changes = kind == 0 ? 0 : 1 + random.below(4); changes > 0; --changes) {
      const std::size_t at = random.below(bad.size() - 3);
      if (kind == 1) {
        bad[at] = static_cast<char>(bad[at] ^ (1 << random.below(8)));
      } else {
        bad.replace(at, 4, u32(kind == 2 ? 0xFFFFFFFF : 0x7FFFFFF0));
      }
    }
    NCTable table;
    table.setTolerance(0.01);
    try {
      importInto<Reader>(table, bad);
    } catch (const IOException&) {
      // A header cut short.
    }
    for (unsigned id = 0; id <= table.getNumberOfRecords(); ++id) {
      table.getSpatialState(id);
      table.getFloatParameter(id);
      table.getLength(id);
    }
    MemoryOutputStream memory;
    XMLNCWriter xml(&memory);
    table.exportTo(&xml, nullptr);
  }
}

TEST(DamagedFiles, AreSurvivedByTheReadersAndTheTable) {
  expectDamageIsSurvived<CompactNCIWriter, CompactNCIReader>();
  expectDamageIsSurvived<CutterLocationDataWriter, CutterLocationDataReader>();
}

}  // namespace
}  // namespace Tarn::Testing
