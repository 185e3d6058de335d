/*
 * Drives NCOptimizationFilter with small hand-made programs and compares what reaches an
 * NCRecorder behind it. The filter holds moves back so that it can join or fit them, so the tests
 * look at what empties that buffer, which flags survive a join, which arcs are split, kept or
 * turned into lines, and which input has to pass untouched. Most tests use the Chain fixture, send
 * moves and read the recorder once the section has ended. Short results are compared by flags,
 * ends and sweeps, long ones as SampledPath tracks. Some tests put NCRadiusCompensationStream
 * behind the filter and compare its output with and without the fit.
 */
#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/nc/filters/NCLinearize.h>
#include <tarn/nc/optimization/NCOptimizationFilter.h>

#include <array>
#include <set>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/PathDistance.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using Math::PI;
using testing::ElementsAre;

constexpr unsigned START = NCStream::FLAG_START_CUTTING;
constexpr unsigned END = NCStream::FLAG_END_CUTTING;
constexpr unsigned BREAK = NCStream::FLAG_BREAK;
constexpr unsigned LEFT = NCStream::FLAG_COMPENSATION_LEFT;
constexpr unsigned RIGHT = NCStream::FLAG_COMPENSATION_RIGHT;
// The text "500" expected in EventsKeepTheirPlaceOrPassAtOnce is this feed as the recorder writes
// it, so the two change together.
constexpr double FEED = 500;
constexpr Vector3D Z = Vector3D::Z;

// The angle is in radians about the origin. Differences of two such points serve as offsets too,
// which puts the same arc somewhere else.
Vector3D onCircle(double angle, double radius = 10) {
  return Vector3D::getFromVector(Vector2D::getPolar(radius, angle));
}

/// A filter at a maximum error of 0.01, inside a section, with the tool at (10, 0, 0) and nothing recorded yet.
struct Chain {
  Chain() {
    filter.setMaximumError(0.01);
    filter.onOpen();
    filter.onSection();
    filter.onRapid(onCircle(0), 0);
    // Whatever the filter still holds of the rapid has to reach the recorder before the clear, or
    // it would turn up at the head of a test's moves. The filter still knows that the tool is at
    // (10, 0, 0).
    filter.flush(true);
    out.events.clear();
  }

  // Ending the section sends the moves still held. The recorder is not cleared, so a second call
  // returns the same moves again, and some tests use that to read two fields of one result.
  std::vector<NCMove> finish() {
    EXPECT_TRUE(filter.onSectionEnd());
    return out.moves();
  }

  // Picks one member out of each move, such as &NCMove::flags, so that a test can compare a plain
  // list.
  template <typename T>
  std::vector<T> finish(T NCMove::*field) {
    std::vector<T> values;
    for (const NCMove& move : finish()) {
      values.push_back(move.*field);
    }
    return values;
  }

  // Declared before the filter, which gets its address: members are destroyed in reverse order, so
  // the recorder outlives the filter that writes to it.
  NCRecorder out;
  NCOptimizationFilter filter{&out};
};

/// The sweep of each move, as a control would read it; 0 for lines.
std::vector<double> getSweeps(const std::vector<NCMove>& moves) {
  std::vector<double> sweeps;
  // The moves do not carry their own start, so the walk begins where Chain leaves the tool. A list
  // recorded from another start would give wrong sweeps.
  Vector3D position = onCircle(0);
  for (const NCMove& move : moves) {
    sweeps.push_back(move.isCircular() ? move.getHelix(position).getSweep() : 0);
    position = move.end;
  }
  return sweeps;
}

// Pointwise also fails when the lengths differ, so a match fixes the number of moves as well as
// their sweeps.
auto AreNear(const std::vector<double>& values, double tolerance = 1e-9) {
  return testing::Pointwise(testing::DoubleNear(tolerance), values);
}

TEST(NCOptimizationFilter, EventsKeepTheirPlaceOrPassAtOnce) {
  // These overtake a held move. Any other event tested here has to send the held move first, so
  // that it keeps its place in the program.
  const std::set<std::string> atOnce{"onComment", "onLineNumber", "onToolpathEntityIndex",
                                     "onStock",   "onFrame",      "onSkip"};
  for (const NCEvent& event : everyEvent()) {
    // Plain lines, arcs and rapids may be held or changed, so they have no fixed text to compare
    // and other tests cover them. onOpen and onGroupEnd are left out too: the one starts a new
    // program, the other is refused without an open group.
    const bool isFiltered = event.move && !event.move->isFourVector() && !event.move->isExtrusion() &&
                            !event.move->isCurve() && !event.move->isFiveAxis();
    if (isFiltered || event.name == "onOpen" || event.name == "onGroupEnd") {
      continue;
    }
    SCOPED_TRACE(event.text);
    NCRecorder direct;
    // A bare FilterNCStream shows how the event looks after passing through a filter that does
    // nothing to it, which is the text to expect here.
    FilterNCStream plain(&direct);
    event.sendTo(plain);

    Chain chain;
    chain.filter.onLinear({}, FEED, 0);
    EXPECT_TRUE(event.sendTo(chain.filter));
    std::vector<std::string> expected = direct.texts();
    if (!atOnce.contains(event.name)) {
      // The held line comes out ahead of the event. For the events in atOnce it is not expected at
      // all, since it is still in the buffer when the texts are compared.
      expected.insert(expected.begin(), "onLinear((0, 0, 0), 500, 0x0)");

      Chain refused;
      refused.filter.onLinear({}, FEED, 0);
      // The first thing to arrive, the held line, is refused. The event must then return false and
      // not be sent itself: the one recorded entry is the refused line.
      refused.out.refuseAt(0);
      EXPECT_FALSE(event.sendTo(refused.filter));
      EXPECT_EQ(refused.out.events.size(), 1u);
    }
    EXPECT_EQ(chain.out.texts(), expected);
  }
}

// A group cannot end before it starts, nor start inside another, no move is taken after the close,
// and a look-ahead of 0 makes the open fail. The list of names at the end shows that none of the
// refused calls reached the next stream.
TEST(NCOptimizationFilter, RefusesWhatItCannotDo) {
  Chain chain;
  EXPECT_FALSE(chain.filter.onGroupEnd());
  EXPECT_TRUE(chain.filter.onGroup("a"));
  EXPECT_FALSE(chain.filter.onGroup("b"));
  EXPECT_TRUE(chain.filter.onSectionEnd());
  EXPECT_TRUE(chain.filter.onGroupEnd());
  EXPECT_TRUE(chain.filter.onClose());
  EXPECT_FALSE(chain.filter.onLinear({}, FEED, 0));
  chain.filter.setLookAhead(0);
  EXPECT_FALSE(chain.filter.onOpen());
  EXPECT_THAT(chain.out.names(), ElementsAre("onGroup", "onSectionEnd", "onGroupEnd", "onClose"));
}

// Ten moves go in and nine come out. The plunges to -2 and -3 join into one with START. The START
// at (11, 0, -3) is dropped because a cut is already open, and only 0x40 stays. The move before
// the rapid gets the END that the input lacks, and the rapid loses its 0x40. A move with START and
// END stays a cut of its own.
TEST(NCOptimizationFilter, MarksTheRunsOfCuttingMovesAnew) {
  Chain chain;
  chain.filter.onLinear({10, 0, -1}, FEED, 0);
  chain.filter.onLinear({10, 0, -2}, FEED, START);
  chain.filter.onLinear({10, 0, -3}, FEED, 0);
  chain.filter.onLinear({11, 0, -3}, FEED, START | 0x40);
  chain.filter.onLinear({11, 1, -3}, FEED, 0);
  chain.filter.onRapid({11, 1, 5}, 0x40);
  chain.filter.onLinear({0, 0, 0}, FEED, START | END);
  chain.filter.onLinear({0, 0, 5}, FEED, 0);
  chain.filter.onSpline({}, {}, {0, 5, 5}, FEED, START);
  chain.filter.onLinear({5, 5, 5}, FEED, END);
  // The spline passes as it came and opens the cut that the last line closes.
  EXPECT_THAT(chain.finish(&NCMove::flags), ElementsAre(0, START, 0x40, END, 0, START | END, 0, START, END));
}

/// The start and end flags of the feed moves, in order.
std::vector<unsigned> getCutFlags(const std::vector<NCMove>& moves) {
  std::vector<unsigned> flags;
  for (const NCMove& move : moves) {
    if (!move.isRapid()) {
      // Other flags, such as BREAK, are masked off, so the result can be compared directly with
      // oneCut.
      flags.push_back(move.flags & (START | END));
    }
  }
  return flags;
}

/// One cut of `count` feed moves: a start on the first, an end on the last, nothing in between.
std::vector<unsigned> oneCut(std::size_t count) {
  // The count must be at least 1, since front() and back() need an element. With a count of 1 both
  // are the same element, and because the flags are or-ed in, it ends up as START | END.
  std::vector<unsigned> flags(count, 0);
  flags.front() |= START;
  flags.back() |= END;
  return flags;
}

TEST(NCOptimizationFilter, WhatEmptiesTheBufferInsideACutLeavesItOneCut) {
  // Each happens at (12, 0, -1) in the middle of a cut.
  const Vector3D at(12, 0, -1);
  // An emptied buffer is not the end of a cut: what leaves before the interruption must carry no
  // END, and what follows must carry no second START. The calls joined by && run as one sequence,
  // and their result is dropped.
  const std::function<void(NCOptimizationFilter&)> interruptions[] = {
      [](auto& f) { f.onSpindleSpeed(1000); },
      [](auto& f) { f.onCoolant(1, NCStream::COOLANT_LEVEL_HIGH); },
      [](auto& f) { f.onDwell(1, 0); },
      [](auto& f) { f.onParameter("depth", 1.5); },
      [](auto& f) { f.onCommand(NCStream::OPTIONAL_STOP); },
      [](auto& f) { f.passThrough("M8"); },
      [](auto& f) { f.onMachineCommand(7); },
      [&](auto& f) { f.onGroup("g") && f.onLinear(at + Vector3D::Y, FEED, 0) && f.onGroupEnd(); },
      [&](auto& f) { f.onSpline(at, at + Vector3D::Y, at + 2 * Vector3D::Y, FEED, 0); },
      [&](auto& f) { f.onLinear(at + Vector3D::Y, FEED, BREAK); },
      // An arc so flat that it leaves as lines.
      [&](auto& f) { f.onCCWArc(at - 10 * Vector3D::Y, at + onCircle(PI / 2 + 0.003) - onCircle(PI / 2), Z, FEED, 0); },
      [&](auto& f) {
        // With arcs no longer preserved, this half turn of radius 1 about (12, 1, -1) takes
        // another way through the filter than the flat arc above.
        f.setPreserveArcs(false);
        f.onCCWArc(at + Vector3D::Y, at + 2 * Vector3D::Y, Z, FEED, 0);
      },
  };
  for (std::size_t i = 0; i < std::size(interruptions); ++i) {
    SCOPED_TRACE(i);
    Chain chain;
    chain.filter.onLinear({10, 0, -1}, FEED, START);
    chain.filter.onLinear({11, 0.5, -1}, FEED, 0);
    chain.filter.onLinear(at, FEED, 0);
    interruptions[i](chain.filter);
    chain.filter.onLinear({13, 3, -1}, FEED, 0);
    chain.filter.onLinear({14, 2, -1}, FEED, END);
    chain.filter.onRapid({14, 2, 5}, 0);
    // A second cut of a single move, after a rapid. It shows that the first cut was closed and
    // that the next one opens again.
    chain.filter.onLinear({14, 2, -1}, FEED, START | END);
    const std::vector<unsigned> flags = getCutFlags(chain.finish());
    ASSERT_GE(flags.size(), 3u);
    // How many moves the first cut leaves as depends on the interruption, so the expected list is
    // built from the count found. The last entry belongs to the second cut and is left out of it.
    // The assertion above keeps the count large enough for that.
    std::vector<unsigned> expected = oneCut(flags.size() - 1);
    expected.push_back(START | END);
    EXPECT_EQ(flags, expected);
  }
}

TEST(NCOptimizationFilter, ACutOfArcsStaysOneCut) {
  // Arcs that leave as they came, flat arcs that leave as lines, and arcs that leave straight from the handler.
  for (const double step : {0.3, 0.004}) {
    for (const bool preserve : {true, false}) {
      SCOPED_TRACE(testing::Message() << step << (preserve ? " preserved" : ""));
      Chain chain;
      chain.filter.setPreserveArcs(preserve);
      for (int i = 1; i <= 20; ++i) {
        // Each arc ends 0.01 farther from the centre than it starts. At a step of 0.3 an arc is
        // about 3 long; at 0.004 it is 0.04 long and bulges by only 10 · 0.004² / 8 = 0.00002,
        // flat enough to leave as a line.
        chain.filter.onCCWArc({}, onCircle(i * step, 10 + i * 0.01), Z, FEED, i == 1 ? START : i == 20 ? END : 0);
      }
      chain.filter.onRapid({0, 0, 5}, 0);
      const std::vector<NCMove> moves = chain.finish();
      // The rapid is the one move that getCutFlags leaves out, hence the count less one.
      EXPECT_EQ(getCutFlags(moves), oneCut(moves.size() - 1));
    }
  }
}

// For use inside Pointwise, which passes a pair of the actual and the expected point.
MATCHER_P(PointsNear, tolerance, "") { return distance(std::get<0>(arg), std::get<1>(arg)) <= tolerance; }

/// Where each cut ends, as a post that switches the tool on at a start and off at an end reads the moves. A cut that
/// runs on into a rapid or into a start, and an end outside a cut, fail.
std::vector<Vector3D> getCutEnds(const std::vector<NCMove>& moves) {
  std::vector<Vector3D> ends;
  bool cutting = false;
  for (const NCMove& move : moves) {
    // A start flag on a rapid does not count, as the tool cannot be cutting there.
    const bool starts = !move.isRapid() && (move.flags & START);
    EXPECT_FALSE(cutting && (starts || move.isRapid())) << "a cut runs on to " << move.end;
    EXPECT_TRUE(cutting || starts || !(move.flags & END)) << "an end outside a cut at " << move.end;
    // Set before the end is looked at, so that a move with START | END opens and closes its cut in
    // one step and its end is recorded.
    cutting = cutting || starts;
    if (cutting && (move.flags & END)) {
      ends.push_back(move.end);
      cutting = false;
    }
  }
  EXPECT_FALSE(cutting) << "the last cut never ends";
  return ends;
}

TEST(NCOptimizationFilter, ACutEndsWhereTheInputsDoesWhateverIsDropped) {
  // The last move of the cut goes nowhere, and what comes before it has already emptied the buffer.
  const Vector3D corner(12, 1.5, -1), centre(12, 0.5, -1), tip = centre + onCircle(PI / 2 + 0.00005, 1);
  const std::function<void(NCOptimizationFilter&)> interruptions[] = {
      [](auto& f) { f.onCoolant(1, NCStream::COOLANT_LEVEL_HIGH); },
      [](auto& f) { f.onDwell(1, 0); },
      [](auto& f) { f.onSpindleSpeed(1000); },
      [](auto&) {},
  };
  // Two ways of going nowhere: an arc too short to keep and a circular move with a sweep of 0 that
  // ends where it starts. Both carry the END that must not be lost with them.
  const struct {
    Vector3D end;
    std::function<void(NCOptimizationFilter&, unsigned)> send;
  } nowheres[] = {
      {tip, [&](auto& f, unsigned flags) { f.onCCWArc(centre, tip, Z, FEED, flags); }},
      {corner, [&](auto& f, unsigned flags) { f.onCircular(centre, corner, Z, 0, FEED, flags); }},
  };
  for (std::size_t i = 0; i < std::size(interruptions); ++i) {
    for (const auto& nowhere : nowheres) {
      // The move that goes nowhere ends the cut, or is a cut of its own.
      for (const bool alone : {false, true}) {
        SCOPED_TRACE(testing::Message() << i << " " << nowhere.end << (alone ? " alone" : ""));
        Chain chain;
        chain.filter.onLinear({10, 0, -1}, FEED, START);
        chain.filter.onLinear({11, 0.5, -1}, FEED, 0);
        // When the next move is a cut of its own, the cut before it has to be closed here, at the
        // corner.
        chain.filter.onLinear(corner, FEED, alone ? END : 0);
        interruptions[i](chain.filter);
        nowhere.send(chain.filter, alone ? START | END : END);
        chain.filter.onRapid({14, 2, 5}, 0);
        chain.filter.onLinear({14, 2, -1}, FEED, START | END);
        std::vector<Vector3D> expected{nowhere.end, {14, 2, -1}};
        if (alone) {
          // Three cuts are expected then: up to the corner, the one that goes nowhere, and the
          // last plunge. The second must still show up although its only move has next to no
          // length.
          expected.insert(expected.begin(), corner);
        }
        // Corner and tip are 0.00005 apart, so the tolerance of 0.0001 lets either one stand as
        // the end of the cut. The number and order of the ends must match exactly.
        EXPECT_THAT(getCutEnds(chain.finish()), testing::Pointwise(PointsNear(0.0001), expected));
      }
    }
  }
}

TEST(NCOptimizationFilter, CutsThatTouchStayApart) {
  // Thirty chords of a circle in three cuts, each starting where the one before ends, or thirty cuts of one chord. The
  // first move of each cut is a line, a line after a break, a curve that passes through, or an arc.
  const std::function<void(NCOptimizationFilter&, double, unsigned)> firstMoves[] = {
      [](auto& f, double angle, unsigned flags) { f.onLinear(onCircle(angle), FEED, flags); },
      [](auto& f, double angle, unsigned flags) { f.onLinear(onCircle(angle), FEED, flags | BREAK); },
      [](auto& f, double angle, unsigned flags) {
        f.onSpline(onCircle(angle - 0.02), onCircle(angle - 0.01), onCircle(angle), FEED, flags);
      },
      [](auto& f, double angle, unsigned flags) { f.onCCWArc({}, onCircle(angle), Z, FEED, flags); },
  };
  // A chord of 0.03 radians at radius 10 strays 10 · 0.03² / 8 = 0.0011 from the circle, well
  // within the maximum error of 0.01. The shape gives a fit no reason to stop where two cuts meet,
  // so the flags have to.
  constexpr double STEP = 0.03;
  for (const int length : {10, 1}) {
    for (std::size_t k = 0; k < std::size(firstMoves); ++k) {
      SCOPED_TRACE(testing::Message() << length << " " << k);
      Chain chain;
      std::vector<Vector3D> expected;
      for (int i = 1; i <= 30; ++i) {
        // With a length of 10 this holds for i = 1, 11 and 21. With a length of 1 both sides are
        // 0, so every chord is a first and a last move.
        const bool first = i % length == 1 % length;
        const bool last = i % length == 0;
        const unsigned flags = (first ? START : 0) | (last ? END : 0);
        if (first) {
          firstMoves[k](chain.filter, i * STEP, flags);
        } else {
          chain.filter.onLinear(onCircle(i * STEP), FEED, flags);
        }
        if (last) {
          expected.push_back(onCircle(i * STEP));
        }
      }
      chain.filter.onRapid({0, 0, 5}, 0);
      // getCutEnds also fails if a START comes before the previous END, so two cuts that were
      // merged or overlap are caught even where their ends are near.
      EXPECT_THAT(getCutEnds(chain.finish()), testing::Pointwise(PointsNear(0.0001), expected));
    }
  }
}

TEST(NCOptimizationFilter, GroupsAndFiveAxisProgramsPassUnchanged) {
  NCRecorder in;
  // Moves that the filter would normally change: lines that could be joined, a repeated START, a
  // flag on a rapid and a circular move of two turns.
  const auto moves = [&] {
    in.onRapid({1, 0, 0}, 0x40);
    in.onLinear({2, 0, 0}, FEED, START);
    in.onLinear({3, 0, 0}, FEED, START);
    in.onCircular({}, {3, 0, 0}, Z, 4 * PI, FEED, 0);
  };
  in.onGroup("cycle");
  moves();
  in.onGroupEnd();
  // One five-axis rapid is enough for what follows to pass, including the plain moves of the next
  // section.
  in.onRapid5D({}, Z, 0);
  in.onSectionEnd();
  in.onSection();
  moves();

  Chain chain;
  in.replay(chain.filter);
  // Nothing was flushed before this comparison, so the moves must have gone straight through
  // without being held.
  EXPECT_EQ(chain.out.texts(), in.texts());

  chain.filter.onOpen();
  // Now five-axis moves are filtered as well. Of the four points on a line with the same direction
  // the first stays and the rest become one move to x = 3. The last move turns the tool on the
  // spot and must not be dropped for having no length.
  chain.filter.setPreserve5D(false);
  chain.out.events.clear();
  for (const double x : {0, 1, 2, 3}) {
    chain.filter.onLinear5D({x, 0, 0}, Z, FEED, 0);
  }
  chain.filter.onLinear5D({3, 0, 0}, Vector3D::X, FEED, 0);
  EXPECT_THAT(chain.finish(&NCMove::direction), ElementsAre(Z, Z, Vector3D::X));
}

TEST(NCOptimizationFilter, FirstMoveOfASectionOrAfterABreakStays) {
  // The three lines lie on one straight line and would join freely. A new section, or a BREAK on
  // the second, has to keep the move to x = 12 apart from both its neighbours.
  for (const unsigned flags : {0u, BREAK}) {
    Chain chain;
    chain.filter.onLinear({11, 0, 0}, FEED, 0);
    if (flags == 0) {
      chain.filter.onSection();
    }
    chain.filter.onLinear({12, 0, 0}, FEED, flags);
    chain.filter.onLinear({13, 0, 0}, FEED, 0);
    EXPECT_THAT(chain.finish(&NCMove::flags), ElementsAre(0, flags, 0));
  }
}

TEST(NCOptimizationFilter, MovesThatPassTheBufferByAreTheStartOfTheNext) {
  // Each way moves the tool here without going through the buffer. The filter must still take note
  // of the new position, since the next arc or line is measured from it.
  const Vector3D there = onCircle(PI / 2);
  const Vector3D points[] = {{}, there};
  const std::function<void(NCOptimizationFilter&)> ways[] = {
      [&](auto& f) { f.onGroup("g") && f.onRapid(there, 0) && f.onGroupEnd(); },
      [&](auto& f) { f.onRapid5D(there, Z, 0); },
      [&](auto& f) { f.onLinear5D(there, Z, Z, Z, FEED, 0); },
      [&](auto& f) { f.onLinearExtrude(there, FEED, 1); },
      [&](auto& f) { f.onNURBS(points, 2, nullptr, 0, FEED, 0); },
      [&](auto& f) { f.onCCWArc({}, there, Z, FEED, 0); },
  };
  for (const auto& goThere : ways) {
    Chain arcs, lines;
    for (Chain* chain : {&arcs, &lines}) {
      chain->filter.setPreserve5D(false);
      chain->filter.setPreserveArcs(false);
      chain->filter.setMaximumSweep(PI);
      goThere(chain->filter);
    }
    // From the old position this arc would have no length, and these lines would be one.
    arcs.filter.onCCWArc({}, onCircle(0), Z, FEED, 0);
    // From (0, 10, 0) counterclockwise to (10, 0, 0) is 1.5 PI. That is more than the maximum of
    // PI, so the arc is halved at PI / 2 + 0.75 PI = 1.25 PI.
    EXPECT_THAT(arcs.finish(&NCMove::end), ElementsAre(there, IsNear(onCircle(1.25 * PI)), onCircle(0)));
    lines.filter.onLinear({10, 0, -1}, FEED, 0);
    lines.filter.onLinear({10, 0, -2}, FEED, 0);
    EXPECT_THAT(lines.finish(&NCMove::end), ElementsAre(there, Vector3D(10, 0, -1), Vector3D(10, 0, -2)));
  }
}

TEST(NCOptimizationFilter, SplitsLongArcsAndCircles) {
  for (const bool preserve : {true, false}) {
    // A maximum of zero or less must give the same split as the default, which is read here from a
    // fresh filter.
    for (const double maximumSweep : {0.0, -1.0, Chain().filter.getMaximumSweep()}) {
      Chain chain;
      chain.filter.setPreserveArcs(preserve);
      chain.filter.setMaximumSweep(maximumSweep);
      // Clockwise by 6.2 radians while rising by 1, which makes two arcs of 3.1.
      chain.filter.onCWArc({}, onCircle(-6.2) + Z, Z, FEED, BREAK | START | END);
      const std::vector<NCMove> moves = chain.finish();
      ASSERT_THAT(getSweeps(moves), AreNear({3.1, 3.1}));
      // The first half ends at a height of 0.5, and its centre is expected at that height.
      EXPECT_THAT(moves[0].center, IsNear(Z / 2));
      // Splitting must not repeat the flags: the break and the start belong to the first piece,
      // the end to the last.
      EXPECT_THAT(chain.finish(&NCMove::flags), ElementsAre(BREAK | START, END));
    }
  }

  // A preserved circle stays whole even above the maximum. Otherwise it is cut into the fewest
  // equal arcs that keep to it: none needed at 2 PI, two at 6, because 2 PI is about 6.28, and six
  // at PI / 3.
  const struct {
    bool preserve;
    double maximumSweep;
    std::vector<NCMove::Kind> kinds;
  } circles[] = {
      {true, 1, {NCMove::CW_CIRCLE}},
      {false, 2 * PI, {NCMove::CW_CIRCLE}},
      {false, 6, {NCMove::CW_ARC, NCMove::CW_ARC}},
      {false, PI / 3, std::vector(6, NCMove::CW_ARC)},
  };
  for (const auto& c : circles) {
    Chain chain;
    chain.filter.setPreserveArcs(c.preserve);
    chain.filter.setMaximumSweep(c.maximumSweep);
    chain.filter.onCWCircle({}, onCircle(0), Z, FEED, 0);
    EXPECT_EQ(chain.finish(&NCMove::kind), c.kinds);
    EXPECT_THAT(getSweeps(chain.finish()), AreNear(std::vector(c.kinds.size(), 2 * PI / c.kinds.size())));
  }
}

TEST(NCOptimizationFilter, NoArcLeavesWithMoreThanATurn) {
  Chain chain;
  chain.filter.setMaximumSweep(100);
  // Y is the direction in which a counterclockwise circle leaves (10, 0, 0).
  chain.filter.setState(onCircle(0), Vector3D::Y, Z);
  // 250 chords of PI / 100 make 2.5 PI, a turn and a quarter. The maximum sweep of 100 would allow
  // that in one arc, but an arc with given ends cannot express more than a turn, so two arcs of
  // 1.25 PI are expected.
  for (int i = 1; i <= 250; ++i) {
    chain.filter.onLinear(onCircle(i * PI / 100), FEED, 0);
  }
  EXPECT_THAT(getSweeps(chain.finish()), AreNear({1.25 * PI, 1.25 * PI}));
}

TEST(NCOptimizationFilter, AlongSmoothCurvesKeepsWithinTheMaximumError) {
  // The resolution is the slack of the sampled paths, and the limits at the end add it to the
  // error.
  constexpr double ERROR = 0.01, RESOLUTION = ERROR / 200;
  // A lap and a half of a seven-leaved curve, each lap lower, two rows of a gently curved surface, and a line with
  // noise.
  std::vector<Vector3D> rosette, raster, noisy;
  for (int i = 0; i < 3000; ++i) {
    const double t = i * 2 * PI / 2000, r = 40 + 8 * std::sin(7 * t);
    // The integer division i / 2000 is meant: it is 0 for the first lap and 1 for the rest, so the
    // height drops by 0.5 in one step.
    rosette.emplace_back(r * std::cos(t), r * std::sin(t), -0.5 * (i / 2000));
  }
  for (int row = 0; row < 2; ++row) {
    for (int step = 0; step <= 800; ++step) {
      // The second row runs back, so the path turns round at the end of the first and the fit
      // meets sharp corners.
      const double x = 0.05 * (row == 0 ? step : 800 - step), y = 0.5 * row;
      raster.emplace_back(x, y, 0.3 * std::sin(x / 7) * std::cos(y / 11) + 0.002 * x * x);
    }
  }
  Random random;
  for (int i = 0; i < 3000; ++i) {
    // The noise of 0.002 is almost half the spacing of 0.005 but well below the error, so the
    // points may run backwards and still have to reduce to few moves.
    noisy.emplace_back(0.005 * i + random.real(-0.002, 0.002), random.real(-0.002, 0.002), 0);
  }
  for (const auto* points : {&rosette, &raster, &noisy}) {
    NCRecorder out;
    NCOptimizationFilter filter(&out);
    filter.setMaximumError(ERROR);
    filter.onOpen();
    filter.onSection();
    filter.onRapid(points->front(), 0);
    // Three paths: the input as lines, its end points alone, and what the filter sent.
    SampledPath input(RESOLUTION), ends(RESOLUTION), output(RESOLUTION);
    input.jumpTo(points->front());
    for (std::size_t i = 1; i < points->size(); ++i) {
      filter.onLinear((*points)[i], FEED, i == 1 ? START : i + 1 == points->size() ? END : 0);
      input.lineTo((*points)[i]);
      ends.jumpTo((*points)[i]);
    }
    filter.onSectionEnd();
    const std::vector<NCMove> moves = out.moves();
    // Without this the distance checks would also pass for a filter that changes nothing.
    ASSERT_LT(moves.size(), points->size() / 4);
    output.jumpTo(moves.front().end);
    for (std::size_t i = 1; i < moves.size(); ++i) {
      if (moves[i].isCircular()) {
        output.follow(moves[i].getHelix(output.getPosition()));
      } else {
        output.lineTo(moves[i].end);
      }
    }
    // The points given must lie near the output, and the output near the lines between them. The
    // second check catches an arc that meets the points but bulges out in between.
    EXPECT_LE(ends.getFarthestFrom(output), ERROR + RESOLUTION);
    EXPECT_LE(output.getFarthestFrom(input), 1.03 * ERROR + RESOLUTION);
  }
}

TEST(NCOptimizationFilter, UnwantedArcsBecomeLines) {
  // The arcs sent have a radius of 10, a sweep of 1 and a chord of 20 · sin(0.5) = 9.59, so each
  // limit rules them out by a single property.
  const std::function<void(NCOptimizationFilter&)> limits[] = {
      [](auto& f) { f.setMinimumRadius(11); },   [](auto& f) { f.setMaximumRadius(9); },
      [](auto& f) { f.setMinimumSweep(1.1); },   [](auto& f) { f.setMinimumChordLength(10); },
      [](auto& f) { f.setCreateXYArcs(false); },
  };
  for (const auto& limit : limits) {
    Chain chain;
    limit(chain.filter);
    chain.filter.onCCWArc({}, onCircle(1), Z, FEED, 0);
    chain.filter.setPreserveArcs(false);
    chain.filter.onCCWArc({}, onCircle(2), Z, FEED, 0);
    // A chord of 1/36 is the longest within a tenth of the maximum error.
    std::vector<double> expected(37);
    // The first arc came while arcs were still preserved, so the limits do not touch it. The
    // second becomes 36 lines with a sweep of 0: at 1/36 a chord strays 10 / (8 · 36²) = 0.00096,
    // within 0.001, while at 1/35 it would be 0.00102.
    expected[0] = 1;
    EXPECT_THAT(getSweeps(chain.finish()), AreNear(expected));
  }
}

TEST(NCOptimizationFilter, DropsOnlyArcsThatGoNowhere) {
  const auto run = [](const std::vector<double>& angles) {
    Chain chain;
    for (const double angle : angles) {
      chain.filter.onCCWArc({}, onCircle(angle), Z, FEED, 0);
    }
    return chain.finish();
  };
  // 0.00009 radians at radius 10 is 0.0009 long, which is dropped. 0.004 radians is 0.04 long and
  // leaves as a line.
  EXPECT_TRUE(run({0.00009}).empty());
  EXPECT_THAT(getSweeps(run({0.004})), AreNear({0}));
  // The end lies just behind the start, but the arc is counterclockwise and goes almost all the
  // way round. A test of the distance between its ends alone would drop nearly a full circle.
  EXPECT_THAT(getSweeps(run({-0.00002})), AreNear({PI - 0.00001, PI - 0.00001}));

  std::vector<double> chain;
  for (int i = 1; i <= 1000; ++i) {
    // Each arc is short enough to be dropped, but together they cover 0.9. What is dropped must
    // not add up: the last move has to end within 0.001 of the input's end.
    chain.push_back(i * 0.00009);
  }
  const std::vector<NCMove> moves = run(chain);
  ASSERT_FALSE(moves.empty());
  EXPECT_THAT(moves.back().end, IsNear(onCircle(0.09), 0.001));
}

TEST(NCOptimizationFilter, ArcKeepsItsSweepWhenADropHasMovedItsStart) {
  Chain chain;
  chain.filter.onLinear({}, FEED, 0);
  chain.filter.onLinear(onCircle(0), FEED, 0);
  chain.filter.onLinear(onCircle(0.000008), FEED, 0);
  // From its programmed start at 0.000008 the arc goes almost all the way round to 0.000004.
  // Measured from (10, 0, 0), where the tool would be if the tiny line before it were dropped, it
  // would sweep just 0.000004. The third line expected below leads to the true start.
  chain.filter.onCCWArc({}, onCircle(0.000004), Z, FEED, 0);
  EXPECT_THAT(getSweeps(chain.finish()), AreNear({0, 0, 0, PI - 0.000002, PI - 0.000002}));
}

TEST(NCOptimizationFilter, ArcKeepsItsSweepWhenAFitHasMovedItsStart) {
  // The fit pulls the last point in by about 0.004, past the end of the short arc, which runs inwards too.
  for (const NCMove::Kind kind : {NCMove::CCW_ARC, NCMove::CCW_ARC_EXTRUDE}) {
    Chain chain;
    for (int i = 1; i <= 40; ++i) {
      chain.filter.onLinear(onCircle(i * PI / 80, i == 40 ? 10.005 : 10), FEED, 0);
    }
    // The arc starts at (0, 10.005), has a radius of 0.1 and a sweep of 0.02, and so runs inwards
    // by 0.002. From a start pulled in by 0.004 it would have to go almost all the way round to
    // reach the same end.
    const Vector3D center(0.1, 10.005, 0);
    NCMove{.kind = kind, .end = center + onCircle(PI + 0.02, 0.1), .center = center, .normal = Z}.sendTo(chain.filter);
    // The first chord, an arc over the other 39, a short line back to the programmed start and
    // then the short arc with its own sweep.
    EXPECT_THAT(getSweeps(chain.finish()), AreNear({0, PI * 39 / 80, 0, 0.02}, 0.005));
  }
}

TEST(NCOptimizationFilter, CircularMovesLeaveAsArcsOfAtMostAHalfTurn) {
  Chain chain;
  // 2.5 PI needs three arcs, as two would be 1.25 PI each, more than a half turn.
  chain.filter.onCircular({}, onCircle(-2.5 * PI), Z, -2.5 * PI, FEED, START | END | BREAK);
  chain.filter.onLinear({}, FEED, 0);
  EXPECT_THAT(getSweeps(chain.finish()), AreNear({2.5 * PI / 3, 2.5 * PI / 3, 2.5 * PI / 3, 0}));
  EXPECT_THAT(chain.finish(&NCMove::flags), ElementsAre(START | BREAK, 0, END, 0));
  // The sign of the sweep moves into the normal: a negative sweep about Z leaves as arcs about -Z.
  EXPECT_EQ(chain.out.moves()[0].normal, -Z);

  // With no sweep worth the name, only a change of height is left, as a line, or nothing at all. A
  // sweep that is huge or not a number cannot be divided into arcs, so the move stays circular.
  const struct {
    Vector3D end;
    double sweep;
    std::vector<NCMove::Kind> kinds;
  } degenerate[] = {
      {onCircle(0), 0, {}},
      {onCircle(0) + Z, 0, {NCMove::LINEAR}},
      {onCircle(-1e-7) + Z, 1e-7, {NCMove::LINEAR}},
      {onCircle(0), 1e300, {NCMove::CIRCULAR}},
      {onCircle(0), Math::NOT_A_NUMBER, {NCMove::CIRCULAR}},
  };
  for (const auto& c : degenerate) {
    Chain other;
    EXPECT_TRUE(other.filter.onCircular({}, c.end, Z, c.sweep, FEED, 0));
    EXPECT_EQ(other.finish(&NCMove::kind), c.kinds) << c.sweep;
  }
}

/// The track of the moves, with a rapid as a jump.
SampledPath getTrack(const std::vector<NCMove>& moves, double resolution) {
  SampledPath track(resolution);
  for (const NCMove& move : moves) {
    // The first move has no start within the list, so it only sets the position. It is told by its
    // address, which is why the loop must go by reference.
    if (move.isRapid() || &move == &moves.front()) {
      track.jumpTo(move.end);
    } else if (move.isCircular()) {
      track.follow(move.getHelix(track.getPosition()));
    } else {
      track.lineTo(move.end);
    }
  }
  return track;
}

TEST(NCOptimizationFilter, FitsNothingAcrossAChangeOfCompensationSide) {
  // A quarter circle of radius 10 in 20 chords, the first half on one side and the second on another.
  const std::pair<unsigned, unsigned> sides[] = {{LEFT, 0}, {0, LEFT}, {LEFT, RIGHT}, {RIGHT, LEFT | RIGHT}};
  for (const auto& [first, second] : sides) {
    SCOPED_TRACE(testing::Message() << first << " " << second);
    Chain chain;
    for (int i = 1; i <= 20; ++i) {
      chain.filter.onLinear(onCircle(i * PI / 40), FEED, i <= 10 ? first : second);
    }
    const std::vector<NCMove> moves = chain.finish();
    ASSERT_LE(moves.size(), 5u);
    // The side changes where the program's does, and each half is still fitted.
    const auto firstSide =
        std::ranges::find_if(moves, [&](const NCMove& m) { return (m.flags & (LEFT | RIGHT)) != first; });
    // The search must not stop at the first move, or std::prev below would step in front of the
    // list.
    ASSERT_NE(firstSide, moves.begin());
    EXPECT_THAT(std::prev(firstSide)->end, IsNear(onCircle(PI / 4), 0.01));
    EXPECT_TRUE(
        std::all_of(firstSide, moves.end(), [&](const NCMove& m) { return (m.flags & (LEFT | RIGHT)) == second; }));
    EXPECT_THAT(moves.back().end, IsNear(onCircle(PI / 2)));
  }

  // A rapid keeps its side too, and the move that changes the side is joined with none: compensation begins there.
  Chain rapids;
  rapids.filter.onRapid({10, 1, 0}, LEFT);
  rapids.filter.onRapid({10, 2, 0}, LEFT | START);
  // This rapid joins the one before it, which has the same side and loses its START. The first and
  // the last rapid each change the side and stay alone, so four become three.
  rapids.filter.onRapid({10, 3, 0}, LEFT);
  rapids.filter.onRapid({10, 4, 0}, 0);
  EXPECT_THAT(rapids.finish(&NCMove::flags), ElementsAre(LEFT, LEFT, 0));
}

/// A tool that cuts a wall a radius from its centre, milling or cutting with a jet.
NCTool getCutter(double radius, bool jet) {
  NCTool tool;
  tool.setType(jet ? ToolGeometry::TOOL_PLASMA_CUTTER : ToolGeometry::TOOL_FLAT_END_MILL);
  // Width and kerf are both set to twice the radius, so that a mill and a jet tool give the same
  // compensation.
  tool.setCutterDiameter(2 * radius);
  tool.setKerfWidth(2 * radius);
  return tool;
}

/// What a compensation of `radius` makes of the program, fitted at 0.01 first or not. Empty when it refuses.
std::vector<NCMove> compensate(const NCRecorder& program, double radius, bool fitted, bool jet = false) {
  NCRecorder out;
  NCRadiusCompensationStream compensation(&out);
  NCOptimizationFilter fit(&compensation);
  fit.setMaximumError(0.01);
  // The cast makes both branches an NCStream, so the program enters either at the filter or
  // directly at the compensation behind it.
  NCStream& first = fitted ? static_cast<NCStream&>(fit) : compensation;
  NCContext context;
  context.setType(jet ? NCContext::TYPE_JET : NCContext::TYPE_MILLING);
  // The order matters: context and tool have to be known before the section starts. The chain
  // stops at the first refusal, and the moves recorded up to then are thrown away.
  const bool accepted = first.onOpen() && first.onContext(context) && first.onTool(getCutter(radius, jet)) &&
                        first.onSection() && program.replay(first) && first.onSectionEnd() && first.onClose();
  return accepted ? out.moves() : std::vector<NCMove>();
}

TEST(NCOptimizationFilter, AFitIsCompensatedAsTheMovesThatItReplaces) {
  // The quarter circle, compensated on its first half with a tool of radius 0.5, and on its second.
  for (const auto& [first, second] : {std::pair(LEFT, 0u), std::pair(0u, LEFT)}) {
    NCRecorder program;
    program.onRapid(onCircle(0), 0);
    for (int i = 1; i <= 20; ++i) {
      program.onLinear(onCircle(i * PI / 40), FEED, i <= 10 ? first : second);
    }
    const std::vector<NCMove> fitted = compensate(program, 0.5, true), plain = compensate(program, 0.5, false);
    // An empty list stands for a refusal, and getTrack needs moves to compare.
    ASSERT_FALSE(fitted.empty());
    ASSERT_FALSE(plain.empty());
    EXPECT_LE(SampledPath::getDistanceBothWays(getTrack(fitted, 0.001), getTrack(plain, 0.001)), 0.022) << first;
  }
}

/// A plate cut by plasma: a hole of radius 10 pierced at its centre and an outer contour with rounded corners, cut with
/// the kerf on the side given. Each is entered and left on an arc that meets it tangentially, without a side.
void cutPlate(NCStream& out, unsigned side) {
  out.onRapid({50, 50, 0}, 0);
  out.onLinear({55, 50, 0}, FEED, 0);
  out.onCCWArc({57.5, 50, 0}, {60, 50, 0}, Z, FEED, 0);
  // The side applies to the circle alone. It changes where the entry and exit arcs touch it, and
  // the path is tangential there, so its shape does not show the change.
  out.onCCWCircle({50, 50, 0}, {60, 50, 0}, Z, FEED, side);
  out.onCCWArc({57.5, 50, 0}, {55, 50, 0}, Z, FEED, 0);
  out.onRapid({40, -5, 0}, 0);
  out.onCWArc({45, -5, 0}, {45, 0, 0}, Z, FEED, 0);
  // Each edge, and the corner after it: its centre and its end.
  const std::array<Vector3D, 3> edges[] = {{Vector3D(95, 0, 0), Vector3D(95, 5, 0), Vector3D(100, 5, 0)},
                                           {Vector3D(100, 95, 0), Vector3D(95, 95, 0), Vector3D(95, 100, 0)},
                                           {Vector3D(5, 100, 0), Vector3D(5, 95, 0), Vector3D(0, 95, 0)},
                                           {Vector3D(0, 5, 0), Vector3D(5, 5, 0), Vector3D(5, 0, 0)}};
  for (const auto& [edgeEnd, centre, cornerEnd] : edges) {
    out.onLinear(edgeEnd, FEED, side);
    out.onCCWArc(centre, cornerEnd, Z, FEED, side);
  }
  // Closes the contour at (45, 0), where the entry arc met it. The bottom edge is thus cut in two
  // pieces, from 45 to 95 and from 5 to 45.
  out.onLinear({45, 0, 0}, FEED, side);
  out.onCWArc({45, -5, 0}, {50, -5, 0}, Z, FEED, 0);
}

TEST(NCOptimizationFilter, APlasmaProgramIsCompensatedWithTheFitAsWithoutIt) {
  for (const unsigned side : {LEFT, RIGHT}) {
    // Written as lines, as many a post writes its arcs.
    NCRecorder program;
    // Records the plate with its arcs broken into lines within 0.001, so the filter has to find
    // the arcs again.
    NCLinearize lines(&program);
    lines.setTolerance(0.001);
    cutPlate(lines, side);
    for (const double kerf : {0.1, 0.2, 0.3, 0.4, 0.5}) {
      SCOPED_TRACE(testing::Message() << side << " " << kerf);
      const std::vector<NCMove> fitted = compensate(program, kerf / 2, true, true);
      const std::vector<NCMove> plain = compensate(program, kerf / 2, false, true);
      ASSERT_FALSE(plain.empty());
      ASSERT_FALSE(fitted.empty());
      // Shows that the fit did replace the lines, since an unchanged program would pass the
      // distance check below.
      EXPECT_LT(fitted.size(), plain.size() / 10);
      EXPECT_LE(SampledPath::getDistanceBothWays(getTrack(fitted, 0.001), getTrack(plain, 0.001)), 0.022);
    }
  }
}

TEST(NCOptimizationFilter, ASecondOpenSendsWhatIsHeldFirst) {
  // A plunge and 30 lines held, and no close before the next program.
  const auto hold = [](NCOptimizationFilter& filter) {
    filter.onLinear({10, 0, -1}, FEED, START);
    for (int i = 1; i <= 30; ++i) {
      filter.onLinear(onCircle(i * 0.02) - Z, FEED, 0);
    }
  };
  Chain chain;
  hold(chain.filter);
  EXPECT_TRUE(chain.filter.onOpen());
  const std::vector<NCMove> moves = chain.out.moves();
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front().end, Vector3D(10, 0, -1));
  EXPECT_EQ(moves.back().end, onCircle(0.6) - Z);
  // The input never ended this cut. The open closes it on the last move sent.
  EXPECT_EQ(moves.back().flags & END, END);
  EXPECT_EQ(chain.out.names().back(), "onOpen");
  EXPECT_TRUE(chain.filter.onSection() && chain.filter.onSectionEnd());
  // The new program adds no moves, so none of the old ones was left in the buffer or sent twice.
  EXPECT_EQ(chain.out.moves().size(), moves.size());

  // A move refused on the way answers for the open, which then does not reach the next stream.
  Chain refused;
  hold(refused.filter);
  refused.out.refuseAt(0);
  EXPECT_FALSE(refused.filter.onOpen());
  // The first held move was refused, so neither the other moves nor the open follow it.
  EXPECT_THAT(refused.out.names(), ElementsAre("onLinear"));
}

TEST(NCOptimizationFilter, TakesTheToolsRadiiInTheUnitOfTheSection) {
  NCTool tool;
  tool.setUnit(NCUnit::UNIT_INCHES);
  tool.setCutterDiameter(1);
  tool.setCornerRadius(0.1);
  Chain chain;
  // The tool comes before the context and the section, so its unit is converted by the time the
  // section has started: half of 1 inch is 12.7 and 0.1 inch is 2.54 in the unit of a default
  // context.
  chain.filter.onTool(tool);
  chain.filter.onContext(NCContext());
  chain.filter.onSection();
  EXPECT_DOUBLE_EQ(chain.filter.getCutterRadius(), 12.7);
  EXPECT_DOUBLE_EQ(chain.filter.getCornerRadius(), 2.54);
}

TEST(NCOptimizationFilter, NoPointThatIsNotFiniteHidesInAnArcOrALine) {
  for (const double bad : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, 1e300}) {
    Chain chain;
    // Allows lines to be fitted as well as arcs, so both are tried on the bad point.
    chain.filter.setMaximumLinearError(0.01);
    for (int i = 1; i <= 40; ++i) {
      chain.filter.onLinear(i == 20 ? Vector3D(bad, 0, 0) : onCircle(i * 0.01), FEED, 0);
    }
    const std::vector<Vector3D> ends = chain.finish(&NCMove::end);
    // Written as a negation because a comparison with a value that is not a number is false, so
    // such an end is counted too. The other ends have x of at most about 10. Exactly one must be
    // found: the bad point is neither swallowed by a fit nor repeated.
    EXPECT_EQ(std::ranges::count_if(ends, [](const Vector3D& end) { return !(end.x <= 11); }), 1) << bad;
  }
}

TEST(NCOptimizationFilter, PathsTooHugeToComputePassAsTheyCame) {
  // A helix of 270 degrees, and arcs and a circle, about the origin, all coordinates times 1e300.
  constexpr double HUGE_SCALE = 1e300;
  // The coordinates reach 1e301. They are finite, but their squares overflow a double, so radii
  // and distances computed from them directly become infinite.
  const Vector3D start = onCircle(0) * HUGE_SCALE;
  const NCMove moves[] = {
      {.kind = NCMove::CIRCULAR, .end = Vector3D(0, -10, -5) * HUGE_SCALE, .normal = Z, .sweep = 1.5 * PI},
      {.kind = NCMove::CCW_ARC, .end = Vector3D(0, -10, -5) * HUGE_SCALE, .normal = Z},
      {.kind = NCMove::CW_ARC, .end = Vector3D(0, 10, 0) * HUGE_SCALE, .normal = Z},
      {.kind = NCMove::CCW_CIRCLE, .end = start, .normal = Z},
  };
  for (const NCMove& huge : moves) {
    for (const bool preserve : {true, false}) {
      NCRecorder out;
      NCOptimizationFilter filter(&out);
      filter.setMaximumError(0.01);
      filter.setPreserveArcs(preserve);
      filter.onOpen();
      filter.onSection();
      filter.onRapid(start, 0);
      NCMove move = huge;
      move.feedrate = FEED;
      EXPECT_TRUE(move.sendTo(filter));
      filter.onSectionEnd();
      const std::vector<NCMove> sent = out.moves();
      for (const NCMove& each : sent) {
        // An overflow inside the filter must not leak into what it sends as an infinite or
        // undefined coordinate.
        EXPECT_TRUE(each.end.isFinite() && each.center.isFinite() && each.normal.isFinite())
            << static_cast<int>(each.kind);
      }
      // The rapid and the move itself: it is neither split nor turned into lines, even where arcs
      // are not preserved.
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent[1].kind, move.kind);
      EXPECT_EQ(sent[1].end, move.end);
      EXPECT_EQ(sent[1].sweep, move.sweep);
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
