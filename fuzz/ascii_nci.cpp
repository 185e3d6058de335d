// Any text either imports or fails as documented, never yields a move to nowhere, and answers true only with finite
// numbers in every event and no section left open.

#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/stream/NCParseException.h>
#include <tarn/utils/io/MemoryStream.h>

#include <cstdlib>

#include "support/FiniteValues.h"

namespace {

using namespace Tarn;

class FiniteMoves : public Testing::FiniteProgramCheck {
  bool onMove(const NCMove& move) override {
    if (!move.end.isFinite() || !move.center.isFinite() || !move.direction.isFinite() ||
        !std::isfinite(move.feedrate)) {
      std::abort();
    }
    FiniteProgramCheck::onMove(move);
    return --m_movesLeft > 0;  // A single hole may take 100,000 pecks.
  }

  int m_movesLeft = 10000;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool expand : {true, false}) {
    FiniteMoves sink;
    MastercamNCIReader reader;
    reader.setNCStream(&sink);
    reader.setExpandCycles(expand);
    MemoryInputStream input(data, size);
    bool accepted = false;
    try {
      accepted = reader.import(&input);
    } catch (const NCParseException&) {
    }
    if (!sink.allows(accepted)) {
      std::abort();
    }
  }
  return 0;
}
