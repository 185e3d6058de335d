/*
 * Drives a toolpath validator with good and bad calls and compares its findings, its answers and
 * the events it lets through. A bad call goes first to a plain recorder, which shows the events it
 * stands for, then to a fresh validator brought to a given stage. The validator hands accepted
 * events on to `out` and collects its messages in `findings`, while `goOn` decides whether a
 * finding stops the call. Further tests send the full run of sample events, mix extrusions with
 * moves, and fill the log across many toolpaths.
 */
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamValidator.h>

#include "Filters.h"
#include "support/Validators.h"

namespace Tarn::Testing {
namespace {

using Validator = Recorded<KeepingFindings<ToolpathStreamValidator>>;

// Infinite in x alone, so messages show it as '(inf, 0, 0)'; BAD.x also serves as a plain infinite
// number.
constexpr Vector3D BAD(Math::INFINITE_VALUE, 0, 0);
constexpr double NAN_VALUE = Math::NOT_A_NUMBER;

// The lambda captures nothing, so it converts to the function pointer in Case. The call's
// arguments are built anew at each use, which lets one case go to the recorder and to both
// validators.
#define SEND(call) [](ToolpathStream& s) { return s.call; }

TEST(ToolpathStreamValidator, NamesEachBreachAndStopsItWhenAsked) {
  // Each stage adds one counted event to the one before.
  enum Stage { OPEN, MOVED, IN_GROUP, TILTED };
  struct Case {
    // Also the number of events counted before the call, since OPEN is 0 and TILTED is 3.
    Stage stage;
    bool (*send)(ToolpathStream&);
    // Expected texts in the order they are reported: E for an error or W for a warning, then the
    // event count at that moment, then the message.
    std::vector<std::string> findings;
  };
  // The count shows where a finding arises. After TILTED three events are counted, so the mixed
  // motion is W3. The spiral case starts at X, where the 5-axis move ended: its radius about O is
  // 1 at the start and 2 at the end, far beyond the allowance of 0.01, hence E3.
  const Case cases[] = {
      {MOVED, SEND(onOpen()), {"E1 Stream is already open."}},
      {OPEN, SEND(onGroup("tool-call")), {"E0 Unknown start position for cycle."}},
      {OPEN, SEND(onTurnGroup(nullptr)), {"E0 Invalid uri for group."}},
      {IN_GROUP, SEND(onTurnGroup("turning")), {"E2 Group already open."}},
      {MOVED, SEND(onTurnGroupEnd()), {"E1 Group not open."}},
      {OPEN, SEND(onMarking(NCStream::MARKING_SELECT)), {"E0 Marking with no point to which to apply it."}},
      {OPEN,
       SEND(onToolAxis(BAD)),
       {"E1 Invalid tool axis '(inf, 0, 0)'.", "E1 Tool axis with no point to which to apply it."}},
      {OPEN,
       SEND(onContactNormal(Z / 2)),
       {"W0 Contact normal not normalized '(0, 0, 0.5)'.", "E0 Contact normal with no point to which to apply it."}},
      {OPEN,
       SEND(onMachineAxisValues({AxisValue(1.0), AxisValue(BAD.x)})),
       {"E0 Axis ordering and values has different size.", "E0 Invalid axis value: index='1', value='inf'."}},
      {OPEN, SEND(onLinearMove(BAD, -1, RAPID)), {"E0 Invalid end point '(inf, 0, 0)'."}},
      {TILTED, SEND(onLinearMove(X, RAPID)), {"W3 Mixed multi-axis and 3-axis motion."}},
      {OPEN,
       SEND(onLinear5DMove(X, BAD, RAPID)),
       {"E0 Invalid tool axis '(inf, 0, 0)'.", "W0 Invalid tool axis '(inf, 0, 0)'."}},
      {OPEN,
       SEND(onLinear5DMove(X, O, BAD, O, RAPID)),
       {"E0 Invalid X axis '(inf, 0, 0)'.", "W0 Invalid Z axis '(0, 0, 0)'.",
        "W0 X axis not normalized '(inf, 0, 0)'."}},
      {OPEN, SEND(onLinear5DMove(X, Z * 2, X, Z * 2, RAPID)), {"W0 Contact normal not normalized '(0, 0, 2)'."}},
      {OPEN, SEND(onCircularMove(X, X * 2, Z, CUTTING)), {"E0 Unknown start position for circular move."}},
      {TILTED, SEND(onCircularMove(O, Y * 2, Z, CUTTING)), {"E3 Spiral motion for circle at '(0, 2, 0)'."}},
      {MOVED,
       SEND(onCircularMove(BAD, Y, BAD, CUTTING)),
       {"E1 Invalid center point '(inf, 0, 0)'.", "E1 Invalid normal '(inf, 0, 0)'.",
        "E1 Circular move normal not normalized.", "E1 Invalid start and center for circle at '(0, 1, 0)'.",
        "E1 Invalid end and center for circle at '(0, 1, 0)'."}},
      // Numbers that are none, as NCValidateStream finds them.
      {OPEN, SEND(onLinearMove(X, NAN_VALUE, CUTTING)), {"E0 Invalid feedrate 'nan'."}},
      {MOVED, SEND(onCircularMove(O, Y, Z, BAD.x, CUTTING)), {"E1 Invalid feedrate 'inf'."}},
      {OPEN, SEND(onLinear5DMove(X, Z, -BAD.x, CUTTING)), {"E0 Invalid feedrate '-inf'."}},
      {OPEN, SEND(onLinear5DMove(X, Z, X, O, NAN_VALUE, CUTTING)), {"E0 Invalid feedrate 'nan'."}},
      {OPEN, SEND(onDwell(NAN_VALUE)), {"E0 Invalid dwelling time 'nan'."}},
      {OPEN, SEND(onSpindleSpeed(NAN_VALUE)), {"E0 Invalid spindle speed 'nan'."}},
      {OPEN,
       SEND(onLinearExtrude(BAD, NAN_VALUE, NAN_VALUE)),
       {"E0 Invalid end point '(inf, 0, 0)'.", "E0 Invalid feedrate 'nan'.", "E0 Invalid extrusion 'nan'."}},
      {MOVED,
       SEND(onCircularExtrude(BAD, Y, BAD, 1, BAD.x)),
       {"E1 Invalid center point '(inf, 0, 0)'.", "E1 Invalid normal '(inf, 0, 0)'.", "E1 Invalid extrusion 'inf'."}},
      {OPEN, SEND(onParameter("depth", NAN_VALUE)), {"W0 Non-number value 'nan' for parameter 'depth'."}},
      {OPEN,
       SEND(onParameter("start", Point3D(BAD))),
       {"W0 Invalid Point3D value '(inf, 0, 0)' for parameter 'start'."}},
  };
  for (const Case& c : cases) {
    // Takes the call without any checks and so supplies the reference for what must come out of
    // the validator. The trace below uses its first event, so a case has to produce at least one.
    ToolpathRecorder sent;
    c.send(sent);
    SCOPED_TRACE(sent.events.front());
    for (const bool goOn : {true, false}) {
      Validator validator;
      validator.setMaximumSpiralRadiiAllowance(0.01);
      // The stages build on one another, so the comparisons run the steps up to the wanted one. A
      // failure ends the test, since the counts in the expected texts would no longer fit.
      ASSERT_TRUE(validator.onOpen() && (c.stage < MOVED || validator.onLinearMove(X, RAPID)) &&
                  (c.stage < IN_GROUP || validator.onGroup("marker")) &&
                  (c.stage < TILTED || validator.onLinear5DMove(X, Y, RAPID)));
      // Drops the events of the preparation, so that `out` holds just those of the call under
      // test. The findings are not cleared: one raised while preparing would break the comparison
      // below.
      validator.out.events.clear();
      validator.goOn = goOn;
      EXPECT_EQ(c.send(validator), goOn);
      // A refused finding ends the call at once, so later checks no longer report. The circular
      // move with a bad center and normal gives five findings when going on and one when stopped.
      EXPECT_EQ(validator.findings, goOn ? c.findings : std::vector{c.findings.front()});
      // Going on forwards the call unchanged, bad values included; stopping forwards nothing.
      EXPECT_EQ(validator.out.texts(), goOn ? sent.texts() : std::vector<std::string>());
      // Either flag will do, because some cases raise warnings alone.
      EXPECT_TRUE(validator.hasError() || validator.hasWarning());
    }
  }
}

TEST(ToolpathStreamValidator, PassesEveryEventAndAsksOnlySomeForAnOpenStream) {
  Validator validator;
  std::vector<std::string> needOpening;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    EXPECT_TRUE(event.sendTo(validator));
    // Never opened, and new for each event, so an opening event earlier in the sequence cannot
    // hide the finding.
    Validator closed;
    event.sendTo(closed);
    // Other findings, such as a missing start position, don't matter here; just this text marks an
    // event that needs an open stream.
    if (std::ranges::count(closed.findings, "E0 Stream is not open.") > 0) {
      needOpening.push_back(event.name);
    }
  }
  EXPECT_EQ(validator.out.events, everyToolpathEvent());
  EXPECT_THAT(validator.findings, IsEmpty());
  // Listed in the order of everyToolpathEvent(), so reordering the samples changes this
  // expectation too.
  EXPECT_THAT(needOpening, ElementsAre("onToolpathEntityIndex", "onProgress", "onToolChange", "onBreak", "onDwell",
                                       "onMachineAxisOrdering", "onMachineAxisValues", "onCommand", "onExpandOpen",
                                       "onExpandClose", "onClose"));
}

// The extrusion has a zero normal and the spindle speed is negative, yet neither is reported. The
// arc after them runs from X * 5 to Y * 5 about O, radius 5 at both ends, which fits only if the
// extrusion's end became the current position. The group end then reports E1: the arc alone was
// counted.
TEST(ToolpathStreamValidator, FollowsExtrusionsAndChecksOnlyTheirNumbersWithoutCountingThem) {
  Validator validator;
  validator.setMaximumSpiralRadiiAllowance(0.01);
  EXPECT_TRUE(validator.onOpen() && validator.onCircularExtrude(O, X * 5, O, 1, 1) && validator.onSpindleSpeed(-1) &&
              validator.onCircularMove(O, Y * 5, Z, CUTTING) && validator.onGroupEnd());
  EXPECT_THAT(validator.findings, ElementsAre("E1 Group not open."));
}

TEST(ToolpathStreamValidator, LogsFortyFindingsOverAllToolpaths) {
  Validator validator;
  validator.setUseLog(true);
  for (int i = 0; i < 45; ++i) {
    // Each round adds one finding. Reopening must clear the error state, or hasError() would end
    // the chain in the second round, while the log carries on.
    EXPECT_TRUE(validator.onOpen() && !validator.hasError() && validator.onGroupEnd() && validator.onClose());
  }
  EXPECT_TRUE(validator.getLog().starts_with(L"Error: Group not open.\nError: "));
  // Lines are separated, not ended, by a newline: 39 newlines mean 40 lines, although 45 findings
  // were raised.
  EXPECT_EQ(std::ranges::count(validator.getLog(), L'\n'), 39);
}

}  // namespace
}  // namespace Tarn::Testing
