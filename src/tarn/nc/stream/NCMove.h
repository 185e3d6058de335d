#pragma once

#include <tarn/nc/stream/NCStream.h>
#include <tarn/utils/math/Helix.h>

#include <span>

namespace Tarn {

/// Any motion event of NCStream as a value. The fields that its event does not have are zero.
struct TARN_API NCMove {
  /// One for each event. 5D is the five-axis form with a tool axis, ZXN the one with four vectors.
  enum Kind : std::uint8_t {
    RAPID,
    RAPID_5D,
    RAPID_ZXN,
    LINEAR,
    LINEAR_5D,
    LINEAR_ZXN,
    LINEAR_EXTRUDE,
    CW_ARC,
    CCW_ARC,
    CIRCULAR,
    CW_CIRCLE,
    CCW_CIRCLE,
    CW_ARC_EXTRUDE,
    CCW_ARC_EXTRUDE,
    CIRCULAR_EXTRUDE,
    SPLINE,
    BEZIER,
    NURBS,
  };

  Kind kind = RAPID;
  /// For a NURBS, a copy of its last control point.
  Vector3D end;

  Vector3D center;
  Vector3D normal;

  /// The tool axis, or the rotary angles, of a five-axis move.
  Vector3D direction;
  Vector3D xAxis;
  Vector3D contactNormal;

  /// The intermediate points of a spline or a Bézier curve.
  Vector3D first;
  Vector3D second;

  double sweep = 0;
  double feedrate = 0;
  double extrusion = 0;
  unsigned flags = 0;

  /// The arrays of a NURBS stay with the sender, and are valid only during its call.
  std::span<const Vector3D> points;
  std::span<const double> knots;

  bool isRapid() const { return kind <= RAPID_ZXN; }
  /// An arc, a circle or a helix, with or without extrusion.
  bool isCircular() const { return kind >= CW_ARC && kind <= CIRCULAR_EXTRUDE; }
  bool isCurve() const { return kind >= SPLINE; }
  bool isExtrusion() const { return kind == LINEAR_EXTRUDE || (kind >= CW_ARC_EXTRUDE && kind <= CIRCULAR_EXTRUDE); }
  bool isFourVector() const { return kind == RAPID_ZXN || kind == LINEAR_ZXN; }
  bool isFiveAxis() const { return kind == RAPID_5D || kind == LINEAR_5D || isFourVector(); }
  /// False only for a NURBS without control points.
  bool hasEnd() const { return kind != NURBS || !points.empty(); }

  /// The path of a circular move that begins at `start`.
  Helix getHelix(const Vector3D& start) const;

  /// Calls the move's event and returns the answer.
  bool sendTo(NCStream& stream) const;
};

}  // namespace Tarn
