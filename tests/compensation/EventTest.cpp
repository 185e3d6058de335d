/*
 * Sends small programs event by event through the radius and length compensation filters and
 * compares what a recorder behind them has written. The radius filter holds moves back until it
 * knows the next corner, so a test ends the section or the run before it reads the output.
 * `Compensating` opens the filter, starts a section, goes to the origin and clears the recorder,
 * so the expected lists begin with the test's own events. A refusal comes back as false, at times
 * from a later call than the one that sent the move.
 */
#include <tarn/nc/compensation/NCCompensationStream.h>

#include <utility>

#include "Contours.h"
#include "support/Reports.h"

#define SETTING(name) TARN_PRIMARY_ROOT "nc/radius-compensation/" name

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

constexpr unsigned START = NCStream::FLAG_START_CUTTING;
constexpr unsigned END = NCStream::FLAG_END_CUTTING;

// A run that begins with an arc gets a line to the arc's offset start. The clockwise arc leaves
// (0, 0) heading +Y, so its left is outside: the radius grows from 10 to 12, the start moves to
// (-2, 0) and the end to (22, 0). The start flag goes on the line, and the end flag stays on the
// arc.
TEST(RadiusCompensation, LeadsInToTheOffsetStartOfAnArc) {
  Compensating clockwise;
  clockwise.filter.onCWArc({10, 0, 0}, {20, 0, 0}, Vector3D::Z, 100, LEFT | START | END);
  EXPECT_THAT(clockwise.finish(),
              ElementsAre("onLinear((-2, 0, 0), 100, 0x1)", "onCWArc((10, 0, 0), (22, 0, 0), (0, 0, 1), 100, 0x2)"));

  Compensating afterPlunge;
  afterPlunge.lines({{0, 0, -1}}, RIGHT);
  // Counter-clockwise about -Z is written as clockwise about +Z. The centre is on the right of
  // this arc, so the radius shrinks from 10 to 8, and the lead-in goes to x = 2 after the plunge,
  // at its depth.
  afterPlunge.filter.onCCWArc({10, 0, -1}, {20, 0, -1}, -Vector3D::Z, 100, RIGHT);
  EXPECT_THAT(afterPlunge.finish(), ElementsAre("onLinear((0, 0, -1), 100, 0x0)", "onLinear((2, 0, -1), 100, 0x0)",
                                                "onCWArc((10, 0, -1), (18, 0, -1), (0, 0, 1), 100, 0x0)"));

  Compensating tilted;
  // An arc about Y does not lie in the XY plane. It goes on as programmed, with just the side flag
  // taken off.
  tilted.filter.onCWArc({10, 0, 0}, {20, 0, 0}, Vector3D::Y, 100, LEFT);
  EXPECT_THAT(tilted.finish(), ElementsAre("onCWArc((10, 0, 0), (20, 0, 0), (0, 1, 0), 100, 0x0)"));
}

// A stop or a skip makes the filter write the moves it holds, but the next move goes on from the
// offset point, without a new approach. After the stop the plunge goes down at (20, 2), and the
// corner about (20, 0) is rounded after it, at z = -1.
TEST(RadiusCompensation, ARunGoesOnAcrossAFlush) {
  Compensating run;
  run.lines({{10, 0, 0}, {20, 0, 0}});
  run.filter.onCommand(NCStream::STOP);
  run.lines({{20, 0, -1}, {20, -10, -1}});
  run.filter.onSkip();
  run.filter.onCWArc({20, 0, -1}, {10, 0, -1}, Vector3D::Z, 100, LEFT);
  EXPECT_THAT(run.finish(),
              ElementsAre("onLinear((10, 2, 0), 100, 0x0)", "onLinear((20, 2, 0), 100, 0x0)", "onCommand(1)",
                          "onLinear((20, 2, -1), 100, 0x0)", "onCWArc((20, 0, -1), (22, 0, -1), (0, 0, 1), 100, 0x0)",
                          "onLinear((22, -10, -1), 100, 0x0)", "onSkip()",
                          "onCWArc((20, -10, -1), (20, -12, -1), (0, 0, 1), 100, 0x0)",
                          "onCWArc((20, 0, -1), (8, 0, -1), (0, 0, 1), 100, 0x0)"));

  // An inside corner turned across a flush is not trimmed: the path written up to the flush ends in the wall that
  // comes after it, and the move along that wall is refused.
  ExpectedReports reports;
  Compensating inside;
  inside.lines({{10, 0, 0}, {20, 0, 0}});
  inside.filter.onSkip();
  EXPECT_FALSE(inside.filter.onLinear({20, 10, 0}, 100, LEFT));
  EXPECT_THAT(reports.take(), ElementsAre("Gouge at line 0."));
}

TEST(RadiusCompensation, APlungeOnAWallIsNotTrimmedAway) {
  // Begun on the contour, the second plunge would be a line that meets the wall's offset.
  Compensating run;
  run.lines({{10, 0, 0}, {20, 0, 0}, {20, 0, -3}, {20, 0, 1}});
  EXPECT_THAT(run.finish(), ElementsAre("onLinear((10, 2, 0), 100, 0x0)", "onLinear((20, 2, 0), 100, 0x0)",
                                        "onLinear((20, 2, -3), 100, 0x0)", "onLinear((20, 2, 1), 100, 0x0)"));
}

TEST(RadiusCompensation, HeightChangesInATrimmedCornerStayAtItsPoint) {
  // The offsets of the two walls meet at (18, 2); whatever the tool does at the corner, it does there.
  const std::pair<std::vector<Vector3D>, std::vector<std::string>> cases[] = {
      {{{20, 0, 5}, {20, 10, 5}},
       {"onLinear((18, 2, 0), 100, 0x0)", "onLinear((18, 2, 5), 100, 0x0)", "onLinear((18, 10, 5), 100, 0x0)"}},
      {{{20, 0, -3}, {20, 0, 1}, {20, 10, 1}},
       {"onLinear((18, 2, 0), 100, 0x0)", "onLinear((18, 2, -3), 100, 0x0)", "onLinear((18, 2, 1), 100, 0x0)",
        "onLinear((18, 10, 1), 100, 0x0)"}},
      {{{20, 0, 2}, {20, 0.25, 2}, {20, 0.25, 4}, {20, 10, 4}},
       {"onLinear((18, 2, 0), 100, 0x0)", "onLinear((18, 2, 2), 100, 0x0)", "onLinear((18, 2, 4), 100, 0x0)",
        "onLinear((18, 10, 4), 100, 0x0)"}},
  };
  // In the third case the line of 0.25 between two height changes is trimmed away, but both
  // heights remain: the tool goes to 2 and then to 4 at the same point (18, 2).
  for (const auto& [corner, expected] : cases) {
    Compensating run;
    run.lines({{10, 0, 0}, {20, 0, 0}});
    for (const Vector3D& end : corner) {
      EXPECT_TRUE(run.filter.onLinear(end, 100, LEFT));
    }
    std::vector<std::string> written = run.finish();
    written.erase(written.begin());
    EXPECT_EQ(written, expected);
  }
}

TEST(RadiusCompensation, WritesALineNumberOnce) {
  Compensating run;
  run.filter.onLineNumber(5);
  run.lines({{10, 0, 0}});
  run.filter.onLineNumber(6);
  run.lines({{20, 0, 0}});
  run.filter.onLineNumber(7);
  EXPECT_THAT(run.finish(), ElementsAre("onLineNumber(5)", "onLinear((10, 2, 0), 100, 0x0)", "onLineNumber(6)",
                                        "onLinear((20, 2, 0), 100, 0x0)", "onLineNumber(7)"));
}

// The wall to (20, 0) has both flags on its one trimmed line, 0x3. The wall to (20, 10) ends in an
// outside corner, whose arc counts as its last piece: the line gets the start flag, 0x1, and the
// arc the end flag, 0x2.
TEST(RadiusCompensation, CuttingFlagsAndFeedsSurviveCorners) {
  Compensating run;
  run.lines({{10, 0, 0}});
  run.lines({{20, 0, 0}}, LEFT | START | END);
  run.lines({{20, 10, 0}}, LEFT | START | END);
  run.filter.onRapid({30, 10, 0}, LEFT);
  EXPECT_THAT(
      run.finish(),
      ElementsAre("onLinear((10, 2, 0), 100, 0x0)", "onLinear((18, 2, 0), 100, 0x3)", "onLinear((18, 10, 0), 100, 0x1)",
                  "onCWArc((20, 10, 0), (20, 12, 0), (0, 0, 1), 100, 0x2)", "onRapid((30, 12, 0), 0x0)"));
}

// The diagonal to (20.25, 0.25) is shorter than the radius and is cut out, so the walls meet at
// (18.25, 2). What it carried goes to the wall before it: its end flag joins the start flag there,
// 0x3, and its commands 6 and 30 replace the earlier ones of the same kind.
TEST(RadiusCompensation, TrimmedMovesLeaveTheirCommandsAndFlags) {
  Compensating run;
  run.lines({{10, 0, 0}});
  run.filter.onCommand(NCStream::STOP_SPINDLE);
  run.filter.onCommand(NCStream::POWER_ON);
  run.lines({{20, 0, 0}}, LEFT | START);
  run.filter.onCommand(NCStream::START_SPINDLE);
  run.filter.onCommand(NCStream::POWER_OFF);
  run.lines({{20.25, 0.25, 0}}, LEFT | END);
  run.lines({{20.25, 10, 0}});
  // The later commands win, whatever the spindle and the power were doing before.
  EXPECT_THAT(run.finish(), ElementsAre("onLinear((10, 2, 0), 100, 0x0)", "onCommand(6)", "onCommand(30)",
                                        "onLinear((18.25, 2, 0), 100, 0x3)", "onLinear((18.25, 10, 0), 100, 0x0)"));
}

// The index, the number and the command come out ahead of their move, in that order, though they
// were sent the other way round. The comment does not wait and passes the move to (10, 0), which
// is still held back.
TEST(RadiusCompensation, IndexLineAndCommandsStayWithTheirMove) {
  Compensating run;
  run.lines({{10, 0, 0}});
  run.filter.onCommand(NCStream::POWER_ON);
  run.filter.onLineNumber(7);
  run.filter.onToolpathEntityIndex({3});
  run.filter.onParameter("action", "pierce");
  run.filter.onComment("overtakes");
  run.lines({{20, 0, 0}});
  run.filter.onDwell(2, 0);
  run.filter.onLineNumber(8);
  run.filter.onCommand(NCStream::POWER_OFF);
  EXPECT_THAT(run.finish(),
              ElementsAre("onComment(\"overtakes\")", "onLinear((10, 2, 0), 100, 0x0)", "onToolpathEntityIndex(3)",
                          "onLineNumber(7)", "onCommand(29)", "onLinear((20, 2, 0), 100, 0x0)", "onDwell(2, 0x0)",
                          "onLineNumber(8)", "onCommand(30)"));
}

TEST(RadiusCompensation, WithoutSidesTheSpindleIsAsProgrammedAtEveryEvent) {
  // Folds the spindle commands into the events that follow them, so two programs compare equal
  // when every other event sees the same spindle state, even if commands in between were dropped
  // or merged. 4 and 5 set the direction, 6 means running, and other commands mean standing.
  const auto states = [](const NCRecorder& recorder) {
    std::vector<std::string> result;
    std::string direction, motion;
    for (const NCEvent& event : recorder.events) {
      if (event.text == "onCommand(4)" || event.text == "onCommand(5)") {
        direction = event.text;
      } else if (event.name == "onCommand") {
        motion = event.text == "onCommand(6)" ? "runs" : "stands";
      } else {
        result.push_back(direction + motion + event.text);
      }
    }
    return result;
  };
  Random random;
  NCRecorder program;
  program.onOpen();
  for (int i = 0; i < 600; ++i) {
    switch (random.below(9)) {
      case 0: program.onLinear(random.position(), 100, 0); break;
      case 1: program.onDwell(1, 0); break;
      case 2: program.onSection(); break;
      default: program.onCommand(NCStream::Command(4 + random.below(5)));
    }
  }
  program.onCommand(NCStream::STOP_SPINDLE);
  program.onClose();
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  ASSERT_TRUE(program.replay(filter));
  EXPECT_EQ(states(out), states(program));
}

TEST(RadiusCompensation, OtherMovesEndTheRunInTheirPlace) {
  for (const NCEvent& event : everyEvent()) {
    if (!event.move || event.move->kind == NCMove::CIRCULAR) {
      continue;
    }
    Compensating run;
    run.lines({{10, 0, 0}});
    EXPECT_TRUE(event.sendTo(run.filter));
    EXPECT_FALSE(run.filter.isCompensating());
    // The new line heads along +Y, so its left is -X and it ends 2 lower in X than programmed.
    const Vector3D end = event.move->end + Vector3D(0, 10, 0);
    run.lines({end});
    EXPECT_THAT(run.finish(), ElementsAre("onLinear((10, 2, 0), 100, 0x0)", event.text,
                                          "onLinear(" + show(end - Vector3D(2, 0, 0)) + ", 100, 0x0)"));
  }
}

TEST(RadiusCompensation, TakesTheRadiusFromToolTableOrParameter) {
  // Reads the radius back from the geometry: a line along +X with the cutter on its left ends at y
  // = radius. The settings are sent after the tool and before the first compensated move.
  const auto radius = [](const std::function<void(NCRadiusCompensationStream&)>& setUp, const NCContext& context = {}) {
    NCTool tool = cutter();
    tool.setKerfWidth(1);
    Compensating run(context, tool);
    NCToolTable table;
    NCTool large = cutter(7);
    large.setNumber(5);
    table.addTool(large);
    run.filter.setToolTable(table);
    setUp(run.filter);
    run.lines({{10, 0, 0}});
    run.finish();
    return run.out.moves().back().end.y;
  };
  // Tool 5 is in the table and brings its radius of 7; there is no tool 6, so the radius of 2
  // stays. The offset replaces the radius, and a value barely below zero gives exactly 0. The
  // additional offset is added: 2 - 2 = 0 and 2 + 0.5 = 2.5.
  EXPECT_EQ(radius([](auto& f) { f.onParameter(SETTING("tool"), 5); }), 7);
  EXPECT_EQ(radius([](auto& f) { f.onParameter(SETTING("tool"), 6); }), 2);
  EXPECT_EQ(radius([](auto& f) { f.onParameter(SETTING("offset"), -1e-12); }), 0);
  EXPECT_EQ(radius([](auto& f) { f.onParameter(SETTING("additional-offset"), -2.0); }), 0);
  EXPECT_EQ(radius([](auto& f) { f.onParameter(SETTING("additional-offset"), 0.5); }), 2.5);

  // For a jet, half the kerf counts and not the corner radius of 2: a kerf of 1 gives 0.5 mm,
  // which is converted to the inches of the section.
  NCContext inchJet;
  inchJet.setType(NCContext::TYPE_JET);
  inchJet.setUnit(NCUnit::UNIT_INCHES);
  EXPECT_DOUBLE_EQ(radius([](auto&) {}, inchJet), 0.5 / 25.4);
}

TEST(RadiusCompensation, ARunIntoANewSectionOrProgramGetsTheNewTool) {
  for (const bool reopen : {false, true}) {
    Compensating run;
    run.lines({{10, 0, 0}});
    run.finish();
    if (reopen) {
      run.filter.onOpen();
    }
    run.filter.onTool(cutter(5));
    run.filter.onSection();
    run.out.events.clear();
    // The first compensated move of the new section is refused and writes nothing. The lines after
    // it are offset by 5, so the radius of 2 from the section before is gone.
    EXPECT_FALSE(run.filter.onLinear({0, 0, 5}, 100, LEFT));
    run.lines({{10, 0, 0}, {20, 0, 0}});
    EXPECT_THAT(run.finish(), ElementsAre("onLinear((10, 5, 0), 100, 0x0)", "onLinear((20, 5, 0), 100, 0x0)"));
  }
}

TEST(RadiusCompensation, ASecondOpenWritesTheMovesHeldBackFirst) {
  // A program broken off without a close: its approach and its wall still come out, trimmed and checked, before the
  // next program begins; a command that waits for a move waits for the next one. A refusal of any of the moves refuses
  // the open, which is then not passed on.
  const auto send = [](NCRadiusCompensationStream& filter) {
    // The approach to (0, 0) is written as (0, 1), the offset start of the wall after it. Offset
    // square to its own direction, +Y, it would end at (-1, 0).
    return filter.onOpen() && filter.onTool(cutter(1)) && filter.onSection() && filter.onRapid({0, -5, 5}, 0) &&
           filter.onLinear({0, -5, 0}, 100, 0) && filter.onLinear({0, 0, 0}, 100, LEFT) &&
           filter.onCommand(NCStream::POWER_ON) && filter.onLinear({10, 0, 0}, 100, LEFT) &&
           filter.onCommand(NCStream::POWER_OFF) && filter.onOpen() && filter.onRapid({1, 2, 3}, 0);
  };
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  ASSERT_TRUE(send(filter));
  EXPECT_THAT(out.texts(),
              ElementsAre("onOpen()", "onTool(T0)", "onSection()", "onRapid((0, -5, 5), 0x0)",
                          "onLinear((0, -5, 0), 100, 0x0)", "onLinear((0, 1, 0), 100, 0x0)", "onCommand(29)",
                          "onLinear((10, 1, 0), 100, 0x0)", "onOpen()", "onCommand(30)", "onRapid((1, 2, 3), 0x0)"));

  // Counted from 0, events 5 and 7 of the list above are the approach and the wall. The recorder
  // keeps the refused event as well, so a size of `refused + 1` shows that nothing was sent after
  // it.
  for (const std::size_t refused : {5, 7}) {
    SCOPED_TRACE(refused);
    NCRecorder stopping;
    stopping.refuseAt(refused);
    NCRadiusCompensationStream broken(&stopping);
    EXPECT_FALSE(send(broken));
    EXPECT_EQ(stopping.events.size(), refused + 1);
  }

  // A held move that would cut into its wall refuses the open as it would refuse the end of its section: the way
  // back along a slot narrower than the cutter, a loop too long to be trimmed.
  ExpectedReports reports;
  Compensating inside;
  inside.lines({{10, 0, 0}, {20, 0, 0}, {20, 1, 0}, {10, 1, 0}});
  EXPECT_FALSE(inside.filter.onOpen());
  EXPECT_THAT(reports.take(), ElementsAre("Gouge at line 0."));
  EXPECT_EQ(inside.out.count("onOpen"), 0u);
}

// 0.1 inch is 2.54 mm. The origin's first part shifts Z by -2.54 and its second shifts X by -5.08,
// on top of the radius. The arc starts at x = 0 and its centre is at x = 10; the cutter is on the
// inside, so its start moves to x = 2.54 and then to 2.54 - 5.08.
TEST(RadiusCompensation, OnALatheAddsTheTurningOriginInTheSectionsUnit) {
  NCContext lathe;
  lathe.setType(NCContext::TYPE_TURNING);
  NCTool tool = cutter(0.1);
  tool.setUnit(NCUnit::UNIT_INCHES);
  tool.setTurningOrigin({-0.1, -0.2});
  Compensating run(lathe, tool);
  run.lines({{0, 0, 10}});
  run.filter.onCircular({10, 0, 10}, {10, 0, 20}, Vector3D::Y, Math::HALF_PI, 100, LEFT);
  run.finish();
  ASSERT_EQ(run.out.names().size(), 2u);
  EXPECT_THAT(run.out.moves()[0].end, IsNear(Vector3D(2.54 - 5.08, 0, 10 - 2.54)));
  EXPECT_THAT(run.out.moves()[1].end, IsNear(Vector3D(10 - 5.08, 0, 20 - 2 * 2.54)));
  EXPECT_EQ(run.out.events[1].name, "onCCWArc");
}

TEST(RadiusCompensation, KeepsEveryMoveWhateverTheLookAhead) {
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  filter.setLookAhead(0);
  for (int i = 1; i <= 300; ++i) {
    ASSERT_TRUE(filter.onLinear({1.0 * i, 0, 0}, 100, LEFT));
    filter.setLookAhead(1000);
  }
  NCRadiusCompensationStream copy = filter;
  copy.onSectionEnd();
  EXPECT_EQ(out.count("onLinear"), 300u);

  filter.onClose();
  // The next event written is refused. `onLinear` still answers true because its move is just held
  // back, and the refusal comes out at the section end. The second end succeeds with the count
  // still at 301, so the refused move is not sent again.
  out.refuseAt(out.events.size());
  EXPECT_TRUE(filter.onLinear({}, 100, LEFT));
  EXPECT_FALSE(filter.onSectionEnd());
  EXPECT_TRUE(filter.onSectionEnd());
  EXPECT_EQ(out.count("onLinear"), 301u);
}

TEST(RadiusCompensation, RefusesWhatItCannotCompensate) {
  Compensating run;
  EXPECT_FALSE(run.filter.onToolChange());
  run.filter.onSection();
  EXPECT_FALSE(run.filter.onLinear({0, 0, -5}, 100, LEFT));
  EXPECT_FALSE(run.filter.onCircular({10, 0, 0}, {20, 0, 0}, Vector3D::Z, Math::PI, 100, LEFT));
  EXPECT_THAT(run.finish(), ElementsAre("onSection()"));
}

TEST(RadiusCompensation, StopsAtEveryRefusal) {
  const auto send = [](NCStream& filter) {
    return filter.onLinear({10, 0, 0}, 100, LEFT) && filter.onLineNumber(7) && filter.onCommand(NCStream::POWER_ON) &&
           filter.onLinear({20, 0, 0}, 100, LEFT) && filter.onDwell(1, 0) && filter.onLinear({20, -10, 0}, 100, LEFT) &&
           filter.onTool(cutter(1)) && filter.onSkip() &&
           filter.onCWArc({20, 0, 0}, {10, 0, 0}, Vector3D::Z, 100, LEFT) && filter.onCommand(NCStream::POWER_OFF) &&
           filter.onRapid({40, 0, 0}, 0);
  };
  // A short window lets moves out while the run goes on and a long one holds them, so the same
  // refusal can surface in different calls.
  for (const unsigned lookAhead : {2, 100}) {
    const auto prepare = [&](Compensating& run) {
      run.filter.setLookAhead(lookAhead);
      run.filter.onOpen();
      run.filter.onRapid({}, 0);
      run.out.events.clear();
    };
    Compensating whole;
    prepare(whole);
    ASSERT_TRUE(send(whole.filter));
    // The whole run gives the number of events, and each is then refused once. The last rapid in
    // `send` has no side and ends the run, so held moves are written, and can be refused, before
    // `send` returns.
    for (std::size_t k = 0; k < whole.out.events.size(); ++k) {
      Compensating run;
      prepare(run);
      run.out.refuseAt(k);
      EXPECT_FALSE(send(run.filter)) << k;
      EXPECT_EQ(run.out.events.size(), k + 1);
    }
  }
}

/// A ball end mill, whose tip lies its corner radius below its centre.
NCTool getBallEndMill(double radius) {
  NCTool ball;
  ball.setType(ToolGeometry::TOOL_BALL_END_MILL);
  ball.setCornerRadius(radius);
  return ball;
}

// The two filters work in opposite directions: one is asked for the centre, the other gets a
// context that already has it and goes back to the tip. Sent through both, a move must return to
// its programmed end.
TEST(LengthCompensation, ShiftsEveryMoveAndBack) {
  const NCTool ball = getBallEndMill(0.5);
  NCContext centered;
  centered.setCompensation(NCContext::COMPENSATION_CENTER);
  for (const NCEvent& event : everyEvent()) {
    if (!event.move) {
      continue;
    }
    NCRecorder raised, lowered;
    NCCompensationStream toCenter(&raised), toTip(&lowered);
    toCenter.setCompensation(NCContext::COMPENSATION_CENTER);
    toTip.onContext(centered);
    for (NCStream* filter : {&toCenter, &toTip}) {
      filter->onTool(ball);
      filter->onSection();
    }
    event.sendTo(toCenter);
    raised.events.back().sendTo(toTip);

    const NCMove &before = *event.move, &up = *raised.events.back().move;
    const Vector3D shift = event.name.ends_with("5D") ? Vector3D(0, 0.3, 0.4) : Vector3D(0, 0, 0.5);
    EXPECT_THAT(up.end, IsNear(before.end + shift)) << event;
    // The centre shifts with circular moves, and the first point with curves that have no list of
    // points. On other moves these fields must stay as they are, so the difference is exactly
    // zero.
    EXPECT_EQ(up.center - before.center, before.isCircular() ? shift : Vector3D()) << event;
    EXPECT_EQ(up.first - before.first, before.isCurve() && before.points.empty() ? shift : Vector3D()) << event;
    EXPECT_THAT(lowered.events.back().move->end, IsNear(before.end)) << event;
  }
}

TEST(LengthCompensation, ShiftsByTheRadiusAlongAnAxisOfAnyLength) {
  const NCTool ball = getBallEndMill(0.5);
  const auto shiftOf = [&](NCContext::MultiAxisMode mode, const Vector3D& axis, unsigned flags, bool fourVectors) {
    NCContext centered;
    centered.setCompensation(NCContext::COMPENSATION_CENTER);
    centered.setMultiAxisMode(mode);
    NCRecorder out;
    NCCompensationStream toTip(&out);
    toTip.onContext(centered);
    toTip.onTool(ball);
    toTip.onSection();
    if (fourVectors) {
      toTip.onLinear5D({1, 2, 3}, axis, Vector3D::X, Vector3D::Z, 100, flags);
    } else {
      toTip.onRapid5D({1, 2, 3}, axis, flags);
    }
    return out.moves().back().end - Vector3D(1, 2, 3);
  };
  for (const bool fourVectors : {false, true}) {
    EXPECT_THAT(shiftOf(NCContext::MULTI_AXIS_UNIT_VECTOR, {0, 0.6, 0.8}, 0, fourVectors),
                IsNear(Vector3D(0, -0.3, -0.4)));
    // This axis has length 10 and must be scaled first: unscaled it would shift by (0, -3, -4). In
    // the next check the flag makes the three numbers a direction although the mode is angles.
    EXPECT_THAT(shiftOf(NCContext::MULTI_AXIS_VECTOR, {0, 6, 8}, 0, fourVectors), IsNear(Vector3D(0, -0.3, -0.4)));
    EXPECT_THAT(shiftOf(NCContext::MULTI_AXIS_ANGLES, {0, 0, 3}, NCStream::FLAG_ABSOLUTE_DIRECTION, fourVectors),
                IsNear(Vector3D(0, 0, -0.5)));
  }
}

TEST(LengthCompensation, RefusesToShiftRotaryAnglesThatNameNoAxis) {
  const NCTool ball = getBallEndMill(5);
  NCContext angles;
  angles.setCompensation(NCContext::COMPENSATION_CENTER);
  angles.setMultiAxisMode(NCContext::MULTI_AXIS_ANGLES);
  // Answers whether the move was taken and how many events it wrote. The context has the centre,
  // so asking for the tip needs a shift and asking for the centre needs none.
  const auto run = [&](NCContext::Compensation wanted, const NCEvent& move) {
    NCRecorder out;
    NCCompensationStream filter(&out);
    filter.setCompensation(wanted);
    filter.onContext(angles);
    filter.onTool(ball);
    filter.onSection();
    out.events.clear();
    const bool answer = move.sendTo(filter);
    return std::pair(answer, out.events.size());
  };
  // A 30 degree turn of A, or 90 of C: read as a direction, they would move the end 150 and 450 away.
  const Vector3D aTurn(30, 0, 0), cTurn(0, 0, 90);
  NCRecorder moves;
  moves.onRapid5D({1, 2, 3}, aTurn, 0);
  moves.onLinear5D({1, 2, 3}, cTurn, 100, 0);
  moves.onLinear5D({1, 2, 3}, cTurn, Vector3D::X, Vector3D::Z, 100, 0);
  for (const NCEvent& move : moves.events) {
    ExpectedReports reports;
    EXPECT_EQ(run(NCContext::COMPENSATION_TIP, move), std::pair(false, std::size_t{0})) << move;
    EXPECT_EQ(reports.take().size(), 1u) << move;
    // Without a shift the angles go on as they came, and a three-axis move is shifted along Z as ever.
    EXPECT_EQ(run(NCContext::COMPENSATION_CENTER, move), std::pair(true, std::size_t{1})) << move;
  }
  NCRecorder out;
  NCCompensationStream filter(&out);
  filter.onContext(angles);
  filter.onTool(ball);
  filter.onSection();
  // Both moves end at 3 - 5 = -2 in Z: the plain one shifts along Z, and the rapid's flag makes
  // (0, 0, 2) a direction along Z.
  EXPECT_TRUE(filter.onLinear({1, 2, 3}, 100, 0));
  EXPECT_TRUE(filter.onRapid5D({1, 2, 3}, {0, 0, 2}, NCStream::FLAG_ABSOLUTE_DIRECTION));
  ASSERT_EQ(out.moves().size(), 2u);
  EXPECT_THAT(out.moves()[0].end, IsNear(Vector3D(1, 2, -2)));
  EXPECT_THAT(out.moves()[1].end, IsNear(Vector3D(1, 2, -2)));
}

TEST(NCToolTable, RemovingByOneKeyFreesTheOther) {
  const auto tool = [](unsigned number, const wchar_t* id) {
    NCTool result;
    result.setNumber(number);
    result.setToolId(id);
    return result;
  };
  NCToolTable table;
  for (const NCTool& added : {tool(9, L""), tool(1, L"A"), tool(1, L"B"), tool(4, L"C")}) {
    table.addTool(added);
  }
  EXPECT_EQ(table.getTool(1).getToolId(), L"B");
  EXPECT_FALSE(table.hasTool(L""));
  // Removing by one key also gives up the other: "A" frees number 1, and 4 frees "C". Number 9 is
  // then the one still counted, while "B" is still found by its id.
  table.removeTool(L"A");
  table.removeTool(4);
  EXPECT_TRUE(table.hasTool(L"B"));
  EXPECT_FALSE(table.hasTool(L"C"));
  ASSERT_EQ(table.getNumberOfTools(), 1u);
  EXPECT_EQ(table.begin()->first, 9u);
}

}  // namespace
}  // namespace Tarn::Testing
