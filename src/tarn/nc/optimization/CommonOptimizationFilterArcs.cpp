// The search for the longest arc that the look-ahead buffer starts with.

#include <tarn/nc/optimization/CommonOptimizationFilter.h>
#include <tarn/nc/optimization/detail/ArcPlane.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Line.h>
#include <tarn/utils/math/Line2D.h>

#include <algorithm>
#include <optional>
#include <span>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TARN_SSE2 1
#else
#define TARN_SSE2 0
#endif

namespace Tarn {
namespace {

constexpr unsigned FEWEST_MOVES_TO_SEARCH = 3;
constexpr unsigned FEWEST_MOVES_TO_REPLACE = 4;

constexpr unsigned FIT_ITERATIONS = 20;
/// The most points that one fit takes.
constexpr unsigned FIT_SAMPLE = 16;
constexpr double FIT_TOLERANCE = 0.05;  // of the maximum error

/// The free search bears this many failures in a row before the first candidate that fits, the search with a given
/// radius this many in all.
constexpr unsigned FREE_SEARCH_FAILURES = 5;
/// Past the longest candidate that fits, the free search tries this many longer ones before it gives up.
constexpr unsigned LONGER_TRIES = 2;
constexpr unsigned EXACT_SEARCH_FAILURES = 1;
/// An arc that does not lay material as its moves do is shortened one move at a time, but in no more than about
/// this many steps for each halving of its length.
constexpr unsigned SHORTENING_STEPS = 32;

/// A given radius is either met closely or not the right one: the points' distances from it count this many times.
constexpr double EXACT_RADIUS_WEIGHT = 100;

/// A rejected search over fewer moves than this is cheap enough to repeat.
constexpr unsigned LONG_STRETCH = 32;
constexpr unsigned MANY_FITS = 64;

constexpr unsigned FLAT_X = 1, FLAT_Y = 2, FLAT_Z = 4;

/// The square of the longest move that can be part of a fitted arc: 1000 errors but at most 5, and at least 10 errors.
double getMaximumArcSegmentLength2(double error2) { return std::max(std::min(1e6 * error2, 25.0), 100 * error2); }

/// The angle, positive counter-clockwise, that the points travel about a centre. None when they ever turn back.
std::optional<double> getTravel(std::span<const Vector2D> points, const Vector2D& centre) {
  double turn = 0;
  double angleSum = 0;
  // Angles are taken from an anchor that moves on once it is a quarter turn behind, which spares one for each point.
  Vector2D anchor = points.front() - centre;
  Vector2D from = anchor;
  for (const Vector2D& point : points.subspan(1)) {
    const Vector2D to = point - centre;
    const double cross = Vector2D::cross(from, to - from);
    if (cross * turn < 0) {
      return std::nullopt;
    }
    turn += cross;
    if (Vector2D::dot(anchor, to) < 0 || Vector2D::dot(from, to) < 0) {
      angleSum += Vector2D::getAngle(anchor, from) + Vector2D::getAngle(from, to);
      anchor = to;
    }
    from = to;
  }
  return angleSum + Vector2D::getAngle(anchor, from);
}

}  // namespace

/// One search in one plane. Its points are the current position and the ends of the buffered moves; a candidate is a
/// circle for the first few of them.
class CommonOptimizationFilter::ArcSearch {
 public:
  ArcSearch(CommonOptimizationFilter& filter, const ArcPlane& plane, double longestStep2, unsigned& reach)
      : m_filter(filter),
        m_plane(plane),
        m_points(filter.m_points),
        m_height(plane.getHeight(filter.m_currentPosition)),
        m_longestStep2(longestStep2),
        m_reach(reach) {
    m_points.assign(1, plane.project(filter.m_currentPosition));
  }

  /// Finds the shortest candidate that fits, leaps ahead from it as far as the points stay near its circle, and then
  /// narrows down to the longest that fits. A few longer ones are tried after that, since noise can make a candidate
  /// miss where a longer one fits.
  Result fitArc() {
    Candidate best;
    unsigned failures = 0;
    for (unsigned size = 3; best.size == 0 && failures <= FREE_SEARCH_FAILURES && hasPoints(size);
         size += getStride(size)) {
      countFailure(tryFit(size, best), failures);
    }
    while (best.size > 0) {
      const unsigned missed = extend(best);
      if (missed == 0) {
        break;
      }
      narrow(best, missed);
      const unsigned reached = best.size;
      failures = 0;
      for (unsigned size = missed + 1; best.size == reached && failures < LONGER_TRIES && hasPoints(size);
           size += getStride(size)) {
        countFailure(tryFit(size, best), failures);
      }
      if (best.size == reached) {
        break;
      }
    }
    return replaceByArc(keepDeposit(m_longestAllowed, [&](unsigned size) {
      Candidate shorter;
      return tryFit(size, shorter) == FITS && m_filter.isRadiusAllowed(shorter.circle.getRadius())
                 ? std::optional(shorter)
                 : std::nullopt;
    }));
  }

  Result fitExactArc(double radius) {
    if (!m_filter.isRadiusAllowed(radius)) {
      return RESULT_NO_ARC;
    }
    Candidate best;
    unsigned failures = 0;
    for (unsigned size = 3; failures <= EXACT_SEARCH_FAILURES && hasPoints(size); ++size) {
      if (const std::optional<Candidate> candidate = getExactCandidate(size, radius)) {
        best = *candidate;
        continue;
      }
      ++failures;
    }
    return replaceByArc(keepDeposit(best, [&](unsigned size) { return getExactCandidate(size, radius); }));
  }

 private:
  struct Candidate {
    Circle2D circle;
    unsigned size = 0;
  };

  enum Verdict { FITS, MISSES, LINE_IS_CLOSER };

  Entity& getLastMove(const Candidate& candidate) const { return m_filter.at(candidate.size - 2); }

  /// The circle of the given radius through the first point and the last, with the centre on the right, if the points
  /// up to the last stay near it.
  std::optional<Candidate> getExactCandidate(unsigned size, double radius) const {
    const Vector2D chord = m_points[size - 1] - m_points[0];
    const double height2 = radius * radius - chord.getSquareModulus() / 4;
    if (!chord.isProper() || height2 < 0) {
      return std::nullopt;
    }
    const Vector2D centre = m_points[0] + chord / 2 - chord.getLeftNormal().getNormalized() * std::sqrt(height2);
    const Candidate candidate{{centre, radius}, size};
    return getArcError2(candidate, EXACT_RADIUS_WEIGHT) <= m_filter.getMaximumError2() ? std::optional(candidate)
                                                                                       : std::nullopt;
  }

  /// The candidate found by the shape alone, if its arc lays material as the moves do; else a shorter one that `fitsAt`
  /// finds that does, or none. Searching by the shape alone first keeps every arc that lays alike as it is, and a
  /// shorter run may lay less evenly than the whole. Beyond a few, sizes are tried in steps.
  template <typename Fit>
  Candidate keepDeposit(const Candidate& found, const Fit& fitsAt) {
    const unsigned alike = getLongestAlike(found);
    if (found.size <= FEWEST_MOVES_TO_REPLACE || alike == found.size) {
      return found;
    }
    // The circle of fewer points lies a little elsewhere, so the search starts where this one would lay alike.
    for (unsigned size = alike; size > FEWEST_MOVES_TO_REPLACE;
         size -= std::min(size - FEWEST_MOVES_TO_REPLACE, std::max(1u, size / SHORTENING_STEPS))) {
      if (const std::optional<Candidate> shorter = fitsAt(size); shorter && getLongestAlike(*shorter) == size) {
        return *shorter;
      }
    }
    return {};
  }

  /// Along a noisy line fits succeed and fail by chance, which can keep a search going point by point for thousands.
  unsigned getStride(unsigned size) const {
    return m_fits > MANY_FITS && m_filter.isStraight(size - 1) ? 1 + size / 8 : 1;
  }

  /// Gathers points only as they are asked for: most searches end after a few of the thousands buffered.
  bool hasPoints(unsigned size) {
    while (m_points.size() < size && !m_exhausted) {
      m_exhausted = !gatherPoint();
    }
    return m_points.size() >= size;
  }

  bool gatherPoint() {
    const auto index = static_cast<unsigned>(m_points.size() - 1);
    if (index == m_filter.m_count) {
      return false;
    }
    const Entity& move = m_filter.at(index);
    const double offPlane = std::abs(m_plane.getHeight(move.end) - m_height);
    if (move.type != m_filter.at(0).type || !(offPlane <= m_filter.getMaximumPlaneError())) {
      return false;
    }
    const Vector2D point = m_plane.project(move.end);
    m_endsAtLongStep = (point - m_points.back()).getSquareModulus() > m_longestStep2;
    if (!m_endsAtLongStep) {
      m_points.push_back(point);
    }
    return !m_endsAtLongStep;
  }

  static void countFailure(Verdict verdict, unsigned& failures) {
    if (verdict != FITS) {
      failures = verdict == LINE_IS_CLOSER ? 1 : failures + 1;
    }
  }

  /// Fits the first `size` points and, if they fit, makes that the best candidate. A radius that is not allowed counts
  /// as fitting, since more points may bring it within the limits.
  Verdict tryFit(unsigned size, Candidate& best) {
    ++m_fits;
    m_reach = std::max(m_reach, size - 1);
    // Before a long move the arc must meet its end, or that move would be tilted over all its length.
    const bool fixedEnds = !hasPoints(size + 1) && m_endsAtLongStep;
    const Candidate candidate{m_filter.fitPointsToCircle(m_points.data(), size, fixedEnds), size};
    const double radius = candidate.circle.getRadius();
    const double error2 = m_filter.isRadiusAllowed(radius) ? getArcError2(candidate, 1) : 0;
    if (!(radius > 0 && error2 <= m_filter.getMaximumError2())) {
      return MISSES;
    }
    const Entity& last = getLastMove(candidate);
    if (radius > m_filter.m_maximumRadius / 4 &&
        error2 > m_filter.getLineError2(&last, m_filter.m_currentPosition, last.end)) {
      return LINE_IS_CLOSER;
    }
    best = candidate;
    if (m_filter.isRadiusAllowed(radius)) {
      m_longestAllowed = candidate;
    }
    return FITS;
  }

  /// Takes in more points as long as they fit, twice as many each time, and at least all that lie near the circle.
  /// Returns the size that missed, or 0 when all points fit.
  unsigned extend(Candidate& best) {
    unsigned step = 1;
    while (hasPoints(best.size + 1)) {
      unsigned size = best.size;
      while (size < best.size + step && hasPoints(size + 1)) {
        ++size;
      }
      while (hasPoints(size + 1) &&
             Math::square(getDistance(best.circle, m_points[size])) <= 2 * m_filter.getMaximumError2()) {
        ++size;
      }
      if (tryFit(size, best) != FITS) {
        return size;
      }
      step *= 2;
    }
    return 0;
  }

  /// The longest candidate that fits, between the best and one that missed, by halving the gap.
  void narrow(Candidate& best, unsigned missed) {
    unsigned low = best.size;
    while (missed - low > 1) {
      const unsigned middle = low + (missed - low) / 2;
      (tryFit(middle, best) == FITS ? low : missed) = middle;
    }
  }

  /// The most of the candidate's first points whose arc on its circle lays material as their moves do: all of them
  /// where the moves do not extrude. Along the arc the extruder runs evenly with the sweep. No arc of more points can,
  /// once the moves change their sense or no rate is left that keeps every joint.
  unsigned getLongestAlike(const Candidate& candidate) const {
    if (m_filter.at(0).type != MOTION_LINEAR_EXTRUDE) {
      return candidate.size;
    }
    Deposit deposit = m_filter.at(0).deposit;
    const Vector2D& centre = candidate.circle.getCenter();
    double previous = deposit.before;
    double travel = 0;
    unsigned longest = 1;
    for (unsigned i = 1; i < candidate.size; ++i) {
      const Entity& move = m_filter.at(i - 1);
      const Vector2D from = m_points[i - 1] - centre;
      const Vector2D to = m_points[i] - centre;
      travel += std::atan2(Vector2D::cross(from, to), Vector2D::dot(from, to));
      if (!deposit.continuesWith(previous, move.extrusion)) {
        break;
      }
      if (deposit.admits(std::abs(travel), move.extrusion)) {
        longest = i + 1;
      }
      deposit.addJoint(std::abs(travel), move.extrusion);
      if (deposit.lowestRate > deposit.highestRate) {
        break;
      }
      previous = move.extrusion;
    }
    return longest;
  }

  static double getDistance(const Circle2D& circle, const Vector2D& point) {
    return std::abs((point - circle.getCenter()).getModulus() - circle.getRadius());
  }

  /// The square of the farthest that the moves stray from the circle, at their ends or in between. Infinite as soon as
  /// that is known to be too far.
  double getArcError2(const Candidate& candidate, double endWeight) const {
    const Circle2D& circle = candidate.circle;
    const double limit = m_filter.m_maximumError;
    double error = getDistance(circle, m_points[candidate.size - 1]);
    // How far point i strays, and how far inside the circle its chord from the point before reaches, if at all.
    const auto take = [&](double pointError, bool hasChordError, double chordError) {
      error = std::max(error, pointError);
      if (hasChordError) {
        error = std::max(error, chordError);
      }
    };
    unsigned i = 1;
#if TARN_SSE2
    // Two points at a time, with exactly the operations of the loop below: most of the time goes into their square
    // roots and divisions, which the hardware does two at once. They are taken in order, as far as the error allows.
    const Vector2D& c = circle.getCenter();
    const __m128d centerX = _mm_set1_pd(c.x), centerY = _mm_set1_pd(c.y), radius = _mm_set1_pd(circle.getRadius());
    const __m128d weight = _mm_set1_pd(endWeight), zero = _mm_setzero_pd(), one = _mm_set1_pd(1);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    for (; i + 1 < candidate.size && error <= limit; i += 2) {
      const __m128d a = _mm_loadu_pd(&m_points[i - 1].x), b = _mm_loadu_pd(&m_points[i].x);
      const __m128d e = _mm_loadu_pd(&m_points[i + 1].x);
      const __m128d fromX = _mm_unpacklo_pd(a, b), fromY = _mm_unpackhi_pd(a, b);
      const __m128d toX = _mm_unpacklo_pd(b, e), toY = _mm_unpackhi_pd(b, e);
      const __m128d offsetX = _mm_sub_pd(toX, centerX), offsetY = _mm_sub_pd(toY, centerY);
      const __m128d distance = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(offsetX, offsetX), _mm_mul_pd(offsetY, offsetY)));
      const __m128d pointError = _mm_mul_pd(_mm_and_pd(_mm_sub_pd(distance, radius), magnitude), weight);
      const __m128d chordX = _mm_sub_pd(toX, fromX), chordY = _mm_sub_pd(toY, fromY);
      const __m128d length2 = _mm_add_pd(_mm_mul_pd(chordX, chordX), _mm_mul_pd(chordY, chordY));
      const __m128d along =
          _mm_add_pd(_mm_mul_pd(_mm_sub_pd(centerX, fromX), chordX), _mm_mul_pd(_mm_sub_pd(centerY, fromY), chordY));
      const __m128d u = _mm_andnot_pd(_mm_cmpeq_pd(length2, zero), _mm_div_pd(along, length2));
      const __m128d within = _mm_and_pd(_mm_cmple_pd(zero, u), _mm_cmple_pd(u, one));
      const __m128d footX = _mm_sub_pd(_mm_add_pd(fromX, _mm_mul_pd(chordX, u)), centerX);
      const __m128d footY = _mm_sub_pd(_mm_add_pd(fromY, _mm_mul_pd(chordY, u)), centerY);
      const __m128d chordError =
          _mm_sub_pd(radius, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(footX, footX), _mm_mul_pd(footY, footY))));
      double pointErrors[2], chordErrors[2];
      _mm_storeu_pd(pointErrors, pointError);
      _mm_storeu_pd(chordErrors, chordError);
      const int withinMask = _mm_movemask_pd(within);
      take(pointErrors[0], (withinMask & 1) != 0, chordErrors[0]);
      if (error <= limit) {
        take(pointErrors[1], (withinMask & 2) != 0, chordErrors[1]);
      }
    }
#endif
    for (; i < candidate.size && error <= limit; ++i) {
      const Line2D chord(m_points[i - 1], m_points[i]);
      const double u = chord.getProjectionU(circle.getCenter());
      take(getDistance(circle, m_points[i]) * endWeight, 0 <= u && u <= 1,
           circle.getRadius() - (chord.getPosition(u) - circle.getCenter()).getModulus());
    }
    return error <= limit ? error * error : Math::INFINITE_VALUE;
  }

  /// Outputs one arc for the candidate's moves, unless they turn back or the arc is too small to be worth it.
  Result replaceByArc(const Candidate& candidate) {
    if (candidate.size <= FEWEST_MOVES_TO_REPLACE) {
      return RESULT_NO_ARC;
    }
    const Vector2D& centre = candidate.circle.getCenter();
    const double radius = candidate.circle.getRadius();
    const double travel = getTravel(std::span(m_points).first(candidate.size), centre).value_or(0);
    const double sweep = std::abs(travel);
    if (!(sweep > 0 && sweep >= m_filter.m_minimumSweep && radius * sweep >= m_filter.m_minimumArcLength)) {
      return RESULT_NO_ARC;
    }

    Entity& arc = getLastMove(candidate);
    const unsigned earlierMoves = candidate.size - 2;
    for (unsigned i = 0; i < earlierMoves; ++i) {
      arc.feed = std::min(arc.feed, m_filter.at(i).feed);
    }
    if (arc.type == MOTION_LINEAR_EXTRUDE) {
      arc.type = travel > 0 ? MOTION_ARC_EXTRUDE_CCW : MOTION_ARC_EXTRUDE_CW;
    } else {
      arc.type = travel > 0 ? MOTION_ARC_CCW : MOTION_ARC_CW;
    }
    const double height = m_plane.getHeight(arc.end);
    arc.end = m_plane.lift(centre + (m_points[candidate.size - 1] - centre).getNormalized() * radius, height);
    arc.centre = m_plane.lift(centre, height);
    arc.normal = m_plane.normal;
    arc.hasSweep = true;
    arc.sweep = sweep;
    arc.radius = radius;
    m_filter.skip(earlierMoves);
    return m_filter.pop() ? RESULT_ARC : RESULT_FAILED;
  }

  CommonOptimizationFilter& m_filter;
  const ArcPlane& m_plane;
  std::vector<Vector2D>& m_points;
  double m_height;
  double m_longestStep2;
  unsigned& m_reach;           // raised to the most moves in any fit
  Candidate m_longestAllowed;  // each candidate that fits is longer than the one before
  unsigned m_fits = 0;
  bool m_exhausted = false;
  bool m_endsAtLongStep = false;
};

CommonOptimizationFilter::Result CommonOptimizationFilter::optimizeArc() {
  if (m_count < FEWEST_MOVES_TO_SEARCH || !m_currentDirection.isProper() || m_arcSearchPause > 0) {
    return RESULT_NO_ARC;
  }
  unsigned reach = 0;
  const Result result = searchPlanes(reach);
  // A straight stretch with a little noise fits a huge circle from end to end, only to be rejected, and would do so
  // again from each of its points. Waiting for half of it keeps the work linear and still finds an arc at its end.
  if (result == RESULT_NO_ARC && reach >= LONG_STRETCH && isStraight(reach)) {
    m_arcSearchPause = reach / 2;
  }
  return result;
}

/// The FLAT bits of the coordinates that the leading feed moves keep for the longest.
unsigned CommonOptimizationFilter::scanPlanes() const {
  const Entity& head = at(0);
  const double epsilon = getArcHeightEpsilon();
  unsigned flat = FLAT_X | FLAT_Y | FLAT_Z;
  // A single bit is the answer, whatever follows.
  for (unsigned i = 1; i < m_count && (flat & (flat - 1)) != 0; ++i) {
    const Entity& move = at(i);
    const Vector3D offset = move.end - head.end;
    const unsigned kept = (std::abs(offset.x) < epsilon ? FLAT_X : 0) | (std::abs(offset.y) < epsilon ? FLAT_Y : 0) |
                          (std::abs(offset.z) < epsilon ? FLAT_Z : 0);
    if ((move.type != MOTION_LINEAR && move.type != MOTION_LINEAR_EXTRUDE) || (flat & kept) == 0) {
      break;
    }
    flat &= kept;
  }
  return flat;
}

CommonOptimizationFilter::Result CommonOptimizationFilter::searchPlanes(unsigned& reach) {
  Result result = RESULT_NO_ARC;
  const auto search = [&](const ArcPlane& plane, double toolRadius, bool onlyOneWay) {
    const bool exact = m_createExactArcs && toolRadius > 0;
    if (result == RESULT_NO_ARC && exact) {
      result = ArcSearch(*this, plane, Math::INFINITE_VALUE, reach).fitExactArc(toolRadius);
    }
    if (result == RESULT_NO_ARC && m_applyFullArcFitting && !(exact && onlyOneWay)) {
      result = ArcSearch(*this, plane, getMaximumArcSegmentLength2(getMaximumError2()), reach).fitArc();
    }
  };

  const unsigned flat = scanPlanes();
  if (m_createXYArcs && (flat & FLAT_Z)) {
    search(ArcPlane::XY, m_cutterRadius, false);
  }
  if (m_createXZArcs && (flat & FLAT_Y)) {
    search(ArcPlane::XZ, m_cornerRadius, false);
  }
  if (m_createYZArcs && (flat & FLAT_X)) {
    search(ArcPlane::YZ, m_cornerRadius, false);
  }
  if (result == RESULT_NO_ARC && m_createArbitraryArcs) {
    const Vector2D heading = m_currentDirection.getXY();
    const Vector2D direction = heading.isProper() ? heading : (at(0).end - m_currentPosition).getXY();
    if (direction.isProper() && !Math::isZero(direction.x) && !Math::isZero(direction.y)) {
      search(ArcPlane::getArbitraryPlane(direction), m_cornerRadius, true);
    }
  }
  return result;
}

/// Whether the first `count` moves could be one line with noise up to the maximum error, at its ends too.
bool CommonOptimizationFilter::isStraight(unsigned count) const {
  const Line line(m_currentPosition, at(count - 1).end);
  for (unsigned i = 0; i < count; ++i) {
    if (line.getSquareInfiniteLineDistance(at(i).end) > 4 * getMaximumError2()) {
      return false;
    }
  }
  return true;
}

double CommonOptimizationFilter::getLineError2(const Entity* last, const Vector3D& start, const Vector3D& end) const {
  const Line line(start, end);
  const std::uint64_t before = getNumberOfEntitiesUntil(last);
  double error2 = 0;
  for (unsigned i = 0; i <= before && error2 <= getMaximumError2(); ++i) {
    error2 = std::max(error2, line.getSquareInfiniteLineDistance(at(i).end));
  }
  return error2;
}

Circle2D CommonOptimizationFilter::fitPointsToCircle(const Vector2D* points, unsigned size, bool fixedEnds) const {
  if (size < 3) {
    return {};
  }
  Circle2D circle = Circle2D::getCircleBy3Points(points[0], points[size / 2], points[size - 1]);
  if (size == 3) {
    return circle;
  }
  TARN_ASSERT(getMaximumError() > 1e-16);
  if (circle.getRadius() == 0 || circle.getRadius() > 2 * m_maximumRadius) {
    return {};
  }
  // An even spread of the points, with the first and the last, finds nearly the same circle as all of them, at a
  // fraction of the work of each step.
  if (size > FIT_SAMPLE) {
    m_sample.resize(FIT_SAMPLE);
    for (unsigned i = 0; i < FIT_SAMPLE; ++i) {
      m_sample[i] = points[std::size_t{i} * (size - 1) / (FIT_SAMPLE - 1)];
    }
    points = m_sample.data();
    size = FIT_SAMPLE;
  }
  LMFitCircle& fitter = fixedEnds ? static_cast<LMFitCircle&>(m_fixedFitter) : m_fixedStartFitter;
  // Only how near the circle runs to the points matters here, not where the centre of a flat arc lies.
  fitter.setStopWhenResidualsSettle(true);
  fitter.fit(circle, points, size, FIT_TOLERANCE * m_maximumError, FIT_ITERATIONS);
  return circle;
}

}  // namespace Tarn
