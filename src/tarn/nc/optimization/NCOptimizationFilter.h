#pragma once

#include <tarn/nc/optimization/CommonOptimizationFilter.h>
#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>

#include <optional>

namespace Tarn {

/// Shortens an NC program by replacing runs of short moves with arcs and longer lines. Set the maximum error first.
///
/// Input and output lie within twice the maximum error of each other, both ways, plus twice the maximum linear error,
/// plus a thousandth of the maximum error for each move merged into the line that it continues. Along smooth curves, as
/// finishing paths run, the ends of the input moves lie within the maximum error of the output, and the output within
/// 1.03 times it of the input. The wider bound is for where an arc ends on its circle, off the input, and what follows
/// starts there.
///
/// Moves are held back until an event arrives that must keep its place among them, which is whatever acts on the
/// machine or structures the program. Comments, line numbers, entity indices, stock, frames and skips pass at once.
///
/// These moves pass through unchanged: all inside a group; five-axis rapids, four-vector moves, extrusions and curves;
/// arcs and circles so huge that the points along them overflow; and, with `getPreserve5D`, all from the first
/// five-axis move with a tool axis to the end of the program. No value leaves that is not finite unless it came so. On
/// the others, FLAG_START_CUTTING and FLAG_END_CUTTING are set anew around each run of cutting moves, and rapids keep
/// only their side of compensation. Nothing is fitted across a FLAG_BREAK, nor across a change of compensation side,
/// and a move that changes the side leaves as it came, the only move of its fit: a compact NC file carries compensation
/// only in the flags of its moves, a fit takes the flags of its last move, and compensation begins (or ends) with the
/// move that changes the side. So neither does a lead-in become compensated, nor a contour lose its side, nor does the
/// move on which compensation begins or ends grow to take in those that follow it.
///
/// A cut stays one cut: whatever empties the buffer inside a cutting run of the input (a spindle, coolant, dwell,
/// parameter, command or pass-through event, a group, a break, a move that passes through, an arc that leaves as it
/// came) puts neither FLAG_END_CUTTING before it nor FLAG_START_CUTTING after it. The output's run ends where the
/// input's does, and also at a section end, a section, a context, a tool, a tool change and the close. A run that
/// the input leaves open up to such an event, and then ends with a rapid, leaves without FLAG_END_CUTTING, as it came.
/// A cut that starts where the one before ends stays a cut of its own. A cutting move that goes nowhere is left out
/// only while a held move of its cut takes its place; otherwise it leaves as a line, so that no cut loses its start or
/// its end.
class TARN_API NCOptimizationFilter : public NCMoveStream<FilterNCStream>, public CommonOptimizationFilter {
 public:
  /// The classes of moves that are kept apart.
  enum Movement : std::uint32_t { MOVE_RAPID = 0, MOVE_NON_CUTTING = 1, MOVE_CUTTING = 2 };

  NCOptimizationFilter() = default;
  explicit NCOptimizationFilter(SafePointer<NCStream> next) : NCMoveStream(next) {}

  /// False with a look-ahead of 0. Sends first what the program before left held without a close, unless the next
  /// stream refused a move of it, and answers false if that is refused.
  bool onOpen() override;
  bool onClose() override;

  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  /// Takes the cutter radius and the corner radius from the section's tool, in the section's unit.
  bool onSection() override;
  bool onSectionEnd() override;

  /// False for a group inside a group, and for an end without a group.
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;

  using NCStream::onParameter;

  bool passThrough(const wchar_t* text) override { return flushBeforeEvent() && next().passThrough(text); }
  bool passThrough(const char* text) override { return flushBeforeEvent() && next().passThrough(text); }
  bool onCommand(Command command) override { return flushBeforeEvent() && next().onCommand(command); }
  bool onMachineCommand(unsigned command) override { return flushBeforeEvent() && next().onMachineCommand(command); }
  bool onCoolant(unsigned coolant, CoolantLevel level) override {
    return flushBeforeEvent() && next().onCoolant(coolant, level);
  }
  bool onSpindleSpeed(double speed) override { return flushBeforeEvent() && next().onSpindleSpeed(speed); }
  bool onRadiusCompensationMode(bool enable) override {
    return flushBeforeEvent() && next().onRadiusCompensationMode(enable);
  }
  bool onRadiusCompensation(Compensation side) override {
    return flushBeforeEvent() && next().onRadiusCompensation(side);
  }
  bool onParameter(const char* name, const Point3D& value) override {
    return flushBeforeEvent() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, double value) override {
    return flushBeforeEvent() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, int value) override {
    return flushBeforeEvent() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, const wchar_t* value) override {
    return flushBeforeEvent() && next().onParameter(name, value);
  }
  bool onParameter(const char* name, const char* value) override {
    return flushBeforeEvent() && next().onParameter(name, value);
  }
  /// A new tool ends the cut.
  bool onToolChange() override { return flush(true) && next().onToolChange(); }
  bool onTurnGroup(const char* uri) override { return flushBeforeEvent() && next().onTurnGroup(uri); }
  bool onTurnGroupEnd() override { return flushBeforeEvent() && next().onTurnGroupEnd(); }
  bool onDwell(double time, unsigned flags) override { return flushBeforeEvent() && next().onDwell(time, flags); }
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override {
    return flushBeforeEvent() && next().onMachineAxisOrdering(ordering);
  }
  bool onMachineAxisValues(const AxisValues& values) override {
    return flushBeforeEvent() && next().onMachineAxisValues(values);
  }

 protected:
  bool onMove(const NCMove& move) override;
  bool dispatchEntity(const Entity& entity, unsigned nextMovement) override;

  /// False while all moves pass through.
  bool isFilteringAllowed() const { return !m_group && !(m_fiveAxisSeen && getPreserve5D()); }

  /// Follows the cutting flags of the input, and tells the class of the feed move that carries these.
  Movement updateCuttingMovement(unsigned flags);

 private:
  /// Empties the engine before something that keeps its place among the moves. `following` is the class of the move
  /// that comes next in the input, as far as it is known: a cut that goes on across the flush is not cut in two.
  bool flushBefore(Movement following);
  /// Before an event that is no move: the cut goes on when the input's cutting run does.
  bool flushBeforeEvent() { return flushBefore(m_cuttingActive ? MOVE_CUTTING : MOVE_NON_CUTTING); }
  /// What a flush before this move tells the held moves of it: that it is a rapid, or whether their cut goes on.
  Movement getFollowing(const NCMove& move, bool cutGoesOn) const;
  /// Whether the latest held move cuts, and so can still take the end of its cut.
  bool holdsCut() const;
  bool dropMove(Entity move);

  bool beginMove(const NCMove& move);
  bool passOn(const NCMove& move);
  bool restoreStart(const NCMove& move);
  bool passOnRapid5D(const NCMove& move);
  Entity takeFeedMove(const NCMove& move, EntityType type);

  bool filterArc(Entity arc);
  bool filterCircle(Entity circle);
  bool filterCircular(const NCMove& move);
  bool isWanted(const Entity& entity, const Helix& helix) const;
  bool outputLines(Entity entity, const Helix& helix, double tolerance);
  bool outputPieces(const Entity& entity, const Helix& helix, unsigned count);

  bool sendEntity(const Entity& entity, unsigned nextMovement);
  unsigned updateCuttingFlags(const Entity& entity, unsigned nextMovement);
  bool dispatchArc(const Entity& arc, const Vector3D& start, unsigned flags);

  NCContext m_context;
  NCTool m_tool;
  bool m_group = false;
  bool m_fiveAxisSeen = false;
  bool m_cuttingActive = false;        // in the input
  bool m_cuttingStartEmitted = false;  // and no end since
  unsigned m_side = 0;                 // the compensation flags of the latest move
  Vector3D m_lastOutputPosition;
  std::optional<Movement> m_flushFollowing;  // while the output stage is flushed before a known move or event
  bool m_outputRefused = false;              // by the next stream, at the latest entity sent
};

}  // namespace Tarn
