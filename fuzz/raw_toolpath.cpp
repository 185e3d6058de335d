/*
 * Hands the fuzzer's bytes to the shared toolpath check for RawToolpathReader.
 */
#include <tarn/nc/io/RawToolpathReader.h>

#include "support/ToolpathCopy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tarn::Fuzz::checkToolpathReader<Tarn::RawToolpathReader>(data, size);
  return 0;
}
