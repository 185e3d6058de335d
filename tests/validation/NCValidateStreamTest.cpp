/*
 * Sends toolpath events to an NCValidateStream and checks which findings it reports, whether the
 * events go on to the next stream and what its log holds. Validator brings the stream to a chosen
 * Stage, keeps the findings and records the forwarded events in out. The table test sends its
 * events twice, once with findings accepted and once with them refused. The other tests run longer
 * sequences, in which state must be remembered or dropped across sections, openings and closings.
 * A finding is written as E or W, the number of the place and the text.
 */
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/validation/NCValidateStream.h>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Validators.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double INF = Math::INFINITE_VALUE;
// END and the start (10, 0, 0) both lie 10 from O, so an arc between them about O is a true
// circle. LONG_Z has length 2, for the checks of normalization.
constexpr Vector3D BAD(INF, 0, 0), O, X = Vector3D::X, Z = Vector3D::Z, LONG_Z(0, 0, 2), END(0, 10, 0);
constexpr unsigned STARTS = NCStream::FLAG_START_CUTTING, ENDS = NCStream::FLAG_END_CUTTING;
constexpr const char* SPIRAL = TARN_PRIMARY_ROOT "nc/parameter/content-spiral";
// The type picks the narrow text overload of onParameter, which takes wide text as well.
constexpr const char* NO_TEXT = nullptr;

// Validator's set-up must stay without a finding, so a property that the validator demands of this
// tool has to be set here.
NCTool endMill() {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
  tool.setCutterDiameter(6);
  tool.setBodyLength(30);
  return tool;
}

/// How far a correct program has come. It is MOVED once the tool stands at (10, 0, 0).
enum Stage { CLOSED, OPEN, PREPARED, IN_SECTION, MOVED, CUTTING, IN_GROUP };

struct Validator : KeepingFindings<NCValidateStream> {
  explicit Validator(Stage stage, unsigned multiAxisMode = 0) {
    setNCStream(&out);
    setUseLog(true);
    // From a start radius of 10, an arc may thus end at radius 10.5 but not at 10.75; the table
    // has a case for both.
    setMaximumSpiralRadiiAllowance(0.5);
    NCContext context;
    context.setMultiAxisMode(NCContext::MultiAxisMode(multiAxisMode));
    // A step runs once the stage reaches it, so a stage includes the ones before it. The last two
    // conditions use != instead: CUTTING and IN_GROUP both branch off from MOVED and exclude each
    // other. IN_SECTION skips the rapid, which leaves the position unknown.
    EXPECT_TRUE((stage < OPEN || onOpen()) && (stage < PREPARED || (onContext(context) && onTool(endMill()))) &&
                (stage < IN_SECTION || onSection()) && (stage < MOVED || onRapid({10, 0, 0}, 0)) &&
                (stage != CUTTING || onLinear({10, 0, 0}, 100, STARTS)) && (stage != IN_GROUP || onGroup("marker")));
    EXPECT_THAT(findings, IsEmpty());
    // The set-up events are dropped, so that out holds just what the test itself causes.
    out.events.clear();
  }

  NCRecorder out;
};

// Wraps a call so that the same table entry can be sent to the plain recorder and to the
// validator. The lambda captures nothing, which lets it convert to the function pointer in Case;
// its arguments must therefore be constants or statics.
#define SEND(call) [](NCStream& s) { return s.call; }

template <auto setter>
bool sendContext(NCStream& stream, const auto& value) {
  NCContext context;
  // With substitution on, a radius of 0 becomes a finding. The default radius passes, as the case
  // with the scaled plane and no findings shows.
  context.setAxisSubstitution(true);
  (context.*setter)(value);
  return stream.onContext(context);
}
#define CONTEXT_WITH(setter, ...) [](NCStream& s) { return sendContext<&NCContext::setter>(s, __VA_ARGS__); }

TEST(NCValidateStream, NamesEachBreachAndStopsItWhenAsked) {
  // Two of the three points are bad, and a finding is expected for both of them. The arrays are
  // static so that the lambdas can name them without a capture.
  static constexpr Vector3D POINTS[] = {X, BAD, BAD};
  static constexpr double KNOTS[] = {0, INF};
  // Two of the three pairs of vectors are off a right angle by 2e-6, and the case expects the same
  // finding twice. Scaled axes that stay perpendicular are accepted, so it is the angle that
  // counts and not the length.
  static constexpr Matrix3x3 SKEW({1, 0, 0}, {2e-6, 1, 0}, {0, 2e-6, 1});
  struct Case {
    Stage stage;
    bool (*send)(NCStream&);
    // In the order of reporting. An empty list means that the event must pass in silence.
    std::vector<std::string> findings;
    // In the cases below, mode 0 warns of a tool axis of length 2, mode 1 takes it but not a zero
    // axis, mode 2 rejects the forms with an X axis, and 7 is unsupported.
    unsigned multiAxisMode = 0;
  };
  // The 7 in these texts is the line number that the loop sends ahead of the event.
  const std::string closed = "E7 Stream is not open.";
  const std::string outside = "E7 Section not open.";
  const std::string badEnd = "E7 Invalid end point '(inf, 0, 0)'.";
  const std::string badFeed = "E7 Invalid feedrate 'inf'.";
  // A negative feedrate is a warning and an infinite one an error, so minus infinity gives both,
  // the error first.
  const std::string negativeFeed = "W7 Invalid feedrate '-1'.";
  const std::string unsupported = "E7 Unsupported multi-axis mode.";
  const std::string notCutting = "W7 End of cutting move when not cutting.";
  const std::string cutting = "W7 Start of cutting move when already cutting.";
  // From (10, 0, 0), onCCWArc(O, {0, 10.5, 5}, Z) passes although its end is about 11.6 away from
  // O: the climb along the normal does not count, and 10.5 - 10 just meets the allowance. One
  // event can give several findings: onSectionEnd on an open stream without a section reports the
  // missing tool, the missing section and the emptiness, in that order. The dwell cases run on a
  // closed stream and expect a finding about the time alone.
  const Case cases[] = {
      {OPEN, SEND(onOpen()), {"E7 Stream is already open."}},
      {CLOSED, SEND(onClose()), {closed}},
      {CLOSED, SEND(onCommand(NCStream::STOP)), {closed}},
      {CLOSED, SEND(onMachineCommand(1)), {closed}},
      {CLOSED, SEND(onSkip()), {closed}},
      {CLOSED, SEND(onParameter("p", 1)), {closed}},
      {CLOSED, SEND(onParameter("p", "v")), {closed}},
      {CLOSED, SEND(onDwell(-1, 0)), {"E7 Negative dwelling time '-1'."}},
      {CLOSED, SEND(onDwell(Math::NOT_A_NUMBER, 0)), {"E7 Invalid dwelling time 'nan'."}},
      {CLOSED, SEND(onDwell(Math::INFINITE_VALUE, 0)), {"E7 Invalid dwelling time 'inf'."}},
      {CLOSED, SEND(onDwell(-Math::INFINITE_VALUE, 0)), {"E7 Invalid dwelling time '-inf'."}},
      {OPEN, SEND(onCoolant(1, NCStream::COOLANT_LEVEL_LOW)), {outside}},
      {OPEN, SEND(onRadiusCompensationMode(true)), {outside}},
      {OPEN, SEND(onRadiusCompensation(NCStream::RADIUS_COMPENSATION_LEFT)), {outside}},
      {OPEN, SEND(onToolChange()), {outside}},
      {OPEN, SEND(onSpindleSpeed(1)), {outside}},
      {OPEN, SEND(onGroup("tool-call")), {outside}},
      {OPEN, SEND(onRapid(X, 0)), {outside}},
      {OPEN, SEND(onLinear(X, 1, 0)), {outside}},
      {OPEN, SEND(onSection()), {"W7 Context has not been set for section."}},
      {OPEN,
       SEND(onSectionEnd()),
       {"W7 Tool has not been set for section but we got toolpath.", outside, "W7 Empty section."}},
      {IN_SECTION, SEND(onSectionEnd()), {"W7 Empty section."}},
      {MOVED, SEND(onSection()), {"W7 Context has not been set for section.", "E7 Section opened within section."}},
      {CUTTING, SEND(onSectionEnd()), {"W7 Cutting move not ended before end of section."}},
      {CUTTING, SEND(onToolChange()), {"W7 Cutting move not ended before null tool change."}},
      {IN_SECTION, SEND(onGroup("drilling")), {"E7 Unknown start position for cycle."}},
      {IN_SECTION, SEND(onGroup("tool-call")), {}},
      {IN_SECTION, SEND(onGroup(nullptr)), {"E7 Invalid uri for group."}},
      {IN_GROUP, SEND(onGroup("drilling")), {"E7 Group already open."}},
      {MOVED, SEND(onGroupEnd()), {"E7 Group not open."}},
      {MOVED, SEND(onSpindleSpeed(INF)), {"E7 Invalid spindle speed 'inf'."}},
      {MOVED, SEND(onSpindleSpeed(-100)), {"W7 Invalid spindle speed '-100'."}},
      {OPEN, SEND(onParameter(nullptr, 1)), {"E7 Invalid parameter name."}},
      {OPEN, SEND(onParameter(nullptr, NO_TEXT)), {"E7 Invalid parameter name.", "E7 Invalid value for parameter ''."}},
      {OPEN, SEND(onParameter("p", static_cast<const wchar_t*>(nullptr))), {"E7 Invalid value for parameter 'p'."}},
      {OPEN, SEND(onParameter("p", Point3D(BAD))), {"W7 Invalid Point3D value '(inf, 0, 0)' for parameter 'p'."}},
      {OPEN, SEND(onParameter("p", INF)), {"W7 Non-number value 'inf' for parameter 'p'."}},

      {MOVED, SEND(onContext({})), {"E7 Context change within section."}},
      {MOVED, SEND(onTool(endMill())), {"E7 Tool change within section."}},
      {OPEN, CONTEXT_WITH(setOrigin, BAD), {"E7 Invalid context work origin '(inf, 0, 0)'."}},
      {OPEN, CONTEXT_WITH(setWCSOrigin, BAD), {"E7 Invalid context WCS origin '(inf, 0, 0)'."}},
      {OPEN, CONTEXT_WITH(setPlane, SKEW), {"E7 Invalid context work plane.", "E7 Invalid context work plane."}},
      {OPEN, CONTEXT_WITH(setPlane, Matrix3x3::getScale(2, 3, 4)), {}},
      {OPEN, CONTEXT_WITH(setWCSPlane, Matrix3x3::getScale(1, 1, INF)), {"E7 Invalid context WCS plane."}},
      {OPEN, CONTEXT_WITH(setAxisSubstitutionRadius, 0), {"E7 Invalid context axis substitution."}},

      {MOVED, SEND(onRapid(BAD, 0)), {badEnd}},
      {MOVED, SEND(onRapid(X, ENDS)), {"W7 Change of cutting/non-cutting state for rapid move."}},
      {CUTTING, SEND(onRapid5D(X, Z, 0)), {"W7 Cutting move not ended before rapid move."}},
      {CUTTING, SEND(onRapid5D(X, Z, X, O, ENDS)), {}},
      {MOVED, SEND(onLinear(X, INF, 0)), {badFeed}},
      {MOVED, SEND(onLinear(X, -1, 0)), {negativeFeed}},
      {MOVED, SEND(onLinear(X, -INF, 0)), {"E7 Invalid feedrate '-inf'.", "W7 Invalid feedrate '-inf'."}},
      {MOVED, SEND(onLinear(X, 0, STARTS | ENDS)), {}},
      {MOVED, SEND(onLinear(X, 1, ENDS)), {notCutting}},
      {CUTTING, SEND(onLinear5D(X, Z, 1, STARTS)), {cutting}},
      {MOVED, SEND(onLinearExtrude(X, 1, INF)), {"E7 Invalid extrusion 'inf'."}},
      {MOVED, SEND(onRapid5D(X, LONG_Z, 0)), {"W7 Tool axis not normalized '(0, 0, 2)'."}},
      {MOVED, SEND(onRapid5D(X, LONG_Z, 0)), {}, 1},
      {MOVED, SEND(onLinear5D(X, O, 1, 0)), {"W7 Invalid tool axis '(0, 0, 0)'."}, 1},
      {MOVED, SEND(onLinear5D(X, BAD, 1, 0)), {"E7 Invalid tool axis '(inf, 0, 0)'."}, 2},
      {MOVED, SEND(onLinear5D(X, Z, 1, 0)), {unsupported}, 7},
      {MOVED, SEND(onRapid5D(X, Z, X, O, 0)), {unsupported}, 2},
      {MOVED, SEND(onLinear5D(X, Z, O, O, 1, 0)), {unsupported, "W7 X axis not normalized '(0, 0, 0)'."}, 2},
      {MOVED,
       SEND(onLinear5D(X, BAD, X, O, 1, 0)),
       {"E7 Invalid Z axis '(inf, 0, 0)'.", "W7 Invalid Z axis '(inf, 0, 0)'."},
       1},
      {MOVED,
       SEND(onRapid5D(X, LONG_Z, X, LONG_Z, 0)),
       {"W7 Z axis not normalized '(0, 0, 2)'.", "W7 Contact normal not normalized '(0, 0, 2)'."}},
      {MOVED,
       SEND(onRapid5D(X, Z, BAD, BAD, 0)),
       {"E7 Invalid X axis '(inf, 0, 0)'.", "E7 Invalid contact normal '(inf, 0, 0)'.",
        "W7 X axis not normalized '(inf, 0, 0)'.", "W7 Contact normal not normalized '(inf, 0, 0)'."}},

      {MOVED, SEND(onSpline(BAD, X, Z, 1, 0)), {"E7 Invalid point for spline at '(0, 0, 1)'."}},
      {MOVED, SEND(onBezier(X, BAD, Z, -1, 0)), {"E7 Invalid point for bezier at '(0, 0, 1)'.", negativeFeed}},
      {MOVED, SEND(onSpline(X, X, BAD, 1, 0)), {"E7 Invalid end point '(inf, 0, 0)' for spline."}},
      {MOVED, SEND(onBezier(X, X, Z, INF, 0)), {"E7 Invalid feedrate 'inf' for bezier at '(0, 0, 1)'."}},
      {MOVED,
       SEND(onNURBS(nullptr, 3, nullptr, 3, 1, 0)),
       {"E7 Invalid control points for NURBS.", "E7 Invalid knots for NURBS."}},
      {MOVED,
       SEND(onNURBS(POINTS, 0, KNOTS, 0, 1, ENDS)),
       {"E7 Invalid number of control points for NURBS.", notCutting}},
      {MOVED,
       SEND(onNURBS(POINTS, 3, KNOTS, 2, INF, 0)),
       {"E7 Invalid control point.", "E7 Invalid control point.", "E7 Invalid knot.", badFeed}},

      {IN_SECTION, SEND(onCWArc(X, {2, 0, 0}, Z, 1, 0)), {"E7 Unknown start position for circular move."}},
      {MOVED, SEND(onCCWArc(O, END, {0, 0, 1.0000001}, -1, 0)), {negativeFeed}},
      {MOVED, SEND(onCCWArc(O, {0, 10.5, 5}, Z, 1, 0)), {}},
      {MOVED, SEND(onCCWArc(O, {0, 10.75, 0}, Z, 1, 0)), {"E7 Spiral motion for circle at '(0, 10.75, 0)'."}},
      {MOVED, SEND(onCWArc(O, END, LONG_Z, INF, 0)), {badFeed, "E7 Circular move normal not normalized."}},
      {MOVED,
       SEND(onCWArc({10, 0, 3}, {10, 0.25, 0}, Z, 1, 0)),
       {"E7 Invalid start and center for circle at '(10, 0.25, 0)'."}},
      {MOVED, SEND(onCWArc(O, BAD, Z, 1, 0)), {badEnd, "E7 Invalid end and center for circle at '(inf, 0, 0)'."}},
      {MOVED,
       SEND(onCWArc(BAD, X, BAD, 1, 0)),
       {"E7 Invalid center '(inf, 0, 0)'.", "E7 Invalid normal '(inf, 0, 0)'.",
        "E7 Circular move normal not normalized.", "E7 Invalid start and center for circle at '(1, 0, 0)'.",
        "E7 Invalid end and center for circle at '(1, 0, 0)'."}},
      {MOVED,
       SEND(onCircularExtrude(O, END, Z, INF, 1, INF, 0)),
       {"E7 Invalid sweep 'inf'.", "E7 Invalid extrusion 'inf'."}},
      {MOVED, SEND(onCCWCircle(O, END, Z, 1, ENDS)), {notCutting}},
      {CUTTING, SEND(onCWCircle(O, END, Z, 1, STARTS)), {cutting}},
  };
  for (const Case& c : cases) {
    NCRecorder sent;
    // The recorder checks nothing, so it holds the event as it must arrive behind the validator.
    // It also names the case in a failure message.
    c.send(sent);
    SCOPED_TRACE(sent.events.front());
    for (const bool goOn : {true, false}) {
      // Findings, flags and the log add up in a validator, so both runs need a new one.
      Validator validator(c.stage, c.multiAxisMode);
      validator.onLineNumber(7);
      // The line number was forwarded too and must not count as output of the event under test.
      validator.out.events.clear();
      validator.goOn = goOn;
      // Refusal matters only where there is something to refuse; an event without findings passes
      // in both runs.
      const bool passes = goOn || c.findings.empty();
      EXPECT_EQ(c.send(validator), passes);
      // A refusal ends the checks at once, so of several findings just the first is reported.
      EXPECT_EQ(validator.findings, passes ? c.findings : std::vector{c.findings.front()});
      EXPECT_EQ(validator.out.texts(), passes ? sent.texts() : std::vector<std::string>());
      EXPECT_EQ(validator.hasError() || validator.hasWarning(), !c.findings.empty());
      // A finding alone does not make the program invalid. A reopening inside a section does, as a
      // later test expects.
      EXPECT_TRUE(validator.isValid());
    }
  }
}

TEST(NCValidateStream, PassesACorrectProgramOnUnchangedWithoutAFinding) {
  NCRecorder program;
  NCContext shifted;
  shifted.setOrigin({1, 2, 3});
  program.onLineNumber(1);
  // The && chain records the calls in order and ends at one that returns false. The plunge to z 0
  // starts the cut, the arc goes from (10, 0, 0) to END at radius 10, the circle ends where it
  // starts, and the move to z -1 ends the cut before the group opens.
  EXPECT_TRUE(program.onOpen() && program.onParameter(SPIRAL, 0) && program.onContext(shifted) &&
              program.onTool(endMill()) && program.onSection() && program.onSpindleSpeed(8000) &&
              program.onRapid({10, 0, 5}, 0) && program.onLinear({10, 0, 0}, 200, STARTS) &&
              program.onCCWArc(O, END, Z, 500, 0) && program.onCWCircle(O, END, Z, 500, 0) &&
              program.onLinear({0, 10, -1}, 500, ENDS) && program.onGroup("drilling") && program.onDwell(0.5, 0) &&
              program.onGroupEnd() && program.onLinear5D({0, 0, 5}, Z, 300, STARTS | ENDS) && program.onSectionEnd() &&
              program.onClose());

  Validator validator(CLOSED);
  EXPECT_TRUE(program.replay(validator));
  // Equal texts mean that nothing was added, dropped, changed or moved.
  EXPECT_EQ(validator.out.texts(), program.texts());
  EXPECT_THAT(validator.findings, IsEmpty());
  EXPECT_FALSE(validator.hasError() || validator.hasWarning());
  EXPECT_EQ(validator.getLog(), L"");
  EXPECT_TRUE(validator.isValid());
}

TEST(NCValidateStream, AsksOfEachKindOfToolWhatItNeeds) {
  // The value in others goes to all the setters listed below. Properties outside that list, such
  // as the pressure, keep their initial value, which the findings show as 0.
  const auto findings = [](ToolGeometry::Type type, double diameter = 0, double others = 0) {
    NCTool tool;
    tool.setType(type);
    tool.setCutterDiameter(diameter);
    for (const auto set : {&NCTool::setCornerRadius, &NCTool::setTaperAngle, &NCTool::setBodyLength,
                           &NCTool::setJetDistance, &NCTool::setJetDiameter, &NCTool::setKerfWidth,
                           &NCTool::setBeadWidth, &NCTool::setLayerThickness, &NCTool::setStandoffDistance}) {
      (tool.*set)(others);
    }
    // No event has been counted since the opening, hence the 0 in "W0".
    Validator validator(OPEN);
    EXPECT_TRUE(validator.onTool(tool));
    return validator.findings;
  };
  // Builds, for example, "W0 Kerf width is invalid '0'." from "Kerf width". The names come by
  // value because they are edited in place.
  const auto invalid = [](const std::string& value, std::vector<std::string> names) {
    for (std::string& name : names) {
      name = "W0 " + name + " is invalid '" + value + "'.";
    }
    return names;
  };
  EXPECT_THAT(findings(NCTool::TOOL_UNSPECIFIED), ElementsAre("W0 Tool is undefined."));
  EXPECT_THAT(findings(NCTool::TOOL_UNSPECIFIED, 10), ElementsAre("W0 Tool is undefined but has diameter defined."));
  EXPECT_THAT(findings(NCTool::TOOL_TURNING_GENERAL), ElementsAre("W0 Turning tool region is null."));
  // A drill may have a corner radius and a taper angle of 0; as NaN, in the next check, they are
  // reported too.
  EXPECT_EQ(findings(NCTool::TOOL_DRILL), invalid("0", {"Tool diameter", "Tool body length"}));
  EXPECT_EQ(findings(NCTool::TOOL_DRILL, 1, Math::NOT_A_NUMBER),
            invalid("nan", {"Tool corner radius", "Tool taper angle", "Tool body length"}));
  EXPECT_EQ(findings(NCTool::TOOL_WATERJET), invalid("0", {"Jet diameter", "Kerf width", "Cut height", "Pressure",
                                                           "Pierce time", "Abrasive flow rate"}));
  // The 1 satisfies the jet diameter and the kerf width, so what remains are properties that the
  // setter list leaves at 0.
  EXPECT_EQ(findings(NCTool::TOOL_PLASMA_CUTTER, 0, 1),
            invalid("0", {"Cut height", "Pressure", "Pierce time", "Pierce height", "Pierce power", "Cut power"}));
  EXPECT_THAT(findings(NCTool::TOOL_LASER_CUTTER, 0, -1), testing::Contains("W0 Jet distance is invalid '-1'."));
  EXPECT_EQ(findings(NCTool::TOOL_LASER_WIRE), invalid("0", {"Bead width", "Layer thickness", "Standoff distance"}));
}

TEST(NCValidateStream, OpensAProgramThatLacksItsOpeningAndKeepsTheFinding) {
  // Whichever of context and tool comes first has to bring about the missing opening.
  for (const bool toolFirst : {false, true}) {
    Validator validator(CLOSED);
    EXPECT_TRUE(toolFirst ? validator.onTool(endMill()) && validator.onContext({})
                          : validator.onContext({}) && validator.onTool(endMill()));
    EXPECT_TRUE(validator.onSection() && validator.onRapid(X, 0) && validator.onSectionEnd() && validator.onClose());
    // None of the events sent is an onOpen, so the validator has put this one in itself.
    EXPECT_EQ(validator.out.names().front(), "onOpen");
    // The error stands there once, because later events find the stream open. A log line carries
    // no number as long as no line number has been received.
    EXPECT_EQ(validator.getLog(), L"Error: Stream is not open.");
    EXPECT_TRUE(validator.hasError() && validator.isValid());

    // An opening that follows a close starts afresh and clears the flags and the log.
    validator.onOpen();
    EXPECT_FALSE(validator.hasError());
    EXPECT_EQ(validator.getLog(), L"");
  }

  Validator validator(CLOSED);
  EXPECT_TRUE(validator.onSection() && validator.onOpen());
  EXPECT_THAT(validator.out.names(), ElementsAre("onOpen", "onSection", "onOpen"));
  // The late onOpen does not follow a close, so it is reported itself and keeps the earlier
  // entries.
  EXPECT_EQ(
      validator.getLog(),
      L"Warning: Context has not been set for section.\nError: Stream is not open.\nError: Stream is already open.");
  EXPECT_TRUE(validator.hasError() && validator.hasWarning());
  // Here the second opening arrives while a section is open. The same error between sections
  // leaves isValid true in the table test.
  EXPECT_FALSE(validator.isValid());

  // Neither opening started the count of logged findings again.
  EXPECT_TRUE(validator.onSectionEnd() && validator.onClose());
  for (int i = 0; i < 45; ++i) {
    validator.onCoolant(1, NCStream::COOLANT_LEVEL_LOW);
  }
  // The log stops at 40 entries, which 39 line breaks separate. The entries made before the loop
  // count towards the 40.
  EXPECT_EQ(std::ranges::count(validator.getLog(), L'\n'), 39);
}

TEST(NCValidateStream, ClosesASectionThatIsLeftOpen) {
  Validator validator(CUTTING);
  validator.onLineNumber(17);
  EXPECT_TRUE(validator.onClose());
  // The validator supplies the missing onSectionEnd ahead of the close, so the next stream sees a
  // complete section.
  EXPECT_THAT(validator.out.names(), ElementsAre("onLineNumber", "onSectionEnd", "onClose"));
  // The section left open is reported first; the unfinished cut is found by the section end that
  // the validator then adds.
  EXPECT_EQ(validator.getLog(),
            L"Error [17]: Section has not been closed.\nWarning [17]: Cutting move not ended before end of section.");
}

TEST(NCValidateStream, RemembersCutsSpiralsAndFiveAxisMovesForOneSection) {
  Validator validator(MOVED);
  // A circle can start a cut as well. If that start were forgotten, the ENDS on the arc below
  // would be reported.
  validator.onCWCircle(O, {10, 0, 0}, Z, 1, STARTS);
  validator.onParameter(SPIRAL, 1);
  // The radius grows from 10 to 20, far beyond the allowance of 0.5. The parameter set to 1 is
  // what permits it.
  validator.onCCWArc(O, {0, 20, 0}, Z, 1, ENDS);
  validator.onRapid5D(X, Z, 0);
  // An extruding move after a five-axis one is accepted; it is the plain onLinear that counts as
  // mixed motion.
  validator.onLinearExtrude(X, 1, 1);
  EXPECT_THAT(validator.findings, IsEmpty());
  validator.onLinear(X, 1, 0);

  // The new section needs its own context and tool, or onSection would warn.
  EXPECT_TRUE(validator.onSectionEnd() && validator.onContext({}) && validator.onTool(endMill()) &&
              validator.onSection());
  validator.onLinear(X, 1, 0);
  // The tool stands at X, so the radius goes from 1 to 10. The spiral parameter of the previous
  // section no longer covers that.
  validator.onCCWArc(O, END, Z, 1, 0);
  // The number counts the events completed since the opening. The set-up adds 4 after onOpen and
  // the test 5 more before the mixed move, hence W9. That move, the section end, context, tool,
  // section and one linear move make it 15.
  EXPECT_THAT(validator.findings,
              ElementsAre("W9 Mixed multi-axis and 3-axis motion.", "E15 Spiral motion for circle at '(0, 10, 0)'."));
}

TEST(NCValidateStream, StopsErrorsUnaskedAndLogsFortyFindings) {
  Validator validator(OPEN);
  // Errors are now refused without asking the hook, so they do not show up among the findings,
  // though they still reach the log and the flags.
  validator.setContinueOnError(false);
  for (int i = 0; i < 45; ++i) {
    EXPECT_FALSE(validator.onToolChange());
  }
  EXPECT_TRUE(validator.onComment("not counted") && validator.onParameter("p", INF));
  // Warnings do ask the hook. The number is still 0, because neither the 45 refused events nor the
  // comment were counted.
  EXPECT_THAT(validator.findings, ElementsAre(testing::StartsWith("W0 ")));
  EXPECT_EQ(validator.out.events.size(), 2u);
  EXPECT_TRUE(validator.hasError() && validator.hasWarning());

  validator.setContinueOnError(true);
  validator.onOpen();
  // The errors had already filled the log, so neither the warning nor this opening adds a line.
  EXPECT_EQ(std::ranges::count(validator.getLog(), L'\n'), 39);
}

}  // namespace
}  // namespace Tarn::Testing
