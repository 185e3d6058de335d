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
  // The plunge leaves the corner as it is without it.
  Program flat = flattened(plunging);
  flat.moves.erase(flat.moves.begin() + 2);
  const std::optional<Outcome> without = compensateWithin(flat);
  ASSERT_TRUE(isSound(flat, without));
  EXPECT_EQ(outcome->accepted, without->accepted);
  EXPECT_EQ(getTrack(outcome->output), getTrack(without->output));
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

TEST(RadiusCompensation, TrimsASlightKinkOntoAnArcWrittenToFourDecimals) {
  // Written to four decimals, a line or a tiny round meets an arc at a kink of a few degrees towards the cutter, and
  // the ends of each arc lie a few 1e-5 apart in their distances from its centre. The offsets meet so flatly there
  // that so small a difference decides whether, and where on the arc, they cross: a hollow a fifth wider than the
  // cutter, tiny rounds before hollows, and a tiny round after a corner with a retract in it.
  struct Case {
    double radius;
    NCUnit::Unit sectionUnit;
    NCUnit::Unit toolUnit;
    unsigned side;
    Vector3D start;
    std::vector<NCMove> moves;
  };
  const Case cases[] = {
      {0.061,
       NCUnit::UNIT_MILLIMETERS,
       NCUnit::UNIT_MILLIMETERS,
       LEFT,
       {0.3886, 1.2645, 0},
       {line({0.253, 1.2836, 0}), line({0.1874, 0.8174, 0}),
        arc(NCMove::CCW_ARC, {0.2608, 0.8092, 0}, {0.2652, 0.7355, 0})}},
      {0.1007,
       NCUnit::UNIT_MILLIMETERS,
       NCUnit::UNIT_MILLIMETERS,
       LEFT,
       {-1.2876, -1.5117, 0},
       {line({-1.4155, -1.691, 0}), line({-1.3109, -1.7656, 0}), line({-0.9558, -2.0188, 0}),
        arc(NCMove::CW_ARC, {-0.9572, -2.0207, 0}, {-0.955, -2.0215, 0}),
        arc(NCMove::CCW_ARC, {-0.363, -2.2035, 0}, {-0.6917, -2.7284, 0})}},
      {2.9108,
       NCUnit::UNIT_INCHES,
       NCUnit::UNIT_MILLIMETERS,
       RIGHT,
       {-0.1777, -1.0087, 0},
       {line({0.2026, -1.1135, 0}), line({0.0608, -1.6281, 0}),
        arc(NCMove::CW_ARC, {-0.2486, -1.5455, 0}, {-0.4019, -1.8266, 0}),
        arc(NCMove::CCW_ARC, {-0.4031, -1.8288, 0}, {-0.4055, -1.8295, 0}),
        arc(NCMove::CW_ARC, {-0.7214, -1.9051, 0}, {-0.7575, -2.2279, 0})}},
      {0.233,
       NCUnit::UNIT_INCHES,
       NCUnit::UNIT_INCHES,
       LEFT,
       {-3.9285, -3.3085, 0},
       {line({-4.3896, -3.8149, 0}), line({-3.3935, -4.7218, 0}),
        arc(NCMove::CW_ARC, {-3.3994, -4.7257, 0}, {-3.4002, -4.7327, 0}),
        arc(NCMove::CCW_ARC, {-3.4313, -5.1102, 0}, {-3.5044, -4.7386, 0})}},
      {0.0826,
       NCUnit::UNIT_MILLIMETERS,
       NCUnit::UNIT_MILLIMETERS,
       RIGHT,
       {1.2708, -1.8541, 0},
       {line({1.2043, -2.0814, 0}), line({1.0605, -2.0393, 0}), line({1.0605, -2.0393, 2.0163}),
        line({1.0605, -2.0393, -0.1116}), line({1.0107, -1.7995, -0.1116}),
        arc(NCMove::CCW_ARC, {0.984, -1.8035, -0.1116}, {0.9869, -1.7767, -0.1116})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    Program program = makeProgram(c.radius, c.start, c.moves, c.side);
    program.context.setUnit(c.sectionUnit);
    program.tool.setUnit(c.toolUnit);
    const std::optional<Outcome> outcome = compensateWithin(program);
    ASSERT_TRUE(isSound(program, outcome));
    EXPECT_TRUE(outcome->accepted);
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

TEST(RadiusCompensation, ChecksEachMoveAgainstTheMovesWrittenBeforeIt) {
  // A pocket closed in the middle of an edge meets its first move again, and keeps its radius from it.
  const Program pocket = makeProgram(
      2, {10, 5, 0},
      {line({10, 0, 0}), line({20, 0, 0}), line({20, 20, 0}), line({0, 20, 0}), line({0, 0, 0}), line({10, 0, 0})});
  const std::optional<Outcome> taken = compensateWithin(pocket);
  ASSERT_TRUE(isSound(pocket, taken));
  EXPECT_TRUE(taken->accepted);

  // Spiralling in, the last wall comes back beside the first one, a unit below it: the cutter beside it would cut
  // the first wall, written before it, though the first one keeps its distance from the last.
  const Program spiral = makeProgram(
      2, {0, 5, 0},
      {line({0, 0, 0}), line({10, 0, 0}), line({10, 8, 0}), line({-5, 8, 0}), line({-5, -1, 0}), line({15, -1, 0})});
  const std::optional<Outcome> crossing = compensateWithin(spiral);
  ASSERT_TRUE(crossing);
  EXPECT_FALSE(crossing->accepted);
  EXPECT_EQ(crossing->reports, std::vector<std::string>({"Gouge at line 6."}));

  // With a look-ahead too short to trim an inside corner, the move after it would cut into both walls.
  ExpectedReports reports;
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  filter.setLookAhead(2);
  filter.onOpen();
  filter.onTool(cutter());
  filter.onSection();
  filter.onRapid({0, -5, 0}, 0);
  const bool accepted = filter.onLinear({0, 0, 0}, 100, LEFT) && filter.onLinear({20, 0, 0}, 100, LEFT) &&
                        filter.onLinear({20, 20, 0}, 100, LEFT) && filter.onSectionEnd();
  EXPECT_FALSE(accepted);
  EXPECT_THAT(reports.take(), testing::ElementsAre("Gouge at line 0."));
}

/// A random program written to four decimals, with sharp inside corners, tangent and filleted ones, outside corners,
/// retracts and plunges, sized by the radius of its cutter.
struct RandomProgram {
  Program program;
  /// No two moves that do not follow each other come closer than the cutter's diameter, and every inside corner has
  /// room for the cutter: a cutter keeps its radius from the whole contour.
  bool roomy = false;
};

struct Notch {
  /// The turn at its point, and the length of each side.
  double tip;
  double wall;

  double getWidth() const { return 2 * wall * std::cos(Math::toRadians(tip / 2)); }
};

class ProgramBuilder {
 public:
  ProgramBuilder(Random& random, double radius, unsigned side) : m_random(random), m_radius(radius), m_side(side) {}

  /// Towards the material: the way a notch goes.
  double in() const { return m_side == LEFT ? -1 : 1; }

  void turn(double degrees) { m_heading += Math::toRadians(degrees); }
  void line(double length) {
    m_at += Vector2D::getPolar(m_heading) * length;
    add({.kind = NCMove::LINEAR, .end = at(), .feedrate = 100});
  }
  /// Tangent to the move before it; positive degrees turn left.
  void arc(double radius, double degrees) {
    const Vector2D center = m_at + Vector2D::getPolar(m_heading + std::copysign(Math::HALF_PI, degrees)) * radius;
    turn(degrees);
    m_at = center - Vector2D::getPolar(m_heading + std::copysign(Math::HALF_PI, degrees)) * radius;
    add({.kind = degrees > 0 ? NCMove::CCW_ARC : NCMove::CW_ARC,
         .end = at(),
         .center = Vector3D::getFromVector(center, m_depth),
         .normal = Vector3D::Z,
         .feedrate = 100});
  }
  /// How far back from an inside corner that turns by `degrees` the offsets of two lines meet.
  double getTrim(double degrees) const { return m_radius * std::tan(Math::toRadians(degrees) / 2); }

  /// At an inside corner: up and back down, a step down, or up to stay there until the next corner.
  void changeHeight() {
    switch (m_random.below(4)) {
      case 0:
        m_depth += m_random.real(1, 5) * m_radius;
        add({.kind = NCMove::LINEAR, .end = at(), .feedrate = 50});
        m_depth = 0;
        add({.kind = NCMove::LINEAR, .end = at(), .feedrate = 50});
        break;
      case 1:
        m_depth -= 0.5 * m_radius;
        add({.kind = NCMove::LINEAR, .end = at(), .feedrate = 50});
        break;
      case 2:
        m_depth = m_depth == 0 ? m_radius : 0;
        add({.kind = NCMove::LINEAR, .end = at(), .feedrate = 50});
        break;
    }
  }

  /// A V into the material, whose point turns by 90° to 175° and has room for the cutter's offsets to meet.
  Notch makeNotch() {
    const double tip = m_random.real(90, 175);
    return {tip, getTrim(tip) * m_random.real(1.3, 2) + 2 * m_radius};
  }
  void notch(const Notch& notch) {
    const double side = (180 - notch.tip) / 2;
    turn(in() * (90 - side));
    line(notch.wall);
    turn(-in() * notch.tip);
    if (m_random.chance(0.7)) {
      changeHeight();
    }
    line(notch.wall);
    turn(in() * (90 - side));
  }

  Vector3D at() const { return Vector3D::getFromVector(m_at, m_depth); }
  double heading() const { return Math::toDegrees(m_heading); }

  std::vector<NCMove> moves;

 private:
  void add(const NCMove& move) { moves.push_back(move); }

  Random& m_random;
  double m_radius;
  unsigned m_side;
  Vector2D m_at;
  double m_heading = 0;
  double m_depth = 0;
};

/// Whether the contour, past its approach, has room for the cutter everywhere: moves with a length in the plane that
/// do not follow each other (the last and the first of a closed one do) lie a diameter apart, and more.
bool hasRoomFor(const std::vector<PlaneMove>& contour, double radius, bool closed) {
  std::vector<PlaneMove> moves;
  for (std::size_t i = 1; i < contour.size(); ++i) {
    if (contour[i].arc || distance(contour[i].begin, contour[i].end) > 0) {
      moves.push_back(contour[i]);
    }
  }
  const std::size_t n = moves.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = i + 2; k < n; ++k) {
      if (closed && i == 0 && k == n - 1) {
        continue;
      }
      if ((moves[i].getMiddle() - moves[k].getMiddle()).getModulus() >
          moves[i].getReach() + moves[k].getReach() + 3 * radius) {
        continue;
      }
      const int steps = std::clamp(static_cast<int>(moves[k].getLength() / (radius / 50)), 1, 100000);
      for (int s = 0; s <= steps; ++s) {
        if (moves[i].getDistance(moves[k].getPoint(static_cast<double>(s) / steps)) < 2.05 * radius) {
          return false;
        }
      }
    }
  }
  return true;
}

RandomProgram makeRandomProgram(Random& random) {
  const double radius = std::exp(random.real(std::log(0.05), std::log(2.0)));
  const unsigned side = random.chance(0.5) ? LEFT : RIGHT;
  const unsigned kind = random.below(3);
  const bool closed = kind == 0;
  ProgramBuilder builder(random, radius, side);
  RandomProgram result;
  Program& program = result.program;
  program.side = side;
  program.tool = cutter(radius);
  switch (random.below(3)) {
    case 0: break;
    case 1:
      program.context.setUnit(NCUnit::UNIT_INCHES);
      program.tool.setUnit(NCUnit::UNIT_INCHES);
      break;
    default:
      // A tool measured in millimetres for a program in inches.
      program.context.setUnit(NCUnit::UNIT_INCHES);
      program.tool = cutter(radius * 25.4);
      program.tool.setUnit(NCUnit::UNIT_MILLIMETERS);
  }
  const double r = radius;
  // Every run begins square to its first edge, from the cutter's side.
  program.start = {0, (side == LEFT ? 5 : -5) * r, 0};
  builder.moves.push_back({.kind = NCMove::LINEAR, .end = builder.at(), .feedrate = 100});
  if (closed) {
    // A rectangle started in the middle of an edge. Its corners are inside ones when it turns towards the cutter.
    const double turn = random.chance(0.5) ? 90 : -90;
    const double width = random.real(40, 80) * r, height = random.real(40, 80) * r;
    const bool inside = (turn > 0) == (side == LEFT);
    const double edges[] = {width / 2, height, width, height, width / 2};
    double fillets[4];
    for (double& fillet : fillets) {
      fillet = random.chance(0.4) ? random.real(inside ? 1.5 : 0.2, 6) * r : 0;
    }
    for (int edge = 0; edge < 5; ++edge) {
      const double straight = edges[edge] - (edge > 0 ? fillets[edge - 1] : 0) - (edge < 4 ? fillets[edge] : 0);
      const Notch notch = builder.makeNotch();
      if (random.chance(0.6) && straight > notch.getWidth() + 4 * r) {
        const double before = random.real(2 * r, straight - notch.getWidth() - 2 * r);
        builder.line(before);
        builder.notch(notch);
        builder.line(straight - notch.getWidth() - before);
      } else {
        builder.line(straight);
      }
      if (edge == 4) {
        break;
      }
      if (fillets[edge] > 0) {
        builder.arc(fillets[edge], turn);
        continue;
      }
      if (inside && random.chance(0.6)) {
        builder.changeHeight();
      }
      builder.turn(turn);
    }
  } else if (kind == 1) {
    // Features about the size of the cutter, many of them too small for it.
    builder.line(random.real(2, 10) * r);
    for (int i = 0; i < 10; ++i) {
      builder.turn(random.real(-150, 150));
      if (random.chance(0.3)) {
        builder.changeHeight();
      }
      if (random.chance(0.6)) {
        builder.line(random.real(0.2, 6) * r);
      } else {
        builder.arc(random.real(0.3, 6) * r, random.real(-120, 120));
      }
    }
  } else {
    builder.line(random.real(5, 20) * r);
    for (int i = 0; i < 6; ++i) {
      switch (random.below(4)) {
        case 0: {
          const double corner = random.real(10, 120) * builder.in();
          builder.turn(std::clamp(builder.heading() + corner, -80.0, 80.0) - builder.heading());
          builder.line(random.real(3, 20) * r);
          break;
        }
        case 1: {
          const double degrees = random.real(10, 90) * (random.chance(0.5) ? 1 : -1);
          const double bend = std::clamp(builder.heading() + degrees, -80.0, 80.0) - builder.heading();
          const bool inner = (bend > 0) == (side == LEFT);
          if (std::abs(bend) > 1) {
            builder.arc(random.real(inner ? 1.5 : 0.5, 20) * r, bend);
          }
          builder.line(random.real(3, 20) * r);
          break;
        }
        case 2: {
          // A sharp inside corner, and an outside one back to the heading.
          const double corner = random.real(90, 175);
          const double wall =
              builder.getTrim(corner) * random.real(1.3, 2) + 2.5 * r / std::sin(Math::toRadians(corner));
          builder.line(wall);
          builder.turn(-builder.in() * corner);
          builder.changeHeight();
          builder.line(wall);
          builder.turn(builder.in() * corner);
          builder.line(random.real(3, 20) * r);
          break;
        }
        default: builder.notch(builder.makeNotch()); builder.line(random.real(3, 20) * r);
      }
    }
  }
  for (NCMove& move : builder.moves) {
    const auto round = [](const Vector3D& v) {
      return Vector3D(std::round(v.x * 1e4) / 1e4, std::round(v.y * 1e4) / 1e4, std::round(v.z * 1e4) / 1e4);
    };
    move.end = round(move.end);
    move.center = round(move.center);
  }
  program.moves = builder.moves;
  result.roomy = hasRoomFor(program.getContour(), program.getRadius(), closed);
  return result;
}

TEST(RadiusCompensation, KeepsItsRadiusFromRandomProgramsOrRefusesOnlyWhatHasNoRoom) {
  Random random(28);
  int hanging = 0, accepted = 0, gouging = 0, roomy = 0, refusedRoomy = 0;
  for (int i = 0; i < 900; ++i) {
    SCOPED_TRACE(i);
    const RandomProgram made = makeRandomProgram(random);
    const std::optional<Outcome> outcome = compensateWithin(made.program);
    roomy += made.roomy;
    if (!outcome) {
      ADD_FAILURE() << "did not end";
      ++hanging;
      continue;
    }
    const testing::AssertionResult sound = isSound(made.program, outcome);
    EXPECT_TRUE(sound);
    accepted += outcome->accepted;
    gouging += !sound;
    if (made.roomy && !outcome->accepted) {
      ++refusedRoomy;
      ADD_FAILURE() << "refused with room for the cutter: " << testing::PrintToString(outcome->reports);
    }
  }
  EXPECT_EQ(hanging, 0);
  EXPECT_EQ(gouging, 0);
  EXPECT_EQ(refusedRoomy, 0);
  // Most programs are taken, and most have room for the cutter: the counts above are not won by refusing.
  EXPECT_GT(accepted, 500);
  EXPECT_GT(roomy, 400);
  std::cerr << "hanging " << hanging << ", accepted " << accepted << ", gouging " << gouging << ", roomy " << roomy
            << ", refused with room " << refusedRoomy << "\n";
}

}  // namespace
}  // namespace Tarn::Testing
