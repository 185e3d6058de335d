#pragma once

#include <tarn/nc/stream/NCMove.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tarn::Testing {

/// The curve from its own definition: de Casteljau's construction for a Bézier curve, and Neville's for the cubic
/// through four points at t = 0, 1/3, 2/3 and 1.
inline Vector3D pointOf(NCMove::Kind kind, const std::array<Vector3D, 4>& p, double t) {
  std::array<Vector3D, 4> q = p;
  for (int level = 1; level < 4; ++level) {
    for (int i = 0; i + level < 4; ++i) {
      if (kind == NCMove::BEZIER) {
        q[i] = q[i] * (1 - t) + q[i + 1] * t;
      } else {
        const double ti = i / 3.0, tj = (i + level) / 3.0;
        q[i] = (q[i] * (tj - t) + q[i + 1] * (t - ti)) / (tj - ti);
      }
    }
  }
  return q[0];
}

inline double distanceToSegment(const Vector3D& point, const Vector3D& a, const Vector3D& b) {
  const Vector3D ab = b - a;
  const double t = std::clamp(Vector3D::dot(point - a, ab) / std::max(ab.getSquareModulus(), 1e-300), 0.0, 1.0);
  return (point - (a + ab * t)).getModulus();
}

/// The farthest that a point of the curve lies from the lines, or a point of the lines from the curve.
inline double getDistanceBothWays(const std::vector<Vector3D>& curve, const std::vector<Vector3D>& lines) {
  double farthest = 0;
  for (const Vector3D& point : curve) {
    double nearest = INFINITY;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      nearest = std::min(nearest, distanceToSegment(point, lines[i - 1], lines[i]));
    }
    farthest = std::max(farthest, nearest);
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    for (int k = 0; k <= 16; ++k) {
      const Vector3D point = lines[i - 1] + (lines[i] - lines[i - 1]) * (k / 16.0);
      double nearest = INFINITY;
      for (std::size_t j = 1; j < curve.size(); ++j) {
        nearest = std::min(nearest, distanceToSegment(point, curve[j - 1], curve[j]));
      }
      farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

/// The curve of `kind` through or by `points`, closely sampled.
inline std::vector<Vector3D> sampleCurve(NCMove::Kind kind, const std::array<Vector3D, 4>& points) {
  std::vector<Vector3D> samples;
  for (int i = 0; i <= 4000; ++i) {
    samples.push_back(pointOf(kind, points, i / 4000.0));
  }
  return samples;
}

}  // namespace Tarn::Testing
