/*
 * Checks when a MotionContext is valid, what its two comparisons ignore, and how it reacts to
 * misuse. Patterns nest like a stack: opening one makes the context invalid until its instance is
 * set, and closing it brings the enclosing pattern back.
 */
#include <tarn/nc/machinedata/MotionContext.h>

#include <gmock/gmock.h>

#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(MotionContext, IsValidOnceIdsAndTheInnermostInstanceAreKnown) {
  MotionContext context;
  // Zero counts as a known id; a fresh context holds no valid one.
  context.setToolpathId(0);
  EXPECT_FALSE(context.isValid());
  context.setMachineId(0);
  EXPECT_TRUE(context.isValid());
  context.openPattern(4);
  EXPECT_FALSE(context.isValid());
  context.setPatternInstance(1);
  const MotionContext outer = context;
  context.openPattern(5);
  EXPECT_FALSE(context.isValid());
  context.closePattern();
  EXPECT_TRUE(context.isValid());
  EXPECT_EQ(context, outer);
}

TEST(MotionContext, ComparisonsLeaveOutTheProgramAndCompatibilityTheWorkOffset) {
  struct Case {
    void (MotionContext::*change)(int);
    bool compatible;
    bool equal;
  };
  // Applying 2 really changes the original, whose instance is 1 and whose ids are unset. Equality
  // ignores the program, and compatibility ignores the work offset too.
  const Case cases[] = {
      {&MotionContext::setNcProgramId, true, true},       {&MotionContext::setWorkOffset, true, false},
      {&MotionContext::setToolpathId, false, false},      {&MotionContext::setMachineId, false, false},
      {&MotionContext::setPatternInstance, false, false}, {&MotionContext::openPattern, false, false},
  };
  MotionContext original;
  original.openPattern(4);
  original.setPatternInstance(1);
  for (const Case& c : cases) {
    MotionContext changed = original;
    (changed.*c.change)(2);
    // The pointer difference prints the index of the failing case.
    EXPECT_EQ(changed.isContextCompatible(original), c.compatible) << &c - cases;
    EXPECT_EQ(changed == original, c.equal) << &c - cases;
  }
}

TEST(MotionContext, MisuseIsReportedAndHarmless) {
  MotionContext context;
  ExpectedReports reports;
  // With no open pattern both calls only report, whereas the negative id below is reported and
  // still stored.
  context.closePattern();
  context.setPatternInstance(1);
  EXPECT_EQ(context, MotionContext());
  context.setMachineId(-2);
  EXPECT_EQ(context.machineId(), -2);
  EXPECT_THAT(reports.take(), ElementsAre("!m_parentPatterns.empty()", "!m_parentPatterns.empty()",
                                          HasSubstr("Ids must not be negative")));
}

}  // namespace
}  // namespace Tarn::Testing
