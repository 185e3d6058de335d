#include <tarn/nc/io/CompactRawToolpathReader.h>
#include <tarn/nc/io/CompactRawToolpathWriter.h>
#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/toolpath/NCStreamToToolpathStreamBinder.h>
#include <tarn/nc/toolpath/ToolpathToNCStreamBinder.h>

#include <cmath>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

/// The number in the parentheses of an event's text, or before its first comma.
double getFirstNumber(const std::string& text) { return std::stod(text.substr(text.find('(') + 1)); }

/// A move of an NC program, with the machine state in force when it starts.
struct Step {
  NCMove move;
  std::optional<double> spindleSpeed;
  std::string axes;
  /// Of the dwells since the move before, in seconds.
  std::vector<double> dwells;
};

/// A clockwise arc is the counterclockwise one about the reversed normal; cutting marks and feeds of rapids do not
/// belong to the path.
NCMove getPlainMove(NCMove move) {
  if (move.kind == NCMove::CW_ARC) {
    move.kind = NCMove::CCW_ARC;
    move.normal = -move.normal;
  }
  move.flags =
      NCStream::getMovementFlags(move.isRapid() ? NCStream::MOVEMENT_RAPID : NCStream::getMovement(move.flags));
  move.feedrate = move.isRapid() ? 0 : move.feedrate;
  return move;
}

/// Replays the program, converting each dwell in revolutions with the speed in force, and gives every move its state.
std::vector<Step> getSteps(const NCRecorder& program) {
  std::vector<Step> steps;
  Step state;
  for (const NCEvent& event : program.events) {
    if (event.move) {
      state.move = getPlainMove(*event.move);
      steps.push_back(state);
      state.dwells.clear();
    } else if (event.name == "onSpindleSpeed") {
      state.spindleSpeed = getFirstNumber(event.text);
    } else if (event.name.starts_with("onMachineAxis")) {
      state.axes += event.text;
    } else if (event.name == "onDwell") {
      const double time = getFirstNumber(event.text);
      const bool inRevolutions = event.text.ends_with("0x8000)");
      state.dwells.push_back(inRevolutions ? time * 60 / std::abs(*state.spindleSpeed) : time);
    }
  }
  return steps;
}

/// Speeds, dwells in both units, axis values and moves of every kind that both protocols have, in any order. Numbers
/// are exact in single precision. The program begins with anything but an arc, and ends with a rapid.
NCRecorder getRandomProgram(Random& random, int count) {
  const auto coordinate = [&] { return (random.below(1 << 20) - 0x1p19) / 1024; };
  const auto point = [&] { return Vector3D(coordinate(), coordinate(), coordinate()); };
  const Vector3D directions[] = {Vector3D::X, Vector3D::Y, Vector3D::Z, -Vector3D::X, -Vector3D::Y, -Vector3D::Z};
  const auto direction = [&] { return directions[random.below(std::size(directions))]; };
  const NCStream::Movement movements[] = {NCStream::MOVEMENT_CUTTING, NCStream::MOVEMENT_LEAD_IN,
                                          NCStream::MOVEMENT_RAMP, NCStream::MOVEMENT_FINISH_CUTTING};
  const auto flags = [&] { return NCStream::getMovementFlags(movements[random.below(std::size(movements))]); };
  const auto feed = [&] { return 100.0 + random.below(900); };

  NCRecorder program;
  bool speedKnown = false;
  bool moved = false;
  for (int i = 0; i < count; ++i) {
    const unsigned choice = random.below(moved ? 13 : 11);
    moved = moved || choice >= 5;
    switch (choice) {
      case 0:
        program.onSpindleSpeed((random.chance(0.2) ? -100.0 : 100.0) * (1 + random.below(120)));
        speedKnown = true;
        break;
      case 1: program.onDwell(0.25 * random.below(12), 0); break;
      case 2:
        if (speedKnown) {
          program.onDwell(0.5 * (1 + random.below(8)), NCStream::FLAG_DWELL_REVOLUTIONS);
        }
        break;
      case 3: program.onMachineAxisValues(AxisValues({AxisValue(coordinate()), AxisValue(coordinate())})); break;
      case 4: {
        AxisOrdering ordering;
        ordering.append(AxisInfo(random.chance(0.5) ? "table" : "head", random.chance(0.5) ? "A" : "C"));
        program.onMachineAxisOrdering(ordering);
        break;
      }
      case 5: program.onRapid(point(), 0); break;
      case 6: program.onRapid5D(point(), direction(), 0); break;
      case 7: program.onRapid5D(point(), direction(), direction(), direction(), 0); break;
      case 8: program.onLinear(point(), feed(), flags()); break;
      case 9: program.onLinear5D(point(), direction(), feed(), flags()); break;
      case 10: program.onLinear5D(point(), direction(), direction(), direction(), feed(), flags()); break;
      case 11: program.onCCWArc(point(), point(), direction(), feed(), flags()); break;
      default: program.onCWArc(point(), point(), direction(), feed(), flags()); break;
    }
  }
  program.onRapid(point(), 0);
  return program;
}

/// The binder takes the body of a section only.
struct WithoutSections : FilterNCStream {
  using FilterNCStream::FilterNCStream;
  bool onSection() override { return true; }
  bool onSectionEnd() override { return true; }
};

/// Sends the program to a toolpath, through a compact raw file when asked to, and back to NC.
NCRecorder getRoundTrip(const NCRecorder& program, bool throughRawFile) {
  NCRecorder back;
  WithoutSections body(&back);
  ToolpathToNCStreamBinder toNC(&body);
  MemoryOutputStream file;
  CompactRawToolpathWriter writer(&file);
  NCStreamToToolpathStreamBinder toToolpath(throughRawFile ? static_cast<ToolpathStream*>(&writer) : &toNC);
  EXPECT_TRUE(toToolpath.onOpen());
  for (const NCEvent& event : program.events) {
    EXPECT_TRUE(event.sendTo(toToolpath)) << event;
  }
  EXPECT_TRUE(toToolpath.onClose());
  if (throughRawFile) {
    MemoryInputStream input(file.getBytes());
    EXPECT_TRUE(CompactRawToolpathReader(&toNC).import(&input));
  }
  return back;
}

void expectSameSteps(const std::vector<Step>& actual, const std::vector<Step>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const Step& a = actual[i];
    const Step& e = expected[i];
    EXPECT_EQ(a.move.kind, e.move.kind) << i;
    EXPECT_EQ(a.move.end, e.move.end) << i;
    EXPECT_EQ(a.move.center, e.move.center) << i;
    EXPECT_EQ(a.move.normal, e.move.normal) << i;
    EXPECT_EQ(a.move.direction, e.move.direction) << i;
    EXPECT_EQ(a.move.xAxis, e.move.xAxis) << i;
    EXPECT_EQ(a.move.contactNormal, e.move.contactNormal) << i;
    EXPECT_EQ(a.move.feedrate, e.move.feedrate) << i;
    EXPECT_EQ(a.move.flags, e.move.flags) << i;
    EXPECT_EQ(a.spindleSpeed, e.spindleSpeed) << i;
    EXPECT_EQ(a.axes, e.axes) << i;
    ASSERT_EQ(a.dwells.size(), e.dwells.size()) << i;
    for (std::size_t j = 0; j < a.dwells.size(); ++j) {
      EXPECT_NEAR(a.dwells[j], e.dwells[j], 1e-6 * e.dwells[j]) << i;
    }
  }
}

TEST(RoundTrip, KeepsEveryMoveWithTheStateInForce) {
  Random random(22);
  for (int program = 0; program < 60; ++program) {
    const NCRecorder original = getRandomProgram(random, 1 + random.below(40));
    for (const bool throughRawFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << "program " << program << (throughRawFile ? " through a raw file" : ""));
      const NCRecorder back = getRoundTrip(original, throughRawFile);
      expectSameSteps(getSteps(back), getSteps(original));
      for (const NCEvent& event : back.events) {
        EXPECT_TRUE(event.name != "onDwell" || event.text.ends_with(", 0x0)")) << event;
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
