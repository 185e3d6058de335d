#pragma once

#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

namespace Tarn {

/// Wraps a toolpath that was programmed on an unrolled cylinder around the Z axis.
///
/// Of an incoming point, x runs along the axis, y along the circumference at the given radius, and z is the distance
/// from the axis. Lines and arcs leave as chains of short lines. The first move, and the one after a break, leave in
/// one piece. A point that is not finite, and an arc whose start is unknown, are refused.
///
/// Five-axis moves, extrusions, tool axes and contact normals are NOT wrapped: they pass unchanged.
class TARN_API ToolpathAxisSubstitution : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  ToolpathAxisSubstitution() = default;
  explicit ToolpathAxisSubstitution(SafePointer<ToolpathStream> next) : ToolpathMoveStream(next) {}

  /// Switches wrapping on, for good. Until then every event passes unchanged. With a radius that is infinite, not a
  /// number, 0, negative or too small to invert, every line and arc is refused: an infinite one would put all points
  /// at angle 0, and a negative one would mirror them.
  void setAxisSubstitution(double radius);
  bool isAxisSubstitution() const { return m_inverseRadius.has_value(); }

  /// How far the middle of a line may lie from the wrapped path. Set it: at 0, a line becomes up to 65536 lines,
  /// however far they stray, and an arc a chord for each degree, each of them wrapped as a line is. A move that would
  /// become more than `Helix::MAXIMUM_SEGMENTS` lines in all is refused before its first line: at 0 that is already an
  /// arc of more than 16 degrees that goes round the cylinder. Above 0, so is a line or an arc that would need more
  /// lines than that to keep the tolerance. An arc is first cut into chords on the unrolled cylinder, as finely as its
  /// farthest point from the axis asks, which spends the tolerance a second time: its lines stray from the wrapped arc
  /// by up to twice the tolerance.
  double getTolerance() const { return m_tolerance; }
  void setTolerance(double tolerance) { m_tolerance = tolerance; }

  /// Whether to send five-axis moves, with the tool pointing at the cylinder's axis.
  bool getGenerateMultiAxis() const { return m_generateMultiAxis; }
  void setGenerateMultiAxis(bool generate) { m_generateMultiAxis = generate; }

  bool onOpen() override;
  bool onBreak() override;
  bool onToolAxis(const Vector3D& direction) override;
  bool onContactNormal(const Vector3D& direction) override;

 protected:
  bool onMove(const ToolpathMove& move) override;

 private:
  bool wrapArc(const ToolpathMove& arc);
  /// `move` gives the feed and the movement.
  bool wrapLine(const ToolpathMove& move, const Vector3D& target);

  std::optional<double> m_inverseRadius;
  double m_tolerance = 0;
  bool m_generateMultiAxis = false;
  std::optional<Vector3D> m_lastPosition;  // unrolled
};

}  // namespace Tarn
