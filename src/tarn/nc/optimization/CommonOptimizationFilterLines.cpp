// The search for the longest line that the look-ahead buffer starts with.

#include <tarn/nc/optimization/CommonOptimizationFilter.h>
#include <tarn/nc/optimization/detail/ArcPlane.h>
#include <tarn/utils/math/Line.h>

#include <algorithm>
#include <optional>

namespace Tarn {
namespace {

/// A line that moves less than this along an axis lies in a main plane, where an arc may follow it.
constexpr double FLAT_LINE_RISE = 0.001;

/// A square distance from the line that is this many times the largest before it marks a corner.
constexpr double CORNER_GROWTH = 5;

}  // namespace

/// A match is the index of the buffered move at whose end the line from the current position stops.
class CommonOptimizationFilter::LineSearch {
 public:
  explicit LineSearch(CommonOptimizationFilter& filter) : m_filter(filter), m_start(filter.m_currentPosition) {}

  unsigned findMatch() const { return leaveShortStep(stopAtCorner(findFarthest())); }

  /// What the moves up to `match` laid, when the line from the start to its end can stand for them.
  std::optional<Deposit> getDeposit(unsigned match) const {
    const Entity& last = m_filter.at(match);
    Deposit deposit = m_filter.at(0).deposit;
    const Vector3D direction = last.end - m_start;
    const double length = direction.getModulus();
    double previous = deposit.before;
    for (unsigned i = 0; i < match; ++i) {
      const Entity& move = m_filter.at(i);
      if (!deposit.continuesWith(previous, move.extrusion)) {
        return std::nullopt;
      }
      deposit.addJoint(Vector3D::dot(move.end - m_start, direction) / length, move.extrusion);
      previous = move.extrusion;
    }
    if (!deposit.continuesWith(previous, last.extrusion) || !deposit.admits(length, last.extrusion)) {
      return std::nullopt;
    }
    return deposit;
  }

 private:
  const Vector3D& getEnd(unsigned index) const { return m_filter.at(index).end; }

  unsigned findFarthest() const {
    unsigned low = 0;
    unsigned high = m_filter.m_count;
    while (high - low > 1) {
      const unsigned middle = low + (high - low) / 2;
      (canMergeUntil(middle) ? low : high) = middle;
    }
    return low;
  }

  /// Whether the moves are of one kind, stay near the segment and never run back along it.
  bool canMergeUntil(unsigned match) const {
    const Entity& last = m_filter.at(match);
    const Line line(m_start, last.end);
    const Vector3D direction = last.end - m_start;
    const double error2 = m_filter.getMaximumLinearError2();
    const double longestRetreat2 = error2 * direction.getSquareModulus();
    double farthest = 0;
    for (unsigned i = 0; i < match; ++i) {
      const Entity& move = m_filter.at(i);
      const double progress = Vector3D::dot(move.end - m_start, direction);
      farthest = std::max(farthest, progress);
      if (move.type != last.type || !(line.getSquareSegmentDistance(move.end) <= error2) ||
          Math::square(farthest - progress) > longestRetreat2) {
        return false;
      }
    }
    return true;
  }

  /// The tolerance lets a line run on into the curve that follows it. Short steps in its second half that swerve from
  /// it show where the curve begins; they are left for the arc search.
  unsigned stopAtCorner(unsigned match) const {
    const Line line(m_start, getEnd(match));
    const Vector3D span = getEnd(match) - m_start;
    if (match == 0 || std::min({std::abs(span.x), std::abs(span.y), std::abs(span.z)}) >= FLAT_LINE_RISE) {
      return match;
    }
    const double length = span.getModulus();
    double travelled = (getEnd(0) - m_start).getModulus();
    double widest2 = 0;
    for (unsigned i = 1; i < match; ++i) {
      const double step = (getEnd(i) - getEnd(i - 1)).getModulus();
      travelled += step;
      if (step < length / 4 && travelled > length / 2) {
        const double distance2 = line.getSquareInfiniteLineDistance(getEnd(i));
        const double corner2 = CORNER_GROWTH * widest2;
        if (distance2 > corner2 && (line.getSquareInfiniteLineDistance(getEnd(i + 1)) > corner2 || curvesAfter(i))) {
          return i - 1;
        }
        widest2 = std::max(widest2, distance2);
      }
    }
    return match;
  }

  bool curvesAfter(unsigned index) const {
    return m_filter.m_createArcs && ((m_filter.m_createXYArcs && curvesAfter(index, ArcPlane::XY)) ||
                                     (m_filter.m_createXZArcs && curvesAfter(index, ArcPlane::XZ)) ||
                                     (m_filter.m_createYZArcs && curvesAfter(index, ArcPlane::YZ)));
  }

  bool curvesAfter(unsigned index, const ArcPlane& plane) const {
    std::vector<Vector2D>& points = m_filter.m_points;
    points.assign(1, plane.project(m_start));
    for (unsigned i = index + 1; i < m_filter.m_count; ++i) {
      points.push_back(plane.project(getEnd(i)));
    }
    const double radius =
        m_filter.fitPointsToCircle(points.data(), static_cast<unsigned>(points.size()), true).getRadius();
    return radius > 0 && radius < m_filter.m_maximumRadius / 2;
  }

  /// Where the steps are under a tenth of the line, the last of them may already belong to what follows.
  unsigned leaveShortStep(unsigned match) const {
    if (match < 2) {
      return match;
    }
    const Vector3D& before = getEnd(match - 1);
    const bool isShort = (before - m_start).getSquareModulus() > 100 * (before - getEnd(match - 2)).getSquareModulus();
    return isShort ? match - 1 : match;
  }

  CommonOptimizationFilter& m_filter;
  Vector3D m_start;
};

bool CommonOptimizationFilter::optimizeLine() {
  const LineSearch search(*this);
  unsigned match = search.findMatch();
  if (at(0).type == MOTION_LINEAR_EXTRUDE) {
    // The line is found by its shape alone, so that one that lays material as its moves do stays as it is; else the
    // longest shorter one that does is taken. A single move always does.
    std::optional<Deposit> deposit = search.getDeposit(match);
    while (!deposit && match > 0) {
      deposit = search.getDeposit(--match);
    }
    at(match).deposit = deposit.value_or(at(match).deposit);
  }
  skip(match);
  return pop();
}

}  // namespace Tarn
