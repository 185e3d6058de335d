#pragma once

#include <tarn/nc/values/WrappingUtil.h>
#include <tarn/utils/math/Helix.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace Tarn {

/// Winds straight moves on an unrolled cylinder onto it, halving them until the chords follow the wound path.
class LineWrapper {
 public:
  struct Chord {
    Vector3D end;
    Vector3D toolAxis;
    /// Whether it ends where the move does.
    bool last;
  };

  /// No move, line or arc, becomes more chords than this while there is a tolerance.
  static constexpr std::size_t MAXIMUM_CHORDS = Helix::MAXIMUM_SEGMENTS;

  /// `position` is where the tool is on the unrolled cylinder, if that is known. It follows the chords.
  LineWrapper(std::optional<Vector3D>& position, double inverseRadius, double tolerance)
      : m_position(position), m_inverseRadius(inverseRadius), m_tolerance(tolerance) {}

  /// Calls `send(chord)` for each chord until it answers false. From an unknown position there is a single chord.
  /// Refused, before the first chord, are an end that is not finite and, with a tolerance above 0, a line that would
  /// need more than MAXIMUM_CHORDS chords to keep it. At a tolerance of 0 a line is halved 16 times at most.
  template <typename Send>
  bool lineTo(const Vector3D& end, const Send& send) {
    const auto throughEnd = [&](const auto& visit) { return visit(end); };
    if (!fits(throughEnd)) {
      return false;
    }
    if (!m_position) {
      return emit(m_position, end, true, send);
    }
    return bisect(*m_position, end, getDepth(), true, send);
  }

  /// Whether lines through the points that `forEachPoint(visit)` visits in turn, from where the tool is, keep the
  /// tolerance with at most MAXIMUM_CHORDS chords in all, and end where the points are finite. Always so at a
  /// tolerance of 0, but for points that are not finite.
  template <typename ForEachPoint>
  bool fits(const ForEachPoint& forEachPoint) const {
    if (!(m_tolerance > 0)) {
      return forEachPoint([&](const Vector3D& point) { return point.isFinite() && wrap(point).first.isFinite(); });
    }
    std::optional<Vector3D> position = m_position;
    std::size_t chords = 0;
    const auto count = [&](const Chord&) { return ++chords <= MAXIMUM_CHORDS; };
    return forEachPoint([&](const Vector3D& point) {
      if (!position) {
        return emit(position, point, true, count);
      }
      // No chord is longer than a step, so a long way is refused at once.
      const double way = std::abs(point.y - position->y);
      const double fewest = std::max(way, way * std::abs(m_inverseRadius)) / LONGEST_STEP;
      return fewest <= double(MAXIMUM_CHORDS - chords) && bisect(*position, point, getDepth(), true, count);
    });
  }

 private:
  static constexpr unsigned MAXIMUM_DEPTH = 64;
  static constexpr unsigned MAXIMUM_DEPTH_WITHOUT_TOLERANCE = 16;

  /// Limits both the way along the circumference and the angle of one chord.
  static constexpr double LONGEST_STEP = Math::HALF_PI;

  /// A spiral strays furthest beside the middle of a chord: over a quarter turn, up to 0.13% further than at it.
  static constexpr double SPIRAL_MARGIN = 0.998;

  unsigned getDepth() const { return m_tolerance > 0 ? MAXIMUM_DEPTH : MAXIMUM_DEPTH_WITHOUT_TOLERANCE; }

  /// Without a tolerance the halving stops at the last depth; with one, a line that still strays there is refused.
  template <typename Send>
  bool bisect(Vector3D& position, const Vector3D& end, unsigned depthLeft, bool last, const Send& send) const {
    const auto [wrappedEnd, toolAxis] = wrap(end);
    if (!end.isFinite() || !wrappedEnd.isFinite()) {
      return false;
    }
    if (needsSplit(position, end, wrappedEnd)) {
      if (depthLeft > 0) {
        const Vector3D middle = (position + end) / 2;
        return bisect(position, middle, depthLeft - 1, false, send) && bisect(position, end, depthLeft - 1, last, send);
      }
      if (m_tolerance > 0) {
        return false;
      }
    }
    position = end;
    return send(Chord{wrappedEnd, toolAxis, last});
  }

  template <typename Position, typename Send>
  bool emit(Position& position, const Vector3D& end, bool last, const Send& send) const {
    const auto [wrappedEnd, toolAxis] = wrap(end);
    if (!end.isFinite() || !wrappedEnd.isFinite()) {
      return false;
    }
    position = end;
    return send(Chord{wrappedEnd, toolAxis, last});
  }

  bool needsSplit(const Vector3D& start, const Vector3D& end, const Vector3D& wrappedEnd) const {
    // After an even number of turns the middle of the chord lies on the path too, and would hide them.
    const double way = end.y - start.y;
    if (std::abs(way) > LONGEST_STEP || std::abs(way * m_inverseRadius) > LONGEST_STEP) {
      return true;
    }
    const Vector3D middleOfChord = (wrappedEnd + wrap(start).first) / 2;
    const double tolerance = start.z == end.z ? m_tolerance : m_tolerance * SPIRAL_MARGIN;
    return !Vector3D::approximatelyEqual(middleOfChord, wrap((start + end) / 2).first, tolerance);
  }

  std::pair<Vector3D, Vector3D> wrap(const Vector3D& point) const {
    return WrappingUtil::cylindricalToRectangular(point, m_inverseRadius);
  }

  std::optional<Vector3D>& m_position;
  double m_inverseRadius;
  double m_tolerance;
};

}  // namespace Tarn
