#pragma once

#include <tarn/nc/stream/NCMoveStream.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "support/EventLog.h"

namespace Tarn::Testing {

/// One event of NCStream with copies of its arguments.
struct NCEvent {
  /// "onLinear"
  std::string name;
  /// "onLinear((1, 2, 3), 500, 0x20000)". It holds every argument exactly, but of a context or a tool only a summary.
  std::string text;
  /// Sends the event again.
  std::function<bool(NCStream&)> sendTo;

  /// Set for the events that have one. The arrays of a NURBS live as long as the event.
  std::optional<NCMove> move;
  std::shared_ptr<const NCContext> context;
  std::shared_ptr<const NCTool> tool;

  /// Contexts are compared exactly, and tools with `isSame`.
  bool operator==(const NCEvent& other) const;
  friend std::ostream& operator<<(std::ostream& out, const NCEvent& event) { return out << event.text; }
};

/// Records all 53 events, each as it arrives: a parameter with a kind and a four-vector move are not broken down.
class NCRecorder : public NCMoveStream<NCStream>, public EventLog<NCEvent> {
 public:
  std::vector<NCMove> moves() const;

  bool passThrough(const wchar_t* text) override;
  bool passThrough(const char* text) override;
  bool onComment(const wchar_t* text) override;
  bool onComment(const char* text) override;
  bool onCommand(Command command) override;
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override;
  bool onMachineCommand(unsigned command) override;
  bool onCoolant(unsigned coolant, CoolantLevel level) override;
  bool onSpindleSpeed(double speed) override;
  bool onRadiusCompensationMode(bool enable) override;
  bool onRadiusCompensation(Compensation compensation) override;
  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value, ParameterKind kind) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onStock(const Vector3D& corner, const Vector3D& oppositeCorner) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override;
  bool onSection() override;
  bool onGroup(const char* uri) override;
  bool onTurnGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onTurnGroupEnd() override;
  bool onSectionEnd() override;
  bool onDwell(double time, unsigned flags) override;
  bool onSkip() override;
  bool onLineNumber(unsigned line) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onFrame(const TaggedFrame& frame) override;
  bool onClose() override;

 private:
  bool onMove(const NCMove& move) override;
};

/// One of each of the 53 events, in the order of their declaration, with no two arguments alike.
const std::vector<NCEvent>& everyEvent();

}  // namespace Tarn::Testing
