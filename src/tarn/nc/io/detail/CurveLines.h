#pragma once

// Splines and Bézier curves as the straight lines of a format that has no place for curves, and extrusions as the
// paths of a format that has no place for them.
//
// Both are cubics from the tool's position to their end. A Bézier curve is steered by its two points. A spline passes
// through its two points, at a third and at two thirds of its parameter. The lines end at points of the curve, the
// last one exactly at its end, and no point of a line lies further from the curve than the tolerance, nor any point of
// the curve further from the lines.

#include <tarn/nc/stream/NCMove.h>
#include <tarn/utils/math/Helix.h>

#include <algorithm>
#include <cmath>

namespace Tarn::detail::CurveLines {

/// The line or arc of an extrusion move, without its extrusion.
inline NCMove getPath(const NCMove& extrusion) {
  const auto kind = [&] {
    switch (extrusion.kind) {
      case NCMove::CW_ARC_EXTRUDE: return NCMove::CW_ARC;
      case NCMove::CCW_ARC_EXTRUDE: return NCMove::CCW_ARC;
      case NCMove::CIRCULAR_EXTRUDE: return NCMove::CIRCULAR;
      default: return NCMove::LINEAR;
    }
  };
  NCMove path = extrusion;
  path.kind = kind();
  path.extrusion = 0;
  return path;
}

/// a + b t + c t² + d t³ for t from 0 to 1.
struct Cubic {
  Vector3D a;
  Vector3D b;
  Vector3D c;
  Vector3D d;

  Vector3D at(double t) const { return a + (b + (c + d * t) * t) * t; }

  /// The largest curvature vector along the curve: the second derivative is linear in t, so it is largest at an end.
  double getMaximumBend() const { return std::max((c * 2).getModulus(), (c * 2 + d * 6).getModulus()); }
};

inline Cubic getCubic(const NCMove& curve, const Vector3D& start) {
  const Vector3D &p0 = start, &p1 = curve.first, &p2 = curve.second, &p3 = curve.end;
  if (curve.kind == NCMove::BEZIER) {
    return {p0, (p1 - p0) * 3, (p0 - p1 * 2 + p2) * 3, p3 - p0 + (p1 - p2) * 3};
  }
  // The Lagrange polynomial through the four points at t = 0, 1/3, 2/3 and 1.
  return {p0, p0 * -5.5 + p1 * 9 - p2 * 4.5 + p3, p0 * 9 - p1 * 22.5 + p2 * 18 - p3 * 4.5,
          (p0 * -1 + p1 * 3 - p2 * 3 + p3) * 4.5};
}

/// How many lines of equal steps in t keep the tolerance, or 0 for a curve that is not finite, a tolerance that is not
/// positive, and more than `Helix::MAXIMUM_SEGMENTS` lines. A line over a step h strays at most bend h² / 8.
inline unsigned countLines(const Cubic& cubic, double tolerance) {
  const double lines = std::max(1.0, std::ceil(std::sqrt(cubic.getMaximumBend() / (8 * tolerance))));
  const bool finite = std::isfinite(cubic.a.x + cubic.a.y + cubic.a.z + cubic.getMaximumBend());
  return finite && tolerance > 0 && lines <= Helix::MAXIMUM_SEGMENTS ? static_cast<unsigned>(lines) : 0;
}

/// Calls `lineTo(point, first, last)` for each line until it answers false, and answers whether all were taken. A curve
/// that `countLines` refuses calls nothing, and the answer is false.
template <typename LineTo>
bool forEachLine(const NCMove& curve, const Vector3D& start, double tolerance, LineTo lineTo) {
  const Cubic cubic = getCubic(curve, start);
  const unsigned count = countLines(cubic, tolerance);
  for (unsigned i = 1; i <= count; ++i) {
    if (!lineTo(i == count ? curve.end : cubic.at(static_cast<double>(i) / count), i == 1, i == count)) {
      return false;
    }
  }
  return count > 0;
}

/// Writes a curve as lines with its feed and flags: the first keeps the start of a cut, the last its end, and all but
/// the last are marked as interpolated. Either every line `fits` and is written, or none is, and the answer is false.
template <typename Fits, typename Write>
bool writeLines(const NCMove& curve, const Vector3D& start, double tolerance, Fits fits, Write write) {
  const auto asLine = [&](const Vector3D& end, bool first, bool last) {
    return NCMove{
        .kind = NCMove::LINEAR,
        .end = end,
        .feedrate = curve.feedrate,
        .flags = NCStream::getPieceFlags(curve.flags, first, last) | (last ? 0 : NCStream::FLAG_INTERPOLATED)};
  };
  const Vector3D from = start;  // The writer's own position moves with the lines.
  return forEachLine(curve, from, tolerance, [&](auto... line) { return fits(asLine(line...)); }) &&
         forEachLine(curve, from, tolerance, [&](auto... line) { return write(asLine(line...)); });
}

}  // namespace Tarn::detail::CurveLines
