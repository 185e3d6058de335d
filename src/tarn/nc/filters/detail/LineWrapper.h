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

  /// No move, line or arc, becomes more chords than this.
  static constexpr std::size_t MAXIMUM_CHORDS = Helix::MAXIMUM_SEGMENTS;

  /// `position` is where the tool is on the unrolled cylinder, if that is known. It follows the chords.
  LineWrapper(std::optional<Vector3D>& position, double inverseRadius, double tolerance)
      : m_position(position), m_inverseRadius(inverseRadius), m_tolerance(tolerance) {}

  /// Calls `send(chord)` for each chord until it answers false. From an unknown position there is a single chord.
  /// Refused, before the first chord, are an end that is not finite and, with a tolerance above 0, a line that would
  /// need more than MAXIMUM_CHORDS chords to keep it. At a tolerance of 0 a line is halved 16 times at most.
  template <typename Send>
  bool lineTo(const Vector3D& end, const Send& send) {
    // Without a tolerance one line stays within the cap however it is halved, so only its end is checked.
    static_assert(std::size_t{1} << MAXIMUM_DEPTH_WITHOUT_TOLERANCE <= MAXIMUM_CHORDS);
    if (m_tolerance > 0 ? !fits([&](const auto& visit) { return visit(end); }) : !isWrappable(end)) {
      return false;
    }
    if (!m_position) {
      return emit(m_position, end, true, send);
    }
    return bisect(*m_position, end, getDepth(), true, send);
  }

  /// Whether lines through the points that `forEachPoint(visit)` visits in turn, from where the tool is, are at most
  /// MAXIMUM_CHORDS chords in all, keep the tolerance if there is one, and end where the points are finite.
  template <typename ForEachPoint>
  bool fits(const ForEachPoint& forEachPoint) const {
    std::optional<Vector3D> position = m_position;
    std::size_t chords = 0;
    const auto count = [&](const Chord&) { return ++chords <= MAXIMUM_CHORDS; };
    return forEachPoint([&](const Vector3D& point) {
      if (!position) {
        return emit(position, point, true, count);
      }
      // With a tolerance no chord is longer than a step, so a long way is refused at once.
      const double way = std::abs(point.y - position->y);
      const double fewest = std::max(way, way * std::abs(m_inverseRadius)) / LONGEST_STEP;
      const bool tooFar = m_tolerance > 0 && !(fewest <= double(MAXIMUM_CHORDS - chords));
      return !tooFar && bisect(*position, point, getDepth(), true, count);
    });
  }

  /// The tolerance for cutting `arc` into chords on the unrolled cylinder, so that once wound the chords stray from the
  /// wound arc no further than the tolerance. Wound at the distance z from the axis, a point that strays by d along the
  /// circumference strays by up to z·d/R, and along the axis or away from it by d.
  double getArcTolerance(const Helix& arc) const {
    const double rise = std::max(std::abs(arc.getC(0).z), std::abs(arc.getC(1).z));
    const double farthest = rise + arc.getMaximumRadius() * std::hypot(arc.getU().z, arc.getV().z);
    return m_tolerance / std::max(1.0, farthest * std::abs(m_inverseRadius));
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

  bool isWrappable(const Vector3D& point) const { return point.isFinite() && wrap(point).first.isFinite(); }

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
