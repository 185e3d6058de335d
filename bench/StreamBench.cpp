#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <array>

#include "support/Programs.h"

namespace Tarn::Bench {
namespace {

const Benchmark chain8("stream/chain8", [](const Row& row) {
  NCStreamDefaultImpl sink;
  std::array<FilterNCStream, 8> filters;
  NCStream* first = &sink;
  for (FilterNCStream& filter : filters) {
    filter.setNCStream(std::exchange(first, &filter));
  }
  const Work work = [&] { sendProgram(*first, rosette()); };
  row.cost(rosette().size(), 1, work);
  row.noAllocationPerItem(rosette().size(), work);
});

/// Takes every move as one value, and reads it as a filter would.
class MoveSink : public NCMoveStream<NCStreamDefaultImpl> {
  bool onMove(const NCMove& move) override { return move.hasEnd(); }
};

const Benchmark moveStream("stream/move-stream", [](const Row& row) {
  NCStreamDefaultImpl bare;
  MoveSink moves;
  const Work throughMoves = [&] { sendProgramCopy<1>(moves, rosette()); };
  // Two calls for each event where the bare stream makes one, so the figure cannot go much below 2. The guard that
  // gives an event sent from inside `onMove` a fresh move must be cleared after `onMove` has answered, which keeps that
  // call from being the last: 2.03 to 2.07 with it, about 2.03 without. No guard can know sooner that `onMove` is done.
  row.atMost(ratio(throughMoves, [&] { sendProgramCopy<2>(bare, rosette()); }), 2.2, "x bare");
  row.noAllocationPerItem(rosette().size(), throughMoves);
});

}  // namespace
}  // namespace Tarn::Bench
