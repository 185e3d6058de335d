#pragma once

#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/utils/io/BufferedOutputStream.h>
#include <tarn/utils/math/Matrix3x3.h>

#include <optional>

namespace Tarn {

/// Writes binary cutter-location data: where the tool goes, in 32-bit floats, for CutterLocationDataReader to read.
///
/// A move keeps only its path, so a rapid cannot be told from a cut, a four-vector move keeps only its Z axis, and an
/// extrusion move is its line or arc without the extrusion. A context keeps its unit, compensation and work frame; a
/// tool its unit, diameter, corner radius, taper angle and flute length.
///
/// A spline or a Bézier curve is written as lines within `getCurveTolerance` of it. The curve is a cubic from the end
/// of the section's move before it: a Bézier curve steered by its two points, or a spline through them at a third and
/// two thirds of its parameter. A curve without a move before it in its section answers false and writes nothing, and
/// so does a NURBS, which the writer cannot evaluate.
///
/// Beyond those, sections and parameters, the format has NO place for anything: not for dwells, commands or groups.
/// Such events write nothing and answer as NCStreamDefaultImpl does.
///
/// The writer checks no order and no value, but a text of more than 65536 bytes or UTF-16 units throws IOException
/// and leaves its record unfinished, and an event with a finite value beyond the range of a 32-bit float answers false
/// and writes nothing: it would read back as infinity. So does an event with NaN or infinity in a number that the
/// format holds, which the reader takes for damage. Only `onClose` flushes. The stream stays the caller's, to keep
/// alive and to close, and what it throws reaches the caller of the event.
class TARN_API CutterLocationDataWriter : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  explicit CutterLocationDataWriter(OutputStream* stream) : m_output(stream) {}

  std::wstring getUri() const;

  /// How far, in the program's unit, the lines written for a curve may stray from it: neither a point of a line from
  /// the curve, nor a point of the curve from the lines, before the rounding to 32-bit floats of every position. A
  /// tolerance that is not positive, or one that would take more than 2^20 lines, refuses the curve.
  static constexpr double DEFAULT_CURVE_TOLERANCE = 0.001;
  void setCurveTolerance(double tolerance) { m_curveTolerance = tolerance; }
  double getCurveTolerance() const { return m_curveTolerance; }

  /// Two kinds of parameter that only this format has.
  bool onVectorParameter(const char* name, const Vector3D& value);
  bool onMatrixParameter(const char* name, const Matrix3x3& value);

  using NCStreamDefaultImpl::onParameter;

  bool onOpen() override;
  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onParameter(const char* name, int value) override;
  bool onParameter(const char* name, const wchar_t* value) override;
  bool onParameter(const char* name, const char* value) override;
  bool onContext(const NCContext& context) override;
  bool onTool(const NCTool& tool) override;
  bool onToolChange() override { return true; }
  bool onSection() override;
  bool onSectionEnd() override;
  bool onClose() override;

 protected:
  bool onMove(const NCMove& move) override;

  /// For a derived writer that puts records together itself: the code, then the fields.
  void writeField(std::uint32_t code) { m_output.writeLE(code); }
  void writeUInt32(std::uint32_t value) { m_output.writeLE(value); }
  void writeFloat(float value) { m_output.writeLE(value); }
  void writeString(std::string_view text);
  void writeString(std::wstring_view text);

 private:
  BufferedOutputStream m_output;
  double m_curveTolerance = DEFAULT_CURVE_TOLERANCE;
  /// Where the section's last move ended, which is where a curve starts.
  std::optional<Vector3D> m_position;
};

}  // namespace Tarn
