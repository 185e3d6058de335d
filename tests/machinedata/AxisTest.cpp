/*
 * Checks the axis types: how identifiers compare, which limits make a range, how a value is moved
 * by whole turns into a travel, and how axis lists are searched, indexed and compared. The tests
 * share no state. Literal cases compare doubles exactly, while the randomised remapping allows for
 * rounding. Misuse is checked through both the collected reports and the value or exception that
 * follows.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValueRange.h>
#include <tarn/nc/machinedata/AxisValues.h>

#include <gmock/gmock.h>

#include "support/Geometry.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using Math::INFINITE_VALUE;
using Math::NOT_A_NUMBER;
using testing::ElementsAre;

TEST(AxisInfo, TakesThePartFirstInEveryForm) {
  for (const AxisInfo& axis : {AxisInfo("h", "X"), AxisInfo('h', 'X'), AxisInfo(std::string("h"), std::string("X")),
                               AxisInfo(MachinePartId("h"), AxisName("X"))}) {
    EXPECT_EQ(axis.getMachinePartIdStr(), "h");
    EXPECT_EQ(axis.getNameStr(), "X");
    EXPECT_NE(axis, AxisInfo("h", "x"));
    EXPECT_NE(axis, AxisInfo("t", "X"));
  }
}

TEST(MachinePartId, OrdersByUnsignedBytes) {
  EXPECT_LT(MachinePartId("ab"), MachinePartId("abc"));
  EXPECT_LT(MachinePartId("abc"), MachinePartId("b"));
  // Where char is signed, the byte 0xE9 is negative and would sort before z; as an unsigned byte
  // it is 233, above 122.
  EXPECT_LT(MachinePartId("z"), MachinePartId("\xE9"));
}

TEST(AxisValue, HoldsDegrees) {
  EXPECT_EQ(AxisValue(Radian(Math::PI)).value(), 180);
  EXPECT_EQ(AxisValue(Degree(720)).radians().get(), 4 * Math::PI);
  EXPECT_NE(AxisValue(NOT_A_NUMBER), AxisValue(NOT_A_NUMBER));
}

TEST(AxisValueRange, IsMadeOnlyOfValidLimits) {
  EXPECT_TRUE(AxisValueRange::make({}, {}).value().isInfinite());
  EXPECT_TRUE(AxisValueRange::make(-INFINITE_VALUE, INFINITE_VALUE).value().isInfinite());
  EXPECT_EQ(AxisValueRange::make(-5.0, 5.0).value().difference(), 10);
  // A range is limited on both sides or on neither, so a single missing or infinite limit is
  // refused, as are reversed limits and NaN.
  const std::pair<std::optional<AxisValue>, std::optional<AxisValue>> invalid[] = {
      {0.0, {}}, {{}, 0.0}, {10.0, 0.0}, {-INFINITE_VALUE, 5.0}, {NOT_A_NUMBER, 1.0}, {INFINITE_VALUE, INFINITE_VALUE}};
  for (const auto& [minimum, maximum] : invalid) {
    EXPECT_FALSE(AxisValueRange::make(minimum, maximum));
  }

  ExpectedReports reports;
  // Unlike make, the constructor reports bad limits but keeps them. The parentheses stop a
  // function-like macro named min from expanding.
  EXPECT_EQ((AxisValueRange(10, 0).min)().value(), 10);
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:areValidLimits(min, max)"));
}

TEST(AxisValueRange, IncludesItsLimits) {
  const AxisValueRange travel(0, 10);
  EXPECT_TRUE(travel.contains(0.0) && travel.contains(10.0) && travel.contains(travel));
  EXPECT_FALSE(travel.contains(NOT_A_NUMBER) || travel.contains(AxisValueRange(5, 11)));
  EXPECT_EQ(travel.intersect({10, 20}), AxisValueRange(10, 10));
  EXPECT_EQ(travel.intersect({11, 20}), std::nullopt);
  EXPECT_EQ(travel.intersect({}), travel);
}

TEST(AxisValueRange, RemapsByWholeTurnsIntoTheTravel) {
  // Where both ends would fit, the side of approach decides: -360 rises past 0 to 360, and 720
  // falls past 360 to 0.
  const std::pair<double, double> cases[] = {{-10, 350}, {370, 10}, {-360, 360}, {720, 0}, {180, 180}, {0, 0}};
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(AxisValueRange(0, 360).remapCyclic(given).value(), expected) << given;
  }
  Random random;
  for (int i = 0; i < 1000; ++i) {
    const double minimum = random.real(-500, 500);
    // The travel is wider than one turn, so a whole-turn shift of the given value always fits
    // inside.
    const AxisValueRange travel(minimum, minimum + random.real(361, 800));
    const double given = random.real(-5000, 5000);
    const AxisValue remapped = travel.remapCyclic(given);
    EXPECT_TRUE(travel.contains(remapped));
    EXPECT_NEAR(std::remainder(remapped.value() - given, 360), 0, 1e-9);
  }
}

TEST(AxisOrdering, FindsAnAxisByItsPartBeforeItsName) {
  const AxisOrdering ordering = {{"head", "X"}, {"table", "X"}, {"", "C"}};
  // A matching part wins over the name: table gives 1 although C stands at 2. Part spindle is
  // unknown, so its name C decides and gives 2.
  EXPECT_EQ(ordering.index(AxisInfo("table", "C")), 1);
  EXPECT_EQ(ordering.index(AxisInfo("", "X")), 0);
  EXPECT_EQ(ordering.index(AxisInfo("spindle", "C")), 2);
  EXPECT_EQ(ordering.index(AxisInfo("spindle", "Y")), std::nullopt);
  // Default entries match a default name, the first one winning, but a default part id matches
  // nothing.
  EXPECT_EQ(AxisOrdering(3).index(AxisName()), 0);
  EXPECT_EQ(AxisOrdering(3).index(MachinePartId()), std::nullopt);
}

TEST(AxisLists, AreIndexedWithinTheirSizeOnly) {
  AxisOrdering ordering(1);
  ordering.append({"table", "C"});
  ordering.setAxisInfo(0, {"head", "X"});
  EXPECT_EQ(ordering.axisName(1).getName(), "C");
  EXPECT_EQ(ordering.machinePartId(0).id(), "head");
  AxisValues values(2);
  values.setValue(1, 90.0);
  EXPECT_EQ(values, (AxisValues{0.0, 90.0}));

  // Both lists hold two entries, so 2 is the first index past the end. A bad index is reported and
  // also throws, giving six reports per round.
  for (const int bad : {-1, 2}) {
    ExpectedReports reports;
    EXPECT_THROW(ordering.axisInfo(bad), std::out_of_range);
    EXPECT_THROW(ordering.axisName(bad), std::out_of_range);
    EXPECT_THROW(ordering.machinePartId(bad), std::out_of_range);
    EXPECT_THROW(ordering.setAxisInfo(bad, {}), std::out_of_range);
    EXPECT_THROW(values[bad], std::out_of_range);
    EXPECT_THROW(values.setValue(bad, 0.0), std::out_of_range);
    EXPECT_EQ(reports.take(), std::vector<std::string>(6, "0 <= index && index < size()"));
  }
  EXPECT_EQ(AxisOrdering(-1).size(), 0);
  EXPECT_EQ(AxisValues(-1).size(), 0);
}

TEST(AxisValues, CompareWithinATolerance) {
  // The tolerance is inclusive: a difference of exactly 0.5 still passes.
  EXPECT_TRUE(compareAxisValues({1.0, 2.0}, {1.5, 2.0}, 0.5));
  EXPECT_FALSE(compareAxisValues({2.0, 1.0}, {2.0, 1.5}, 0.25));
  EXPECT_FALSE(compareAxisValues(AxisValues(2), AxisValues(3), 1));
  EXPECT_TRUE(compareAxisValues({}, {}, 0));
  // A NaN entry does not make the lists differ, even at tolerance 0.
  EXPECT_TRUE(compareAxisValues({NOT_A_NUMBER}, {1.0}, 0));
}

}  // namespace
}  // namespace Tarn::Testing
