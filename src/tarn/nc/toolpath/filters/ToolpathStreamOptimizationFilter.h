#pragma once

#include <tarn/nc/optimization/CommonOptimizationFilter.h>
#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

/// Shortens a toolpath by replacing runs of short moves with arcs and longer lines. Set the maximum error first.
///
/// Input and output stay as close as CommonOptimizationFilter states. An arc whose ends coincide has no sweep, and is
/// dropped. Contact normals are dropped too, since the points to which they belong may vanish.
///
/// Moves are held back until one of the events declared here comes, spindle speeds and machine axes among them, since
/// they act on the machine. The others pass ahead of held moves.
///
/// Nothing is fitted inside a group or across a break. Five-axis moves, extrusions on the spot and an arc whose start
/// is unknown pass through unchanged. So do lines and arcs that carry a feed, in their place among the others.
///
/// An extrusion is where the extruder stands at the end of the move. Moves are joined only where they lay material as
/// the move that replaces them does, as CommonOptimizationFilter states: rates that differ by a tenth or more are
/// not, nor are moves that lay material with moves that lay none or draw it back. The pieces of an arc that is split
/// or straightened run evenly with its sweep from the extrusion before it to its own. The extrusion before the first
/// is 0, and each toolpath starts where the one before left the extruder: `onOpen` keeps it.
class TARN_API ToolpathStreamOptimizationFilter : public CommonOptimizationFilter,
                                                  public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  explicit ToolpathStreamOptimizationFilter(ToolpathStream* next = nullptr) : ToolpathMoveStream(next) {}

  /// Whether to leave alone the moves that do not cut, and straight extrusions.
  bool getPreserveLinking() const { return m_preserveLinking; }
  void setPreserveLinking(bool preserve) { m_preserveLinking = preserve; }

  bool getSmoothingWarning() const { return false; }

  /// Sends what is still held of the toolpath before, then forgets it. Refused if the next stream refuses a held move.
  bool onOpen() override;
  bool onBreak() override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  bool onContactNormal(const Vector3D&) override { return true; }

  bool onToolChange() override { return flush(true) && next().onToolChange(); }
  bool onDwell(double time) override { return flush(true) && next().onDwell(time); }
  bool onSpindleSpeed(double speed) override { return flush(true) && next().onSpindleSpeed(speed); }
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override {
    return flush(true) && next().onMachineAxisOrdering(ordering);
  }
  bool onMachineAxisValues(const AxisValues& values) override {
    return flush(true) && next().onMachineAxisValues(values);
  }
  bool onToolAxis(const Vector3D& direction) override { return flush(true) && next().onToolAxis(direction); }
  bool onMarking(const NCStream::MarkingFlags& flags) override { return flush(true) && next().onMarking(flags); }
  bool onParameter(const char* name, const Point3D& value) override {
    return flush(true) && next().onParameter(name, value);
  }
  bool onParameter(const char* name, int value) override { return flush(true) && next().onParameter(name, value); }
  bool onParameter(const char* name, double value) override { return flush(true) && next().onParameter(name, value); }
  bool onParameter(const char* name, const char* value) override {
    return flush(true) && next().onParameter(name, value);
  }
  bool onParameter(const char* name, const wchar_t* value) override {
    return flush(true) && next().onParameter(name, value);
  }
  bool onCommand(unsigned command) override { return flush(true) && next().onCommand(command); }
  bool onTurnGroup(const char* uri) override { return flush(true) && next().onTurnGroup(uri); }
  bool onTurnGroupEnd() override { return flush(true) && next().onTurnGroupEnd(); }
  bool onClose() override { return flush(true) && next().onClose(); }

 protected:
  bool onMove(const ToolpathMove& move) override;
  bool dispatchEntity(const Entity& entity, unsigned nextMovement) override;

  bool isFilteringAllowed() const { return !m_group; }

 private:
  bool mustPreserve(const ToolpathMove& move) const;
  bool passOn(const ToolpathMove& move);
  bool restoreStart(const ToolpathMove& arc);
  bool filterArc(const ToolpathMove& arc, double startExtrusion);

  bool dispatchArc(const ToolpathMove& arc, const Helix& helix, double startExtrusion);
  /// Every move leaves through this.
  bool send(const ToolpathMove& move);

  bool m_preserveLinking = false;
  bool m_group = false;
  double m_receivedExtrusion = 0;
  double m_sentExtrusion = 0;
  Vector3D m_previousPosition = Vector3D::getInfinity();  // of the output
};

}  // namespace Tarn
