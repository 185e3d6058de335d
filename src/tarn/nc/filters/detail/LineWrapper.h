#pragma once

#include <tarn/nc/values/WrappingUtil.h>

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

  /// `position` is where the tool is on the unrolled cylinder, if that is known. It follows the chords.
  LineWrapper(std::optional<Vector3D>& position, double inverseRadius, double tolerance)
      : m_position(position), m_inverseRadius(inverseRadius), m_tolerance(tolerance) {}

  /// Calls `send(chord)` for each chord until it answers false. From an unknown position there is a single chord.
  /// An end that is not finite is refused.
  template <typename Send>
  bool lineTo(const Vector3D& end, const Send& send) {
    return bisect(end, m_tolerance == 0 ? MAXIMUM_DEPTH_WITHOUT_TOLERANCE : MAXIMUM_DEPTH, true, send);
  }

 private:
  static constexpr unsigned MAXIMUM_DEPTH = 20;
  static constexpr unsigned MAXIMUM_DEPTH_WITHOUT_TOLERANCE = 16;

  /// Limits both the way along the circumference and the angle of one chord.
  static constexpr double LONGEST_STEP = Math::HALF_PI;

  /// A spiral strays furthest beside the middle of a chord: over a quarter turn, up to 0.13% further than at it.
  static constexpr double SPIRAL_MARGIN = 0.998;

  template <typename Send>
  bool bisect(const Vector3D& end, unsigned depthLeft, bool last, const Send& send) {
    if (!end.isFinite()) {
      return false;
    }
    const auto [wrappedEnd, toolAxis] = wrap(end);
    if (!wrappedEnd.isFinite()) {
      return false;
    }
    if (m_position && depthLeft > 0 && needsSplit(*m_position, end, wrappedEnd)) {
      return bisect((*m_position + end) / 2, depthLeft - 1, false, send) && bisect(end, depthLeft - 1, last, send);
    }
    m_position = end;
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
