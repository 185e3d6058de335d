/*
 * Checks the two binders that carry events between NC streams and toolpath streams, one for each
 * direction, by comparing the recorded texts of what comes out. Towards the toolpath, the binder
 * remembers the spindle speed and the last position, which it needs for dwells in revolutions and
 * for full circles. Towards NC, it holds a move back until later events settle its flags, so a
 * move answered with true can still be refused afterwards, and the close sends the last one. The
 * recorders also stand in for a failing stream: refuseAt takes an index counted from 0, and the
 * refused event is still recorded.
 */
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/toolpath/NCStreamToToolpathStreamBinder.h>
#include <tarn/nc/toolpath/ToolpathToNCStreamBinder.h>

#include "support/NCRecorder.h"
#include "support/RandomToolpath.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;
using Texts = std::vector<std::string>;

constexpr auto RAPID = NCStream::MOVEMENT_RAPID;
constexpr auto CUTTING = NCStream::MOVEMENT_CUTTING;
constexpr auto RAMP = NCStream::MOVEMENT_RAMP;

/// Each field holds its place in the record.
constexpr FeedsAndSpeeds NUMBERED = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The position in each list is the movement's number and the value is the field that was read.
// Movement 0, the rapid, has no feed and gives -1, while movement 9, the ramp, reads feed 4 and
// speed 8. Movement 22 falls back to feed 9 and speed 1, the same as cutting.
TEST(FeedsAndSpeeds, GiveEachMovementItsOwn) {
  std::vector<double> feeds, speeds;
  for (unsigned movement = 0; movement <= 22; ++movement) {
    feeds.push_back(NUMBERED.getFeedrate(NCStream::Movement{movement}));
    speeds.push_back(NUMBERED.getSpindleSpeed(NCStream::Movement{movement}));
  }
  EXPECT_THAT(feeds, ElementsAre(-1, 2, 9, 3, 11, 5, 4, 4, 4, 4, 12, 9, 9, 6, 10, 15, 14, 16, 17, 19, 3, 2, 9));
  EXPECT_THAT(speeds, ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 1, 8, 1, 1, 1, 7, 1, 1, 1, 1, 18, 20, 20, 20, 1));
}

TEST(NCToToolpath, PassesWhatAToolpathHasAndRefusesTheRest) {
  ToolpathRecorder out;
  NCStreamToToolpathStreamBinder binder(&out);
  // Refusing is no breach of contract: nothing is reported.
  for (const NCEvent& event : everyEvent()) {
    const std::size_t before = out.events.size();
    const bool accepted = event.sendTo(binder);
    // The answer and the output must agree: an event swallowed with true fails here, and so does
    // one refused after something was sent.
    EXPECT_EQ(accepted, out.events.size() > before) << event;
  }
  // The dwell of 0.00375 seconds is the time of 0.75 revolutions at the speed of 12000 passed on
  // before it: 0.75 * 60 / 12000. Clockwise and counterclockwise arcs share one toolpath event and
  // differ in the sign of the normal.
  const Texts expected = {
      "onCommand(2)",
      "onToolpathEntityIndex(41)",
      "onSpindleSpeed(12000)",
      "onOpen()",
      R"(onParameter("point", (4, 5, 6)))",
      R"(onParameter("kind", 3))",
      R"(onParameter("angle", 1.5))",
      R"(onParameter("real", 2.5))",
      R"(onParameter("integer", -3))",
      R"(onParameter("wide", L"wide value"))",
      R"(onParameter("narrow", "narrow value"))",
      "onGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/drilling\")",
      "onTurnGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/turning-canned-rough\")",
      "onGroupEnd()",
      "onTurnGroupEnd()",
      "onDwell(0.00375)",
      "onLinearMove((1, 2, 3), rapid)",
      "onLinear5DMove((2, 2, 3), (0, 0.6, 0.8), (1, 0, 0), (0.8, 0, 0.6), rapid)",
      "onLinear5DMove((3, 2, 3), (0, 0.6, 0.8), rapid)",
      "onLinearMove((4, 2, 3), 104, cutting)",
      "onLinear5DMove((5, 2, 3), (0, 0.6, 0.8), (1, 0, 0), (0.8, 0, 0.6), 105, cutting)",
      "onLinear5DMove((6, 2, 3), (0, 0.6, 0.8), 106, cutting)",
      "onLinearExtrude((7, 2, 3), 107, 0.125)",
      "onCircularMove((0.5, 0.25, -1), (8, 2, 3), (0, 0, -1), 108, cutting)",
      "onCircularMove((0.5, 0.25, -1), (9, 2, 3), (0, 0, 1), 109, cutting)",
      "onCircularExtrude((0.5, 0.25, -1), (11, 2, 3), (0, 0, -1), 111, 0.25)",
      "onCircularExtrude((0.5, 0.25, -1), (12, 2, 3), (0, 0, 1), 112, 0.375)",
      "onCircularMove((0.5, 0.25, -1), (14, 2, 3), (0, 0, -1), 114, cutting)",
      "onCircularMove((0.5, 0.25, -1), (15, 2, 3), (0, 0, 1), 115, cutting)",
      "onMachineAxisOrdering([table:C, head:B])",
      "onMachineAxisValues([90, -15])",
      "onClose()",
  };
  EXPECT_EQ(out.texts(), expected);
}

TEST(NCToToolpath, GivesADwellInSecondsByTheSpindleSpeed) {
  constexpr unsigned REVOLUTIONS = NCStream::FLAG_DWELL_REVOLUTIONS;
  const struct {
    std::vector<double> speeds;
    bool closedSince;
    double time;
    unsigned flags;
    // A null pointer means that the dwell is refused and nothing is sent.
    const char* expected;
  } cases[] = {
      {{}, false, 2, 0, "onDwell(2)"},
      {{600}, false, 2, 0, "onDwell(2)"},
      {{600}, false, 2, REVOLUTIONS, "onDwell(0.2)"},
      {{-600}, false, 2, REVOLUTIONS, "onDwell(0.2)"},
      {{6000, 120}, false, 3, REVOLUTIONS, "onDwell(1.5)"},
      {{}, false, 2, REVOLUTIONS, nullptr},
      {{600, 0}, false, 2, REVOLUTIONS, nullptr},
      {{600}, true, 2, REVOLUTIONS, nullptr},
  };
  for (const auto& [speeds, closedSince, time, flags, expected] : cases) {
    ToolpathRecorder out;
    NCStreamToToolpathStreamBinder binder(&out);
    for (const double speed : speeds) {
      EXPECT_TRUE(binder.onSpindleSpeed(speed));
    }
    if (closedSince) {
      binder.onClose();
    }
    // Drops the speeds and the close, which were recorded too, so that only the dwell is compared.
    out.events.clear();
    EXPECT_EQ(binder.onDwell(time, flags), expected != nullptr) << time << ' ' << flags;
    EXPECT_EQ(out.texts(), expected ? Texts{expected} : Texts{}) << time << ' ' << flags;
  }
}

TEST(NCToToolpath, HalvesAFullTurnInItsOwnPlane) {
  Random random;
  for (int i = 0; i < 40; ++i) {
    // The first four rounds use the Y axis and go through both directions, each with a closed
    // circle and with a helix that rises along the normal. The later normals are scaled by 3, so
    // the binder must not count on unit length.
    const Vector3D normal = i < 4 ? Vector3D::Y : random.direction() * 3;
    const Vector3D center = random.position();
    const Vector3D start = random.position();
    const NCMove circle{.kind = i % 2 ? NCMove::CW_CIRCLE : NCMove::CCW_CIRCLE,
                        .end = i % 4 < 2 ? start : start + normal * 2,
                        .center = center,
                        .normal = normal};
    ToolpathRecorder out;
    NCStreamToToolpathStreamBinder binder(&out);
    ASSERT_TRUE(binder.onRapid(start, 0) && circle.sendTo(binder));
    const std::vector<ToolpathMove> moves = out.moves();
    // The rapid that sets the start, then two halves.
    ASSERT_EQ(moves.size(), 3u);
    const Helix whole = circle.getHelix(start);
    // The middle of the first half is a quarter of the whole turn, and the middle of the second
    // half three quarters. Comparing these points shows a wrong plane or direction, which the end
    // points alone would not.
    EXPECT_THAT(moves[1].getHelix(start).getP(0.5), IsNear(whole.getP(0.25)));
    EXPECT_THAT(moves[2].getHelix(moves[1].end).getP(0.5), IsNear(whole.getP(0.75)));
    EXPECT_EQ(moves[2].end, circle.end);
  }
}

TEST(NCToToolpath, ACircleWithoutAKnownStartIsClosed) {
  // After each of these events the position (7, 7, 7) no longer counts as the start of the next
  // move.
  for (const auto forget : {&NCStream::onGroupEnd, &NCStream::onTurnGroupEnd, &NCStream::onClose}) {
    ToolpathRecorder out;
    NCStreamToToolpathStreamBinder binder(&out);
    binder.onRapid({7, 7, 7}, 0);
    (binder.*forget)();
    // Events 0 and 1 are the rapid and the forgetting event, so the refusal meets the first half
    // of the circle. The second half is then not sent, and the first is the last event recorded.
    out.refuseAt(2);
    EXPECT_FALSE(binder.onCCWCircle({1, 0, 0}, {3, 0, 5}, Vector3D::Z, 100, 0));
    // The end (3, 0, 5) also serves as the start, so the first half stops opposite it about the
    // centre: x = 2 * 1 - 3 = -1, still at height 5.
    EXPECT_EQ(out.events.back().text, "onCircularMove((1, 0, 0), (-1, 0, 5), (0, 0, 1), 100, rapid)");
  }
}

// Sends toolpath events through a binder whose feeds and speeds are numbered, so that an expected
// text shows which field was read. In the expected flags, the bits from 16 up carry the movement,
// as in 0x90000 for movement 9. The bits 1 and 2 mark the first and last move of a run of cutting,
// and 0x4000000 marks a break before the move.
class ToolpathToNC : public testing::Test {
 protected:
  ToolpathToNC() { binder.setFeedsAndSpeeds(NUMBERED); }

  // True means here that the binder took the move. It may still be held and not yet sent.
  void line(double x, NCStream::Movement movement) { EXPECT_TRUE(binder.onLinearMove({x, 0, 0}, movement)); }
  void compensate(const char* side) {
    EXPECT_TRUE(binder.onParameter(ToolpathStream::RADIUS_COMPENSATION_PARAMETER, side));
  }
  void changeSpeeds() {
    FeedsAndSpeeds speeds = NUMBERED;
    // Without this setting the binder sends no speeds of its own, only those it is given.
    speeds.outputSpindleSpeeds = true;
    binder.setFeedsAndSpeeds(speeds);
  }

  /// Closes the toolpath, and answers what lies inside its section.
  Texts finish() {
    EXPECT_TRUE(binder.onClose());
    const Texts texts = out.texts();
    // Empties the recorder so that a test can open and finish another toolpath.
    out.events.clear();
    EXPECT_EQ(texts.at(0), "onSection()");
    EXPECT_EQ(texts.back(), "onSectionEnd()");
    return {texts.begin() + 1, texts.end() - 1};
  }

  // Declared before the binder, which is given its address, so that it is built first and
  // destroyed last.
  NCRecorder out;
  ToolpathToNCStreamBinder binder{&out};
};

TEST_F(ToolpathToNC, TurnsEveryEvent) {
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    if (event.name == "onSpindleSpeed") {
      // Adds the rapid to (0, 0, 0) that stands just before the spindle speed in the expected
      // texts.
      line(0, RAPID);
    }
    EXPECT_TRUE(event.sendTo(binder)) << event;
  }
  // A move with its own feed keeps it, such as 101 or 105. One without takes the feed of its
  // movement: 11 belongs to movement 4, seen as 0x40000.
  const Texts expected = {
      "onToolpathEntityIndex(41)",
      "onSection()",
      "onToolChange()",
      "onDwell(0.75, 0x0)",
      "onRapid((0, 0, 0), 0x0)",
      "onSpindleSpeed(12000)",
      "onLinear((1, 2, 3), 101, 0x10000)",
      "onRapid((2, 2, 3), 0x0)",
      "onCCWArc((0.5, 0.25, -1), (3, 2, 3), (0, 0, 1), 103, 0x20003)",
      "onCCWArc((0.5, 0.25, -1), (4, 2, 3), (0, 0, -1), 4, 0x60000)",
      "onLinear5D((5, 2, 3), (0, 0, 1), (1, 0, 0), (0, 1, 0), 105, 0xe0003)",
      "onLinear5D((6, 2, 3), (0, 1, 0), (0, 0, 1), (1, 0, 0), 11, 0x40000)",
      "onLinear5D((7, 2, 3), (1, 0, 0), 107, 0xa0000)",
      "onLinear5D((8, 2, 3), (0, 1, 0), 16, 0x10004)",
      "onLinearExtrude((9, 2, 3), 109, 0.125)",
      "onCCWArcExtrude((0.5, 0.25, -1), (10, 2, 3), (0, 0, 1), 110, 0.375, 0x20002)",
      "onMachineAxisOrdering([table:C, head:B])",
      "onMachineAxisValues([90, -15])",
      "onGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/drilling\")",
      "onGroupEnd()",
      R"(onParameter("point", (4, 5, 6)))",
      R"(onParameter("integer", -3))",
      R"(onParameter("real", 2.5))",
      R"(onParameter("narrow", "narrow value"))",
      R"(onParameter("wide", L"wide value"))",
      "onCommand(2)",
      "onTurnGroup(\"" TARN_PRIMARY_ROOT "nc/cycle/turning-canned-rough\")",
      "onTurnGroupEnd()",
      "onSectionEnd()",
  };
  EXPECT_EQ(out.texts(), expected);
}

TEST_F(ToolpathToNC, MarksRunsOfCuttingMoves) {
  binder.onOpen();
  line(1, CUTTING);
  // An entity index between two cuts keeps its place but does not end the run: the cut before it
  // gets 0x20001, not 0x20003.
  binder.onToolpathEntityIndex({5});
  line(2, CUTTING);
  line(3, CUTTING);
  // A guided rapid comes out as a plain rapid and ends the run, so the cut to 3 gets the end bit
  // and the cut to 5 is a run by itself, with both bits.
  line(4, NCStream::MOVEMENT_GUIDED_RAPID);
  line(5, CUTTING);
  binder.onParameter("comment", "a");
  binder.onParameter("comment", L"b");
  line(6, NCStream::MOVEMENT_GUIDED_LEAD);
  EXPECT_THAT(finish(), ElementsAre("onLinear((1, 0, 0), 9, 0x20001)", "onToolpathEntityIndex(5)",
                                    "onLinear((2, 0, 0), 9, 0x20000)", "onLinear((3, 0, 0), 9, 0x20002)",
                                    "onRapid((4, 0, 0), 0x0)", "onLinear((5, 0, 0), 9, 0x20003)", R"(onComment("a"))",
                                    R"(onComment(L"b"))", "onLinear((6, 0, 0), 3, 0x30000)"));
}

TEST_F(ToolpathToNC, TurnsCompensationAndBreaksIntoFlags) {
  binder.onOpen();
  compensate("left");
  // An unknown side is refused and changes nothing: the ramp that follows still carries 0x80 for
  // left.
  EXPECT_FALSE(binder.onParameter(ToolpathStream::RADIUS_COMPENSATION_PARAMETER, "off"));
  binder.onBreak();
  line(1, RAMP);
  binder.onBreak();
  line(2, RAPID);
  // Flipped, left gives 0x100 instead of 0x80. A rapid carries compensation and breaks only once
  // the canned cycle setting is on, which is why the rapid to 2 has no flags and the rapid to 3
  // has both.
  binder.setFlipRadiusCompensation(true);
  compensate("left");
  binder.setTurnTNRonCannedCycleRapid(true);
  binder.onBreak();
  line(3, RAPID);
  compensate("center");
  // From here a rapid is sent as a linear move of movement 15, with feed 15 from the table.
  binder.setForceHighFeedrate(true);
  line(4, RAPID);
  EXPECT_THAT(finish(), ElementsAre("onLinear((1, 0, 0), 4, 0x4090080)", "onRapid((2, 0, 0), 0x0)",
                                    "onRapid((3, 0, 0), 0x4000100)", "onLinear((4, 0, 0), 15, 0xf0000)"));
}

TEST_F(ToolpathToNC, AnnouncesFeedsBeforeAnEmptySection) {
  binder.setOutputMovementType(true);
  EXPECT_TRUE(binder.onOpen() && binder.onClose());
  const Texts texts = out.texts();
  // One parameter for each of the movements 1 to 21, then the two section events. The rapid is
  // left out.
  ASSERT_EQ(texts.size(), 23u);
  EXPECT_EQ(texts[0], R"(onParameter("movement:lead_in", 2))");
  EXPECT_THAT(Texts(texts.begin() + 20, texts.end()),
              ElementsAre(R"(onParameter("movement:guided_rapid", 2))", "onSection()", "onSectionEnd()"));
}

TEST_F(ToolpathToNC, ChangesTheSpindleSpeedWithTheMovement) {
  changeSpeeds();
  // The second round shows that a new toolpath forgets the last speed: it sends 1 again, although
  // 1 was the last speed sent.
  for (int use = 0; use < 2; ++use) {
    binder.onOpen();
    line(1, CUTTING);
    line(2, RAPID);
    binder.onGroup("g");
    // A ramp would call for speed 8, but no speed is sent inside a group. After the group the
    // speed is sent again, though it is still 1.
    line(3, RAMP);
    binder.onGroupEnd();
    line(4, CUTTING);
    Texts texts = finish();
    std::erase_if(texts, [](const std::string& text) { return text.starts_with("onLinear"); });
    EXPECT_THAT(texts, ElementsAre("onSpindleSpeed(1)", "onRapid((2, 0, 0), 0x0)", R"(onGroup("g"))", "onGroupEnd()",
                                   "onSpindleSpeed(1)"));
  }
}

TEST_F(ToolpathToNC, ASpindleSpeedIsNoMove) {
  changeSpeeds();
  binder.onOpen();
  line(1, RAMP);
  // The break waits for the next move: the speed passes between them and the ramp gets the flag.
  // The ramp also leaves the given 500 in force and does not bring back its own 8.
  binder.onBreak();
  binder.onSpindleSpeed(500);
  line(2, RAMP);
  EXPECT_THAT(finish(), ElementsAre("onSpindleSpeed(8)", "onLinear((1, 0, 0), 4, 0x90000)", "onSpindleSpeed(500)",
                                    "onLinear((2, 0, 0), 4, 0x4090000)"));
}

TEST_F(ToolpathToNC, ARapidArcBecomesRapidsFromWhereTheToolStands) {
  binder.setLinearizationTolerance(0.01);
  binder.onOpen();
  line(10, RAPID);
  // The speed comes between the rapid and the arc and must not make the binder lose the position
  // (10, 0, 0).
  binder.onSpindleSpeed(500);
  binder.onCircularMove({}, {0, -10, 0}, Vector3D::Z, RAPID);
  binder.onClose();
  const std::vector<NCMove> moves = out.moves();
  ASSERT_GT(moves.size(), 3u);
  for (std::size_t i = 1; i < moves.size(); ++i) {
    // Each rapid must end on the circle of radius 10, with the middle of its chord within the
    // tolerance of 0.01. The positive cross product holds the path to the counterclockwise way,
    // three quarters of a turn, since the short way round would pass the other checks.
    EXPECT_TRUE(moves[i].isRapid());
    EXPECT_NEAR(moves[i].end.getModulus(), 10, 1e-9);
    EXPECT_NEAR(((moves[i - 1].end + moves[i].end) / 2).getModulus(), 10, 0.01);
    EXPECT_GT(Vector3D::cross(moves[i - 1].end, moves[i].end).z, 0);
  }
  EXPECT_EQ(moves.back().end, Vector3D(0, -10, 0));
}

TEST_F(ToolpathToNC, RefusesAnOpeningArc) {
  binder.onOpen();
  // An arc needs a starting point, and there is none yet. It is accepted because it is only held,
  // and the refusal comes when the close tries to send it. Not even the section is opened.
  EXPECT_TRUE(binder.onCircularMove({}, Vector3D::X, Vector3D::Z, CUTTING));
  EXPECT_FALSE(binder.onClose());
  EXPECT_THAT(out.names(), testing::IsEmpty());
}

TEST_F(ToolpathToNC, RefusesEventsWhileClosed) {
  // Before the first open, after a close, and a close without an open: refused, and nothing reaches the NC stream.
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(binder.onLinearMove(Vector3D::X, CUTTING));
    EXPECT_FALSE(binder.onCircularMove({}, Vector3D::X, Vector3D::Z, CUTTING));
    EXPECT_FALSE(binder.onSpindleSpeed(100));
    EXPECT_FALSE(binder.onDwell(1));
    EXPECT_FALSE(binder.onToolAxis(Vector3D::Z));
    EXPECT_FALSE(binder.onToolpathEntityIndex({3}));
    EXPECT_FALSE(binder.onParameter("real", 2.5));
    EXPECT_FALSE(binder.onClose());
    EXPECT_THAT(out.names(), testing::IsEmpty());
    if (round == 0) {
      EXPECT_TRUE(binder.onOpen() && binder.onClose());
      // The empty toolpath leaves its two section events, which would fail the check for silence
      // in the next round.
      out.events.clear();
    }
  }
}

TEST_F(ToolpathToNC, ASecondOpenEndsTheToolpathBeforeIt) {
  // The held cut ends its run and its section; the next toolpath cuts in a section of its own.
  EXPECT_TRUE(binder.onOpen());
  line(1, RAPID);
  line(2, CUTTING);
  EXPECT_TRUE(binder.onOpen());
  line(3, CUTTING);
  EXPECT_TRUE(binder.onClose());
  EXPECT_THAT(out.texts(),
              ElementsAre("onSection()", "onRapid((1, 0, 0), 0x0)", "onLinear((2, 0, 0), 9, 0x20003)", "onSectionEnd()",
                          "onSection()", "onLinear((3, 0, 0), 9, 0x20003)", "onSectionEnd()"));

  // Where the held move is refused, so is the open, and the toolpath stays open with its move held.
  out.events.clear();
  EXPECT_TRUE(binder.onOpen());
  line(4, CUTTING);
  // Event 0 is the start of the section and event 1 the held cut. The cut is recorded when refused
  // and again when finish sends it, so it appears twice.
  out.refuseAt(1);
  EXPECT_FALSE(binder.onOpen());
  EXPECT_TRUE(binder.isOpen());
  EXPECT_THAT(finish(), ElementsAre("onLinear((4, 0, 0), 9, 0x20003)", "onLinear((4, 0, 0), 9, 0x20003)"));
}

TEST_F(ToolpathToNC, BindsARapidWithFourVectorsAsTheFeedMoveIs) {
  binder.onOpen();
  EXPECT_TRUE(binder.onLinear5DMove({1, 2, 3}, Vector3D::Z, Vector3D::X, Vector3D::Y, RAPID));
  // The feed given with the move, 50, takes precedence over the 9 that the table has for cutting.
  EXPECT_TRUE(binder.onLinear5DMove({4, 5, 6}, Vector3D::Y, Vector3D::Z, Vector3D::X, 50, CUTTING));
  EXPECT_THAT(finish(), ElementsAre("onRapid5D((1, 2, 3), (0, 0, 1), (1, 0, 0), (0, 1, 0), 0x0)",
                                    "onLinear5D((4, 5, 6), (0, 1, 0), (0, 0, 1), (1, 0, 0), 50, 0x20003)"));
}

TEST_F(ToolpathToNC, KeepsASpeedSetBeforeTheFirstMoveInItsPlace) {
  ExpectedReports reports;
  binder.onOpen();
  // The second speed does not replace the first: both go out, and the axis values follow them,
  // ahead of the cut.
  EXPECT_TRUE(binder.onSpindleSpeed(800) && binder.onSpindleSpeed(900));
  binder.onMachineAxisValues(AxisValues({AxisValue(30.0)}));
  line(1, CUTTING);
  EXPECT_TRUE(binder.onCircularMove({}, {0, 1, 0}, Vector3D::Z, CUTTING));
  EXPECT_THAT(finish(),
              ElementsAre("onSpindleSpeed(800)", "onSpindleSpeed(900)", "onMachineAxisValues([30])",
                          "onLinear((1, 0, 0), 9, 0x20001)", "onCCWArc((0, 0, 0), (0, 1, 0), (0, 0, 1), 9, 0x20002)"));
  EXPECT_THAT(reports.take(), ElementsAre());
}

TEST_F(ToolpathToNC, ARefusedMoveStaysHeldWithItsFlags) {
  binder.onOpen();
  binder.onBreak();
  line(1, CUTTING);
  out.refuseAt(1);
  // The dwell must first send the held cut, and the refusal of that cut becomes its own answer.
  // The cut keeps its break and run bits for the next try, and the start of the section is not
  // sent twice.
  EXPECT_FALSE(binder.onDwell(1));
  EXPECT_EQ(finish(), Texts(2, "onLinear((1, 0, 0), 9, 0x4020003)"));
}

TEST(Binders, AToolpathComesBackFromNC) {
  // A toolpath has no sections, so they are answered with true and go no further. A refusal would
  // stop the binder in front.
  struct WithoutSections : FilterNCStream {
    using FilterNCStream::FilterNCStream;
    bool onSection() override { return true; }
    bool onSectionEnd() override { return true; }
  };
  ToolpathRecorder back;
  NCStreamToToolpathStreamBinder toToolpath(&back);
  WithoutSections body(&toToolpath);
  ToolpathToNCStreamBinder toNC(&body);

  Random random;
  // The opening rapid gives a starting point, without which an arc at the head of the list would
  // be refused.
  std::vector<ToolpathMove> moves = {{.movement = RAPID}};
  for (const ToolpathMove& move :
       getRandomToolpath(random, 2000, [](const auto& e) { return e.move.has_value(); }).moves()) {
    // Keeps the moves that can come back unchanged. A rapid arc would return as several straight
    // rapids, and a cut without a feed would return with one filled in.
    const bool plainRapid = move.isRapid() && move.kind == ToolpathMove::LINEAR && !move.feedrate;
    if (plainRapid || (move.feedrate && !move.isRapid() && move.movement < NCStream::MOVEMENT_GUIDED_LEAD)) {
      moves.push_back(move);
    }
  }
  toNC.onOpen();
  for (const ToolpathMove& move : moves) {
    ASSERT_TRUE(move.sendTo(toNC));
  }
  // Sends the last move, which is still held and would otherwise be missing from the comparison.
  toNC.onClose();
  EXPECT_TRUE(back.moves() == moves);
}

}  // namespace
}  // namespace Tarn::Testing
