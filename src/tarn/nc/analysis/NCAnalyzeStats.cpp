/*
 * Keeps and merges the totals of sections and programs. `enter` and `addMove` collect values move
 * by move, and averages, variance and machining time are derived from them on request. To join a
 * section to the program, `getPlaced` copies it with its boxes in global coordinates, and
 * `addSection` merges that copy.
 */
#include <tarn/nc/analysis/NCAnalyze.h>

namespace Tarn {
namespace {

constexpr double SECONDS_PER_MINUTE = 60;

BoundingBox3D getMapped(const BoundingBox3D& box, const Matrix4x4& mapping) {
  BoundingBox3D mapped;
  // A rotation can make any corner the outermost, so all eight are mapped. The result can be
  // larger than its contents: a unit square turned by 45 degrees about Z spans 1.41. An empty box
  // stays empty.
  for (unsigned corner = 0; corner < 8 && !box.isEmpty(); ++corner) {
    mapped.expandTo(mapping * box.getCorner(corner));
  }
  return mapped;
}

}  // namespace

double NCAnalyze::Stats::getAverageFeedrate() const {
  return getFeedTime() >= Math::EPSILON ? (getLeadDistance() + getCuttingDistance()) / getFeedTime() : 0;
}

double NCAnalyze::Stats::machiningTimeInMinutes(double rapidFeed, double feedFactor, double toolChangeTime) const {
  // Where axis limits have put rapids into the feed time already, a `rapidFeed` of 0 keeps them
  // from counting twice.
  return (rapidFeed > 0 ? getRapidDistance() / rapidFeed : 0) +
         (feedFactor > 0 ? getFeedTime() * (1 / feedFactor) : 0) +
         getNumberOfToolChanges() * (toolChangeTime / SECONDS_PER_MINUTE) + getDwellingTime() / SECONDS_PER_MINUTE;
}

double NCAnalyze::Stats::getDistancePerEntity() const { return getTotalDistance() / std::max(m_counts[ENTITIES], 1u); }

// The mean of the squares less the square of the mean: lengths 2 and 4 give 20 / 2 - 9 = 1.
double NCAnalyze::Stats::getDistancePerEntityVariance() const {
  // For moves of equal length, rounding can leave the difference below zero.
  return std::max(m_sums[SQUARED_LENGTHS] / std::max(m_counts[ENTITIES], 1u) - Math::square(getDistancePerEntity()),
                  0.0);
}

BoundingBox3D NCAnalyze::Stats::getBoundingBox() const {
  BoundingBox3D box = m_cuttingBox;
  if (m_counts[RAPID_MOVES] > 0) {
    box.expandTo(m_rapidBox);
  }
  return box;
}

void NCAnalyze::Stats::enter(Measure measure, double value) {
  Extent& extent = m_extents[measure];
  if (extent.hasValue) {
    extent.range.expandTo(value);
  } else {
    // The first value replaces the initial (0, 0), which would otherwise hold the lower end of a
    // radius range at 0.
    extent = {{value, value}, true};
  }
}

void NCAnalyze::Stats::addMove(Sum shape, double length, double slope, double minutes) {
  ++m_counts[ENTITIES];
  m_sums[shape] += length;
  m_sums[SQUARED_LENGTHS] += length * length;
  m_sums[FEED_TIME] += minutes;
  enter(SLOPE, slope);
}

NCAnalyze::Stats NCAnalyze::Stats::getPlaced(const Matrix4x4& toGlobal) const {
  Stats placed = *this;
  placed.m_cuttingBox = getMapped(m_cuttingBox, toGlobal);
  placed.m_rapidBox = getMapped(m_rapidBox, toGlobal);
  return placed;
}

void NCAnalyze::Stats::addSection(const Stats& section) {
  const auto addBox = [&](BoundingBox3D Stats::*box, unsigned moves, unsigned sectionMoves) {
    if (sectionMoves > 0) {
      BoundingBox3D joined = moves > 0 ? this->*box : BoundingBox3D();
      joined.expandTo(section.*box);
      this->*box = joined;
    }
  };
  // The boxes are joined before the counts are added below, since a count of 0 here tells that the
  // program has no such box yet.
  addBox(&Stats::m_cuttingBox, getNumberOfFeedMoves(), section.getNumberOfFeedMoves());
  addBox(&Stats::m_rapidBox, m_counts[RAPID_MOVES], section.m_counts[RAPID_MOVES]);

  // Replaced, not added: a section holds its number, so the last one gives the program's count.
  m_numberOfSections = section.m_numberOfSections;
  for (int i = 0; i < MEASURES; ++i) {
    if (const Extent& extent = section.m_extents[i]; extent.hasValue) {
      enter(Measure(i), extent.range.getMinimum());
      enter(Measure(i), extent.range.getMaximum());
    }
  }
  for (int i = 0; i < SUMS; ++i) {
    m_sums[i] += section.m_sums[i];
  }
  for (int i = 0; i < COUNTS; ++i) {
    m_counts[i] += section.m_counts[i];
  }
}

}  // namespace Tarn
