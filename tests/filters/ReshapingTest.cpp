#include <tarn/nc/filters/NCAxisSubstitution.h>
#include <tarn/nc/filters/NCLinearize.h>
#include <tarn/nc/filters/NCNormalize.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <bit>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

constexpr double TOLERANCE = 0.01;
constexpr double RESOLUTION = TOLERANCE / 50;

/// A helix of radius 5 about Z through (1, 2) that rises from 10 to 12.
struct Spiral {
  NCMove::Kind kind;
  double sweep;

  Vector3D operator()(double t) const { return {1 + 5 * std::cos(sweep * t), 2 + 5 * std::sin(sweep * t), 10 + 2 * t}; }
  NCMove getMove() const {
    return {.kind = kind,
            .end = (*this)(1),
            .center = {1, 2, 10},
            .normal = Z,
            .sweep = sweep,
            .feedrate = 100,
            .flags = BREAK | START | END};
  }
};

constexpr Spiral SPIRALS[] = {{NCMove::CCW_ARC, 4},
                              {NCMove::CW_ARC, -1},
                              {NCMove::CIRCULAR, 8},
                              {NCMove::CIRCULAR, -2},
                              {NCMove::CCW_CIRCLE, Math::TWO_PI},
                              {NCMove::CW_CIRCLE, -Math::TWO_PI}};

TEST(NCLinearize, StaysWithinTheToleranceAndEndsExactly) {
  for (const Spiral& spiral : SPIRALS) {
    Recording<NCLinearize> filter;
    filter.setTolerance(TOLERANCE);
    filter.onRapid(spiral(0), 0);
    filter.out = {};
    EXPECT_TRUE(spiral.getMove().sendTo(filter));
    const std::vector<NCMove> lines = filter.takeMoves();
    expectPieceFlags(lines);
    EXPECT_EQ(lines.back().end, spiral(1));
    EXPECT_EQ(lines.front().feedrate, 100);
    EXPECT_THAT(getDeviation(spiral, lines, RESOLUTION),
                testing::AllOf(testing::Le(TOLERANCE), testing::Gt(TOLERANCE / 2)));
  }
}

TEST(NCLinearize, StartsAnArcWhereAnyMoveEnded) {
  Recording<NCLinearize> filter;
  filter.setTolerance(0.1);
  const auto expectStart = [&](const Vector3D& start) {
    filter.out = {};
    EXPECT_TRUE(filter.onCCWArc(start + X, start + X * 2, Z, 100, 0));
    EXPECT_THAT(filter.takeMoves().front().end, IsNear(start + X - turn(Z, 45) * X));
  };
  for (const NCEvent& event : specialMoves()) {
    event.sendTo(filter);
    EXPECT_THAT(filter.out.events, ElementsAre(event));
    expectStart(event.move->end);
    expectStart(event.move->end + X * 2);
  }
  filter.onSection();
  filter.out.refuseAt(2);
  EXPECT_FALSE(filter.onCCWArc(X, X * 2, Z, 100, 0));
  EXPECT_FALSE(filter.onCCWArc(Vector3D::getNaN(), X * 2, Z, 100, 0));
  EXPECT_EQ(filter.out.count("onLinear"), 2u);
  filter.onOpen();
  filter.onSection();
  expectStart(O);
}

TEST(NCLinearize, StartsASectionsFirstArcWhereTheToolStands) {
  // The tool ends the first section at (50, 0, 0) in millimetres. Each next section opens with a quarter arc of radius
  // 10 from where it stands, given in that section's frame and unit.
  const struct {
    NCContext context;
    Vector3D start;  // of the arc, in the section's own terms
  } sections[] = {{frameAt(O), {50, 0, 0}},
                  {frameAt({10, 0, 0}), {40, 0, 0}},
                  {frameAt({0, 50, 0}, turn(Z, 90)), {-50, -50, 0}},
                  {[] {
                     NCContext inches = frameAt(O);
                     inches.setUnit(NCUnit::UNIT_INCHES);
                     return inches;
                   }(),
                   {50 / 25.4, 0, 0}}};
  for (const auto& [context, start] : sections) {
    Recording<NCLinearize> filter;
    filter.setTolerance(TOLERANCE);
    ASSERT_TRUE(filter.onOpen() && filter.onContext(frameAt(O)) && filter.onSection());
    ASSERT_TRUE(filter.onRapid({50, 0, 0}, 0) && filter.onSectionEnd());
    ASSERT_TRUE(filter.onContext(context) && filter.onSection());
    filter.out = {};
    const Vector3D center = start - X * 10, end = center + Y * 10;
    ASSERT_TRUE(filter.onCCWArc(center, end, Z, 100, 0));
    const std::vector<NCMove> lines = filter.takeMoves();
    const auto arc = [&](double t) { return center + turn(Z, 90 * t) * X * 10; };
    EXPECT_LE(getDeviation(arc, lines, RESOLUTION), TOLERANCE) << start;
    EXPECT_EQ(lines.back().end, end);
  }
  // A disjoint section leaves the tool where nothing tells, and its first arc starts at the origin.
  Recording<NCLinearize> filter;
  NCContext disjoint = frameAt(O);
  disjoint.setDisjoint(true);
  ASSERT_TRUE(filter.onOpen() && filter.onContext(disjoint) && filter.onSection());
  ASSERT_TRUE(filter.onRapid({50, 0, 0}, 0) && filter.onSectionEnd() && filter.onSection());
  filter.out = {};
  ASSERT_TRUE(filter.onCCWArc(X * 10, X * 10 + Y * 10, Z, 100, 0));
  EXPECT_THAT(filter.takeMoves().front().end, IsNear(X * 10 - turn(Z, 1) * X * 10));
}

TEST(NCLinearize, RefusesEveryMoveBetweenACloseAndTheNextOpen) {
  Recording<NCLinearize> filter;
  filter.setTolerance(TOLERANCE);
  ASSERT_TRUE(filter.onOpen() && filter.onSection() && filter.onRapid(X * 1e9, 0) && filter.onSectionEnd());
  ASSERT_TRUE(filter.onClose());
  filter.out = {};
  EXPECT_FALSE(filter.onCCWCircle(O, X * 1e9, Z, 100, 0));
  for (const NCMove& move : everyMove()) {
    EXPECT_FALSE(move.sendTo(filter)) << int(move.kind);
  }
  EXPECT_THAT(filter.out.events, IsEmpty());
  // A new program starts afresh.
  ASSERT_TRUE(filter.onOpen() && filter.onSection() && filter.onRapid(X, 0));
  EXPECT_TRUE(filter.onCCWCircle(O, X, Z, 100, 0));
  EXPECT_EQ(filter.takeMoves().size(), 1u + Helix(O, X, X, Z, Helix::CIRCLE_CCW).getNumberOfSegments(TOLERANCE));
}

/// Counts the lines that reach it.
struct CountingLines : NCStreamDefaultImpl {
  bool onLinear(const Vector3D&, double, unsigned) override { return ++lines, true; }
  std::uint64_t lines = 0;
};

TEST(NCLinearize, RefusesAnArcThatTheCapOnChordsWouldLeaveOutsideTheTolerance) {
  // An arc of radius 1 from X about Z. Within the cap, the count is the closed form for a circle: a chord over the
  // angle a strays by 1 - cos(a / 2), below a² / 8, so n = ceil(sweep / sqrt(8 tolerance)); at 0, one per degree.
  const auto wanted = [](double sweep, double tolerance) { return std::ceil(sweep / std::sqrt(8 * tolerance)); };
  const double cap = Helix::MAXIMUM_SEGMENTS;
  const struct {
    double sweep, tolerance;
    double lines;  // 0 for a refusal
  } cases[] = {{Math::toRadians(cap), 0, cap},
               {Math::toRadians(cap + 1), 0, 0},
               {100, 0.01, wanted(100, 0.01)},
               {1e4, 1.2e-5, wanted(1e4, 1.2e-5)},
               {1e4, 1e-5, 0},
               {1e12, 0.01, 0}};
  for (const auto& arc : cases) {
    CountingLines sink;
    NCLinearize filter(&sink);
    filter.setTolerance(arc.tolerance);
    ASSERT_TRUE(filter.onSection() && filter.onRapid(X, 0));
    EXPECT_EQ(filter.onCircular(O, turn(Z, Math::toDegrees(arc.sweep)) * X, Z, arc.sweep, 100, 0), arc.lines > 0)
        << arc.sweep;
    EXPECT_EQ(double(sink.lines), arc.lines) << arc.sweep;
  }
  ASSERT_LT(wanted(1e4, 1.2e-5), cap);
  ASSERT_GT(wanted(1e4, 1e-5), cap);

  // Wrapping a program onto a cylinder cuts its arcs into chords first, under the same cap.
  CountingLines sink;
  NCAxisSubstitution wrap(&sink);
  wrap.setTolerance(TOLERANCE);
  NCContext onCylinder;
  onCylinder.setAxisSubstitution(true);
  onCylinder.setAxisSubstitutionRadius(10);
  ASSERT_TRUE(wrap.onContext(onCylinder) && wrap.onSection() && wrap.onLinear({0, 0, 10}, 100, 0));
  EXPECT_FALSE(wrap.onCircular({0, 0, 9}, {0, 0, 10}, X, 1e12, 100, 0));
  EXPECT_EQ(sink.lines, 1u);
}

NCContext cylinder(double radius) {
  NCContext context;
  context.setAxisSubstitution(true);
  context.setAxisSubstitutionRadius(radius);
  return context;
}

/// In a section on a cylinder, after a first move to `start`.
struct Wrapping : Recording<NCAxisSubstitution> {
  Wrapping(double radius, double tolerance, const Vector3D& start) : radius(radius) {
    setTolerance(tolerance);
    EXPECT_TRUE(onContext(cylinder(radius)) && onSection() && onRapid(start, 0));
    EXPECT_EQ(takeMoves().size(), 1u);
  }

  Vector3D wrap(const Vector3D& p) const { return {p.z * std::cos(p.y / radius), p.z * std::sin(p.y / radius), p.x}; }

  double radius;
};

/// The halvings that a line at the constant distance z from the axis takes on a cylinder of the radius: until no piece
/// goes more than a quarter turn, nor more than that far round, and each keeps the tolerance. Over the angle a the
/// middle of a chord lies z (1 - cos(a / 2)) inside the middle of the wound path, since x changes steadily.
int getHalvings(double way, double radius, double z, double tolerance) {
  for (int depth = 0;; ++depth) {
    const double step = way / std::ldexp(1.0, depth), angle = step / radius;
    if (step <= Math::HALF_PI && angle <= Math::HALF_PI && z * (1 - std::cos(angle / 2)) <= tolerance) {
      return depth;
    }
  }
}

TEST(NCAxisSubstitution, RefusesALineOrArcThatTheCapWouldLeaveOutsideTheTolerance) {
  const int mostHalvings = std::countr_zero(Helix::MAXIMUM_SEGMENTS);
  const struct {
    double radius, z, way;
  } lines[] = {{20, 20, 2e4}, {20, 20, 1e7}, {20, 20, 1e8}, {1e-4, 10, 1}, {1e-4, 10, 10}, {1, 1, 2e5}, {1, 1, 4e5}};
  for (const auto& [radius, z, way] : lines) {
    CountingLines sink;
    NCAxisSubstitution wrap(&sink);
    wrap.setTolerance(TOLERANCE);
    ASSERT_TRUE(wrap.onContext(cylinder(radius)) && wrap.onSection() && wrap.onRapid({0, 0, z}, 0));
    sink.lines = 0;
    const int halvings = getHalvings(way, radius, z, TOLERANCE);
    EXPECT_EQ(wrap.onLinear({1, way, z}, 100, 0), halvings <= mostHalvings) << way;
    EXPECT_EQ(sink.lines, halvings <= mostHalvings ? 1u << halvings : 0) << way;
  }

  // Without a tolerance a line is halved 16 times, however far it strays.
  CountingLines sink;
  NCAxisSubstitution wrap(&sink);
  ASSERT_TRUE(wrap.onContext(cylinder(20)) && wrap.onSection() && wrap.onRapid({0, 0, 20}, 0));
  EXPECT_TRUE(wrap.onLinear({1, 1e7, 20}, 100, 0));
  EXPECT_EQ(sink.lines, 1u << 16);

  // A half circle of a few hundred chords on the unrolled cylinder, which goes 2e5 radians round it at 10 from the
  // axis: its lines, of at most 2 acos(1 - 0.001) = 0.0894 radians each, would be more than the cap.
  CountingLines arcSink;
  NCAxisSubstitution arcWrap(&arcSink);
  arcWrap.setTolerance(TOLERANCE);
  ASSERT_TRUE(arcWrap.onContext(cylinder(0.01)) && arcWrap.onSection() && arcWrap.onRapid({0, 0, 10}, 0));
  arcSink.lines = 0;
  EXPECT_FALSE(arcWrap.onCCWArc({1000, 0, 10}, {2000, 0, 10}, Z, 100, 0));
  EXPECT_EQ(arcSink.lines, 0u);
}

TEST(NCAxisSubstitution, BoundsTheLinesOfEveryMoveWithoutATolerance) {
  // Without a tolerance an arc is a chord for each degree, and each chord that goes round the cylinder is halved 16
  // times: 16 degrees make the cap exactly, and anything more is refused before its first line, however it turns.
  constexpr Vector3D START(0, 0, 10), CENTER(5, 0, 10);
  const struct {
    double sweep;
    Vector3D end;
    std::uint64_t lines;  // 0 for a refusal
  } arcs[] = {{Math::toRadians(16), CENTER + turn(Z, 16) * (START - CENTER), Helix::MAXIMUM_SEGMENTS},
              {Math::toRadians(17), CENTER + turn(Z, 17) * (START - CENTER), 0},
              {Math::PI, {10, 0, 10}, 0},
              {2900 * Math::TWO_PI, {0, 0, 20}, 0}};  // a helix that rises away from the axis
  for (const auto& [sweep, end, lines] : arcs) {
    CountingLines sink;
    NCAxisSubstitution wrap(&sink);
    ASSERT_TRUE(wrap.onContext(cylinder(10)) && wrap.onSection() && wrap.onLinear(START, 100, 0));
    sink.lines = 0;
    EXPECT_EQ(wrap.onCircular(CENTER, end, Z, sweep, 100, 0), lines > 0) << sweep;
    EXPECT_EQ(sink.lines, lines) << sweep;
  }
}

TEST(NCAxisSubstitution, WrapsLinesWithinTheTolerance) {
  const struct {
    double radius;
    Vector3D start, end;
  } cases[] = {{10, {5, 0, 10}, {5, 31.4159, 10}},
               {2, {0, 1, 2}, {3, -20, 4}},
               {0.125, {0, 0, 0.125}, {1, Math::HALF_PI, 0.125}}};  // two whole turns
  for (const auto& line : cases) {
    Wrapping filter(line.radius, TOLERANCE, line.start);
    filter.setGenerateMultiAxis(true);
    EXPECT_TRUE(filter.onLinear(line.end, 100, BREAK | START | END));
    const std::vector<NCMove> pieces = filter.takeMoves();
    expectPieceFlags(pieces);
    const auto curve = [&](double t) { return filter.wrap(line.start + (line.end - line.start) * t); };
    EXPECT_LE(getDeviation(curve, pieces, RESOLUTION), TOLERANCE);
    EXPECT_EQ(pieces.back().end, cylinder(line.radius).cylindricalToRectangular(line.end).first);
    for (const NCMove& piece : pieces) {
      EXPECT_EQ(std::tie(piece.kind, piece.feedrate), std::tuple(NCMove::LINEAR_5D, 100));
      EXPECT_THAT(piece.direction, IsNear(piece.end.getAcross(Z).getNormalized()));
    }
  }
}

TEST(NCAxisSubstitution, KeepsTheToleranceBesideTheMiddleOfAChord) {
  // A single chord would be just within the tolerance at its middle, and just outside it nearby.
  constexpr double WIDE_TOLERANCE = 0.2777;
  constexpr Vector3D FROM(0, 0, 0.4), TO(100, 1.5, 1);
  Wrapping filter(1, WIDE_TOLERANCE, FROM);
  EXPECT_TRUE(filter.onLinear(TO, 100, 0));
  const std::vector<NCMove> pieces = filter.takeMoves();
  const Line firstChord(filter.wrap(FROM), pieces.front().end);
  for (int i = 0; i <= 100; ++i) {
    const Vector3D point = filter.wrap(FROM + (TO - FROM) * (i / 100.0 / static_cast<double>(pieces.size())));
    EXPECT_LE(std::sqrt(firstChord.getSquareSegmentDistance(point)), WIDE_TOLERANCE) << i;
  }
}

TEST(NCAxisSubstitution, WrapsArcsWithinTheToleranceOfBothSteps) {
  for (const double radius : {4.0, 20.0}) {
    for (const Spiral& spiral : SPIRALS) {
      Wrapping filter(radius, TOLERANCE, spiral(0));
      EXPECT_TRUE(spiral.getMove().sendTo(filter));
      const std::vector<NCMove> pieces = filter.takeMoves();
      expectPieceFlags(pieces);
      EXPECT_LE(getDeviation([&](double t) { return filter.wrap(spiral(t)); }, pieces, RESOLUTION), 2 * TOLERANCE);
      EXPECT_EQ(pieces.back().end, cylinder(radius).cylindricalToRectangular(spiral(1)).first);
    }
  }
}

TEST(NCAxisSubstitution, KeepsAnArcFarFromTheAxisWithinTwiceTheTolerance) {
  // At 50 from the axis of a cylinder of radius 5, a chord of the unrolled arc that strays by d strays by 10 d once
  // wrapped, so the arc is cut finely enough for that.
  Wrapping filter(5, TOLERANCE, {0, 0, 50});
  ASSERT_TRUE(filter.onCCWArc({10, 0, 50}, {20, 0, 50}, Z, 100, 0));
  const std::vector<NCMove> pieces = filter.takeMoves();
  const auto arc = [&](double t) { return filter.wrap(Vector3D(10, 0, 50) - turn(Z, 180 * t) * X * 10); };
  EXPECT_LE(getDeviation(arc, pieces, RESOLUTION, 100000), 2 * TOLERANCE);
  EXPECT_EQ(pieces.back().end, filter.wrap({20, 0, 50}));
}

TEST(NCAxisSubstitution, SplitsRapidsAndStartsWhereAnyMoveEnded) {
  Wrapping filter(10, 100, Z);
  for (const NCEvent& event : specialMoves()) {
    event.sendTo(filter);
    EXPECT_THAT(filter.out.events, ElementsAre(event));
    filter.out = {};
    filter.onRapid(event.move->end + Y * 2, BREAK | START | END);
    const std::vector<NCMove> pieces = filter.takeMoves();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_THAT(pieces[0].end, IsNear(filter.wrap(event.move->end + Y)));
    EXPECT_EQ(std::tie(pieces[0].kind, pieces[0].flags, pieces[1].flags),
              std::tuple(NCMove::RAPID, BREAK | START | END | INTERPOLATED, START | END));
  }
  // Five-axis moves pass unchanged, and the next line starts where they ended.
  filter.out = {};
  EXPECT_TRUE(filter.onRapid5D(X, Z, 0) && filter.onLinear5D(Z, X, 100, 0));
  EXPECT_TRUE(filter.onLinear(Z * 2, 100, 0));
  EXPECT_THAT(filter.takeTexts(),
              ElementsAre("onRapid5D((1, 0, 0), (0, 0, 1), 0x0)", "onLinear5D((0, 0, 1), (1, 0, 0), 100, 0x0)",
                          "onLinear((2, 0, 0), 100, 0x0)"));
}

TEST(NCAxisSubstitution, FollowsTheContextAndRefusesWhatItCannotWrap) {
  Wrapping filter(10, TOLERANCE, Z);
  filter.out.refuseAt(1);
  EXPECT_FALSE(filter.onLinear({0, 50, 1}, 100, 0));
  EXPECT_FALSE(filter.onLinear(Vector3D::getNaN(), 100, 0));
  EXPECT_TRUE(filter.onSection());
  EXPECT_FALSE(filter.onCCWArc(Z, X + Z, Z, 100, 0));
  EXPECT_EQ(filter.takeMoves().size(), 2u);

  NCContext wrapped;
  wrapped.setAxisSubstitutionRadius(1);
  filter.onContext(cylinder(5));
  filter.setPreserveContext(true);
  filter.onContext(cylinder(0));
  EXPECT_FALSE(filter.onSection());
  EXPECT_EQ(*filter.out.events.front().context, wrapped);
  EXPECT_EQ(*filter.out.events.back().context, cylinder(0));

  EXPECT_TRUE(filter.onContext({}) && filter.onSection());
  for (const NCEvent& event : everyEvent()) {
    if (event.move) {
      EXPECT_TRUE(event.sendTo(filter));
      EXPECT_EQ(filter.out.events.back(), event);
    }
  }
}

TEST(NCAxisSubstitution, RefusesASectionWithoutAFinitePositiveRadius) {
  NCContext byDefault;
  byDefault.setAxisSubstitution(true);
  for (const NCContext& context : {byDefault, cylinder(Math::INFINITE_VALUE), cylinder(-Math::INFINITE_VALUE),
                                   cylinder(Math::NOT_A_NUMBER), cylinder(0), cylinder(-1)}) {
    Recording<NCAxisSubstitution> filter;
    EXPECT_TRUE(filter.onContext(context));
    EXPECT_FALSE(filter.onSection()) << context.getAxisSubstitutionRadius();
  }
  // Tiny and huge radii that are finite are still accepted.
  for (const double radius : {std::numeric_limits<double>::min(), 1e300}) {
    Recording<NCAxisSubstitution> filter;
    EXPECT_TRUE(filter.onContext(cylinder(radius)) && filter.onSection());
  }
}

TEST(NCNormalize, CleansPointsAxesFeedsAndNormals) {
  constexpr Vector3D NOISY(1 + 1e-10, 2, -1e-10);
  Recording<NCNormalize> filter;
  filter.onLinear(NOISY, -5, 0);
  filter.onLinear5D(NOISY, {0, 3, 4}, -5, 0);
  filter.onCCWArc(NOISY, O, {1e-10, -1e-10, -1}, 5, 0);
  filter.onCWArc(O, NOISY, {0, -0.5, 0}, 5, 0);
  filter.onCWArc(O, X, {3, 0, -4}, 5, 0);
  filter.onCWCircle(O, X, -Z, 5, 0);
  filter.onCircular(O, X, -X, 1.5, 5, 0);
  filter.onCircular(O, X, O, 1.5, 5, 0);
  EXPECT_THAT(filter.takeTexts(),
              ElementsAre("onLinear((1, 2, 0), 0, 0x0)", "onLinear5D((1, 2, 0), (0, 0.6, 0.8), 0, 0x0)",
                          "onCWArc((1, 2, 0), (0, 0, 0), (0, 0, 1), 5, 0x0)",
                          "onCCWArc((0, 0, 0), (1, 2, 0), (0, 1, 0), 5, 0x0)",
                          "onCWArc((0, 0, 0), (1, 0, 0), (0.6, 0, -0.8), 5, 0x0)",
                          "onCCWCircle((0, 0, 0), (1, 0, 0), (0, 0, 1), 5, 0x0)",
                          "onCircular((0, 0, 0), (1, 0, 0), (1, 0, 0), -1.5, 5, 0x0)",
                          "onCircular((0, 0, 0), (1, 0, 0), (0, 0, 1), 1.5, 5, 0x0)"));
}

TEST(NCNormalize, ClosesAFullTurnOnItsStartAndKeepsItsRise) {
  Recording<NCNormalize> filter;
  const Vector3D start(10.1, 0.3, 0.7), noise(1e-7, 0, 0), tilted(0, 0.6, 0.8);
  const auto close = [&](const Vector3D& end, const Vector3D& normal) {
    filter.onLinear(start, 100, 0);
    filter.onCCWCircle(O, end, normal, 100, 0);
    return filter.lastMove().end;
  };
  EXPECT_EQ(close(start + noise, tilted), start);
  EXPECT_EQ(close(Vector3D(10.1, 0.3, -2.9) + noise, -Z), Vector3D(10.1, 0.3, -2.9));
  EXPECT_THAT(close(start + noise + tilted * 3, tilted), IsNear(start + tilted * 3));

  for (const NCEvent& event : specialMoves()) {
    event.sendTo(filter);
    EXPECT_EQ(filter.out.events.back(), event);
    filter.onCWCircle(O, event.move->end + noise, Z, 100, 0);
    EXPECT_EQ(filter.lastMove().end, event.move->end);
  }

  // A second turn starts where the first was closed, not where it was given to end.
  filter.onLinear(start, 100, 0);
  filter.onCCWCircle(O, start + noise, Z, 100, 0);
  filter.onCCWCircle(O, start + noise * 2, Z, 100, 0);
  EXPECT_EQ(filter.lastMove().end, start);
}

TEST(NCNormalize, EndsCuttingOnlyWhereItHasStarted) {
  const struct {
    NCMove::Kind kind;
    unsigned flags, cleaned;
  } moves[] = {{NCMove::LINEAR, END | INTERPOLATED, INTERPOLATED},
               {NCMove::LINEAR, START, START},
               {NCMove::CW_ARC, END, END},
               {NCMove::LINEAR_5D, END, 0},
               {NCMove::CIRCULAR, START | END, START | END},
               {NCMove::LINEAR, END, 0},
               {NCMove::LINEAR, START, START},
               {NCMove::RAPID, START | END, 0},
               {NCMove::LINEAR, END, 0},
               {NCMove::LINEAR, START, START}};
  Recording<NCNormalize> filter;
  for (const auto& [kind, flags, cleaned] : moves) {
    NCMove{.kind = kind, .flags = flags}.sendTo(filter);
    EXPECT_EQ(filter.lastMove().flags, cleaned) << filter.out.events.size();
  }
  filter.onSection();
  filter.onLinear(O, 100, END);
  EXPECT_EQ(filter.lastMove().flags, 0u);
}

/// A circular move of any kind in any plane, spiralling and rising, and its path in closed form.
struct RandomHelix {
  explicit RandomHelix(Random& random) {
    const NCMove::Kind kinds[] = {NCMove::CW_ARC, NCMove::CCW_ARC, NCMove::CIRCULAR, NCMove::CW_CIRCLE,
                                  NCMove::CCW_CIRCLE};
    kind = kinds[random.below(5)];
    normal = random.chance(0.5) ? Vector3D::Z * (random.chance(0.5) ? 1 : -1) : random.direction();
    center = random.position(20);
    u = normal.getPerpendicular().getNormalized();
    u = (u * std::cos(random.real(0, 7)) + Vector3D::cross(normal, u) * std::sin(random.real(0, 7)));
    startRadius = std::exp(random.real(std::log(0.05), std::log(30)));
    const bool circle = kind == NCMove::CW_CIRCLE || kind == NCMove::CCW_CIRCLE;
    endRadius = circle || random.chance(0.5) ? startRadius : startRadius * random.real(0.5, 1.5);
    rise = random.chance(0.5) ? 0 : random.real(-10, 10);
    switch (kind) {
      case NCMove::CW_ARC: sweep = -random.real(0.01, Math::TWO_PI - 0.01); break;
      case NCMove::CCW_ARC: sweep = random.real(0.01, Math::TWO_PI - 0.01); break;
      case NCMove::CW_CIRCLE: sweep = -Math::TWO_PI; break;
      case NCMove::CCW_CIRCLE: sweep = Math::TWO_PI; break;
      default: sweep = random.real(-20, 20); break;
    }
  }

  Vector3D operator()(double t) const {
    const Vector3D v = Vector3D::cross(normal, u);
    const double angle = sweep * t;
    return center + normal * (rise * t) +
           (u * std::cos(angle) + v * std::sin(angle)) * (startRadius + (endRadius - startRadius) * t);
  }

  NCMove getMove() const {
    return {.kind = kind, .end = (*this)(1), .center = center, .normal = normal, .sweep = sweep, .feedrate = 100};
  }

  NCMove::Kind kind;
  Vector3D normal, center, u;
  double startRadius, endRadius, rise, sweep;
};

TEST(NCLinearize, FollowsRandomHelicesInAnyPlaneWithinTheTolerance) {
  Random random(5);
  for (int i = 0; i < 100; ++i) {
    const RandomHelix helix(random);
    const double tolerance = std::exp(random.real(std::log(1e-3), std::log(0.5)));
    Recording<NCLinearize> filter;
    filter.setTolerance(tolerance);
    filter.onRapid(helix(0), 0);
    filter.out = {};
    ASSERT_TRUE(helix.getMove().sendTo(filter));
    const std::vector<NCMove> lines = filter.takeMoves();
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(lines.back().end, helix(1));
    EXPECT_LE(getDeviation(helix, lines, tolerance / 50), tolerance * 1.04);
  }
}

TEST(NCAxisSubstitution, WrapsRandomHelicesWithinTheToleranceOfBothSteps) {
  Random random(6);
  for (int i = 0; i < 100; ++i) {
    RandomHelix helix(random);
    // Away from the axis of the cylinder all the way.
    const double reach = 1.5 * std::max(helix.startRadius, helix.endRadius) + std::abs(helix.rise);
    helix.center.z = reach + random.real(0.01, 20);
    const double radius = std::exp(random.real(std::log(0.5), std::log(50)));
    const double tolerance = std::exp(random.real(std::log(1e-3), std::log(0.2)));
    Wrapping filter(radius, tolerance, helix(0));
    ASSERT_TRUE(helix.getMove().sendTo(filter));
    const std::vector<NCMove> pieces = filter.takeMoves();
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(pieces.back().end, cylinder(radius).cylindricalToRectangular(helix(1)).first);
    // Enough samples for a chord of a hundredth of a radian on the cylinder.
    const double travel = std::abs(helix.sweep) * std::max(helix.startRadius, helix.endRadius) + std::abs(helix.rise);
    const int samples = std::clamp(static_cast<int>(100 * travel / radius), 3000, 1000000);
    EXPECT_LE(getDeviation([&](double t) { return filter.wrap(helix(t)); }, pieces, tolerance / 50, samples),
              2 * tolerance * 1.04);
  }
}

TEST(NCAxisSubstitution, KeepsRandomHelicesWithinTwiceTheToleranceAtAnyRadiusAndDistanceFromTheAxis) {
  Random random(7);
  for (const double radius : {0.5, 5.0, 50.0}) {
    for (const double distance : {0.2, 1.0, 10.0, 100.0}) {  // from the axis to the nearest point, in radii
      for (int i = 0; i < 6; ++i) {
        RandomHelix helix(random);
        const double reach = std::max(helix.startRadius, helix.endRadius) + std::abs(helix.rise);
        helix.center.z = reach + distance * radius;
        const double tolerance = std::exp(random.real(std::log(1e-3), std::log(0.1)));
        Wrapping filter(radius, tolerance, helix(0));
        ASSERT_TRUE(helix.getMove().sendTo(filter));
        const std::vector<NCMove> pieces = filter.takeMoves();
        SCOPED_TRACE(testing::Message() << "radius " << radius << ", distance " << distance << ", case " << i);
        EXPECT_EQ(pieces.back().end, cylinder(radius).cylindricalToRectangular(helix(1)).first);
        const double travel =
            std::abs(helix.sweep) * std::max(helix.startRadius, helix.endRadius) + std::abs(helix.rise);
        const int samples = std::clamp(static_cast<int>(100 * travel / radius), 3000, 1000000);
        EXPECT_LE(getDeviation([&](double t) { return filter.wrap(helix(t)); }, pieces, tolerance / 50, samples),
                  2 * tolerance * 1.04);
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
