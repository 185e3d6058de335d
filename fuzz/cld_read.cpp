// Reads any bytes as binary cutter-location data. Only a header that cannot be read may throw, and the writer can
// write the events as a file that reads without fault.

#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>
#include <tarn/utils/diagnostics/Exception.h>

#include "support/Import.h"

using namespace Tarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = Fuzz::asText(data, size);
  Fuzz::ProgramCounter counter;
  try {
    Fuzz::importBytes<CutterLocationDataReader>(file, counter);
  } catch (const IOException&) {
    Fuzz::require(counter.opened == 0);
    return 0;
  }
  Fuzz::requireReadableCopy<CutterLocationDataReader, CutterLocationDataWriter>(file);
  return 0;
}
