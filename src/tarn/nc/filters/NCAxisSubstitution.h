#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/values/NCContext.h>

#include <optional>

namespace Tarn {

/// Wraps the sections that were programmed on an unrolled cylinder around the Z axis. Others pass unchanged.
///
/// Of an incoming point, x runs along the axis, y along the circumference at the context's substitution radius, and z
/// is the distance from the axis. Lines and arcs leave as chains of short lines, the inner ones with FLAG_INTERPOLATED;
/// the first move of a section leaves in one piece. Refused are a section whose radius is not positive or not finite
/// (as the context's default radius is not), a point that is not finite, and an arc whose start is unknown.
///
/// Five-axis moves, extrusions, splines, Bézier curves and NURBS are NOT wrapped: they pass unchanged.
class TARN_API NCAxisSubstitution : public NCMoveStream<FilterNCStream> {
 public:
  NCAxisSubstitution() = default;
  explicit NCAxisSubstitution(SafePointer<NCStream> next) : NCMoveStream(next) {}

  /// Whether a context goes on as it came, rather than with its axis substitution switched off.
  bool getPreserveContext() const { return m_preserveContext; }
  void setPreserveContext(bool preserve) { m_preserveContext = preserve; }

  /// Kept for the caller; the filter does not use it.
  bool getPreserveOrigin() const { return m_preserveOrigin; }
  void setPreserveOrigin(bool preserve) { m_preserveOrigin = preserve; }

  /// Whether to send five-axis moves, with the tool pointing at the cylinder's axis.
  bool getGenerateMultiAxis() const { return m_generateMultiAxis; }
  void setGenerateMultiAxis(bool generate) { m_generateMultiAxis = generate; }

  /// How far a line may stray from the wrapped path. Set it: at 0, a line becomes up to 65536 lines, however far they
  /// stray, and an arc a chord for each degree, each of them wrapped as a line is. A move that would become more than
  /// `Helix::MAXIMUM_SEGMENTS` lines in all is refused before its first line: at 0 that is already an arc of more than
  /// 16 degrees that goes round the cylinder. Above 0, so is a line or an arc that would need more lines than that to
  /// keep the tolerance. An arc is first cut into chords on the unrolled cylinder, as finely as its farthest point from
  /// the axis asks, which spends the tolerance a second time: its lines stray from the wrapped arc by up to twice the
  /// tolerance. One that would need more than `Helix::MAXIMUM_SEGMENTS` chords is refused too.
  double getTolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  bool onContext(const NCContext& context) override;
  bool onSection() override;

 protected:
  bool onMove(const NCMove& move) override;

 private:
  bool wrapArc(const NCMove& arc);
  bool wrapLine(const NCMove& line);

  bool m_preserveContext = false;
  bool m_preserveOrigin = false;
  bool m_generateMultiAxis = false;
  double m_tolerance = 0;
  NCContext m_receivedContext;
  NCContext m_currentContext;              // of the running section
  std::optional<Vector3D> m_lastPosition;  // unrolled
};

}  // namespace Tarn
