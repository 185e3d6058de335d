#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/utils/diagnostics/FileLog.h>

namespace Tarn {

/// Writes the events that pass through it to a text file in UTF-8: a line for each, and several for a context or a
/// tool.
///
/// A line is written before its event goes on, so it is there even if a later stage fails. The events that are not
/// declared here, extrusions and curves among them, pass without a line. Without an open file all of them do.
class TARN_API LogNCStream : public FilterNCStream {
 public:
  LogNCStream() = default;

  /// Creates the file, or empties it. It stays open as long as this stream or a copy of it lives.
  bool open(const std::wstring& path) { return m_log.open(path); }

  using FilterNCStream::onParameter;

  bool passThrough(const wchar_t* text) override;
  bool passThrough(const char* text) override;
  bool onComment(const wchar_t* text) override;
  bool onComment(const char* text) override;
  bool onCommand(Command command) override;
  bool onMachineCommand(unsigned command) override;
  bool onCoolant(unsigned coolant, CoolantLevel level) override;
  bool onSpindleSpeed(double speed) override;
  bool onRadiusCompensationMode(bool enable) override;
  bool onRadiusCompensation(Compensation compensation) override;
  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override;
  bool onSection() override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onSectionEnd() override;
  bool onDwell(double time, unsigned flags) override;
  bool onRapid(const Vector3D& end, unsigned flags) override;
  bool onRapid5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                 unsigned flags) override;
  bool onRapid5D(const Vector3D& end, const Vector3D& direction, unsigned flags) override;
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override;
  bool onLinear5D(const Vector3D& end, const Vector3D& zAxis, const Vector3D& xAxis, const Vector3D& contactNormal,
                  double feedrate, unsigned flags) override;
  bool onLinear5D(const Vector3D& end, const Vector3D& direction, double feedrate, unsigned flags) override;
  bool onCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
               unsigned flags) override;
  bool onCCWArc(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                unsigned flags) override;
  bool onCircular(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double sweep, double feedrate,
                  unsigned flags) override;
  bool onCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                  unsigned flags) override;
  bool onCCWCircle(const Vector3D& center, const Vector3D& end, const Vector3D& normal, double feedrate,
                   unsigned flags) override;
  bool onLineNumber(unsigned line) override;
  bool onClose() override;

 private:
  FileLog m_log;
};

}  // namespace Tarn
