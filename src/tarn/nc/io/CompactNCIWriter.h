#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/BufferedOutputStream.h>

#include <optional>
#include <vector>

namespace Tarn {

/// Writes a program in the compact NC format, the library's own binary form, for CompactNCIReader to read back.
///
/// Positions, axes, feeds, sweeps and times are rounded to 32-bit floats. Parameters, frames, machine axis values and
/// the dimensions of a cutter stay exact.
///
/// The format has NO place for the radius compensation events, skips, line numbers and toolpath entity indices. Such
/// events write nothing and answer as NCStreamDefaultImpl does. A turning group becomes a plain group, and one of tool
/// nose radius compensation leaves only what is inside it.
///
/// Nor has it a place for curves. A spline or a Bézier curve is written as lines within `getCurveTolerance` of it,
/// with its feed and flags; all lines but the last carry FLAG_INTERPOLATED. The curve is a cubic from the end of the
/// section's move before it: a Bézier curve steered by its two points, or a spline through them at a third and two
/// thirds of its parameter. A curve without a move before it in its section answers false and writes nothing, and so
/// does a NURBS, which the writer cannot evaluate.
///
/// Of a context, the names, the model frame, the tilt and multi-axis modes and the unknown-system flag are lost. Of a
/// tool: outlines and solid models, overall length, tip offset, thread tips, material, limits on steps and ramps,
/// product links, mounting, and an id that is no number (except that of a jet cutter). A jet cutter and a depositing
/// tool also lose their settings: manual tool change, break control, live tool, secondary offsets, maximum spindle
/// speed and jet distance, and a depositing tool its jet diameter.
///
/// The writer checks no order, and of the values only these. A text of more than 131072 bytes or UTF-16 units throws
/// IOException and leaves its record unfinished, and an event with a finite value beyond the range of a 32-bit float
/// answers false and writes nothing: it would read back as infinity. So does an event with NaN or infinity in any of
/// its numbers, which the reader takes for damage; only a context without an axis substitution radius is written with
/// an infinite one. So does a frame whose axes are zero or parallel, which a transform that flattens space leaves and
/// the reader takes for damage too. Nor does it write what its reader refuses as a value out of range: a turning tool
/// whose hand is none of 'L', 'N' and 'R' or whose spindle mode is unknown, a context with an unknown unit,
/// compensation, tool axis, type, feed mode or jet mode, and a coolant level above COOLANT_LEVEL_HIGH answer false and
/// write nothing. Only `onClose` flushes. The stream stays the caller's, to keep alive and to close, and what it throws
/// reaches the caller of the event.
class TARN_API CompactNCIWriter : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  explicit CompactNCIWriter(OutputStream* stream) : m_output(stream) {}

  std::wstring getUri() const;

  /// Writes the contexts that follow as `NCContext::convertWorkViewToWCS` leaves them. Off at first.
  void setMapToWCS(bool value) { m_mapToWCS = value; }

  /// How far, in the program's unit, the lines written for a curve may stray from it: neither a point of a line from
  /// the curve, nor a point of the curve from the lines, before the rounding to 32-bit floats of every position. A
  /// tolerance that is not positive, or one that would take more than 2^20 lines, refuses the curve.
  static constexpr double DEFAULT_CURVE_TOLERANCE = 0.001;
  void setCurveTolerance(double tolerance) { m_curveTolerance = tolerance; }
  double getCurveTolerance() const { return m_curveTolerance; }

  /// A text as the format holds it: a count and UTF-16 units.
  static void writeString(std::wstring_view text, BufferedOutputStream& output);

  using NCStreamDefaultImpl::onParameter;

  bool passThrough(const wchar_t* text) override;
  bool passThrough(const char* text) override;
  bool onComment(const wchar_t* text) override;
  bool onComment(const char* text) override;
  bool onCommand(Command command) override;
  bool onMachineCommand(unsigned command) override;
  bool onCoolant(unsigned coolant, CoolantLevel level) override;
  bool onSpindleSpeed(double speed) override;
  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  /// "nc/parameter/force-tool-change" is not written. Unless it is 0, it marks the contexts up to the next `onSection`.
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
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onFrame(const TaggedFrame& frame) override;
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  BufferedOutputStream m_output;
  bool m_mapToWCS = false;
  bool m_forceToolChange = false;
  double m_curveTolerance = DEFAULT_CURVE_TOLERANCE;
  /// Where the section's last move ended, which is where a curve starts.
  std::optional<Vector3D> m_position;
  /// For each open turning group, innermost last: whether it is left out of the file.
  std::vector<bool> m_skipTurnGroup;
};

}  // namespace Tarn
