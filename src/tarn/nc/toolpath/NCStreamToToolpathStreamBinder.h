#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/toolpath/ToolpathMove.h>
#include <tarn/utils/SafePointer.h>

#include <optional>

namespace Tarn {

/// Turns the body of one NC section into a toolpath.
///
/// Of a move's flags only the movement goes on, and a rapid is always MOVEMENT_RAPID. A clockwise arc goes on with its
/// normal reversed, and a full turn as two halves. Events that only an NC program has are refused: sections, contexts,
/// tools, comments, line numbers, curves and arcs with a sweep among them.
///
/// Spindle speeds go on, and a toolpath's dwell is in seconds: a dwell in spindle revolutions is converted with the
/// last speed given before it, in revolutions per minute, and refused while no speed other than 0 is known. `onClose`
/// forgets the speed.
class TARN_API NCStreamToToolpathStreamBinder : public NCMoveStream<NCStream> {
 public:
  /// `target` is not owned. Without one, every event that is not refused throws NullPointerException.
  explicit NCStreamToToolpathStreamBinder(ToolpathStream* target) : m_target(target) {}

  using NCStream::onParameter;

  bool onOpen() override { return m_target->onOpen(); }
  bool onCommand(Command command) override { return m_target->onCommand(command); }
  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override {
    return m_target->onToolpathEntityIndex(index);
  }
  bool onParameter(const char* name, const Point3D& value) override { return m_target->onParameter(name, value); }
  bool onParameter(const char* name, double value) override { return m_target->onParameter(name, value); }
  bool onParameter(const char* name, int value) override { return m_target->onParameter(name, value); }
  bool onParameter(const char* name, const wchar_t* value) override { return m_target->onParameter(name, value); }
  bool onParameter(const char* name, const char* value) override { return m_target->onParameter(name, value); }
  bool onGroup(const char* uri) override { return m_target->onGroup(uri); }
  bool onTurnGroup(const char* uri) override { return m_target->onTurnGroup(uri); }
  bool onDwell(double time, unsigned flags) override;
  bool onSpindleSpeed(double speed) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override {
    return m_target->onMachineAxisOrdering(ordering);
  }
  bool onMachineAxisValues(const AxisValues& values) override { return m_target->onMachineAxisValues(values); }
  bool onGroupEnd() override;
  bool onTurnGroupEnd() override;
  bool onClose() override;

  bool passThrough(const wchar_t*) override { return refuse(); }
  bool passThrough(const char*) override { return refuse(); }
  bool onComment(const wchar_t*) override { return refuse(); }
  bool onComment(const char*) override { return refuse(); }
  bool onMachineCommand(unsigned) override { return refuse(); }
  bool onCoolant(unsigned, CoolantLevel) override { return refuse(); }
  bool onRadiusCompensationMode(bool) override { return refuse(); }
  bool onRadiusCompensation(Compensation) override { return refuse(); }
  bool onStock(const Vector3D&, const Vector3D&) override { return refuse(); }
  bool onContext(const NCContext&) override { return refuse(); }
  bool onTool(const NCTool&) override { return refuse(); }
  bool onToolChange() override { return refuse(); }
  bool onSection() override { return refuse(); }
  bool onSkip() override { return refuse(); }
  bool onLineNumber(unsigned) override { return refuse(); }
  bool onFrame(const TaggedFrame&) override { return refuse(); }
  bool onSectionEnd() override;

 private:
  static bool refuse();

  bool onMove(const NCMove& move) override;
  bool send(const ToolpathMove& move);
  bool sendCircle(const ToolpathMove& circle);

  SafePointer<ToolpathStream> m_target;
  /// Unknown at first and after a group, in which a cycle may have moved the tool.
  std::optional<Vector3D> m_position;
  /// The last one given, forgotten at the end of the program.
  std::optional<double> m_spindleSpeed;
};

}  // namespace Tarn
