#pragma once

#include <tarn/nc/toolpath/ToolpathStream.h>
#include <tarn/utils/diagnostics/VirtualMemory.h>

#include <string>

namespace Tarn {

/// The host's end of a kernel job: KernelReader sends it the toolpath, and all else that the kernel has to say.
///
/// Every call comes on the thread that reads. An answer of false stops the reading.
///
/// A session that also derives ToolpathStreamFilter, to pass the toolpath on, names both progress events, or its
/// `onProgress(const Progress&)` hides the filter's: `using ToolpathStreamFilter::onProgress;`.
class TARN_API KernelStream : public virtual ToolpathStream {
 public:
  struct Progress {
    double progress = 0;
    /// Always empty when it comes from KernelReader.
    std::wstring text;
  };

  using ToolpathStream::onProgress;

  virtual bool onProgress(const Progress& progress) = 0;
  /// The kernel has turned to another task.
  virtual bool onTaskId(const std::wstring& id) = 0;
  virtual bool onBeginFragment() = 0;
  virtual bool onEndFragment() = 0;

  /// Texts for the user. The reading goes on after an error that the kernel itself has put into words.
  virtual void onError(const std::wstring& text) = 0;
  virtual void onWarning(const std::wstring& text) = 0;
  /// A second line for the error before it. KernelReader always sends the code 0.
  virtual void onErrorDetail(const std::wstring& text, int code) = 0;

  /// The figures of the kernel process. Expected to answer true; the reading goes on in any case.
  virtual bool onMemoryInformation(const VirtualMemory::MemoryInformation64& information) = 0;
};

}  // namespace Tarn
