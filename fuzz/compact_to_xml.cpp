// Reads any bytes as a compact NC file into a table and writes the table as XML. Whatever the reader makes of them,
// nothing throws, true comes only with finite values and no section left open, and the writer can write the same
// events as a file that reads without fault.

#include <tarn/nc/io/CompactNCIReader.h>
#include <tarn/nc/io/CompactNCIWriter.h>
#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/table/NCTable.h>

#include "support/Import.h"

using namespace Tarn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = Fuzz::asText(data, size);
  NCTable table;
  Fuzz::importBytes<CompactNCIReader>(file, table);
  Fuzz::DiscardingOutputStream nowhere;
  XMLNCWriter xml(&nowhere, true);
  table.exportTo(&xml, nullptr);

  Fuzz::requireSoundAcceptance<CompactNCIReader>(file);
  Fuzz::requireReadableCopy<CompactNCIReader, CompactNCIWriter>(file);
  return 0;
}
