#include <cstdio>

#include "Contours.h"
#include "support/Reports.h"

#define SETTING(name) TARN_PRIMARY_ROOT "nc/radius-compensation/" name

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

/// Sends a program, each move after its line number, until an event answers false; answers whether all were taken.
bool sendAll(NCStream& filter, const std::vector<NCMove>& moves) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!filter.onLineNumber(static_cast<unsigned>(i + 1)) || !moves[i].sendTo(filter)) {
      return false;
    }
  }
  return filter.onSectionEnd();
}

/// Lines, arcs, a helix split by the filter, plunges and retracts, written to four decimals, all on one side.
std::vector<NCMove> randomProgram(Random& random, unsigned side) {
  const auto rounded = [](const Vector3D& v) {
    const auto round = [](double x) { return std::round(x * 1e4) / 1e4; };
    return Vector3D(round(v.x), round(v.y), round(v.z));
  };
  std::vector<NCMove> moves;
  Vector3D at;
  double heading = 0;
  for (int i = 0; i < 8; ++i) {
    const Vector2D along = Vector2D::getPolar(heading);
    switch (random.below(5)) {
      case 0:
        at.z += random.real(-3, 3);
        moves.push_back({.kind = NCMove::LINEAR, .end = rounded(at), .feedrate = 50, .flags = side});
        break;
      case 1:
      case 2: {
        const double turn = random.chance(0.5) ? 1 : -1, radius = random.real(5, 20), sweep = random.real(0.3, 1.5);
        const Vector2D center = at.getXY() + along.getLeftNormal() * (turn * radius);
        heading += turn * sweep;
        const Vector2D end = center - Vector2D::getPolar(heading).getLeftNormal() * (turn * radius);
        const bool helix = random.chance(0.3);
        at = Vector3D::getFromVector(end, at.z + (helix ? random.real(-2, 0) : 0));
        moves.push_back({.kind = helix      ? NCMove::CIRCULAR
                                 : turn > 0 ? NCMove::CCW_ARC
                                            : NCMove::CW_ARC,
                         .end = rounded(at),
                         .center = rounded(Vector3D::getFromVector(center, at.z)),
                         .normal = Vector3D::Z,
                         .sweep = turn * sweep,
                         .feedrate = 100,
                         .flags = side});
        break;
      }
      default:
        heading += random.real(-1, 1);
        at += Vector3D::getFromVector(Vector2D::getPolar(heading) * random.real(5, 20));
        moves.push_back({.kind = NCMove::LINEAR, .end = rounded(at), .feedrate = 100, .flags = side});
    }
  }
  return moves;
}

TEST(RadiusCompensation, NoMoveOfARandomRunFollowsTheNewTool) {
  // Every move of a line before the tool is written before it, and none of a line after it, whether the new cutter is
  // smaller or larger and whatever the rest of the run then does.
  Random random(23);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const std::vector<NCMove> program = randomProgram(random, i % 2 ? LEFT : RIGHT);
    const std::size_t k = 1 + random.below(program.size() - 1);
    struct Run {
      bool accepted = false;
      std::vector<NCEvent> events;
      Random random{0};
    };
    // The run draws the new tool's radius, if it gets that far, and hands the generator back.
    Run result = withinTimeLimit([program, k, random]() mutable {
      ExpectedReports reports;
      Compensating run({}, numbered(1, random.real(0.5, 3)));
      bool accepted = true;
      for (std::size_t line = 1; line <= program.size() && accepted; ++line) {
        accepted = run.filter.onLineNumber(static_cast<unsigned>(line)) && program[line - 1].sendTo(run.filter) &&
                   (line != k || run.filter.onTool(numbered(2, random.real(0.5, 3))));
      }
      accepted = accepted && run.filter.onSectionEnd();
      reports.take();
      return Run{accepted, run.out.events, random};
    });
    random = result.random;
    const bool accepted = result.accepted;
    bool toolSeen = false;
    for (const NCEvent& event : result.events) {
      unsigned line = 0;
      toolSeen = toolSeen || event.name == "onTool";
      if (std::sscanf(event.text.c_str(), "onLineNumber(%u)", &line) == 1) {
        EXPECT_EQ(line > k, toolSeen) << event;
      }
    }
    EXPECT_TRUE(toolSeen || !accepted);
  }
}

/// A number of a move that the filter reads. Of a normal only the direction counts.
struct Coordinate {
  double NCMove::*vector;
  Vector3D NCMove::*point;
  double Vector3D::*axis;

  double& in(NCMove& move) const { return point ? move.*point.*axis : move.*vector; }
  bool isDirection() const { return point == &NCMove::normal; }
};

std::vector<Coordinate> coordinatesOf(const NCMove& move) {
  std::vector<Coordinate> result;
  std::vector<Vector3D NCMove::*> points{&NCMove::end};
  if (move.isCircular()) {
    points.insert(points.end(), {&NCMove::center, &NCMove::normal});
  }
  for (Vector3D NCMove::*point : points) {
    for (double Vector3D::*axis : {&Vector3D::x, &Vector3D::y, &Vector3D::z}) {
      result.push_back({nullptr, point, axis});
    }
  }
  if (move.kind == NCMove::CIRCULAR) {
    result.push_back({&NCMove::sweep, nullptr, nullptr});
  }
  return result;
}

TEST(RadiusCompensation, RefusesEachDamagedCoordinate) {
  const double damages[] = {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE, 1e300, -1e300};
  Random random(17);
  int runs = 0;
  for (int program = 0; program < 6; ++program) {
    const unsigned side = program % 2 ? LEFT : RIGHT;
    // A program that is cut as it stands, so that only the damage can make it refused.
    std::vector<NCMove> sound;
    for (bool accepted = false; !accepted;) {
      sound = randomProgram(random, side);
      accepted = withinTimeLimit([sound] {
        ExpectedReports reports;
        Compensating run;
        const bool taken = sendAll(run.filter, sound);
        reports.take();
        return taken;
      });
    }
    for (std::size_t i = 0; i < sound.size(); ++i) {
      for (const Coordinate& coordinate : coordinatesOf(sound[i])) {
        for (const double damage : damages) {
          if (coordinate.isDirection() && std::isfinite(damage)) {
            continue;
          }
          std::vector<NCMove> damaged = sound;
          coordinate.in(damaged[i]) = damage;
          SCOPED_TRACE(testing::Message() << "program " << program << ", move " << i + 1 << ": " << damage);
          const auto [accepted, texts, moves] = withinTimeLimit([damaged] {
            ExpectedReports reports;
            Compensating run;
            const bool taken = sendAll(run.filter, damaged);
            return std::tuple(taken, reports.take(), run.out.moves());
          });
          EXPECT_FALSE(accepted);
          // A sweep out of all proportion is too many arcs to split into, and refused without a word.
          if (coordinate.vector == nullptr || !std::isfinite(damage)) {
            EXPECT_THAT(texts, testing::ElementsAre("Coordinate out of range at line " + std::to_string(i + 1) + "."));
          }
          for (const NCMove& move : moves) {
            ASSERT_TRUE(move.end.isFinite() && move.center.isFinite());
            ASSERT_LT(move.end.getModulus(), 1000);
          }
          ++runs;
        }
      }
    }
  }
  EXPECT_GT(runs, 1000);
}

TEST(RadiusCompensation, TakesCoordinatesFarFromTheOrigin) {
  // Kilometres away, as a table of some metres in inches is, written to four decimals.
  for (const double far : {99999.9999, -4.0e6}) {
    Compensating run({}, cutter(0.05));
    EXPECT_TRUE(run.filter.onRapid({far, -10, 0}, 0));
    run.lines({{far, 0, 0}, {far + 10, 0, 0}, {far + 10, 10, 0}});
    run.finish();
    const std::vector<NCMove> written = run.out.moves();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_THAT(written[1].end, IsNear(Vector3D(far, 0.05, 0), 1e-6));
    EXPECT_THAT(written[2].end, IsNear(Vector3D(far + 9.95, 0.05, 0), 1e-6));
    EXPECT_THAT(written[3].end, IsNear(Vector3D(far + 9.95, 10, 0), 1e-6));
  }
}

TEST(RadiusCompensation, RefusesTheMovesOfARunPastItsLimit) {
  // A run of three moves, the approach among them, takes the first three of a zig-zag; each move after them is
  // refused, the moves held back are written; a move without a side begins a new run, which the limit holds anew.
  ExpectedReports reports;
  Compensating run;
  run.filter.setMoveLimit(3);
  EXPECT_EQ(run.filter.getMoveLimit(), 3u);
  const auto move = [&](unsigned line, const Vector3D& end, unsigned side) {
    return run.filter.onLineNumber(line) && run.filter.onLinear(end, 100, side);
  };
  EXPECT_TRUE(move(1, {0, 10, 0}, LEFT));
  EXPECT_TRUE(move(2, {10, 10, 0}, LEFT));
  EXPECT_TRUE(move(3, {10, 20, 0}, LEFT));
  EXPECT_FALSE(move(4, {20, 20, 0}, LEFT));
  EXPECT_FALSE(move(5, {20, 30, 0}, LEFT));
  EXPECT_THAT(reports.take(),
              testing::ElementsAre("Compensated run too long at line 4.", "Compensated run too long at line 5."));
  EXPECT_TRUE(move(6, {20, 40, 0}, 0));
  EXPECT_EQ(run.out.moves().size(), 4u);
  EXPECT_TRUE(move(7, {30, 40, 0}, LEFT));
  EXPECT_TRUE(move(8, {30, 50, 0}, LEFT));
  EXPECT_TRUE(move(9, {40, 50, 0}, LEFT));
  EXPECT_FALSE(move(10, {40, 60, 0}, LEFT));
  EXPECT_THAT(reports.take(), testing::ElementsAre("Compensated run too long at line 10."));

  run.filter.setMoveLimit(0);
  EXPECT_EQ(run.filter.getMoveLimit(), 1u);
  run.filter.setMoveLimit(SIZE_MAX);
  EXPECT_EQ(run.filter.getMoveLimit(), std::size_t{UINT32_MAX - 1});
}

TEST(RadiusCompensation, RefusesARadiusThatIsNegativeOrNotFinite) {
  const auto refusal = [](const std::function<void(NCRadiusCompensationStream&)>& setUp, const NCTool& tool) {
    ExpectedReports reports;
    Compensating run({}, tool);
    NCToolTable table;
    NCTool damaged = cutter(Math::NOT_A_NUMBER);
    damaged.setNumber(5);
    table.addTool(damaged);
    run.filter.setToolTable(table);
    setUp(run.filter);
    EXPECT_TRUE(run.filter.onLineNumber(3));
    const bool accepted = run.filter.onLinear({10, 0, 0}, 100, LEFT) && run.filter.onSectionEnd();
    EXPECT_TRUE(run.out.moves().empty());
    return std::pair(accepted, reports.take());
  };
  const std::vector<std::string> refused{"Tool offset out of range at line 3."};
  const auto none = [](NCRadiusCompensationStream&) {};
  // A negative radius would leave the cutter on the programmed wall, or beyond it: a tool of diameter -10, an offset
  // of -5, or an additional offset that takes the radius of 2 below 0.
  for (const double bad : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -Math::INFINITE_VALUE, 1e300, -5.0, -1e-4}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(refusal(none, cutter(bad)), std::pair(false, refused));
    EXPECT_EQ(refusal([&](auto& f) { f.onParameter(SETTING("offset"), bad); }, cutter()), std::pair(false, refused));
    EXPECT_EQ(refusal([&](auto& f) { f.onParameter(SETTING("additional-offset"), bad - RADIUS); }, cutter()),
              std::pair(false, refused));
  }
  EXPECT_EQ(refusal([](auto& f) { f.onParameter(SETTING("tool"), 5); }, cutter()), std::pair(false, refused));

  NCContext lathe;
  lathe.setType(NCContext::TYPE_TURNING);
  NCTool insert = cutter();
  insert.setTurningOrigin({Math::NOT_A_NUMBER, 0});
  for (const NCTool& damaged : {insert, cutter(-1)}) {
    ExpectedReports reports;
    Compensating turning(lathe, damaged);
    EXPECT_TRUE(turning.filter.onLineNumber(3));
    EXPECT_FALSE(turning.filter.onLinear({0, 0, 10}, 100, LEFT));
    EXPECT_EQ(reports.take(), refused);
  }
}

}  // namespace
}  // namespace Tarn::Testing
