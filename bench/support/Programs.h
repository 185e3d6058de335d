#pragma once

#include <tarn/nc/stream/NCStream.h>

#include <span>
#include <utility>

#include "support/Bench.h"

namespace Tarn::Bench {

/// Ends the benchmarks when an event was refused: the time of work that stopped early means nothing.
void require(bool accepted);

/// Sends a whole program of one section with a 4 mm end mill: a rapid to the first point, then a cutting move at
/// ROSETTE_FEED to each of the others. `flags` are added to those of the cutting moves.
void sendProgram(NCStream& stream, std::span<const Vector3D> points, unsigned flags = 0);

/// `sendProgram` through a copy of its loop of its own; copies 1 and 2 exist. The processor keeps what it learns of a
/// loop's calls and memory accesses by their addresses, so two works timed in turn through one loop share that state,
/// and one of them may then run for the whole process in a state that it would not reach alone: which one, and how much
/// slower, changes from process to process. So two works that `ratio` compares send through different copies.
template <int COPY>
void sendProgramCopy(NCStream& stream, std::span<const Vector3D> points, unsigned flags = 0);

}  // namespace Tarn::Bench
