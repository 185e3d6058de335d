#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/nc/io/KernelCLDReader.h>
#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/table/NCTable.h>

#include "Files.h"

namespace Tarn::Testing {
namespace {

/// Reads any bytes into a table, asks it about every record and replays it as XML.
template <typename Reader>
void expectTableSurvives(const Bytes& file, const std::function<void(Reader&)>& configure) {
  NCTable table;
  table.setTolerance(0.01);
  try {
    Reader reader;
    configure(reader);
    importInto<Reader>(table, file, std::move(reader));
  } catch (const IOException&) {
    // A binary header cut short.
  } catch (const ParseException&) {
    // A line of text that cannot be parsed.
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
    expectTableSurvives<Reader>(bad, [](Reader&) {});
  }
}

TEST(DamagedFiles, AreSurvivedByTheReadersAndTheTable) {
  expectDamageIsSurvived<CompactNCIWriter, CompactNCIReader>();
  expectDamageIsSurvived<CutterLocationDataWriter, CutterLocationDataReader>();
}

/// Cut, with characters dropped, replaced or put in, and with huge or odd numbers.
template <typename Reader>
void expectTextDamageIsSurvived(const std::string& good, const std::function<void(Reader&)>& configure) {
  const char* pieces[] = {"1e999", "-1e999", "nan", "inf", "4294967295", "99999999999", "9e18", "1e-320", "-", ",",
                          "(",     "[",      "]",   ")",   "[[",         "\"",          "#",    "\n",     " "};
  Random random(5);
  for (int round = 0; round < 1500; ++round) {
    std::string bad = good;
    for (int changes = 1 + random.below(4); changes > 0 && !bad.empty(); --changes) {
      const std::size_t at = random.below(bad.size());
      switch (random.below(4)) {
        case 0: bad.erase(at, 1 + random.below(5)); break;
        case 1: bad.insert(at, pieces[random.below(std::size(pieces))]); break;
        case 2: bad[at] = static_cast<char>(random.below(256)); break;
        default: bad.resize(at);
      }
    }
    expectTableSurvives(bad, configure);
  }
}

TEST(DamagedFiles, AreSurvivedByTheTextReadersAndTheTable) {
  const std::string nci =
      "1050\n12 0\n1008\n  rough pocket \n1001\n0 100 2 1 1 1 0 5000 100. 0 0. 0. 50.\n0\n0 1 2 30 500\n"
      "1\n41 10 20 5 -1 1000\n2\n1 0 3 4 1 1 7 250\n3\n2 42 3 4 1 1 5 -1 100 1\n4\n-2 0 0\n"
      "11\n1 2 3 1 2.5 4 -2 0 0\n81\n1 1 2 -20 0.5 120 25 0 0 0 10 2 0 0.25 0 0 50 0 1\n"
      "100\n0 3 4 -99 0 0 0.5 -1 0 0 0 0 1\n1\n140 0 0 0 0\n1000\n\n1003\n0 0 0\n";
  for (const bool expand : {true, false}) {
    expectTextDamageIsSurvived<MastercamNCIReader>(nci, [&](MastercamNCIReader& r) { r.setExpandCycles(expand); });
  }
  const std::string kernelText = "# " TARN_KERNEL_ROOT
                                 "camkernel/format/cld\n"
                                 "PARAMETER, cutterDiameter, 10\n"
                                 "PARAMETER, workPlane, [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]\n"
                                 "PARAMETER, turnFarmTestInsert, [[0, 0], [2, 0], [3, 1, 2, 1, False], [5, 3, 4, 3]]\n"
                                 "OPEN\nPOINT,(1,2,3),RAPID\nPOINT, ( -1.5 , \"+2\" , 3e1 ) , \"LEAD_IN\"\n"
                                 "POINT5D, (4, 5, 6), (0, 0, 2), RAPID\nARC, (1, 0, 0), (2, 0, 0), (0, 0, -5), CUT\n"
                                 "DWELL, 0.5\nCLOSE\n";
  expectTextDamageIsSurvived<KernelCLDReader>(kernelText, [](KernelCLDReader&) {});
}

}  // namespace
}  // namespace Tarn::Testing
