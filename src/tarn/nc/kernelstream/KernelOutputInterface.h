#pragma once

#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/diagnostics/VirtualMemory.h>

#include <cstdint>
#include <string>

namespace Tarn {

/// Where the CAM kernel reports everything that it produces for one job.
///
/// The kernel calls `writeHeader`; then the toolpath, from `writeToolpathOpen` to `writeToolpathClose`, with reports
/// wherever they arise; then `writeEnd`, `flushStream` and `closeStream`. Only then may the output be destroyed. What
/// the underlying stream throws reaches the caller. A call that a writer's format cannot hold, one with NaN or
/// infinity among them, throws IOException and writes nothing of itself; each writer says which calls those are.
class TARN_API KernelOutputInterface {
 public:
  /// Any other code is an internal error.
  enum ErrorCode : std::uint32_t {
    CODE_COMPUTATION_FAILED = 3,
    CODE_INVALID_JOB = 4,
    CODE_INVALID_PARAMETERS = 5,
    CODE_FAILED_TO_LOAD_MODULE = 6,
    CODE_OUT_OF_MEMORY = 7,
  };

  // The kernel compiles against the order of the virtual functions below. It does not change.

  virtual void writeHeader() = 0;
  virtual void writeEnd() = 0;

  /// A text is shown to the user, and the host reads on. A code ends the host's reading.
  virtual void writeError(const std::wstring& text) = 0;
  virtual void writeError(std::uint32_t code) = 0;
  /// The size of a failed allocation and of the largest free block, in bytes. It ends the host's reading.
  virtual void writeOutOfMemory(std::uint64_t requested, std::uint64_t available) = 0;
  virtual void writeInformation(const std::wstring& text) = 0;
  virtual void writeWarning(const std::wstring& text) = 0;
  virtual void writeDebug(const std::wstring& text) = 0;
  /// A module of the kernel process, with two values that only the kernel understands.
  virtual void writeModule(const std::wstring& name, std::uint64_t first, std::uint64_t second) = 0;
  /// In the kernel's vocabulary, which `KernelReader::onParameter` translates.
  virtual void writeParameter(const std::wstring& name, const std::wstring& value) = 0;
  virtual void writeMemoryInformation(const VirtualMemory::MemoryInformation64& information) = 0;
  /// The task on which the kernel works from now on.
  virtual void writeTaskId(const wchar_t* id) = 0;
  virtual void writeProgress(double progress) = 0;
  /// The memory figures are in bytes.
  virtual void writeProcessInfo(std::uint64_t processingTime, double processorUsage, std::uint64_t memoryUsage,
                                std::uint64_t peakMemoryUsage) = 0;

  virtual void writeToolpathOpen() = 0;
  virtual void writeToolpathClose() = 0;
  virtual void writeBeginPathFragment() = 0;
  virtual void writeEndPathFragment() = 0;
  /// Reaches the host as `onToolChange`.
  virtual void writeToolpathBreak() = 0;

  /// Each move starts where the one before it ended.
  virtual void writeLine(const Vector3D& end, const Vector3D& toolAxis, NCStream::Movement movement) = 0;
  virtual void writeLine(const Vector3D& end, NCStream::Movement movement) = 0;
  /// Counter-clockwise about the normal. A normal whose direction all but lies on an axis, whatever its length, is
  /// written as the unit vector of that axis; any other as it is.
  virtual void writeArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                        NCStream::Movement movement) = 0;

  virtual void writeToolAxis(const Vector3D& direction) = 0;
  virtual void writeContactNormal(const Vector3D& direction) = 0;
  virtual void writeMachineAxisOrdering(const AxisOrdering& ordering) = 0;
  virtual void writeMachineAxisValues(const AxisValues& values) = 0;

  virtual void writeExpandOpen() = 0;
  virtual void writeExpandClose() = 0;
  virtual void writeTurnGroupBegin(NCStream::TurnGroupType type) = 0;
  virtual void writeTurnGroupEnd() = 0;
  /// The name is what follows "nc/" in the group's URI.
  virtual void writeGroupBegin(const std::wstring& name) = 0;
  virtual void writeGroupEnd() = 0;
  virtual void writeDwell(double seconds) = 0;
  virtual void writeCommand(NCStream::Command command) = 0;

  virtual void flushStream() = 0;
  /// Flushes, and closes the underlying stream.
  virtual void closeStream() = 0;

  virtual ~KernelOutputInterface() = default;
};

}  // namespace Tarn
