/*
 * Checks the stream stages that trace or validate NC events: what each writes, what it hands on
 * and what it returns. orderedProgram() records one run that keeps to the event order, and the
 * first test replays it through validator, log and debug stream into an NCRecorder that refuses a
 * different event each round. The Log fixture places a LogNCStream in front of a recorder and
 * compares the file with the events sent. The last test covers TextNCStream, which writes to a
 * std::ostream held by the caller.
 */
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/validation/DebugNCStream.h>
#include <tarn/nc/validation/LogNCStream.h>
#include <tarn/nc/validation/NCValidateStream.h>
#include <tarn/nc/validation/TextNCStream.h>
#include <tarn/utils/math/Math.h>
#include <tarn/utils/text/Messages.h>

#include <sstream>

#include <gmock/gmock.h>

#include "support/NCRecorder.h"
#include "support/Reports.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

/// All 53 events, in an order that the protocol allows.
NCRecorder orderedProgram() {
  NCRecorder program;
  const auto send = [&](std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      std::ranges::find(everyEvent(), name, &NCEvent::name)->sendTo(program);
    }
  };
  send({"onOpen", "onContext", "onTool", "onSection", "onRapid"});
  for (const NCEvent& event : everyEvent()) {
    // The count skips what the opening has already sent. Moves, parameters, comments and
    // passThrough are exempt because several events share such a name, and the count would let
    // only the first of them through.
    if (program.count(event.name) == 0 || event.move || event.name == "onParameter" || event.name == "onComment" ||
        event.name == "passThrough") {
      // Held back here so that the two closing events come after everything else.
      if (event.name != "onSectionEnd" && event.name != "onClose") {
        event.sendTo(program);
      }
    }
  }
  send({"onSectionEnd", "onClose"});
  return program;
}

TEST(Tracing, StagesPassEveryEventOnAndEveryRefusalBack) {
  const NCRecorder program = orderedProgram();
  std::vector<std::string> expected = program.texts();
  // One parameter with a kind leaves the chain as two events, the kind first. The text is
  // overwritten before the insert, since inserting may invalidate the iterator.
  const auto withKind = std::ranges::find(expected, "onParameter(\"angle\", 1.5, 3)");
  ASSERT_NE(withKind, expected.end());
  *withKind = "onParameter(\"angle\", 1.5)";
  expected.insert(withKind, "onParameter(\"kind\", 3)");

  const TemporaryFile file;
  // The extra round, where refused equals the size, refuses nothing, so the whole replay must
  // succeed.
  for (std::size_t refused = 0; refused <= expected.size(); ++refused) {
    NCRecorder out;
    out.refuseAt(refused);
    DebugNCStream debug(&out);
    LogNCStream log;
    log.setNCStream(&debug);
    // Odd rounds open the log and even rounds leave it closed, so events must pass through in both
    // states.
    ASSERT_TRUE(refused % 2 == 0 || log.open(file.path()));
    NCValidateStream validator;
    validator.setNCStream(&log);

    EXPECT_EQ(program.replay(validator), refused == expected.size());
    // The recorder keeps the refused event too, hence the 1: with refused at 3, four texts arrive
    // and nothing follows them.
    EXPECT_EQ(out.texts(), std::vector(expected.begin(), expected.begin() + std::min(refused + 1, expected.size())));
    // A refusal from further down the chain must not count as an error found by the validator.
    EXPECT_FALSE(validator.hasError());
  }
}

struct Log : testing::Test {
  Log() {
    log.setNCStream(&out);
    EXPECT_TRUE(log.open(file.path()));
  }

  /// Without the name of the class, and with separators cut to one character.
  std::string read() const {
    // The log is still open here, so a line must have reached the file by the time its event call
    // returns.
    std::istringstream lines(file.read());
    std::string text;
    for (std::string line; std::getline(lines, line);) {
      const bool separator = line == std::string(80, '=') || line == std::string(80, '-');
      // The prefix "LogNCStream::" is 13 characters long, which is the length cut off below.
      EXPECT_TRUE(separator || line.starts_with("LogNCStream::")) << line;
      text += (separator ? line.substr(0, 1) : line.substr(13)) + '\n';
    }
    return text;
  }

  // This old text lacks the prefix that read() demands, so it would fail the check if open() kept
  // it. The log is declared last and is therefore destroyed before the recorder and the file it
  // uses.
  const TemporaryFile file{"what was there before"};
  NCRecorder out;
  LogNCStream log;
};

TEST_F(Log, HasALineForEachEventThatItKnows) {
  for (const NCEvent& event : everyEvent()) {
    // Contexts and tools take many lines each and have their own test below.
    if (!event.context && !event.tool) {
      event.sendTo(log);
    }
  }
  // The machine axis events leave no line here. The raw string is closed around TARN_PRIMARY_ROOT
  // so that the macro expands and joins the URI.
  EXPECT_EQ(read(), R"(passThrough(): comment:L'wide code'
passThrough(): comment:'narrow code'
onComment(): comment:L'wide remark'
onComment(): comment:'narrow remark'
onCommand(): command:2 id:OPTIONAL_STOP
onMachineCommand(): command:77
onCoolant(): coolant:4 level:2
onSpindleSpeed(): name:12000
onRadiusCompensationMode(): enable:true
onRadiusCompensation(): compensation:2
=
onOpen():
onParameter(): name:'point' value:'(4, 5, 6)'
onParameter(): name:'kind' value:'3'
onParameter(): name:'angle' value:'1.5'
onParameter(): name:'real' value:'2.5'
onParameter(): name:'integer' value:'-3'
onParameter(): name:'wide' value:'wide value'
onParameter(): name:'narrow' value:'narrow value'
onToolChange():
=
onSection():
-
onGroup(): uri:')" TARN_PRIMARY_ROOT R"(nc/cycle/drilling'
-
onGroupEnd():
=
onSectionEnd():
onDwell(): time:0.75 flags:32768
onRapid(): end:(1, 2, 3) flags:0
onRapid5D(): end:(2, 2, 3) z:(0, 0.6, 0.8) x:(1, 0, 0) n:(0.8, 0, 0.6) flags:0
onRapid5D(): end:(3, 2, 3) direction:(0, 0.6, 0.8) flags:0
onLinear(): end:(4, 2, 3) feedrate:104 flags:131072
onLinear5D(): end:(5, 2, 3) z:(0, 0.6, 0.8) x:(1, 0, 0) n:(0.8, 0, 0.6) feedrate:105 flags:131072
onLinear5D(): end:(6, 2, 3) direction:(0, 0.6, 0.8) feedrate:106 flags:131072
onCWArc(): center:(0.5, 0.25, -1) end:(8, 2, 3) normal:(0, 0, 1) feedrate:108 flags:131072
onCCWArc(): center:(0.5, 0.25, -1) end:(9, 2, 3) normal:(0, 0, 1) feedrate:109 flags:131072
onCircular(): center:(0.5, 0.25, -1) end:(10, 2, 3) normal:(0, 0, 1) sweep:-1.25 feedrate:110 flags:131072
onCWCircle(): center:(0.5, 0.25, -1) end:(14, 2, 3) normal:(0, 0, 1) feedrate:114 flags:131072
onCCWCircle(): center:(0.5, 0.25, -1) end:(15, 2, 3) normal:(0, 0, 1) feedrate:115 flags:131072
onLineNumber(): line:250
=
onClose():
)");
}

TEST_F(Log, WritesOddValuesAndTheLineOfAnEventThatThrows) {
  // Codes 39 and 47 have names, while 45 and ~0u get an empty id. The number is written as signed,
  // so ~0u appears as -1.
  for (const unsigned code : {39u, 45u, 47u, ~0u}) {
    log.onCommand(NCStream::Command(code));
  }
  log.onParameter(nullptr, L"\u00D8");
  // The recorder counts from 0: four commands and one parameter take 0 to 4, so the tool change is
  // the event that throws. Its line is still expected in the file, which means the log writes
  // before it passes an event on. The copy shares both the file and the recorder.
  out.throwAt(5);
  LogNCStream copy = log;
  EXPECT_THROW(copy.onToolChange(), RuntimeException);
  EXPECT_EQ(read(),
            "onCommand(): command:39 id:PROBE_OFF\nonCommand(): command:45 id:\n"
            "onCommand(): command:47 id:LIVE_ALIGNMENT\nonCommand(): command:-1 id:\n"
            "onParameter(): name:'' value:'\xC3\x98'\nonToolChange():\n");

  // A log that cannot be opened still forwards events and returns the answer of the next stream.
  EXPECT_FALSE(log.open(file.path() + L"/below a file"));
  EXPECT_TRUE(log.onToolChange());
#ifndef _WIN32
  // On Linux this device opens normally but fails each write for lack of space, and that failure
  // must not turn into a refusal.
  EXPECT_TRUE(log.open(L"/dev/full") && log.onToolChange());
#endif
}

TEST_F(Log, WritesEachOddEventOnOneLineOfUTF8AndPassesItOn) {
  constexpr double NaN = Math::NOT_A_NUMBER, INF = Math::INFINITE_VALUE;
  // The wrench is one wchar_t where that type has 32 bits and a surrogate pair where it has 16.
  // Both must give the same four bytes of UTF-8.
  const wchar_t wrench[] = L"\U0001F527 \u00E9";
  // Half a surrogate pair has no UTF-8 form, so the log writes the replacement character EF BF BD
  // in its place.
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  NCRecorder sent;
  const auto send = [&](NCStream& s) {
    return s.onComment(wrench) && s.passThrough(lone) && s.onParameter("\xF0\x9F\x94\xA7", wrench) &&
           s.onSpindleSpeed(NaN) && s.onDwell(1e300, ~0u) && s.onLinear({NaN, -INF, 1e-300}, INF, 3) &&
           s.onCircular({1e308, 0, 0}, {0, 0, 0}, {0, 0, -1}, -INF, NaN, 0) && s.onParameter("p", -1e-320);
  };
  ASSERT_TRUE(send(sent) && send(log));
  EXPECT_EQ(out.texts(), sent.texts());

  const std::string text = file.read();
  EXPECT_EQ(Messages::getValidUTF8(text), text);
  EXPECT_EQ(std::ranges::count(text, '\n'), 8);
  // The literal is split after \xBD because b is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(read(),
            "onComment(): comment:L'\xF0\x9F\x94\xA7 \xC3\xA9'\n"
            "passThrough(): comment:L'a\xEF\xBF\xBD"
            "b'\n"
            "onParameter(): name:'\xF0\x9F\x94\xA7' value:'\xF0\x9F\x94\xA7 \xC3\xA9'\n"
            "onSpindleSpeed(): name:nan\n"
            "onDwell(): time:1e+300 flags:4294967295\n"
            "onLinear(): end:(nan, -inf, 1e-300) feedrate:inf flags:3\n"
            "onCircular(): center:(1e+308, 0, 0) end:(0, 0, 0) normal:(0, 0, -1) sweep:-inf feedrate:nan flags:0\n"
            "onParameter(): name:'p' value:'-1e-320'\n");
}

TEST_F(Log, DescribesAContextByItsTypeAndATool) {
  const struct {
    unsigned type;
    int lines;
    const char* last;
  } cases[] = {{0, 18, "tool axis:2\n"},
               {1, 18, "part catcher:false\n"},
               {2, 14, "feed mode:0\n"},
               {3, 15, "jet mode:0\n"},
               {5, 18, "tool axis:2\n"}};
  for (const auto& [type, lines, last] : cases) {
    NCContext context;
    context.setType(NCContext::Type(type));
    // The origin becomes the fourth column of the work matrix, so 7, 8 and 9 end its first three
    // rows.
    context.setOrigin({7, 8, 9});
    // Opening again empties the file, so the line count covers this one context only.
    ASSERT_TRUE(log.open(file.path()) && log.onContext(context));
    EXPECT_EQ(std::ranges::count(read(), '\n'), 1 + lines);
    EXPECT_THAT(read(),
                AllOf(HasSubstr(" work:[[1, 0, 0, 7], [0, 1, 0, 8], [0, 0, 1, 9], [0, 0, 0, 1]]\n"), EndsWith(last)));
  }
  NCTool tool;
  tool.setNumber(12);
  tool.setNumberOfTeeth(3);
  ASSERT_TRUE(log.open(file.path()) && log.onTool(tool));
  EXPECT_EQ(std::ranges::count(read(), '\n'), 21);
  EXPECT_THAT(read(), AllOf(HasSubstr("onTool(): number:12\n"), EndsWith("number of teeth:3\n")));
}

TEST(TextNCStream, WritesOnlyMachineAxesAndFailsWithItsStream) {
  std::ostringstream text;
  TextNCStream stream(&text);
  EXPECT_TRUE(orderedProgram().replay(stream));
  // Precision belongs to the caller's stream and the text follows it: 1.23456 is written as 1.23.
  text.precision(3);
  // The set result answers only the events that write nothing. A machine axis event reports
  // whether its write worked, so it returns true here.
  stream.setResult(false);
  EXPECT_TRUE(stream.onMachineAxisValues({AxisValue(1.23456)}));
  EXPECT_EQ(text.str(), "onMachineAxisOrdering \"C\" \"B\"\nonMachineAxisValues 90 -15\nonMachineAxisValues 1.23\n");

  // From here on writes fail, so the machine axis events are refused while the others still return
  // the set result.
  text.setstate(std::ios::badbit);
  ExpectedReports reports;
  // A null stream is reported once, at construction, and the object then behaves like one whose
  // stream has failed.
  TextNCStream streamless(nullptr);
  EXPECT_THAT(reports.take(), testing::ElementsAre("EXPECTS:stream"));
  stream.setResult(true);
  for (const NCEvent& event : everyEvent()) {
    EXPECT_EQ(event.sendTo(stream), !event.name.starts_with("onMachineAxis")) << event;
    EXPECT_EQ(event.sendTo(streamless), !event.name.starts_with("onMachineAxis")) << event;
  }
}

}  // namespace
}  // namespace Tarn::Testing
