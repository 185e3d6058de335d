#pragma once

#include <tarn/Export.h>

namespace Tarn {

class BufferedInputStream;
class BufferedOutputStream;
class NCTool;

/// The settings of a waterjet, laser or plasma cutter as a compact NC file holds them: kerf, jet, heights, pressure,
/// piercing, abrasive flow and powers, then the assist gas, the quality control and the tool id.
class TARN_API CuttingToolData {
 public:
  /// Both throw IOException for a text of more than 131072 UTF-16 units.
  static void write(const NCTool& tool, BufferedOutputStream& output);
  /// Leaves the tool's other values alone. Throws EndOfStreamException when the data is cut short.
  static void read(BufferedInputStream& input, NCTool& tool);
};

}  // namespace Tarn
