/*
 * Passes the input to the shared toolpath check for CompactRawToolpathReader.
 */
#include "support/ToolpathCopy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tarn::Fuzz::checkToolpathReader<Tarn::CompactRawToolpathReader>(data, size);
  return 0;
}
