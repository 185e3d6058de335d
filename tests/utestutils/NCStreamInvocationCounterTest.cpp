/*
 * Sends sample events to an invocation counter and compares the text it keeps for a call, its
 * lookup by method name and the answer it returns. The expected texts are exact, so spacing and
 * number format are part of what is tested. Numbers are also checked against snprintf, over chosen
 * edge values and random ones. One counter gathers calls over a whole test where lookups matter,
 * while the test of answers takes a new one for each event.
 */
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/utestutils/NCStreamInvocationCounter.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <gmock/gmock.h>

#include "support/NCRecorder.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

TEST(NCStreamInvocationCounter, KeepsATextForEachEventThatItKnows) {
  NCStreamInvocationCounter counter;
  EXPECT_EQ(counter.getLastInvocation(), "");
  for (const NCEvent& event : everyEvent()) {
    EXPECT_TRUE(event.sendTo(counter)) << event;
  }
  std::string texts;
  for (const auto& [method, invocation] : counter.getOrderedMethodInvocations()) {
    // The bracket belongs to the check: without it the text of onRapid5DAxis would also pass for
    // the method onRapid.
    EXPECT_TRUE(invocation.starts_with(method + '(')) << method;
    texts += invocation + '\n';
  }
  // The raw string starts right after its bracket and ends with a newline, matching the newline
  // added after each invocation. Separators differ between methods, with a space after the comma
  // in onLinear and none in onRapid, and must stay so.
  EXPECT_EQ(texts, R"(onCommand(2)
onToolpathEntityIndex(41)
onSpindleSpeed(12000.000000)
onParameter(point,(4, 5, 6))
onParameter(angle,1.500000)
onParameter(real,2.500000)
onDwell(0.750000, 32768)
onRapid((1, 2, 3),0)
onRapid5DAxis((2, 2, 3),(0, 0.6, 0.8),(1, 0, 0),(0.8, 0, 0.6),0)
onRapid5DDirection((3, 2, 3),(0, 0.6, 0.8),0)
onLinear((4, 2, 3), 104.000000, 131072)
onLinear5DAxis((5, 2, 3), (0, 0.6, 0.8), (1, 0, 0), (0.8, 0, 0.6), 105.000000, 131072)
onLinear5DDirection((6, 2, 3), (0, 0.6, 0.8), 106.000000, 131072)
onLinearExtrude((7, 2, 3),107.000000,0.125000)
onCWArc((0.5, 0.25, -1), (8, 2, 3), (0, 0, 1), 108.000000, 131072)
onCCWArc((0.5, 0.25, -1), (9, 2, 3), (0, 0, 1), 109.000000, 131072)
onCWArcExtrude((0.5, 0.25, -1),(11, 2, 3),(0, 0, 1),111.000000,0.250000,131072)
onCCWArcExtrude((0.5, 0.25, -1),(12, 2, 3),(0, 0, 1),112.000000,0.375000,131072)
onCircularExtrude((0.5, 0.25, -1),(13, 2, 3),(0, 0, 1),1.750000,113.000000,0.500000,131072)
onCWCircle((0.5, 0.25, -1), (14, 2, 3), (0, 0, 1), 114.000000, 131072)
onCCWCircle((0.5, 0.25, -1), (15, 2, 3), (0, 0, 1), 115.000000, 131072)
onMachineAxisOrdering({ C, B })
onMachineAxisValues({ 90.000000, -15.000000 })
onFrame(WorkCS, ModelCS, ((1, 2, 4), (0, 1, 0), (0, 0, 1)))
)");
  EXPECT_EQ(counter.getNumberInvocations("onParameter"), 3u);
  // Names are matched whole. onRapid5DAxis and onRapid5DDirection were both called, yet their
  // common beginning finds nothing, and neither does onCircular below.
  EXPECT_EQ(counter.getNumberInvocations("onRapid5D"), 0u);
  EXPECT_THAT(counter.getInvocations("onCircular"), ElementsAre());
}

TEST(NCStreamInvocationCounter, WritesOddValues) {
  NCStreamInvocationCounter counter;
  // Coordinates keep six significant digits, so 123456789 becomes 1.23457e+08. The same bits ~0u
  // read 4294967295 as an unsigned flag here and -1 as a command below.
  counter.onRapid({1e-7, 123456789, -2.5}, ~0u);
  counter.onCommand(NCStream::Command(~0u));
  counter.onMachineAxisValues({});
  EXPECT_THAT(counter.getInvocations("onRapid"), ElementsAre("onRapid((1e-07, 1.23457e+08, -2.5),4294967295)"));
  EXPECT_THAT(counter.getInvocations("onCommand"), ElementsAre("onCommand(-1)"));
  EXPECT_EQ(counter.getLastInvocation(), "onMachineAxisValues({  })");
  // A null name is written as nothing, leaving the comma right after the bracket. The lowest
  // double has 309 digits before its point, so just the two ends of the text are compared.
  counter.onParameter(nullptr, std::numeric_limits<double>::lowest());
  EXPECT_THAT(counter.getLastInvocation(),
              AllOf(testing::StartsWith("onParameter(,-17976931"), testing::EndsWith("8.000000)")));
}

/// The C library's conversion, the other formatter that a host would compare with.
std::string printed(const char* format, double value) {
  // The longest result is a sign, 309 digits, a point and six decimals, 317 characters in all, so
  // nothing is cut off.
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST(NCStreamInvocationCounter, WritesNumbersAsTheCLibraryDoes) {
  // Several values sit where %g changes form: 1e-4 stays 0.0001 while 9.99999e-5 takes an
  // exponent, and 999999.4 gives 999999 while 999999.5 rounds up to 1e+06.
  std::vector<double> values = {0.0,
                                -0.0,
                                1e-7,
                                123456789,
                                1e-4,
                                9.99999e-5,
                                999999.5,
                                999999.4,
                                1e6,
                                0.5,
                                -0.5,
                                2.5e-7,
                                1e300,
                                -1e-300,
                                5e-324,
                                1.0 / 3,
                                1234567,
                                0.0001,
                                99999.95,
                                0.125,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // A fixed seed, so that a failing value turns up again on the next run.
  std::mt19937_64 random(3);
  for (int i = 0; i < 300; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
    // Scaling by powers of two spreads the magnitudes evenly, up to about 1e25, so both forms of
    // %g occur often.
    values.push_back(std::ldexp(mantissa, std::uniform_int_distribution<int>(-80, 80)(random)));
  }
  NCStreamInvocationCounter counter;
  for (const double value : values) {
    // The sign of a NaN is not written.
    const double negated = std::isnan(value) ? value : -value;
    // Coordinates follow %g and the spindle speed below follows %f, so each value passes through
    // both formats.
    counter.onRapid({value, 1, negated}, 0);
    EXPECT_EQ(counter.getLastInvocation(),
              "onRapid((" + printed("%g", value) + ", 1, " + printed("%g", negated) + "),0)");
    counter.onSpindleSpeed(value);
    EXPECT_EQ(counter.getLastInvocation(), "onSpindleSpeed(" + printed("%f", value) + ")");
  }
}

TEST(NCStreamInvocationCounter, AnswersItsResultOnlyToWhatItDoesNotKeep) {
  for (const NCEvent& event : everyEvent()) {
    NCStreamInvocationCounter counter;
    counter.setResult(false);
    const bool answer = event.sendTo(counter);
    // With the result set to false, an event that leaves a text still answers true. onBezier and
    // onNURBS leave none and answer true as well; the other events without a text pass on the
    // false.
    EXPECT_EQ(answer, !counter.getLastInvocation().empty() || event.name == "onBezier" || event.name == "onNURBS")
        << event;
  }
}

}  // namespace
}  // namespace Tarn::Testing
