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

}  // namespace Tarn::Bench
