#pragma once

#include <tarn/nc/kernelstream/KernelOutputInterface.h>
#include <tarn/utils/io/BufferedOutputStream.h>

namespace Tarn {

/// Writes the kernel's output as the binary stream that KernelReader reads.
///
/// Coordinates, dwell times and progress are rounded to single precision. Records are buffered; the target is flushed
/// after those for which a host may be waiting: the header's text, progress, process figures, an error code, out of
/// memory, the end of the toolpath and the end of the stream.
///
/// A text holds at most 0x100000 UTF-16 units, as many as KernelReader takes. A call with a longer text throws
/// IOException and writes nothing of its record. So does a call with NaN or infinity in any number, with a finite
/// number beyond the range of a float where the record keeps floats, with a movement that is none of
/// NCStream::Movement, or with a tool axis or an arc's normal of zero, which points nowhere: the reader would pass on a
/// number that is none, or stop at the record. A tool axis or normal too short for a float to keep, such as
/// (0, 0, 1e-50), is written as its unit vector, which the reader takes as the same direction; every other is written
/// as before, so the files are read as they always were.
class TARN_API KernelOutputStream : public KernelOutputInterface, public BufferedOutputStream {
 public:
  using LogCallback = void (*)(const std::string& text);

  struct VectorField {
    double x, y, z;
  };
  struct VectorField_float {
    float x, y, z;
  };

  static VectorField getAsVectorField(const Vector3D& v) { return {v.x, v.y, v.z}; }
  static VectorField_float getAsVectorField_float(const Vector3D& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  }

  /// `out` is not owned, and must outlive the writer.
  explicit KernelOutputStream(OutputStream* out, LogCallback logCallback = nullptr)
      : BufferedOutputStream(out), m_log(logCallback) {}
  KernelOutputStream(const KernelOutputStream&) = default;
  KernelOutputStream& operator=(const KernelOutputStream&) = default;
  /// Expects the target to be closed, unless an exception is leaving the writer's scope, such as its own IOException
  /// for a refused call. If it is not closed, flushes it and ignores a failure.
  ~KernelOutputStream() override;

  /// Whether every call is described to the log callback. Off at first.
  void setDebug(bool debug) { m_debug = debug; }
  /// Whether texts take 4 bytes for each UTF-16 unit, and not 2. Choose before `writeHeader`.
  void setUCS4(bool ucs4) { m_ucs4 = ucs4; }

  /// Passes a text to the log callback, if there is one.
  void log(const std::string& text) const;

  using BufferedOutputStream::write;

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

 protected:
  void writeField(std::uint32_t code) { write(code); }
  void write(std::uint32_t value) { writeLE(value); }
  void write(std::uint64_t value) { writeLE(value); }
  void write(float value) { writeLE(value); }
  void write(double value) { writeLE(value); }
  /// The units of a text in the chosen form, without their count.
  void writeTextImpl(std::u16string_view units);
  /// A field code and a text. A text longer than KernelFormat::MAXIMUM_TEXT_LENGTH throws IOException and writes
  /// nothing.
  void writeGeneralText(std::uint32_t code, std::wstring_view text);
  void writeVersion();

 private:
  /// Logs a call when debugging. `call` is what follows the class name, with "%1" and so on for the values.
  template <typename... T>
  void trace(std::string_view call, const T&... values) const;
  /// The count and the units.
  void writeText(std::u16string_view units);
  void writeVector(const Vector3D& v);

  LogCallback m_log;
  bool m_debug = false;
  bool m_ucs4 = false;
};

}  // namespace Tarn
