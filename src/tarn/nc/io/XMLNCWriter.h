#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/TextStream.h>

#include <optional>

namespace Tarn {

namespace detail {
class XMLLineBuilder;
}

/// Writes a program as an XML document in UTF-8, one element on each line.
///
/// Coordinates and feeds get six significant digits; those within 1e-9 of zero are written as 0. The document holds
/// no NaN and no infinity, for a NaN written as 0 would be a real position, size or time: an event with one in any
/// number that its element holds answers false and writes nothing of itself, not one line of a tool. That takes in a
/// context with axis substitution whose radius was never set, and so is infinite.
/// Characters that XML cannot hold become U+FFFD.
///
/// The document has NO place for commands, coolant and spindle speed, comments and pass-through texts, the stock,
/// turning groups, skips, toolpath entity indices, the radius compensation events or the movement of a move. Such
/// events write nothing and answer as NCStreamDefaultImpl does.
///
/// Nor has it one for extrusions and curves. An extrusion move is written as its line or arc, without the extrusion. A
/// spline or a Bézier curve is written as lines within `getCurveTolerance` of it, with its feed and flags. The curve
/// is a cubic from the end of the section's move before it: a Bézier curve steered by its two points, or a spline
/// through them at a third and two thirds of its parameter. A curve without a move before it in its section answers
/// false and writes nothing, and so does a NURBS, which the writer cannot evaluate.
/// Of a context and a tool only the chief values are written, of a machine axis only its name, and of a frame no Y
/// axis.
///
/// The writer checks no order: a program that stops early leaves its tags open. Only `onClose` flushes. The stream
/// stays the caller's, to keep alive and to close, and what it throws reaches the caller of the event.
class TARN_API XMLNCWriter : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  /// With `omitMeta` the document holds no date, and is the same each time it is written.
  explicit XMLNCWriter(OutputStream* stream, bool omitMeta = false) : m_text(stream), m_omitMeta(omitMeta) {}

  std::wstring getUri() const { return L"" TARN_PRIMARY_ROOT "nc/format/nci+xml"; }

  /// How far, in the program's unit, the lines written for a curve may stray from it: neither a point of a line from
  /// the curve, nor a point of the curve from the lines, before the rounding of every coordinate. A tolerance that is
  /// not positive, or one that would take more than 2^20 lines, refuses the curve.
  static constexpr double DEFAULT_CURVE_TOLERANCE = 0.001;
  void setCurveTolerance(double tolerance) { m_curveTolerance = tolerance; }
  double getCurveTolerance() const { return m_curveTolerance; }

  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  /// Writes an integer parameter "kind" and then the float parameter, or neither.
  bool onParameter(const char* name, double value, ParameterKind kind) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override { return write("<tool-change/>"); }
  bool onSection() override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override { return write("</group>"); }
  bool onSectionEnd() override { return write("</section>"); }
  bool onDwell(double time, unsigned flags) override;
  bool onLineNumber(unsigned line) override;
  bool onMachineAxisOrdering(const AxisOrdering& ordering) override;
  bool onMachineAxisValues(const AxisValues& values) override;
  bool onFrame(const TaggedFrame& frame) override;
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

  /// The attributes for the start and the end of cutting.
  const char* getStartEndText(unsigned flags) const;
  /// The attribute for the side of radius compensation, where that differs from the move before.
  const char* getRadiusCompensationText(unsigned flags);

 private:
  bool write(std::string_view line);
  /// Writes the lines of an event whose numbers are all finite, and answers whether it has.
  bool write(const detail::XMLLineBuilder& lines);

  TextOutputStream m_text;
  std::string m_line;
  bool m_omitMeta;
  Compensation m_compensation = RADIUS_COMPENSATION_OFF;
  double m_curveTolerance = DEFAULT_CURVE_TOLERANCE;
  /// Where the section's last move ended, which is where a curve starts.
  std::optional<Vector3D> m_position;
};

}  // namespace Tarn
