#pragma once

#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// The path of a circular move: an arc, a circle, a helix or a spiral about an axis.
///
/// The centre may lie at any height on the axis, and the normal may have any length. From start to end the angle, the
/// radius and the height each change at a steady rate; the radii may differ, and may be 0.
class TARN_API Helix {
 public:
  /// How the sweep follows from the ends. They coincide when, seen along the axis, less than 1e-9 of arc parts them.
  enum Mode {
    CIRCLE_CCW = 0,         ///< one full turn
    CIRCLE_CW = 1,          ///< one full turn, clockwise
    ARC_CCW = 2,            ///< a sweep in [0, 2π): none when the ends coincide
    ARC_CW = 3,             ///< the same, clockwise
    ARC_OR_CIRCLE_CCW = 4,  ///< a sweep in (0, 2π]: a full turn when the ends coincide
  };

  /// No tolerance, however small, gives more chords than this.
  static constexpr unsigned MAXIMUM_SEGMENTS = 1u << 20;

  Helix(const Vector3D& center, const Vector3D& start, const Vector3D& end, const Vector3D& normal, Mode mode);

  /// The sweep, in radians, is kept and may exceed a turn. A negative one turns clockwise.
  Helix(const Vector3D& center, const Vector3D& start, const Vector3D& end, double sweep, const Vector3D& normal);

  const Vector3D& getStart() const { return m_start; }
  const Vector3D& getEnd() const { return m_end; }

  /// The unit axis about which the path turns counter-clockwise: for a clockwise helix, the given normal reversed.
  const Vector3D& getNormal() const { return m_normal; }
  /// The unit direction from the axis to the start, and the one a quarter turn further on.
  const Vector3D& getU() const { return m_u; }
  const Vector3D& getV() const { return m_v; }

  /// Never negative.
  double getSweep() const { return m_sweep; }
  /// How far the end lies from the start along `getNormal`.
  double getHeight() const { return m_height; }
  double getStartRadius() const { return m_startRadius; }
  double getEndRadius() const { return m_endRadius; }
  double getMaximumRadius() const { return m_startRadius < m_endRadius ? m_endRadius : m_startRadius; }

  double getLength() const;
  double getLength2() const { return Math::square(getLength()); }

  /// The point after the fraction `t` of the sweep: exactly the start at 0 and exactly the end at 1.
  Vector3D getP(double t) const;
  /// The point of the axis at the height of `getP(t)`.
  Vector3D getC(double t) const { return m_center + m_normal * (m_height * t); }

  /// The unit tangents; zero for a path without length.
  Vector3D getStartDirection() const { return getDirection(0); }
  Vector3D getEndDirection() const { return getDirection(1); }

  /// How many equal chords stay within `tolerance` of the path: from 1 to MAXIMUM_SEGMENTS, and none longer than a half
  /// turn. A tolerance of 0, below 0 or NaN gives one chord for each degree of sweep, rounded up.
  unsigned getNumberOfSegments(double tolerance) const;
  /// Whether `getNumberOfSegments` meets the tolerance, or gives a chord for each degree, rather than stopping at
  /// MAXIMUM_SEGMENTS short of it.
  bool hasEnoughSegments(double tolerance) const;

 private:
  double getSegmentsWanted(double tolerance) const;
  double getRadiusAt(double t) const { return m_startRadius + (m_endRadius - m_startRadius) * t; }
  Vector3D getDirection(double t) const;

  Vector3D m_start;
  Vector3D m_end;
  Vector3D m_normal;
  Vector3D m_center;  // at the height of the start
  Vector3D m_u;
  Vector3D m_v;
  double m_startRadius;
  double m_endRadius;
  double m_height;
  double m_sweep;
};

}  // namespace Tarn
