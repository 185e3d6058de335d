/*
 * Checks comparison, arithmetic, printing and merging of simulation locations and ranges against
 * results worked out independently. Most values are small integers or binary fractions, which
 * doubles hold exactly, so the tests can compare without allowing for rounding. The last test
 * takes the reports after each broken precondition and checks the value that is still returned.
 */
#include <limits>

#include "Findings.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

TEST(SimulationLocation, ToleranceIncludesItsBounds) {
  // 0.5 and 1.5 lie exactly at the tolerance from 1 and count as the same; 0.25 and 1.75 lie
  // beyond it.
  for (const double value : {0.25, 0.5, 1.0, 1.5, 1.75}) {
    EXPECT_EQ(at(value).isLessThan(at(1), 0.5), value == 0.25) << value;
    EXPECT_EQ(at(value).isGreaterThan(at(1), 0.5), value == 1.75) << value;
    EXPECT_EQ(at(value).isSameAs(at(1), 0.5), value != 0.25 && value != 1.75) << value;
    EXPECT_EQ((at(value) - at(0)).isSameAs(at(3) - at(2), 0.5), value != 0.25 && value != 1.75) << value;
  }
}

TEST(SimulationLocation, ShiftsByDifferences) {
  const SimulationLocationDiff three = at(5) - at(2);
  const SimulationLocationDiff one = at(1) - at(0);
  EXPECT_EQ(at(10) + (three + one), at(14));
  EXPECT_EQ(at(10) - (three - one), at(8));

  SimulationLocationDiff step = three;
  (step += three) -= one;
  SimulationLocation location = at(10);
  (location += step) -= three;
  // The step is 3 + 3 - 1 = 5, and 10 + 5 - 3 = 12.
  EXPECT_EQ(location.toDouble(), 12);

  EXPECT_TRUE(one < three);
  EXPECT_TRUE((one <=> at(std::nan("")) - at(0)) == std::partial_ordering::unordered);
}

TEST(SimulationLocation, PrintsSixDecimalsAtAnySize) {
  EXPECT_EQ(at(0.25).getDebugInfo(), L"0.250000");
  EXPECT_EQ(over(-1.5, 2.0000006).getDebugInfo(), L"[-1.500000 to 2.000001]");
  const std::wstring longest = at(std::numeric_limits<double>::lowest()).getDebugInfo();
  EXPECT_TRUE(longest.starts_with(L"-179769313486") && longest.ends_with(L".000000"));
  // A sign, 309 digits before the point, then the point with six decimals.
  EXPECT_EQ(longest.size(), 1 + 309 + 7u);
}

TEST(SimulationLocationRange, AgreesWithSetsOfPoints) {
  struct Case {
    SimulationLocationRange range;
    unsigned points;
  };
  std::vector<Case> cases;
  for (unsigned start = 0; start < 5; ++start) {
    for (unsigned end = start; end < 5; ++end) {
      // Sets bits start to end: 1 to 3 gives 16 - 2 = 14, binary 1110. As ends are whole numbers,
      // two ranges intersect exactly when they share a bit.
      cases.push_back({over(start, end), (2u << end) - (1u << start)});
    }
  }
  for (const Case& a : cases) {
    for (const Case& b : cases) {
      SCOPED_TRACE(testing::Message() << a.range << b.range);
      const bool share = (a.points & b.points) != 0;
      EXPECT_EQ(a.range.isIntersecting(b.range), share);
      EXPECT_EQ(a.range.contains(b.range), (a.points & b.points) == b.points);
      EXPECT_EQ(a.range == b.range, a.points == b.points);

      SimulationLocationRange merged = a.range;
      // Without a shared point the range must stay as it was: 0 to 1 does not merge with 2 to 3.
      EXPECT_EQ(merged.merge(b.range), share);
      for (unsigned point = 0; point < 5; ++point) {
        EXPECT_EQ(merged.contains(at(point)), ((a.points | (share ? b.points : 0)) >> point & 1) != 0);
      }
    }
  }
  EXPECT_FALSE(over(1, 2).isIntersecting(over(std::nextafter(2.0, 3.0), 3)));
}

TEST(SimulationLocationRange, ConvertsFractions) {
  for (const double fraction : {0.0, 0.25, 1.0}) {
    EXPECT_EQ(over(2, 10).interpolate(fraction), at(2 + 8 * fraction));
    EXPECT_EQ(over(2, 10).fractionFor(at(2 + 8 * fraction)), fraction);
  }
  // A range without length would otherwise mean dividing by zero.
  EXPECT_EQ(over(2, 2).fractionFor(at(2)), 0);
}

TEST(SimulationLocationRange, ReportsBrokenPreconditionsAndGoesOn) {
  ExpectedReports reports;
  EXPECT_EQ(over(3, 1).startLocation(), at(3));
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:m_startLocation <= m_endLocation"));
  // The calculation goes on past the end: (5 - 2) / (4 - 2) = 1.5. Likewise, interpolating from 4
  // to 2 by 2 gives 4 - 4 = 0.
  EXPECT_EQ(over(2, 4).fractionFor(at(5)), 1.5);
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:contains(location)", "EXPECTS:*this <= end"));
  EXPECT_EQ(interpolate(at(4), at(2), 2), at(0));
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:start <= end", "EXPECTS:fraction >= 0 && fraction <= 1"));
}

}  // namespace
}  // namespace Tarn::Testing
