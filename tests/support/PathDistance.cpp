/*
 * Measures how far two paths lie apart, as the larger of the two farthest distances from one to
 * the other. SampledPath reduces its input to chords, each starting where the last one ended.
 * getFarthestFrom then walks one path and asks a ChordTree for the nearest chord of the other,
 * with steps that may miss the true maximum by up to the resolution.
 */
#include "support/PathDistance.h"

#include <tarn/utils/math/BoundingBox3D.h>

#include <algorithm>

namespace Tarn::Testing {
namespace {

/// Finds the chord nearest to a point, by a binary tree of boxes over the chords in their order.
class ChordTree {
 public:
  struct Nearest {
    double distance2 = Math::INFINITE_VALUE;
    const Line* chord = nullptr;
  };

  // The tree is an array with its root at 1, the children of a node at twice its index and the
  // next, and the chords as the last half. Three chords are nodes 3 to 5, node 2 joins 4 and 5,
  // and node 1 joins 2 and 3. Going backwards fills children before parents. There must be at
  // least one chord, and the vector must outlive the tree.
  explicit ChordTree(const std::vector<Line>& chords) : m_chords(chords), m_boxes(2 * chords.size()) {
    for (std::size_t node = m_boxes.size() - 1; node > 0; --node) {
      if (const Line* chord = getChord(node)) {
        m_boxes[node] = {chord->getBegin(), chord->getEnd()};
      } else {
        m_boxes[node] = m_boxes[2 * node];
        m_boxes[node].expandTo(m_boxes[2 * node + 1]);
      }
    }
  }

  /// Improves on `nearest`, and stops looking once that is near enough.
  void search(const Vector3D& point, double enough2, Nearest& nearest, std::size_t node = 1) const {
    if (const Line* chord = getChord(node)) {
      if (const double distance2 = chord->getSquareSegmentDistance(point); distance2 < nearest.distance2) {
        nearest = {distance2, chord};
      }
      return;
    }
    const std::pair left(getDistance2(2 * node, point), 2 * node);
    const std::pair right(getDistance2(2 * node + 1, point), 2 * node + 1);
    // The nearer box goes first, as what it yields often rules out the other.
    for (const auto& [distance2, child] : {std::min(left, right), std::max(left, right)}) {
      if (distance2 < nearest.distance2 && nearest.distance2 > enough2) {
        search(point, enough2, nearest, child);
      }
    }
  }

 private:
  const Line* getChord(std::size_t node) const {
    return node >= m_chords.size() ? &m_chords[node - m_chords.size()] : nullptr;
  }

  double getDistance2(std::size_t node, const Vector3D& p) const {
    // On each axis at most one of the two is positive outside the box, and inside neither is: for
    // a box from 0 to 2 and p at 5 they are -5 and 3, so the distance is 3.
    const Vector3D below = m_boxes[node].getLower() - p;
    const Vector3D above = p - m_boxes[node].getUpper();
    return Vector3D(std::max({below.x, above.x, 0.0}), std::max({below.y, above.y, 0.0}),
                    std::max({below.z, above.z, 0.0}))
        .getSquareModulus();
  }

  const std::vector<Line>& m_chords;
  std::vector<BoundingBox3D> m_boxes;
};

}  // namespace

void SampledPath::jumpTo(const Vector3D& position) {
  m_position = position;
  // Adds a chord of no length, so that the position counts even if no line follows.
  lineTo(position);
}

void SampledPath::lineTo(const Vector3D& end) {
  m_chords.emplace_back(m_position, end);
  m_position = end;
}

void SampledPath::follow(const Helix& helix) {
  const unsigned count = helix.getNumberOfSegments(m_resolution / 2);
  // Starts at 1 because the current position is taken as the start of the helix. The last
  // parameter is exactly 1.
  for (unsigned i = 1; i <= count; ++i) {
    lineTo(helix.getP(static_cast<double>(i) / count));
  }
}

double SampledPath::getDistanceBothWays(const SampledPath& a, const SampledPath& b) {
  // Two empty paths agree, and an empty one is infinitely far from any other. This also keeps
  // empty paths from ChordTree and front().
  if (a.m_chords.empty() || b.m_chords.empty()) {
    return a.m_chords.size() == b.m_chords.size() ? 0 : Math::INFINITE_VALUE;
  }
  return std::max(a.getFarthestFrom(b), b.getFarthestFrom(a));
}

/// Walks along each chord. A step is as long as is sure to skip no point that is farther than the farthest so far.
double SampledPath::getFarthestFrom(const SampledPath& other) const {
  const ChordTree tree(other.m_chords);
  const Line* hint = &other.m_chords.front();
  double farthest = 0;
  for (const Line& chord : m_chords) {
    const Vector3D direction = (chord.getEnd() - chord.getBegin()).getNormalized();
    const double length = (chord.getEnd() - chord.getBegin()).getModulus();
    // A NaN length would make the loop condition false and pass the chord over as if it matched.
    if (!std::isfinite(length)) {
      return Math::INFINITE_VALUE;
    }
    const auto pointAt = [&](double way) { return chord.getBegin() + direction * std::min(way, length); };
    for (double way = 0; way < length + m_resolution;) {
      // Starting from the chord nearest to the previous point gives a close bound that prunes most
      // of the tree.
      ChordTree::Nearest nearest{hint->getSquareSegmentDistance(pointAt(way)), hint};
      // A point nearer than half of the farthest distance cannot raise it, so its exact nearest
      // chord does not matter.
      tree.search(pointAt(way), Math::square(farthest / 2), nearest);
      hint = nearest.chord;
      farthest = std::max(farthest, std::sqrt(nearest.distance2));

      // Between two points that are near one chord, all points are.
      double step = length - way;
      const double allowed2 = Math::square(farthest + m_resolution);
      // Tries the whole rest of the chord first and halves it until its end is near the same
      // chord.
      while (step > m_resolution && hint->getSquareSegmentDistance(pointAt(way + step)) > allowed2) {
        step /= 2;
      }
      // The added resolution ensures progress. The rest is negative once the way has passed the
      // end, where pointAt stays at the end point.
      way += std::max(step, 0.0) + m_resolution;
    }
  }
  return farthest;
}

}  // namespace Tarn::Testing
