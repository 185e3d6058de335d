#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>
#include <tarn/nc/validation/StreamValidator.h>

namespace Tarn {

/// Checks the order of a toolpath's events and the geometry of its moves, and passes them on.
///
/// Read the findings after `onClose`, or receive them through the hooks of StreamValidator. The `onOpen` of the next
/// toolpath clears the two flags; the log, the position and the memory of a five-axis move stay. A next stream must be
/// set, also where the findings are all that is wanted.
///
/// A number that is NaN or infinite is an error in a feed, a dwell time, a spindle speed and in any number of an
/// extrusion, and a warning in a parameter, as NCValidateStream has it. Otherwise feeds are not examined, and spindle
/// speeds and extrusions are not counted, so that the numbers given to the hooks are those of the other events.
class TARN_API ToolpathStreamValidator : public ToolpathMoveStream<ToolpathStreamFilter>, public StreamValidator {
 public:
  ToolpathStreamValidator() = default;
  explicit ToolpathStreamValidator(SafePointer<ToolpathStream> next) : ToolpathMoveStream(next) {}

  /// No finding changes it: see `hasError`.
  bool isValid() const { return true; }

  bool onOpen() override;
  bool onClose() override;
  bool onToolAxis(const Vector3D& direction) override;
  bool onContactNormal(const Vector3D& direction) override;
  bool onMarking(const NCStream::MarkingFlags& flags) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;

  /// Groups and turning groups are one kind here: they do not nest, and either end closes both.
  bool onGroup(const char* uri) override { return openGroup(uri, true) && next().onGroup(uri); }
  bool onGroupEnd() override { return closeGroup() && next().onGroupEnd(); }
  bool onTurnGroup(const char* uri) override { return openGroup(uri, false) && next().onTurnGroup(uri); }
  bool onTurnGroupEnd() override { return closeGroup() && next().onTurnGroupEnd(); }

  bool onToolpathEntityIndex(const ToolpathEntityIndex& index) override {
    return countIfOpen() && next().onToolpathEntityIndex(index);
  }
  bool onProgress(std::uint64_t done, std::uint64_t total) override {
    return countIfOpen() && next().onProgress(done, total);
  }
  bool onToolChange() override { return countIfOpen() && next().onToolChange(); }
  bool onBreak() override { return countIfOpen() && next().onBreak(); }
  bool onDwell(double time) override;
  bool onSpindleSpeed(double speed) override;
  bool onCommand(unsigned command) override { return countIfOpen() && next().onCommand(command); }
  bool onExpandOpen() override { return countIfOpen() && next().onExpandOpen(); }
  bool onExpandClose() override { return countIfOpen() && next().onExpandClose(); }

  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, int value) override { return countEvent() && next().onParameter(name, value); }
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, const char* value) override {
    return countEvent() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, const wchar_t* value) override {
    return countEvent() && next().onParameter(name, value);
  }

 protected:
  bool isOpen() const { return m_open; }
  bool isGroupOpen() const { return m_groupOpen; }

  bool onMove(const ToolpathMove& move) override;

 private:
  bool validateOpen() { return errorIf(!m_open, L"Stream is not open."); }
  bool countIfOpen() { return validateOpen() && countEvent(); }
  bool openGroup(const char* uri, bool needsPosition);
  bool closeGroup();

  bool validateMove(const ToolpathMove& move);
  bool validateFiveAxis(const ToolpathMove& move);
  bool validateCircular(const ToolpathMove& move);
  bool validateFeedrate(const ToolpathMove& move);
  bool validateExtrusion(const ToolpathMove& move);

  bool m_open = false;
  bool m_groupOpen = false;
  bool m_positionKnown = false;
  bool m_multiAxisSeen = false;
  Vector3D m_position;
  int m_numberOfAxes = 0;
};

}  // namespace Tarn
