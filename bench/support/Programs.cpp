/*
 * Sends a fixed one-section program event by event, with `require` turning the first false answer
 * into an exception, from a loop that is compiled once for each COPY.
 */
#include "support/Programs.h"

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>

#include <stdexcept>

namespace Tarn::Bench {

void require(bool accepted) {
  if (!accepted) {
    throw std::runtime_error("A benchmark's event was refused.");
  }
}

template <int COPY>
void sendProgramCopy(NCStream& stream, std::span<const Vector3D> points, unsigned flags) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
  tool.setNumber(1);
  tool.setCutterDiameter(4);
  tool.setFluteLength(12);
  tool.setBodyLength(30);
  tool.setSpindleRPM(10000);
  require(stream.onOpen() && stream.onContext(NCContext()) && stream.onTool(tool) && stream.onSection() &&
          stream.onRapid(points.front(), 0));

  const unsigned cutting = flags | NCStream::getMovementFlags(NCStream::MOVEMENT_CUTTING) |
                           NCStream::FLAG_START_CUTTING | NCStream::FLAG_END_CUTTING;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // With three points, i = 1 is the first piece and i = 2 the last; a single point sends no
    // cutting move.
    require(stream.onLinear(points[i], ROSETTE_FEED, NCStream::getPieceFlags(cutting, i == 1, i + 1 == points.size())));
  }
  require(stream.onSectionEnd() && stream.onClose());
}

// The template's body is visible only in this source file, so the copies that others link to must
// be instantiated here.
template void sendProgramCopy<1>(NCStream&, std::span<const Vector3D>, unsigned);
template void sendProgramCopy<2>(NCStream&, std::span<const Vector3D>, unsigned);

void sendProgram(NCStream& stream, std::span<const Vector3D> points, unsigned flags) {
  sendProgramCopy<0>(stream, points, flags);
}

}  // namespace Tarn::Bench
