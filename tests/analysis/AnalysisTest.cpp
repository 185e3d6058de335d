/*
 * Tests the bounding box and the statistics of NC programs by sending them moves and comparing the
 * results with dense samples of the same paths, or with figures worked out by hand. The random
 * structs build a move together with its samples, so that both describe one curve. The helper
 * `section` plays the calls of one section in order, and `analyze` opens an analyser, plays one
 * section and returns its statistics. Tests with several sections open the analyser themselves and
 * call `section` repeatedly, so that totals and tool position can carry over.
 */
#include <tarn/nc/analysis/NCAnalyze.h>
#include <tarn/nc/analysis/NCBoundingBox.h>

#include "support/Geometry.h"
#include "support/NCRecorder.h"

// Adjacent literals are joined by the compiler, so `name` must be a string literal itself.
#define PARAMETER(name) TARN_PRIMARY_ROOT "nc/parameter/" name

namespace Tarn::Testing {
namespace {

using Math::PI;
using Stats = NCAnalyze::Stats;

constexpr unsigned START = NCStream::FLAG_START_CUTTING;
constexpr unsigned END = NCStream::FLAG_END_CUTTING;

// Context and tool are sent ahead of onSection. There is no onOpen here, so that a test can play
// several sections into one program.
void section(NCStream& stream, const std::function<void(NCStream&)>& moves, const NCContext& context = {},
             const NCTool& tool = {}) {
  stream.onContext(context);
  stream.onTool(tool);
  stream.onSection();
  moves(stream);
  stream.onSectionEnd();
}

// The analyser is taken by value: its settings come along, and the caller's own object stays as it
// was. The statistics are returned as a copy because that analyser ends with the call.
Stats analyze(const std::function<void(NCStream&)>& moves, NCAnalyze analyzer = {}, const NCContext& context = {},
              const NCTool& tool = {}) {
  analyzer.onOpen();
  section(analyzer, moves, context, tool);
  return analyzer.getStats();
}

void expectBox(const BoundingBox3D& box, const BoundingBox3D& expected, double tolerance = 1e-9) {
  EXPECT_THAT(box.getLower(), IsNear(expected.getLower(), tolerance));
  EXPECT_THAT(box.getUpper(), IsNear(expected.getUpper(), tolerance));
}

/// A flat circular move of a random kind in the plane of `axes`, and dense samples of it.
struct RandomArc {
  RandomArc(Random& random, const Matrix3x3& axes) {
    const NCMove::Kind kinds[] = {NCMove::CW_ARC, NCMove::CCW_ARC, NCMove::CIRCULAR, NCMove::CW_CIRCLE,
                                  NCMove::CCW_CIRCLE};
    const int kind = random.below(5);
    // Parallel to `kinds`, in turns: clockwise is negative, a circular move goes either way by up
    // to one and a half turns, and a circle makes exactly one. Changing the order of one table
    // means changing the other.
    const double turns[] = {-random.real(0, 1), random.real(0, 1), random.real(-1.5, 1.5), -1, 1};
    const double radius = random.real(1, 20);
    const double first = random.real(0, 2 * PI);
    move = {.kind = kinds[kind],
            .center = random.position(),
            .normal = axes.getForward(),
            .sweep = 2 * PI * turns[kind],
            .feedrate = 100,
            .flags = START};
    // At radius 20 and one and a half turns a step is 0.0019 radians, so an extreme lies at most
    // about 9e-6 beyond the nearest sample. In inches that is 2.3e-4 mm, within the tolerance of
    // 1e-3 used for the boxes.
    for (int i = 0; i <= 5000; ++i) {
      samples.push_back(move.center +
                        axes * Vector3D::getFromVector(Vector2D::getPolar(radius, first + move.sweep * i / 5000)));
    }
    // The end is taken from the samples rather than computed again, so that the move and its
    // samples finish at the same point.
    move.end = samples.back();
    length = radius * std::abs(move.sweep);
  }

  void sendTo(NCStream& stream) const {
    // A move holds its end but not its start, so a rapid brings the tool to the first sample.
    stream.onRapid(samples.front(), 0);
    move.sendTo(stream);
  }

  BoundingBox3D box(const Matrix4x4& mapping = {}) const {
    BoundingBox3D result;
    for (const Vector3D& sample : samples) {
      // Samples are mapped before the box grows. Mapping the corners of a finished box would give
      // too large a box under a rotation.
      result.expandTo(mapping * sample);
    }
    return result;
  }

  NCMove move;
  std::vector<Vector3D> samples;
  double length;
};

/// A circular move of a random kind from `start`, about a centre in a random plane, often rising along its normal.
struct RandomHelix {
  RandomHelix(Random& random, const Vector3D& start, unsigned flags) {
    const Matrix3x3 axes = random.rotation();
    u = axes.getRight(), v = axes.getUp(), n = axes.getForward();
    radius = random.real(1, 20);
    first = random.real(0, 2 * PI);
    height = random.chance(0.3) ? 0 : random.real(-15, 15);
    const NCMove::Kind kinds[] = {NCMove::CW_ARC, NCMove::CCW_ARC, NCMove::CIRCULAR, NCMove::CW_CIRCLE,
                                  NCMove::CCW_CIRCLE};
    const int kind = random.below(5);
    // Parallel to `kinds`, in radians. The arcs stay 0.1 clear of zero and of a full turn, where
    // start and end would nearly coincide and the sweep would be hard to tell from the two points.
    const double sweeps[] = {-random.real(0.1, 2 * PI - 0.1), random.real(0.1, 2 * PI - 0.1),
                             random.real(-3 * PI, 3 * PI), -2 * PI, 2 * PI};
    sweep = sweeps[kind];
    // Solved from the formula of operator() at t = 0, so that the helix begins at `start`.
    center = start - u * (radius * std::cos(first)) - v * (radius * std::sin(first));
    // The end comes from (*this)(1), which reads the axes, centre, radius, first angle, height and
    // sweep. They must be set before this line.
    move = {.kind = kinds[kind],
            .end = (*this)(1),
            .center = center,
            .normal = n,
            .sweep = sweep,
            .feedrate = 100,
            .flags = flags};
  }

  /// The point after the fraction t of the sweep.
  Vector3D operator()(double t) const {
    // Angle and height grow in the same proportion, so the point climbs evenly: t = 0.5 is half
    // the sweep and half the height.
    return center + u * (radius * std::cos(first + sweep * t)) + v * (radius * std::sin(first + sweep * t)) +
           n * (height * t);
  }

  Vector3D u, v, n, center;
  double radius, first, height, sweep;
  NCMove move;
};

/// A section's frame and unit, and a view on them, at random; the i-th of a run alternates unit and mirror.
struct RandomSetting {
  RandomSetting(Random& random, int i) {
    context.setUnit(i % 2 ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS);
    context.setOrigin(random.position());
    context.setPlane(random.rotation());
    // A scale of -1 in X mirrors the view when i is a multiple of 3. With the unit changing by i %
    // 2, six successive cases cover the four combinations.
    const Matrix3x3 viewAxes = random.rotation() * Matrix3x3::getScale(i % 3 ? 1 : -1, 1, 1);
    const Vector3D viewOrigin = random.position();
    view = Matrix4x4(viewAxes, viewOrigin);
    // Reads from right to left: from the section's frame to global, back by the view's origin,
    // then onto the view's axes. The transpose serves as the inverse because the axes are
    // orthonormal, mirrored or not.
    mapping = Matrix4x4(viewAxes.getTranspose()) * Matrix4x4(-viewOrigin) * context.getTransformation();
  }

  NCContext context;
  Matrix4x4 view;
  /// From the section's frame to the view.
  Matrix4x4 mapping;
};

TEST(NCBoundingBox, EqualsDenseSamplingInAnyFrameViewAndUnit) {
  Random random;
  for (int i = 0; i < 100; ++i) {
    const RandomSetting setting(random, i);
    const RandomArc arc(random, random.rotation());

    NCBoundingBox box;
    // The view is given ahead of the moves, so that the box is gathered along the view's axes from
    // the first move on.
    box.setView(setting.view);
    section(
        box, [&](NCStream& s) { arc.sendTo(s); }, setting.context);
    expectBox(box.getBoundingBox(), arc.box(setting.mapping), 1e-3);
  }
}

TEST(NCBoundingBox, HelicesEqualDenseSamplingInAnyFrameViewAndUnit) {
  Random random(5);
  for (int i = 0; i < 100; ++i) {
    const RandomSetting setting(random, i);
    const RandomHelix helix(random, random.position(), 0);
    BoundingBox3D expected;
    // 4001 points on at most one and a half turns. At radius 20 inches an extreme is missed by
    // less than 4e-4 mm, which the tolerance of 1e-3 allows for.
    for (int j = 0; j <= 4000; ++j) {
      expected.expandTo(setting.mapping * helix(j / 4000.0));
    }

    NCBoundingBox box;
    box.setView(setting.view);
    section(
        box,
        [&](NCStream& s) {
          // Sets the start. With t = 0 it is the same point that the first sample stands for.
          s.onRapid(helix(0), 0);
          helix.move.sendTo(s);
        },
        setting.context);
    expectBox(box.getBoundingBox(), expected, 1e-3);
  }
}

/// A circular move of a random kind whose radius changes steadily as it turns, in a main plane or any other, often
/// rising; and dense samples of it, written out in closed form.
struct RandomSpiral {
  RandomSpiral(Random& random, const Matrix3x3& axes) {
    const NCMove::Kind kinds[] = {NCMove::CW_ARC, NCMove::CCW_ARC, NCMove::CIRCULAR, NCMove::CW_CIRCLE,
                                  NCMove::CCW_CIRCLE};
    const int kind = random.below(5);
    // Parallel to `kinds`, in radians. A circular move may sweep up to 20, which is more than
    // three turns, so a spiral can pass the same direction several times at different radii.
    const double sweeps[] = {-random.real(0.05, 2 * PI - 0.05), random.real(0.05, 2 * PI - 0.05), random.real(-20, 20),
                             -2 * PI, 2 * PI};
    const double sweep = sweeps[kind];
    // Drawn evenly in the logarithm, so that radii from 0.05 to 0.5 come up as often as those from
    // 3 to 30. Large ratios between the two radii are then common.
    const double startRadius = std::exp(random.real(std::log(0.05), std::log(30)));
    // Now and then both radii agree, which makes the spiral a plain arc or helix.
    const double endRadius = random.chance(0.2) ? startRadius : std::exp(random.real(std::log(0.05), std::log(30)));
    const double rise = random.chance(0.5) ? 0 : random.real(-15, 15);
    const double first = random.real(0, 2 * PI);
    const Vector3D center = random.position(50);
    for (int i = 0; i <= SAMPLES; ++i) {
      const double t = static_cast<double>(i) / SAMPLES;
      // Radius and angle both change linearly with t. This is the curve that the analysers are
      // held to.
      const Vector2D polar = Vector2D::getPolar(startRadius + (endRadius - startRadius) * t, first + sweep * t);
      samples.push_back(center + axes * Vector3D(polar.x, polar.y, rise * t));
    }
    // The move is given no radius. Both follow from the distances of its start and its end from
    // the centre, measured across the normal.
    move = {.kind = kinds[kind],
            .end = samples.back(),
            .center = center,
            .normal = axes.getForward(),
            .sweep = sweep,
            .feedrate = 100,
            .flags = START};
  }

  void sendTo(NCStream& stream) const {
    stream.onRapid(samples.front(), 0);
    move.sendTo(stream);
  }

  // At 20 radians a step is 5e-4, and at radius 30 an extreme lies about 1e-6 beyond the nearest
  // sample. That is well inside the slack of 1e-5 which the test allows.
  static constexpr int SAMPLES = 40000;
  NCMove move;
  std::vector<Vector3D> samples;
};

/// Expects the box to hold every sample, and to reach no further than the samples do by more than `slack`.
void expectAround(const BoundingBox3D& box, const std::vector<Vector3D>& samples, double slack) {
  BoundingBox3D sampled;
  for (const Vector3D& sample : samples) {
    sampled.expandTo(sample);
  }
  // The two directions have different tolerances. Samples lie on the curve, so the box must hold
  // them up to rounding; the curve may reach slightly beyond its samples, so the box may be larger
  // by `slack`.
  for (std::size_t axis = 0; axis < 3; ++axis) {
    EXPECT_LE(box.getLower()[axis], sampled.getLower()[axis] + 1e-9) << axis;
    EXPECT_GE(box.getUpper()[axis], sampled.getUpper()[axis] - 1e-9) << axis;
    EXPECT_GE(box.getLower()[axis], sampled.getLower()[axis] - slack) << axis;
    EXPECT_LE(box.getUpper()[axis], sampled.getUpper()[axis] + slack) << axis;
  }
}

TEST(Analysers, BoxesHoldSpiralsAndNoMore) {
  // From radius 10 to 15 over 80 degrees clockwise: it rises above its start before it falls.
  const NCMove outwards{.kind = NCMove::CW_ARC, .end = {15, 0, 0}, .normal = Vector3D::Z, .feedrate = 100};
  // The centre is left at its default, so the radii are those around the origin: 10 at 80 degrees
  // here, and 15 at 0 degrees at the end.
  const Vector3D start = Vector3D::getFromVector(Vector2D::getPolar(10, Math::toRadians(80)));
  std::vector<Vector3D> samples;
  for (int i = 0; i <= 40000; ++i) {
    const double t = i / 40000.0;
    samples.push_back(Vector3D::getFromVector(Vector2D::getPolar(10 + 5 * t, Math::toRadians(80 * (1 - t)))));
  }
  NCBoundingBox box;
  section(box, [&](NCStream& s) { s.onRapid(start, 0), outwards.sendTo(s); });
  expectAround(box.getBoundingBox(), samples, 1e-5);
  // The start is at y = 10 sin 80° = 9.848. At t = 0.1 the curve is at 10.5 sin 72° = 9.986, so a
  // box around the two ends alone would fail here.
  EXPECT_GT(box.getBoundingBox().getUpper().y, start.y + 0.1);
  const Stats stats = analyze([&](NCStream& s) { s.onRapid(start, 0), outwards.sendTo(s); });
  expectAround(stats.getCuttingBoundingBox(), samples, 1e-5);

  const Matrix3x3 planes[] = {
      {}, Matrix3x3::getByXY(Vector3D::Z, Vector3D::X), Matrix3x3::getByXY(Vector3D::Z, Vector3D::Y)};
  Random random(11);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    // Odd cases run through the three main planes by i / 2 % 3: case 1 takes the first, 3 the
    // second, 5 the third and 7 the first again. Even cases take a random plane.
    const RandomSpiral spiral(random, i % 2 ? planes[i / 2 % 3] : random.rotation());
    NCBoundingBox box;
    section(box, [&](NCStream& s) { spiral.sendTo(s); });
    expectAround(box.getBoundingBox(), spiral.samples, 1e-5);
    // The analyser takes a full turn at the radius of its end, and is left out here.
    if (spiral.move.kind != NCMove::CW_CIRCLE && spiral.move.kind != NCMove::CCW_CIRCLE) {
      expectAround(analyze([&](NCStream& s) { spiral.sendTo(s); }).getCuttingBoundingBox(), spiral.samples, 1e-5);
    }
  }
}

// Several sections in any frame and unit, seen through any view, with rapids counted or not.
TEST(NCBoundingBox, RandomProgramsEqualDenseSampling) {
  Random random(4);
  for (int program = 0; program < 30; ++program) {
    NCBoundingBox box;
    const Matrix3x3 viewAxes = random.rotation() * Matrix3x3::getScale(program % 3 ? 1 : -1, 1, 1);
    const Vector3D viewOrigin = random.position();
    // The inverse of the view that is set on the next line, built as a shift back and a transpose.
    // The expected box is kept in the view's axes through it.
    const Matrix4x4 toView = Matrix4x4(viewAxes.getTranspose()) * Matrix4x4(-viewOrigin);
    box.setView(Matrix4x4(viewAxes, viewOrigin));
    box.setIncludeRapidMoves(program % 2);
    box.onOpen();
    BoundingBox3D expected;
    Vector3D at;  // in the view, in millimetres
    // Whether `at` holds the tool's position in the current section. While it does not, a straight
    // move counts with its end alone.
    bool known = false;
    for (int k = 1 + random.below(3); k > 0; --k) {
      NCContext context;
      context.setUnit(random.chance(0.5) ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS);
      context.setOrigin(random.position(50));
      context.setPlane(random.rotation());
      const Matrix4x4 mapping = toView * context.getTransformation();
      section(
          box,
          [&](NCStream& s) {
            for (int i = 0; i < 8; ++i) {
              const bool rapid = random.chance(0.3);
              if (random.chance(0.5)) {
                const Vector3D end = random.position(20);
                rapid ? s.onRapid(end, 0) : s.onLinear(end, 100, 0);
                // A rapid that is left out adds nothing to the box but still moves the tool. Its
                // end enters the box later, as the start of the next move that counts.
                if (!rapid || box.getIncludeRapidMoves()) {
                  expected.expandTo(mapping * end);
                  if (known) {
                    expected.expandTo(at);
                  }
                }
                at = mapping * end;
                known = true;
                continue;
              }
              // An arc from where the tool is: its samples are moved to start there.
              RandomArc arc(random, random.rotation());
              if (!known) {
                // Without a known position the arc needs a rapid to its first sample. That point
                // belongs to the box in either case, since the arc begins there.
                s.onRapid(arc.samples.front(), 0);
                if (box.getIncludeRapidMoves()) {
                  expected.expandTo(mapping * arc.samples.front());
                }
              } else {
                // `at` is in the view, and the inverse brings it back to the section's frame.
                // Samples, centre and end are all shifted by the same amount, which keeps the
                // arc's shape.
                const Vector3D shift = mapping.getInverseCramer().value() * at - arc.samples.front();
                for (Vector3D& sample : arc.samples) {
                  sample += shift;
                }
                arc.move.center += shift;
                arc.move.end = arc.samples.back();
              }
              arc.move.sendTo(s);
              expected.expandTo(arc.box(mapping));
              at = mapping * arc.samples.back();
              known = true;
            }
          },
          context);
      // The box forgets the tool's position at the end of a section, so the next section must not
      // be joined to this one.
      known = false;
    }
    // The tolerance is a thousandth of an inch in millimetres, 0.0254, and covers both units.
    expectBox(box.getBoundingBox(), expected, 1e-3 * 25.4);
  }
}

TEST(NCBoundingBox, LeavesOutRapidsAndForgetsStarts) {
  NCBoundingBox box;
  box.setIncludeRapidMoves(false);
  section(box, [](NCStream& s) {
    s.onRapid({-99, 0, 50}, 0);
    s.onRapid({0, 0, 50}, 0);
    s.onLinear({10, 0, 0}, 100, 0);
    s.onRapid({99, 0, 0}, 0);
  });
  section(box, [](NCStream& s) { s.onLinear({5, 5, 5}, 100, 0); });
  // The rapid to (0, 0, 50) counts as the start of the line after it, hence the upper z of 50. The
  // rapids to x = -99 and x = 99 start or end no line. The second section adds (5, 5, 5) alone: a
  // line from the old position would reach back to (99, 0, 0).
  expectBox(box.getBoundingBox(), {{0, 0, 0}, {10, 5, 50}});
  box.onOpen();
  EXPECT_TRUE(box.getBoundingBox().isEmpty());
}

TEST(NCBoundingBox, RefusesAMoveThatItCannotHoldInFiniteNumbers) {
  constexpr double MOST = std::numeric_limits<double>::max();
  NCContext inches;
  inches.setUnit(NCUnit::UNIT_INCHES);
  NCBoundingBox box;
  section(
      box,
      [](NCStream& s) {
        EXPECT_TRUE(s.onRapid({1, 0, 0}, 0));
        EXPECT_FALSE(s.onLinear({1e308, 0, 0}, 100, 0));  // beyond the finite in millimetres
        EXPECT_FALSE(s.onLinear({Math::NOT_A_NUMBER, 0, 0}, 100, 0));
        // Centre and end stay finite in millimetres, at about 0.64 and 0.85 of the largest double,
        // in one order or the other. The move must be refused all the same.
        EXPECT_FALSE(s.onCCWArc({MOST / 40, 0, 0}, {MOST / 30, 0, 0}, Vector3D::Z, 100, 0));
        EXPECT_TRUE(s.onLinear({1, 1, 0}, 100, 0));
      },
      inches);
  // The three refused moves leave no trace: the last line starts at (1, 0, 0), where the rapid
  // went, and the box spans one inch in Y.
  expectBox(box.getBoundingBox(), {{25.4, 0, 0}, {25.4, 25.4, 0}});
}

TEST(Analysers, StartTheNextMoveWhereAnyMoveEnded) {
  for (const NCEvent& event : everyEvent()) {
    // Of the sample events, this keeps moves with four vectors, extrusions and curves, the kinds
    // that the other tests here do not send.
    if (!event.move || !(event.move->isFourVector() || event.move->isExtrusion() || event.move->isCurve())) {
      continue;
    }
    const Vector3D end = event.move->end;
    const auto moves = [&](NCStream& s) {
      // The event comes first in its section, so its start is unknown and it should do no more
      // than set the position for the line after it.
      event.sendTo(s);
      s.onLinear(end + Vector3D(0, 3, 4), 100, 0);
    };
    NCBoundingBox box;
    section(box, moves);
    expectBox(box.getBoundingBox(), {end, end + Vector3D(0, 3, 4)});
    const Stats stats = analyze(moves);
    // The line from `end` measures hypot(3, 4) = 5. More than that would mean that the event was
    // given a length from some assumed start.
    EXPECT_EQ(stats.getTotalDistance(), 5) << event;
    // A move with four vectors counts as a linear move beside the line itself; the other kinds do
    // not.
    EXPECT_EQ(stats.getNumberOfLinearMoves(), event.move->isFourVector() ? 2u : 1u) << event;
  }
}

TEST(NCAnalyze, CountsASmallProgramAsOneWouldByHand) {
  const Stats stats = analyze([](NCStream& s) {
    s.onDwell(6, 0);
    s.onRapid({0, 0, 20}, 0);
    s.onRapid({0, 0, 10}, 0);
    s.onLinear({0, 0, 0}, 50, 0);
    s.onLinear({30, 40, 0}, 100, START);
    s.onCWArc({30, 30, 0}, {40, 30, 0}, Vector3D::Z, 100, END);
    s.onCCWCircle({40, 30, 2}, {40, 35, 0}, Vector3D::Y, 200, 0);
    // Start and centre are both (40, 35, 0), so the radius is zero and the arc is taken as a line
    // of length 1. It shows up in the linear distance and not among the arcs.
    s.onCCWArc({40, 35, 0}, {40, 35, 1}, Vector3D::X, 50, 0);
    s.onToolChange();
  });
  // The full circle has radius 2 and rises by 5 along Y: unrolled, it is the diagonal over a
  // circumference of 4π and a height of 5.
  const double helix = std::hypot(5, 4 * PI);
  // The first rapid has no known start and adds no length, so 10 is the way from z = 20 to z = 10.
  EXPECT_EQ(stats.getRapidDistance(), 10);
  // The line of 50 and a quarter turn at radius 10. The arc carries the END flag and is still part
  // of the cut.
  EXPECT_DOUBLE_EQ(stats.getCuttingDistance(), 50 + 5 * PI);
  EXPECT_DOUBLE_EQ(stats.getLeadDistance(), 11 + helix);
  // The rapid of 10, the plunge of 10, the cut of 50 and the arc without radius, 1.
  EXPECT_EQ(stats.getLinearDistance(), 71);
  const double feedTime = 11.0 / 50 + (50 + 5 * PI) / 100 + helix / 200;
  EXPECT_DOUBLE_EQ(stats.getFeedTime(), feedTime);
  // The terms are 10 mm of rapids at 1000, the feed time doubled by the factor 0.5, one tool
  // change of 30 seconds, and the dwell of 6 seconds, in minutes.
  EXPECT_DOUBLE_EQ(stats.machiningTimeInMinutes(1000, 0.5, 30), 0.01 + 2 * feedTime + 0.5 + 0.1);
  // With zeros for rapid feed, factor and tool change time those parts drop out, and the dwell
  // remains; nothing is divided by zero.
  EXPECT_DOUBLE_EQ(stats.machiningTimeInMinutes(0, 0, 0), 0.1);

  const std::vector<unsigned> counts = {
      stats.getNumberOfRapidFragments(),  stats.getNumberOfLeadFragments(),   stats.getNumberOfCuttingFragments(),
      stats.getNumberOfRapidMoves(),      stats.getNumberOfLeadMoves(),       stats.getNumberOfCuttingMoves(),
      stats.getNumberOfLinearMoves(),     stats.getNumberOfArcMoves(),        stats.getNumberOfCWCircularMoves(),
      stats.getNumberOfCircularXYMoves(), stats.getNumberOfCircularXZMoves(), stats.getNumberOfCircularYZMoves(),
      stats.getNumberOfTotalMoves(),      stats.getNumberOfEntities()};
  EXPECT_THAT(counts, testing::ElementsAre(1, 2, 1, 2, 3, 2, 5, 1, 1, 1, 1, 0, 9, 8));
  EXPECT_EQ(stats.getCircularRadiusRange(), Range<double>(2, 10));
  EXPECT_EQ(stats.getArcSweepRange(), Range<double>(PI / 2, 2 * PI));
  // The plunge goes straight down, and the arc without radius straight up.
  EXPECT_EQ(stats.getSlopeRange(), Range<double>(-PI / 2, PI / 2));
  EXPECT_EQ(stats.getFeedrateRange(), Range<double>(50, 200));
  // The circle about Y around x = 40 with radius 2 gives the upper x of 42, the quarter arc begins
  // at y = 40, and the plunge starts at z = 10.
  expectBox(stats.getCuttingBoundingBox(), {{0, 0, 0}, {42, 40, 10}});
}

TEST(NCAnalyze, ArcsInTheMainPlanesEqualDenseSampling) {
  const Matrix3x3 planes[] = {
      {}, Matrix3x3::getByXY(Vector3D::Z, Vector3D::X), Matrix3x3::getByXY(Vector3D::Z, Vector3D::Y)};
  Random random;
  for (int i = 0; i < 150; ++i) {
    const RandomArc arc(random, planes[i % 3]);
    const Stats stats = analyze([&](NCStream& s) { arc.sendTo(s); });
    expectBox(stats.getCuttingBoundingBox(), arc.box(), 1e-4);
    // The expected length is radius times sweep and not a sum over samples, so it can be held to
    // 1e-9.
    EXPECT_NEAR(stats.getCircularDistance(), arc.length, 1e-9);
  }
  // A circle without end has no finite length, and is not counted.
  const Stats endless = analyze([](NCStream& s) {
    s.onRapid({1, 0, 0}, 0);
    EXPECT_FALSE(s.onCircular({}, {1, 0, 0}, Vector3D::Z, Math::INFINITE_VALUE, 100, START));
  });
  EXPECT_EQ(endless.getNumberOfCircularMoves(), 0u);
  EXPECT_EQ(endless.getCuttingDistance(), 0);
}

TEST(NCAnalyze, KeepsEveryTotalFiniteAndRefusesAMoveThatWouldOverflowOne) {
  constexpr double HUGE_LENGTH = 1e300;
  constexpr double MOST = std::numeric_limits<double>::max();
  // One entry per case; each must answer false. Where an entry joins two moves by &&, the second
  // is sent only if the first was accepted, and a refusal of either satisfies the test.
  const std::function<bool(NCStream&)> moves[] = {
      [](NCStream& s) {
        return s.onCCWArc({HUGE_LENGTH, 0, 0}, {2 * HUGE_LENGTH, 0, 0}, Vector3D::Z, 100, START);
      },
      [](NCStream& s) {
        return s.onCircular({1, 0, 0}, {2, 0, 0}, Vector3D::Z, HUGE_LENGTH, 100, START);
      },
      [](NCStream& s) {
        return s.onCCWCircle({1, 0, 0}, {0, 0, HUGE_LENGTH}, Vector3D::Z, 100, START);
      },
      [](NCStream& s) {
        return s.onCircular({1, 0, 0}, {0, 0, 1e200}, Vector3D::Z, 7, 100, START);
      },
      [](NCStream& s) {
        // The length 1e200 is finite, but its square, 1e400, is beyond a double.
        return s.onLinear({0, 0, 1e200}, 100, START);
      },
      [](NCStream& s) {
        return s.onLinear({MOST, 0, 0}, 100, START) && s.onLinear({-MOST, 0, 0}, 100, 0);
      },
      [](NCStream& s) {
        return s.onRapid({MOST, 0, 0}, 0) && s.onRapid({-MOST, 0, 0}, 0);
      },
      [](NCStream& s) {
        return s.onLinear({Math::NOT_A_NUMBER, 0, 0}, 100, START);
      },
      [](NCStream& s) { return s.onDwell(MOST, 0) && s.onDwell(MOST, 0); },
      [](NCStream& s) { return s.onDwell(Math::NOT_A_NUMBER, 0); },
  };
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    NCAnalyze analyzer;
    analyzer.onOpen();
    const NCContext context;
    analyzer.onContext(context);
    analyzer.onSection();
    // A cut of length 1 comes first, so that there are totals which a bad move could spoil and a
    // position which it could shift.
    ASSERT_TRUE(analyzer.onRapid({}, 0) && analyzer.onLinear({0, 1, 0}, 60, START));
    EXPECT_FALSE(moves[i](analyzer));
    // The move after it starts where the tool was left.
    EXPECT_TRUE(analyzer.onLinear({0, 1, 2}, 60, END));
    ASSERT_TRUE(analyzer.onSectionEnd());
    const Stats& stats = analyzer.getStats();
    for (const double total :
         {stats.getTotalDistance(), stats.getCuttingDistance(), stats.getFeedTime(), stats.getDwellingTime(),
          stats.getDistancePerEntityDeviation(), stats.machiningTimeInMinutes(1000, 1, 10)}) {
      EXPECT_TRUE(std::isfinite(total)) << total;
    }
    EXPECT_EQ(stats.getNumberOfCircularMoves(), 0u);
    // The first line measures 1 and the last 2, from (0, 1, 0) to (0, 1, 2). The sum shows that
    // the refused move added no length and left the tool in place.
    EXPECT_NEAR(stats.getCuttingDistance(), 3, 1e-12);
  }
}

TEST(NCAnalyze, ThePathMeasuresTheSameInAnyFrameAndUnit) {
  struct Summing : NCAnalyze {
    // Adds up what the sections report, to be compared with the total of the program. The comma
    // makes the answer true whatever the sum is; a sum of 0 would otherwise read as false.
    bool onSectionStats(const Stats& stats) override { return distance += stats.getTotalDistance(), true; }
    double distance = 0;
  };
  Random random;
  std::vector<Vector3D> path(40);
  double length = 0;
  BoundingBox3D box;
  for (std::size_t i = 0; i < path.size(); ++i) {
    path[i] = random.position();
    length += i > 0 ? distance(path[i], path[i - 1]) : 0;
    box.expandTo(path[i]);
  }

  Summing analyzer;
  analyzer.onOpen();
  // Four sections of ten points; the second and the fourth are in inches.
  for (std::size_t first = 0; first < path.size(); first += 10) {
    NCContext context;
    context.setUnit(first % 20 ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS);
    context.setOrigin(random.position());
    context.setPlane(Matrix3x3::getAxisRotation(first % 20 ? Vector3D::X : Vector3D::Z, PI / 2));
    // 600 mm a minute in the section's own unit, 23.6 in inches, so that the average in
    // millimetres comes to 600 whatever the mixture.
    const double feed = 600 / NCUnit::getMillimeters(1, context.getUnit());
    section(
        analyzer,
        [&](NCStream& s) {
          for (std::size_t i = first; i < first + 10; ++i) {
            s.onLinear(context.getGlobalTransformation() * path[i], feed, START);
          }
        },
        context);
  }
  const Stats& total = analyzer.getStats();
  EXPECT_EQ(total.getNumberOfSections(), 4u);
  // `length` includes the steps from point 9 to 10, 19 to 20 and 29 to 30. The analyser must
  // therefore carry the tool's position over into a section with another frame and unit.
  EXPECT_NEAR(total.getCuttingDistance(), length, 1e-8);
  EXPECT_NEAR(analyzer.distance, length, 1e-8);
  EXPECT_NEAR(total.getAverageFeedrate(), 600, 1e-9);
  expectBox(total.getBoundingBox(), box);
}

// Sections in shifted frames and either unit, with lines and arcs in the three main planes, each joined to the last.
TEST(NCAnalyze, RandomProgramsEqualDenseSamplingInGlobalMillimetres) {
  const Matrix3x3 planes[] = {
      {}, Matrix3x3::getByXY(Vector3D::Z, Vector3D::X), Matrix3x3::getByXY(Vector3D::Z, Vector3D::Y)};
  Random random(3);
  for (int program = 0; program < 20; ++program) {
    NCAnalyze analyzer;
    analyzer.onOpen();
    BoundingBox3D box;
    double length = 0;
    double circular = 0;
    Vector3D at;  // global millimetres
    // Set once for the whole program and not for each section, because the statistics join a
    // section to the end of the last. The tests of NCBoundingBox forget the position instead.
    bool first = true;
    const int sections = 1 + random.below(4);
    for (int k = 0; k < sections; ++k) {
      NCContext context;
      context.setUnit(random.chance(0.5) ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS);
      const double f = NCUnit::getMillimeters(1, context.getUnit());
      context.setOrigin(random.position(50));
      // Local to global millimetres: the origin is in the section's unit too.
      const auto global = [&](const Vector3D& p) { return (p + context.getOrigin()) * f; };
      section(
          analyzer,
          [&](NCStream& s) {
            for (int i = 0; i < 12; ++i) {
              if (random.chance(0.5)) {
                const Vector3D end = random.position(20);
                s.onLinear(end, 100, START);
                // The first move of the program has no known start, so it gives a point of the box
                // but no length.
                if (!first) {
                  length += distance(at, global(end));
                  box.expandTo(at);
                }
                box.expandTo(at = global(end));
                first = false;
                continue;
              }
              RandomArc arc(random, planes[random.below(3)]);
              if (first) {
                // This line sets the start of the arc. As the first move it has no length, so none
                // is added to the expectation.
                s.onLinear(arc.samples.front(), 100, START);
              } else {
                // Join the arc to where the tool is, so that no line is needed.
                const Vector3D shift = at / f - context.getOrigin() - arc.samples.front();
                for (Vector3D& sample : arc.samples) {
                  sample += shift;
                }
                arc.move.center += shift;
                arc.move.end = arc.samples.back();
              }
              arc.move.sendTo(s);
              for (const Vector3D& sample : arc.samples) {
                box.expandTo(global(sample));
              }
              // The arc's length is in the section's unit and becomes millimetres by the factor f.
              // The shift above does not change it.
              length += arc.length * f;
              circular += arc.length * f;
              at = global(arc.samples.back());
              first = false;
            }
          },
          context);
    }
    const Stats& stats = analyzer.getStats();
    EXPECT_EQ(stats.getNumberOfSections(), unsigned(sections));
    EXPECT_NEAR(stats.getTotalDistance(), length, 1e-6 * length);
    EXPECT_NEAR(stats.getCircularDistance(), circular, 1e-6 * length);
    expectBox(stats.getCuttingBoundingBox(), box, 1e-2);
  }
}

TEST(NCAnalyze, AxisLimitsAndFeedModesSetTheTime) {
  const auto minutes = [](bool partial, int feedUnit, const NCMove& move) {
    NCAnalyze analyzer;
    // The limits are per axis. Z is a hundred times slower than X and Y, so that a short way in Z
    // can decide the time.
    analyzer.setMaximumFeed({10000, 10000, 100});
    analyzer.setPartialAxisSynchronization(partial);
    return analyze(
               [&](NCStream& s) {
                 s.onRapid({}, 0);
                 // The sign stands apart from the speed: the time per revolution below comes out
                 // with 500, not with a negative number.
                 s.onParameter(PARAMETER("spindle-speed"), -500.0);
                 s.onParameter(PARAMETER("feed-unit"), feedUnit);
                 // A second value, 7, is sent after the valid one. The expected times follow from
                 // `feedUnit`, so it must leave that in force.
                 s.onParameter(PARAMETER("feed-unit"), 7);
                 move.sendTo(s);
               },
               analyzer)
        .getFeedTime();
  };
  // The axes alone would take 300 / 10000, 400 / 10000 and 2 / 100 minutes: 0.03, 0.04 and 0.02.
  // Moving together they take the longest, 0.04.
  EXPECT_DOUBLE_EQ(minutes(false, 0, {.kind = NCMove::RAPID, .end = {300, 400, 2}}), 0.04);
  // With partial synchronization Z moves separately from X and Y, and the times add up: 0.04 +
  // 0.02.
  EXPECT_DOUBLE_EQ(minutes(true, 0, {.kind = NCMove::RAPID, .end = {300, 400, 2}}), 0.06);
  // The feed of 1000 is cut down to the 100 that Z allows, and 50 / 100 is 0.5.
  EXPECT_DOUBLE_EQ(minutes(false, 0, {.kind = NCMove::LINEAR, .end = {0, 0, -50}, .feedrate = 1000}), 0.5);
  // Feed per revolution: 0.2 at 500 revolutions is 100 a minute, for a way of 50.
  EXPECT_DOUBLE_EQ(minutes(false, 1, {.kind = NCMove::LINEAR, .end = {30, 40, 0}, .feedrate = 0.2}), 0.5);
  // Inverse time: a feedrate of 4 means a quarter of a minute, whatever the length. Zero gives no
  // time instead of a division by zero.
  EXPECT_DOUBLE_EQ(minutes(false, 2, {.kind = NCMove::LINEAR, .end = {30, 40, 0}, .feedrate = 4}), 0.25);
  EXPECT_DOUBLE_EQ(minutes(false, 2, {.kind = NCMove::LINEAR, .end = {30, 40, 0}, .feedrate = 0}), 0);
}

TEST(NCAnalyze, TurnsAtConstantSurfaceSpeed) {
  NCContext lathe;
  lathe.setType(NCContext::TYPE_TURNING);
  lathe.setFeedMode(NCContext::FEED_PER_REVOLUTION);
  NCTool tool;
  tool.setUnit(NCUnit::UNIT_INCHES);
  tool.setSpindleMode(NCTool::SPINDLE_CONSTANT_SURFACE_SPEED);
  // The tool is in inches, so this is 200000 in millimetres, the figure used in the expectations.
  tool.setSurfaceSpeed(200000 / 25.4);
  tool.setMaximumSpindleSpeed(3000);
  // The speed at radius 25, where the circumference is 50π: about 1273 revolutions a minute.
  const double rpm = 200000 / (50 * PI);

  const Stats stats = analyze(
      [](NCStream& s) {
        s.onRapid({5, 0, 0}, 0);
        // Has no length, but is a feed move at radius 5, where the spindle is at its limit.
        s.onLinear({5, 0, 0}, 0.1, 0);
        s.onLinear({25, 0, 0}, 0.1, 0);
        s.onCCWCircle({25, 0, -4}, {25, 0, 0}, Vector3D::Y, 0.1, 0);
        // Ends the constant surface speed before the dwell. The expected dwell of 10 revolutions
        // uses `rpm`, so the spindle must keep the speed that it had at radius 25.
        s.onParameter(PARAMETER("constant-surface-speed"), 0);
        s.onDwell(10, NCStream::FLAG_DWELL_REVOLUTIONS);
      },
      {}, lathe, tool);
  // The time is the swept area over the area cut in a minute: an annulus, and a torus.
  EXPECT_NEAR(stats.getFeedTime(), (PI * (25 * 25 - 5 * 5) + 4 * PI * PI * 25 * 4) / (200000 * 0.1), 3e-4);
  EXPECT_NEAR(stats.getFeedrateRange().getMinimum(), rpm * 0.1, 1e-9);
  // At radius 5 the surface speed would ask for 6366 revolutions, so the maximum of 3000 applies:
  // 3000 * 0.1 = 300.
  EXPECT_NEAR(stats.getFeedrateRange().getMaximum(), 300, 1e-9);
  EXPECT_NEAR(stats.getDwellingTime(), 10 / rpm * 60, 1e-12);
}

TEST(NCAnalyze, StartsEachProgramAfresh) {
  NCAnalyze analyzer;
  NCTool tool;
  const auto cut = [](NCStream& s) {
    for (int i = 0; i < 2; ++i) {
      s.onLinear({10.0 + 10 * i, 5, 5}, 100, START);
    }
  };
  analyzer.onOpen();
  // Neither the first tool nor the repeated 5 is a change; going from 5 to 7 is the one that
  // counts.
  for (const unsigned number : {5, 5, 7}) {
    tool.setNumber(number);
    section(analyzer, cut, {}, tool);
  }
  // Left set on purpose of the next step: onOpen must put the feed unit back, or the feedrate of
  // 100 would be read in another mode.
  analyzer.onParameter(PARAMETER("feed-unit"), 2);
  EXPECT_EQ(analyzer.getStats().getNumberOfToolChanges(), 1u);

  const Stats again = analyze(cut, analyzer);
  EXPECT_EQ(again.getNumberOfToolChanges(), 0u);
  // One line of 10 at a feedrate of 100. Had the old position (20, 5, 5) been kept, the way back
  // to x = 10 would double the time.
  EXPECT_DOUBLE_EQ(again.getFeedTime(), 0.1);
  expectBox(again.getBoundingBox(), {{10, 5, 5}, {20, 5, 5}});

  NCContext shifted;
  shifted.setOrigin({1, 2, 3});
  // A section without moves must not add its origin, or the tool's resting place, to the box.
  EXPECT_TRUE(analyze([](NCStream&) {}, analyzer, shifted).getBoundingBox().isEmpty());
}

TEST(NCAnalyze, TakesASectionEndWithoutASection) {
  NCAnalyze analyzer;
  // The section end arrives with no section begun; && keeps the calls in this order and requires
  // success from each.
  EXPECT_TRUE(analyzer.onOpen() && analyzer.onSectionEnd() && analyzer.onClose());
  EXPECT_TRUE(analyzer.getStats().getBoundingBox().isEmpty());
  EXPECT_EQ(analyzer.getStats().getFeedTime(), 0);
}

TEST(NCAnalyze, ASectionWithoutRapidsHasNoRapidBox) {
  struct Probe : NCAnalyze {
    // Keeps the figures of the latest section; each later one overwrites them. The comma keeps the
    // answer true.
    bool onSectionStats(const Stats& stats) override { return last = stats, true; }
    Stats last;
  } analyzer;
  analyzer.onOpen();
  section(analyzer, [](NCStream& s) {
    s.onLinear({}, 100, START);
    s.onLinear({10, 0, 0}, 100, END);
    s.onToolChange();
  });
  // The section starts where the tool change left the tool: its cut runs from there, and no rapid reached it.
  section(analyzer, [](NCStream& s) { s.onLinear({10, 10, 0}, 100, START | END); });
  EXPECT_TRUE(analyzer.last.getRapidBoundingBox().isEmpty());
  expectBox(analyzer.last.getBoundingBox(), {{10, 0, 0}, {10, 10, 0}});
}

TEST(NCAnalyze, BoxesHoldTheStartOfEveryMoveAndEverySection) {
  // No move sets a cutting flag, as in files without flag codes; the second plunge and the rapid up from the first
  // cut start where only the move before them ended.
  NCAnalyze analyzer;
  analyzer.onOpen();
  section(analyzer, [](NCStream& s) {
    s.onRapid({0, 0, 5}, 0);
    s.onLinear({0, 0, 0}, 100, 0);
    s.onLinear({10, 10, 0}, 100, 0);
    s.onRapid({10, 10, 5}, 0);
    s.onRapid({20, 10, 8}, 0);
    s.onLinear({20, 10, 1}, 100, 0);
  });
  NCContext shifted;
  shifted.setOrigin({50, 50, 0});
  section(
      analyzer,
      [](NCStream& s) {
        // With the origin at (50, 50, 0) this is (100, 100, -5) globally, reached from (20, 10,
        // 1), where the first section ended.
        s.onLinear({50, 50, -5}, 100, 0);
        s.onRapid({-50, -50, 3}, 0);
      },
      shifted);
  const Stats& stats = analyzer.getStats();
  // Without flags the lines count as leads, yet they belong to the cutting box below.
  EXPECT_EQ(stats.getNumberOfCuttingMoves(), 0u);
  // The upper z of 8 comes from the start of the second plunge, which only a rapid had reached.
  expectBox(stats.getCuttingBoundingBox(), {{0, 0, -5}, {100, 100, 8}});
  // The corner (100, 100, -5) is the start of the last rapid, where a line had ended.
  expectBox(stats.getRapidBoundingBox(), {{0, 0, -5}, {100, 100, 8}});
  expectBox(stats.getBoundingBox(), {{0, 0, -5}, {100, 100, 8}});
}

/// A random program in sections of either unit, in frames that are shifted and turned by quarters: rapids, lines, arcs
/// and helices in any plane, full circles and tool changes, each move from where the last one ended, with or without
/// cutting flags. It keeps dense samples of its moves in global millimetres, and of each section's in the section's
/// frame.
struct SampledProgram {
  struct Section {
    NCContext context;
    std::vector<NCMove> moves;
    BoundingBox3D cutting, rapid;  // in the section's frame, in millimetres
  };

  SampledProgram(Random& random, bool flags) {
    Vector3D at = random.position(20);  // global millimetres
    const int sections = 1 + random.below(4);
    for (int k = 0; k < sections; ++k) {
      Section& section = this->sections.emplace_back();
      section.context.setUnit(random.chance(0.5) ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS);
      section.context.setOrigin(random.position(50));
      // Turns by quarters, under which a box in the section's frame maps onto the global one.
      const Matrix3x3 planes[] = {{},
                                  Matrix3x3::getAxisRotation(Vector3D::X, PI / 2),
                                  Matrix3x3::getAxisRotation(Vector3D::Z, -PI / 2),
                                  Matrix3x3::getAxisRotation(Vector3D::Y, PI)};
      section.context.setPlane(planes[random.below(4)]);
      const double f = NCUnit::getMillimeters(1, section.context.getUnit());
      const Matrix3x3 plane = section.context.getPlane();
      const Vector3D origin = section.context.getOrigin();
      // Undoes `global` below. With f = 25.4, no turn and an origin at x = 1, a local x of 1 is
      // 50.8 globally, and 50.8 / 25.4 - 1 is 1 again.
      const auto local = [&](const Vector3D& global) { return plane.getTranspose() * (global / f - origin); };
      const auto global = [&](const Vector3D& p) { return (plane * p + origin) * f; };
      const auto sample = [&](bool rapid, const Vector3D& p) {
        (rapid ? rapidBox : cuttingBox).expandTo(global(p));
        (rapid ? section.rapid : section.cutting).expandTo(p * f);
      };
      // The first section alone begins with a rapid to a known point. Later ones start from
      // wherever the last move ended, which `at` carries over.
      if (k == 0) {
        section.moves.push_back({.kind = NCMove::RAPID, .end = local(at)});
        sample(true, local(at));
      }
      for (int i = 0; i < 10; ++i) {
        const unsigned moveFlags = flags ? random.below(4) : 0;
        const Vector3D start = local(at);
        const int shape = random.below(4);
        // Of the four shapes, 0 is a rapid, 1 a line, and 2 and 3 are helices, so straight and
        // circular moves are equally likely.
        if (shape < 2) {
          const bool rapid = shape == 0;
          const Vector3D end = random.position(30);
          section.moves.push_back(
              {.kind = rapid ? NCMove::RAPID : NCMove::LINEAR, .end = end, .feedrate = 100, .flags = moveFlags});
          // Start and end are both sampled under the kind of this move, even if a move of the
          // other kind led to the start.
          sample(rapid, start);
          sample(rapid, end);
          at = global(end);
          continue;
        }
        const RandomHelix helix(random, start, moveFlags);
        for (int j = 0; j <= 4000; ++j) {
          sample(false, helix(j / 4000.0));
        }
        section.moves.push_back(helix.move);
        at = global(helix.move.end);
        if (random.chance(0.2)) {
          section.moves.push_back({.kind = NCMove::NURBS});  // stands for a tool change
        }
      }
    }
  }

  void sendTo(NCAnalyze& analyzer) const {
    // Opens the program itself, so an analyser passed in loses what it held before.
    analyzer.onOpen();
    for (const Section& section : sections) {
      analyzer.onContext(section.context);
      analyzer.onSection();
      for (const NCMove& move : section.moves) {
        move.kind == NCMove::NURBS ? analyzer.onToolChange() : move.sendTo(analyzer);
      }
      analyzer.onSectionEnd();
    }
  }

  std::vector<Section> sections;
  BoundingBox3D cuttingBox, rapidBox;  // global millimetres
};

TEST(NCAnalyze, RandomProgramsHaveTheBoxesOfDenseSamples) {
  struct Probe : NCAnalyze {
    bool onSectionStats(const Stats& stats) override { return sections.push_back(stats), true; }
    std::vector<Stats> sections;
  };
  Random random(7);
  for (int program = 0; program < 60; ++program) {
    // Odd programs carry cutting flags and even ones none; the boxes must come out the same way in
    // both.
    const bool flags = program % 2;
    const SampledProgram sampled(random, flags);
    Probe analyzer;
    sampled.sendTo(analyzer);
    const Stats& stats = analyzer.getStats();
    constexpr double TOLERANCE = 1e-3;
    expectBox(stats.getCuttingBoundingBox(), sampled.cuttingBox, TOLERANCE);
    expectBox(stats.getRapidBoundingBox(), sampled.rapidBox, TOLERANCE);
    BoundingBox3D both = sampled.cuttingBox;
    both.expandTo(sampled.rapidBox);
    expectBox(stats.getBoundingBox(), both, TOLERANCE);
    ASSERT_EQ(analyzer.sections.size(), sampled.sections.size());
    for (std::size_t k = 0; k < sampled.sections.size(); ++k) {
      const Stats& section = analyzer.sections[k];
      // Leads and cuts share the cutting box, so either makes it worth comparing. A section with
      // neither has no samples to compare with.
      if (section.getNumberOfLeadMoves() + section.getNumberOfCuttingMoves() > 0) {
        expectBox(section.getCuttingBoundingBox(), sampled.sections[k].cutting, TOLERANCE);
      }
      if (section.getNumberOfRapidMoves() > 0) {
        expectBox(section.getRapidBoundingBox(), sampled.sections[k].rapid, TOLERANCE);
      }
    }
  }
}

TEST(NCAnalyze, EqualMovesHaveNoDeviation) {
  struct Probe : NCAnalyze {
    bool onSectionStats(const Stats& stats) override { return last = stats, true; }
    Stats last;
  } analyzer;
  // Puts the tool at the origin, so that the first line of the next section has a start and a
  // length.
  section(analyzer, [](NCStream& s) { s.onRapid({}, 0); });
  for (int count = 1; count < 30; ++count) {
    section(analyzer, [&](NCStream& s) {
      // The lines go to 0.1 and back to 0. Their number is even, so a section ends at 0, and the
      // first line of the next one is 0.1 long as well.
      for (int i = 0; i < 2 * count; ++i) {
        s.onLinear({i % 2 ? 0 : 0.1, 0, 0}, 100, 0);
      }
    });
    EXPECT_NEAR(analyzer.last.getDistancePerEntity(), 0.1, 1e-12);
    // The tolerance is wider than for the mean, because an error of 1e-16 in a variance is already
    // 1e-8 in its root. A variance rounded to below zero would give NaN, which fails here.
    EXPECT_NEAR(analyzer.last.getDistancePerEntityDeviation(), 0, 1e-7);
  }
}

}  // namespace
}  // namespace Tarn::Testing
