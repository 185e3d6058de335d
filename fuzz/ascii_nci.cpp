// Any text either imports or fails as documented, and never yields a move to nowhere.

#include <tarn/nc/io/MastercamNCIReader.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCParseException.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/MemoryStream.h>

#include <cstdlib>

namespace {

using namespace Tarn;

class FiniteMoves : public NCMoveStream<NCStreamDefaultImpl> {
  bool onMove(const NCMove& move) override {
    if (!move.end.isFinite() || !move.center.isFinite() || !move.direction.isFinite() ||
        !std::isfinite(move.feedrate)) {
      std::abort();
    }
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
    try {
      reader.import(&input);
    } catch (const NCParseException&) {
    }
  }
  return 0;
}
