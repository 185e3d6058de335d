#pragma once

#include <tarn/nc/kernelstream/KernelOutputInterface.h>
#include <tarn/utils/io/BufferedOutputStream.h>

namespace Tarn {

/// Writes the kernel's output for people and tools to read: one JSON object on each line, in UTF-8.
///
/// A number is the shortest text that reads back equal. JSON has none for NaN and infinity: a call with one throws
/// IOException and writes nothing of its line, and so does `toJSON`. So does a call with a movement that is none of
/// NCStream::Movement, as in KernelOutputStream. Modules and memory figures are left out. The target is flushed after
/// the same records as in KernelOutputStream.
class TARN_API JSONOutputStream : public KernelOutputInterface, public BufferedOutputStream {
 public:
  /// `out` is not owned, and must outlive the writer.
  explicit JSONOutputStream(OutputStream* out) : BufferedOutputStream(out) {}
  JSONOutputStream(const JSONOutputStream&) = default;
  JSONOutputStream& operator=(const JSONOutputStream&) = default;
  /// Expects the target to be closed, unless an exception is leaving the writer's scope, such as its own IOException
  /// for a refused call. If it is not closed, flushes it and ignores a failure.
  ~JSONOutputStream() override;

  /// A movement's name, quotes included. All ramps and predrilling share one, and high feed and a value that is no
  /// movement have the empty one.
  static std::string getM(unsigned movement);
  /// [["name","machine part"],...]
  static std::string toJSON(const AxisOrdering& ordering);
  static std::string toJSON(const AxisValues& values);
  static std::string toJSON(const Vector3D& v);

  void writeHeader() override;
  void writeEnd() override;
  void writeError(const std::wstring& text) override;
  void writeError(std::uint32_t code) override;
  void writeOutOfMemory(std::uint64_t requested, std::uint64_t available) override;
  void writeInformation(const std::wstring& text) override;
  void writeWarning(const std::wstring& text) override;
  void writeDebug(const std::wstring& text) override;
  void writeModule(const std::wstring& name, std::uint64_t first, std::uint64_t second) override;
  void writeParameter(const std::wstring& name, const std::wstring& value) override;
  void writeMemoryInformation(const VirtualMemory::MemoryInformation64& information) override;
  void writeTaskId(const wchar_t* id) override;
  void writeProgress(double progress) override;
  void writeProcessInfo(std::uint64_t processingTime, double processorUsage, std::uint64_t memoryUsage,
                        std::uint64_t peakMemoryUsage) override;
  void writeToolpathOpen() override;
  void writeToolpathClose() override;
  void writeBeginPathFragment() override;
  void writeEndPathFragment() override;
  void writeToolpathBreak() override;
  void writeLine(const Vector3D& end, const Vector3D& toolAxis, NCStream::Movement movement) override;
  void writeLine(const Vector3D& end, NCStream::Movement movement) override;
  void writeArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal,
                NCStream::Movement movement) override;
  void writeToolAxis(const Vector3D& direction) override;
  void writeContactNormal(const Vector3D& direction) override;
  void writeMachineAxisOrdering(const AxisOrdering& ordering) override;
  void writeMachineAxisValues(const AxisValues& values) override;
  void writeExpandOpen() override;
  void writeExpandClose() override;
  void writeTurnGroupBegin(NCStream::TurnGroupType type) override;
  void writeTurnGroupEnd() override;
  void writeGroupBegin(const std::wstring& name) override;
  void writeGroupEnd() override;
  void writeDwell(double seconds) override;
  void writeCommand(NCStream::Command command) override;
  void flushStream() override;
  void closeStream() override;

 private:
  /// Writes a line. The values take the places of "%1", "%2" and so on, which stand in that order.
  template <typename... T>
  void writeRecord(std::string_view pattern, const T&... values);

  /// Kept for its memory.
  std::string m_line;
};

}  // namespace Tarn
