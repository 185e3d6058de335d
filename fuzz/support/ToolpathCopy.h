#pragma once

#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/MemoryStream.h>

#include <cstdlib>

#include "support/FiniteValues.h"

namespace Tarn::Fuzz {

/// What a reader makes of the bytes, as a compact toolpath. Empty if it does not accept them. True comes only with
/// finite values.
template <typename Reader>
std::string copyToolpath(std::string_view bytes) {
  MemoryInputStream input(bytes);
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  Testing::FiniteToolpathCheck check(writer);
  try {
    const bool accepted = Reader(&check).import(&input);
    if (!check.allows(accepted)) {
      std::abort();
    }
    return accepted ? memory.getBytes() : "";
  } catch (const EndOfStreamException&) {
    return "";
  }
}

/// Bad data may only end early. Whatever is accepted, once rounded by the compact format, must be copied unchanged.
template <typename Reader>
void checkToolpathReader(const std::uint8_t* data, std::size_t size) {
  const std::string accepted = copyToolpath<Reader>({reinterpret_cast<const char*>(data), size});
  const std::string rounded = copyToolpath<CompactRawToolpathReader>(accepted);
  if (rounded.empty() != accepted.empty() || copyToolpath<CompactRawToolpathReader>(rounded) != rounded) {
    std::abort();
  }
}

}  // namespace Tarn::Fuzz
