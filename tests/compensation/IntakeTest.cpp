#include "Contours.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

NCTool numbered(unsigned number, double radius) {
  NCTool tool = cutter(radius);
  tool.setNumber(number);
  return tool;
}

TEST(RadiusCompensation, WritesTheMovesHeldBackBeforeANewTool) {
  // A wall along X in moves of 10, each after its line number, with a tool of another radius after line `k`. The
  // moves before the tool are written before it, with the old radius.
  for (const auto& [before, after] : {std::pair(10.0, 2.0), {2.0, 10.0}}) {
    for (unsigned k = 1; k < 9; ++k) {
      SCOPED_TRACE(testing::Message() << before << " to " << after << " after line " << k);
      ExpectedReports reports;
      Compensating run({}, numbered(1, before));
      std::vector<std::string> expected;
      bool accepted = true;
      for (unsigned line = 1; line <= 10 && accepted; ++line) {
        accepted = run.filter.onLineNumber(line) && run.filter.onLinear({10.0 * line, 0, 0}, 100, LEFT);
        expected.push_back("onLineNumber(" + std::to_string(line) + ")");
        expected.push_back("onLinear(" + show(Vector3D(10.0 * line, line <= k ? before : after, 0)) + ", 100, 0x0)");
        if (line == k) {
          accepted = accepted && run.filter.onTool(numbered(2, after));
          expected.push_back("onTool(T2)");
        }
      }
      accepted = accepted && run.filter.onSectionEnd();
      const std::vector<std::string> written = run.out.texts();
      if (after < before) {
        // The smaller cutter goes on from where the larger one left off, and keeps its own radius from the wall.
        EXPECT_TRUE(accepted);
        expected.push_back("onSectionEnd()");
        EXPECT_EQ(written, expected);
      } else {
        // The larger one would stand in the wall where the smaller one left off.
        EXPECT_FALSE(accepted);
        EXPECT_THAT(reports.take(), testing::ElementsAre("Gouge at line " + std::to_string(k + 1) + "."));
        ASSERT_GE(written.size(), 2 * k + 1);
        EXPECT_EQ(std::vector(written.begin(), written.begin() + 2 * k + 1),
                  std::vector(expected.begin(), expected.begin() + 2 * k + 1));
      }
    }
  }
}

TEST(RadiusCompensation, TrimsTheCornerBeforeANewToolForTheOldOne) {
  // An inside corner at (20, 0), left of the cutter, then a smaller tool, and an outside corner at (20, 10).
  for (const double after : {0.5, 1.0}) {
    Compensating run;
    run.lines({{10, 0, 0}, {20, 0, 0}, {20, 10, 0}});
    EXPECT_TRUE(run.filter.onTool(numbered(2, after)));
    run.lines({{30, 10, 0}});
    EXPECT_THAT(run.finish(), testing::ElementsAre("onLinear((10, 2, 0), 100, 0x0)", "onLinear((18, 2, 0), 100, 0x0)",
                                                   "onLinear((18, 10, 0), 100, 0x0)", "onTool(T2)",
                                                   "onLinear(" + show(Vector3D(20 - after, 10, 0)) + ", 100, 0x0)",
                                                   "onCWArc((20, 10, 0), " + show(Vector3D(20, 10 + after, 0)) +
                                                       ", (0, 0, 1), 100, 0x0)",
                                                   "onLinear(" + show(Vector3D(30, 10 + after, 0)) + ", 100, 0x0)"));
  }
}

}  // namespace
}  // namespace Tarn::Testing
