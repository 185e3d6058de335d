#include "Clearance.h"

namespace Tarn::Testing {
namespace {

NCMove line(const Vector3D& end) { return {.kind = NCMove::LINEAR, .end = end, .feedrate = 100}; }
NCMove arc(NCMove::Kind kind, const Vector3D& center, const Vector3D& end) {
  return {.kind = kind, .end = end, .center = center, .normal = Vector3D::Z, .feedrate = 100};
}

Program makeProgram(double radius, const Vector3D& start, std::vector<NCMove> moves, unsigned side = LEFT) {
  Program program;
  program.tool = cutter(radius);
  program.start = start;
  program.moves = std::move(moves);
  program.side = side;
  return program;
}

/// The program with every height set to 0.
Program flattened(Program program) {
  for (NCMove& move : program.moves) {
    move.end.z = move.center.z = 0;
  }
  return program;
}

/// The track in the plane, without moves that stay where they are.
std::vector<Vector2D> getTrack(const std::vector<NCMove>& moves) {
  std::vector<Vector2D> track;
  for (const NCMove& move : moves) {
    if (track.empty() || distance(track.back(), move.end.getXY()) > 1e-12) {
      track.push_back(move.end.getXY());
    }
  }
  return track;
}

TEST(RadiusCompensation, EndsOnAPlungeInATrimmedCorner) {
  Program plunging = makeProgram(
      1, {0, 3, 0},
      {line({0, 0, 0}), line({0.51, 0, 0}), line({0.51, 0, -1}), line({1.373, 1.78, -1}), line({-0.268, 3.477, -1})});
  const std::optional<Outcome> outcome = compensateWithin(plunging);
  ASSERT_TRUE(isSound(plunging, outcome));
}

TEST(RadiusCompensation, TakesAnArcWhoseEndsAreRoundedDifferently) {
  // The arc's end lies 1.4e-4 nearer to its centre than its start, as in a program written to four decimals: more
  // than the margin of a small cutter. The trimmed corner must lie as far from the arc as the rest of the path.
  for (const double radius : {0.05, 0.125, 0.2, 1.0}) {
    for (const double rounding : {-1.4e-4, 1.4e-4}) {
      for (const unsigned side : {LEFT, RIGHT}) {
        for (const double mirror : {1, -1}) {
          SCOPED_TRACE(testing::Message() << radius << " " << rounding << " " << side << " " << mirror);
          const double top = (10 - rounding) * mirror;
          const Program program = makeProgram(
              radius, {-5, 0, 0},
              {line({0, 0, 0}), line({10, 0, 0}),
               arc(mirror > 0 ? NCMove::CW_ARC : NCMove::CCW_ARC, {20, 0, 0}, {20, top, 0}), line({30, top, 0})},
              side);
          const std::optional<Outcome> outcome = compensateWithin(program);
          ASSERT_TRUE(isSound(program, outcome));
          EXPECT_TRUE(outcome->accepted);
        }
      }
    }
  }
}

TEST(RadiusCompensation, TrimsASharpCornerWithARetractInItAsIfItWereFlat) {
  for (const double radius : {0.05, 0.25, 1.0}) {
    for (const double turn : {90.0, 143.0, 150.0, 165.0, 175.0}) {
      for (const unsigned side : {LEFT, RIGHT}) {
        SCOPED_TRACE(testing::Message() << radius << " " << turn << " " << side);
        // Long enough for the offsets to meet.
        const double length = 2 * radius * std::tan(Math::toRadians(turn / 2)) + 10;
        const double heading = Math::toRadians(side == LEFT ? turn : -turn);
        const auto rounded = [](double x) { return std::round(x * 1e4) / 1e4; };
        const double x = rounded(length + length * std::cos(heading)), y = rounded(length * std::sin(heading));
        const Program program = makeProgram(
            radius, {0, side == LEFT ? -5.0 : 5.0, 0},
            {line({0, 0, 0}), line({length, 0, 0}), line({length, 0, 5}), line({x, y, 5}), line({x, y, 0})}, side);
        const std::optional<Outcome> outcome = compensateWithin(program);
        ASSERT_TRUE(isSound(program, outcome));
        EXPECT_TRUE(outcome->accepted);
        const std::optional<Outcome> flat = compensateWithin(flattened(program));
        ASSERT_TRUE(flat && flat->accepted);
        EXPECT_EQ(getTrack(outcome->output), getTrack(flat->output));
        // The retract happens where the corner is cut.
        ASSERT_EQ(outcome->output.size(), 5u);
        EXPECT_EQ(outcome->output[1].end, Vector3D::getFromVector(flat->output[1].end.getXY(), 0));
        EXPECT_EQ(outcome->output[2].end, Vector3D::getFromVector(flat->output[1].end.getXY(), 5));
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
