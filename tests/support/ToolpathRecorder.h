#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>

#include <functional>
#include <optional>
#include <ostream>

#include "support/EventLog.h"

namespace Tarn::Testing {

/// One event of ToolpathStream with copies of its arguments.
struct ToolpathEvent {
  /// "onLinearMove"
  std::string name;
  /// "onLinearMove((1, 2, 3), 500, cutting)". It holds every argument exactly.
  std::string text;
  /// Sends the event again.
  std::function<bool(ToolpathStream&)> sendTo;
  /// Set for the motion events.
  std::optional<ToolpathMove> move;

  bool operator==(const ToolpathEvent& other) const { return text == other.text; }
  friend std::ostream& operator<<(std::ostream& out, const ToolpathEvent& event) { return out << event.text; }
};

/// Records all 35 events, each as it arrives.
class ToolpathRecorder : public ToolpathMoveStream<ToolpathStream>, public EventLog<ToolpathEvent> {
 public:
  std::vector<ToolpathMove> moves() const;

  bool onOpen() override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onProgress(std::uint64_t done, std::uint64_t total) override;
  bool onToolChange() override;
  bool onBreak() override;
  bool onDwell(double time) override;
  bool onSpindleSpeed(double speed) override;
  bool onToolAxis(const Vector3D& direction) override;
  bool onContactNormal(const Vector3D& direction) override;
  bool onMarking(const NCStream::MarkingFlags& flags) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onCommand(unsigned command) override;
  bool onExpandOpen() override;
  bool onExpandClose() override;
  bool onTurnGroup(const char* uri) override;
  bool onTurnGroupEnd() override;
  bool onClose() override;

 private:
  bool onMove(const ToolpathMove& move) override;
};

/// One of each of the 35 events, in the order of their declaration, with no two arguments alike. Every number is exact
/// in single precision.
const std::vector<ToolpathEvent>& everyToolpathEvent();

}  // namespace Tarn::Testing
