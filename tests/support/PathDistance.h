#pragma once

#include <tarn/utils/math/Helix.h>
#include <tarn/utils/math/Line.h>

#include <vector>

namespace Tarn::Testing {

/// The track of a tool, as chords, for comparing what goes into a filter with what comes out.
class SampledPath {
 public:
  /// Distances come out right to about twice the `resolution`.
  explicit SampledPath(double resolution) : m_resolution(resolution) {}

  /// Goes there without leaving a track, as at the start and after a break.
  void jumpTo(const Vector3D& position);
  void lineTo(const Vector3D& end);
  /// The helix starts at `getPosition`.
  void follow(const Helix& helix);

  const Vector3D& getPosition() const { return m_position; }

  /// The farthest that any point of either path lies from the other path: a lost move shows, and so does an added one.
  static double getDistanceBothWays(const SampledPath& a, const SampledPath& b);
  /// The farthest that any point of this path lies from the other path.
  double getFarthestFrom(const SampledPath& other) const;

 private:
  double m_resolution;
  Vector3D m_position;
  std::vector<Line> m_chords;
};

}  // namespace Tarn::Testing
