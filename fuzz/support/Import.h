#pragma once

#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/MemoryStream.h>

#include <cstdint>
#include <cstdlib>

#include "support/FiniteValues.h"

/// What the fuzz targets of the file readers share.
namespace Tarn::Fuzz {

inline void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

struct DiscardingOutputStream : OutputStream {
  void write(const void*, std::size_t) override {}
};

struct ProgramCounter : NCStreamDefaultImpl {
  bool onOpen() override { return ++opened; }
  bool onClose() override { return ++closed; }

  int opened = 0;
  int closed = 0;
};

template <typename Reader>
bool importBytes(std::string_view file, NCStream& target) {
  MemoryInputStream input(file);
  Reader reader;
  reader.setNCStream(&target);
  return reader.import(&input);
}

/// The reader answers true only with every number of every event finite, and no section left open.
template <typename Reader>
void requireSoundAcceptance(std::string_view file) {
  Testing::FiniteProgramCheck check;
  require(check.allows(importBytes<Reader>(file, check)));
}

/// A file that the reader accepts, written again from its events, is accepted too.
template <typename Reader, typename Writer>
void requireReadableCopy(std::string_view file) {
  MemoryOutputStream copy;
  Writer writer(&copy);
  NCStreamDefaultImpl sink;
  require(!importBytes<Reader>(file, writer) || importBytes<Reader>(copy.getBytes(), sink));
}

}  // namespace Tarn::Fuzz
