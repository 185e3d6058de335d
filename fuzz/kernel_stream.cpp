// Reads any bytes as a kernel stream, in one piece and a byte at a time. The session must hear the same both ways, and
// never of a movement that does not exist or of a failure that the reader has no name for; a stream read to its end
// holds only finite numbers, in every event.

#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/kernelstream/KernelReader.h>
#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>
#include <tarn/utils/io/MemoryStream.h>

#include <cstdlib>

#include "support/FiniteValues.h"

namespace {

using namespace Tarn;

/// Passes the toolpath on, and the session's own calls as parameters.
struct Session : ToolpathMoveStream<ToolpathStreamFilter>, KernelStream {
  bool onMove(const ToolpathMove& move) override {
    if (!NCStream::isMovement(move.movement)) {
      std::abort();
    }
    return move.sendTo(next());
  }
  bool onProgress(const Progress& progress) override {
    finite = finite && std::isfinite(progress.progress);
    return onParameter("progress", progress.progress);
  }
  bool onTaskId(const std::wstring& id) override { return onParameter("task", id.c_str()); }
  bool onBeginFragment() override { return onParameter("fragment", 1); }
  bool onEndFragment() override { return onParameter("fragment", 0); }
  void onError(const std::wstring& text) override {
    lastError = text;
    onParameter("error", text.c_str());
  }
  void onWarning(const std::wstring& text) override { onParameter("warning", text.c_str()); }
  void onErrorDetail(const std::wstring& text, int) override { onParameter("detail", text.c_str()); }
  bool onMemoryInformation(const VirtualMemory::MemoryInformation64&) override { return true; }

  std::wstring lastError;
  bool finite = true;
};

struct Trickle : MemoryInputStream {
  using MemoryInputStream::MemoryInputStream;
  std::size_t readSome(void* data, std::size_t size) override { return MemoryInputStream::readSome(data, size > 0); }
};

std::string hear(InputStream&& input) {
  MemoryOutputStream memory;
  CompactRawToolpathWriter writer(&memory);
  Testing::FiniteToolpathCheck check(writer);
  Session session;
  session.setStream(&check);
  KernelReader reader(&session);
  reader.setInputStream(&input);
  const bool complete = reader.read();
  writer.onParameter("result", complete);
  writer.onClose();
  if ((session.lastError == L"Internal error." && !reader.hasError()) || !check.allows(complete) ||
      (complete && !session.finite)) {
    std::abort();
  }
  return memory.getBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (hear(MemoryInputStream(data, size)) != hear(Trickle(data, size))) {
    std::abort();
  }
  return 0;
}
