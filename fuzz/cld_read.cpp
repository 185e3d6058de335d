// Reads any bytes as binary cutter-location data. Nothing throws, true comes only with finite values and no section
// left open, and the writer can write the events as a file that reads without fault.

#include <tarn/nc/io/CutterLocationDataReader.h>
#include <tarn/nc/io/CutterLocationDataWriter.h>

#include "support/Import.h"

using namespace Tarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = Fuzz::asText(data, size);
  Fuzz::requireSoundAcceptance<CutterLocationDataReader>(file);
  Fuzz::requireReadableCopy<CutterLocationDataReader, CutterLocationDataWriter>(file);
  return 0;
}
