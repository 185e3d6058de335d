/*
 * Runs a kernel stream from writer to reader in memory and records what comes out. A function
 * handed to `written` makes its calls on a writer and yields the bytes; `Host::read` feeds such
 * bytes to a reader whose callbacks land in the session. Toolpath events and session callbacks
 * share one log, so their relative order can be checked. `Host::take` empties that log, while the
 * reader and the last memory figures carry over between reads.
 */
#pragma once

#include <tarn/nc/kernelstream/KernelOutputStream.h>
#include <tarn/nc/kernelstream/KernelReader.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

#include "support/Geometry.h"
#include "support/Packed.h"
#include "support/Reports.h"
#include "support/Streams.h"
#include "support/ToolpathRecorder.h"

namespace Tarn::Testing {

using MemoryInformation = VirtualMemory::MemoryInformation64;
using Texts = std::vector<std::string>;

// The 64-bit type keeps products such as `1000 * MIB` (1,048,576,000) out of `int` arithmetic.
inline constexpr std::uint64_t MIB = 1 << 20;

/// Logs the toolpath and the session's own calls in one list.
class Session : public ToolpathStreamFilter, public KernelStream {
 public:
  struct Log : ToolpathRecorder {
    bool note(const std::string& name, const auto&... arguments) {
      // The result of `add` becomes the return value of the bool callbacks, so the log decides
      // what the reader is told.
      return add({.name = name, .text = name + '(' + showAll(arguments...) + ')'});
    }
  } log;
  MemoryInformation memory;

  // The filter holds a pointer into this same object, so a copied session could still point at the
  // original's log.
  Session() { setStream(&log); }

  bool onProgress(const Progress& p) override { return log.note("onProgress", p.progress, p.text.c_str()); }
  bool onTaskId(const std::wstring& id) override { return log.note("onTaskId", id.c_str()); }
  bool onBeginFragment() override { return log.note("onBeginFragment"); }
  bool onEndFragment() override { return log.note("onEndFragment"); }
  void onError(const std::wstring& text) override { log.note("onError", text.c_str()); }
  void onWarning(const std::wstring& text) override { log.note("onWarning", text.c_str()); }
  void onErrorDetail(const std::wstring& text, int code) override { log.note("onErrorDetail", text.c_str(), code); }
  bool onMemoryInformation(const MemoryInformation& information) override {
    memory = information;
    // The entry holds no figures; compare those through `memory`.
    return log.note("onMemoryInformation");
  }
};

/// A reader with its session.
struct Host {
  Session session;
  // Declared after `session`, so the reader is destroyed before the session it points to.
  KernelReader reader{&session};

  template <typename Input = MemoryInputStream>
  bool read(const std::string& bytes) {
    // The input lives only for this call, so the reader's pointer to it must not be used
    // afterwards; the next call sets a new one.
    Input input(bytes);
    reader.setInputStream(&input);
    return reader.read();
  }

  /// What the session has heard since the last call.
  Texts take() {
    const Texts texts = session.log.texts();
    session.log.events.clear();
    return texts;
  }
};

/// Calls each of the write operations that do not end the host's reading.
inline void writeJob(KernelOutputInterface& out) {
  out.writeHeader();
  out.writeModule(L"solver", 1, 2);
  out.writeTaskId(L"roughing");
  out.writeInformation(L"information");
  out.writeDebug(L"");
  // The second character lies outside the 16-bit range, so it needs a surrogate pair in UTF-16 and
  // four bytes in UTF-8.
  out.writeWarning(L"\u00D8 \U0001F527");
  out.writeError(L"error");
  out.writeMemoryInformation({.totalVirtualMemory = 1000 * MIB, .availableVirtualMemory = 900 * MIB});
  out.writeToolpathOpen();
  out.writeParameter(L"name", L"value");
  out.writeBeginPathFragment();
  out.writeLine({1, 2, 3}, NCStream::MOVEMENT_RAPID);
  out.writeLine({4, 5, 6}, {0, 2, 0}, NCStream::MOVEMENT_LEAD_IN);
  out.writeArc({7, 8, 9}, {10, 11, 12.5}, {1e-5, 0, -0.9999999995}, NCStream::MOVEMENT_CUTTING);
  // This vector has length 5, not 1, as does the contact normal below.
  out.writeToolAxis({3, 0, 4});
  out.writeContactNormal({0, -5, 0});
  out.writeEndPathFragment();
  out.writeProgress(0.25);
  out.writeToolpathBreak();
  out.writeMachineAxisOrdering({AxisInfo("table", "C"), AxisInfo("K\xC3\xB6pf", "\xF0\x9F\x94\xA7")});
  out.writeMachineAxisValues({AxisValue(0.1), AxisValue(-15.0)});
  out.writeExpandOpen();
  out.writeExpandClose();
  out.writeTurnGroupBegin(NCStream::TURN_GROUP_TNR);
  out.writeTurnGroupEnd();
  out.writeGroupBegin(L"cycle/drilling");
  out.writeDwell(1.5);
  out.writeGroupEnd();
  out.writeCommand(NCStream::EXACT_STOP);
  out.writeToolpathClose();
  out.writeProcessInfo(299999, 0.5, 10 * MIB, 20 * MIB);
  out.writeEnd();
}

/// The bytes of a writer's calls.
template <typename Writer = KernelOutputStream, typename Calls>
std::string written(Calls calls) {
  MemoryOutputStream memory;
  Writer writer(&memory);
  calls(writer);
  // Closing comes before the bytes are taken, so that anything written on closing is included.
  writer.closeStream();
  return memory.getBytes();
}

/// A text in the UTF-16 form.
inline std::string text16(std::string_view ascii) {
  // The prefix counts characters, not bytes: "ab" gives a count of 2, then 61 00 62 00.
  std::string bytes = packed(static_cast<std::uint32_t>(ascii.size()));
  for (const char c : ascii) {
    // The list form appends the zero byte too, which a C string would drop. A zero high byte is
    // right only for ASCII input.
    bytes += {c, '\0'};
  }
  return bytes;
}

}  // namespace Tarn::Testing
