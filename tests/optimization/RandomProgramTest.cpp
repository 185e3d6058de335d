#include <tarn/nc/optimization/NCOptimizationFilter.h>

#include <optional>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/PathDistance.h"

namespace Tarn::Testing {
namespace {

using Math::PI;

constexpr double TOLERANCE = 0.01;

/// Writes programs out of the shapes that are hard on the filter, in all planes.
class ProgramMaker {
 public:
  ProgramMaker(Random& random, NCStream& out, bool passingMoves)
      : m_random(random), m_out(out), m_passingMoves(passingMoves) {}

  void program() {
    m_out.onOpen();
    for (int section = 0; section < 2; ++section) {
      m_out.onSection();
      m_out.onRapid(m_position = m_random.position(20), 0);
      for (int i = 0; i < 10; ++i) {
        step();
      }
      m_out.onSectionEnd();
    }
    m_out.onClose();
  }

 private:
  void step() {
    switch (m_random.below(14)) {
      case 0: m_out.onRapid(m_position += m_random.position(3), 0); break;
      case 1: m_out.onCommand(NCStream::STOP_SPINDLE); break;
      case 2: m_out.onLinear(m_position += m_random.position(3), m_feed, NCStream::FLAG_BREAK); break;
      case 3: m_feed = m_random.real(100, 900); break;
      case 4:
        if (m_passingMoves) {
          m_out.onGroup("cycle");
          shape();
          m_out.onGroupEnd();
        }
        break;
      case 5:
        if (m_passingMoves) {
          m_out.onLinearExtrude(m_position += m_random.position(1), m_feed, 1);
        }
        break;
      default: break;
    }
    shape();
  }

  void shape() {
    choosePlane();
    m_fiveAxis = m_random.chance(0.15);
    m_noise = m_random.chance(0.5) ? 0 : m_random.real(0, TOLERANCE);
    switch (m_random.below(9)) {
      case 0: backAndForth(); break;
      case 1: inputArc(); break;
      case 2: wave(); break;
      case 3: helix(); break;
      case 4: stutter(); break;
      case 5: curveBetween(); break;
      default: polygon(); break;
    }
  }

  void choosePlane() {
    const Vector3D normals[] = {Vector3D::Z,
                                Vector3D::Z,
                                Vector3D::Y,
                                Vector3D::X,
                                Vector3D::getFromVector(Vector2D::getPolar(m_random.real(0, PI))),
                                m_random.direction()};
    m_normal = normals[m_random.below(std::size(normals))] * (m_random.chance(0.5) ? 1 : -1);
    m_u = m_random.chance(0.3) ? m_normal.getPerpendicular() : m_random.direction().getAcross(m_normal).getNormalized();
    m_v = Vector3D::cross(m_normal, m_u);
  }

  /// Spread evenly over the orders of magnitude.
  double scale(double minimum, double maximum) { return std::exp(m_random.real(std::log(minimum), std::log(maximum))); }

  unsigned flags() { return m_random.chance(0.1) ? m_random.below(4) : 0; }

  void lineTo(const Vector3D& end) {
    m_position = end + m_random.position(m_noise).getAcross(m_normal);
    const unsigned moveFlags = m_random.chance(0.1) ? flags() : 0;
    if (!m_fiveAxis) {
      m_out.onLinear(m_position, m_feed, moveFlags);
      return;
    }
    // The tool mostly keeps its axis, and now and then tilts on the way.
    if (m_random.chance(0.1)) {
      m_toolAxis = (Vector3D::Z + m_random.position(0.3)).getNormalized();
    }
    m_out.onLinear5D(m_position, m_toolAxis, m_feed, moveFlags);
  }

  void backAndForth() {
    const Vector3D start = m_position;
    const double length = scale(0.00005, 2);
    double way = 0;
    double sense = 1;
    for (unsigned i = m_random.below(40); i > 0; --i) {
      sense *= m_random.chance(0.15) ? -1 : 1;
      lineTo(start + m_u * (way += sense * length));
    }
  }

  void wave() {
    const Vector3D start = m_position;
    const double length = scale(0.005, 0.5);
    const double height = scale(0.003, 2);
    for (int i = 1; i <= 60; ++i) {
      lineTo(start + m_u * (i * length) + m_v * (height * std::sin(i * 0.1)));
    }
  }

  /// Part of a circle, a closed loop or several laps; now and then it turns back.
  void polygon() {
    const double radius = m_random.chance(0.2) ? 2 : scale(0.01, 8);
    const Vector3D center = m_position - m_u * radius;
    const unsigned count = 3 + m_random.below(90);
    double step = (m_random.chance(0.3) ? 2 * PI : scale(0.05, 15)) / count;
    double angle = 0;
    for (unsigned i = 0; i < count; ++i) {
      step *= m_random.chance(0.005) ? -1 : 1;
      angle += step;
      lineTo(center + (m_u * std::cos(angle) + m_v * std::sin(angle)) * radius);
    }
  }

  /// A helix of chords, now and then with a tilted axis and a rise per turn below or above the tolerance.
  void helix() {
    const double radius = scale(0.02, 5);
    const Vector3D center = m_position - m_u * radius;
    const unsigned count = 8 + m_random.below(200);
    const double turns = scale(0.1, 4);
    const double rise = (m_random.chance(0.5) ? scale(1e-4, 0.05) : scale(0.05, 3)) * (m_random.chance(0.5) ? 1 : -1);
    for (unsigned i = 1; i <= count; ++i) {
      const double t = static_cast<double>(i) / count;
      const double angle = t * turns * 2 * PI;
      lineTo(center + (m_u * std::cos(angle) + m_v * std::sin(angle)) * radius + m_normal * (rise * turns * t));
    }
  }

  /// Chords of a circle with moves of no length, repeated points and tiny steps among them.
  void stutter() {
    const double radius = scale(0.05, 5);
    const Vector3D center = m_position - m_u * radius;
    const unsigned count = 5 + m_random.below(60);
    const double step = scale(0.01, 0.5);
    double angle = 0;
    for (unsigned i = 0; i < count; ++i) {
      angle += m_random.chance(0.2) ? step * 1e-5 : step;
      const Vector3D point = center + (m_u * std::cos(angle) + m_v * std::sin(angle)) * radius;
      for (unsigned repeat = m_random.chance(0.3) ? 1 + m_random.below(3) : 0; repeat > 0; --repeat) {
        m_out.onLinear(m_position, m_feed, 0);
      }
      lineTo(point);
    }
  }

  /// Chords, a curve that passes through, and chords again.
  void curveBetween() {
    polygon();
    const Vector3D a = m_position + m_random.position(0.5);
    const Vector3D b = m_position + m_random.position(0.5);
    m_position += m_random.position(1);
    switch (m_random.below(3)) {
      case 0: m_out.onSpline(a, b, m_position, m_feed, 0); break;
      case 1: m_out.onBezier(a, b, m_position, m_feed, 0); break;
      default: {
        const Vector3D points[] = {a, b, m_position};
        const double knots[] = {0, 0, 0, 1, 1, 1};
        m_out.onNURBS(points, 3, knots, 6, m_feed, 0);
      }
    }
    polygon();
  }

  /// Often nearly nothing, nearly a full turn or exactly either.
  void inputArc() {
    const double radius = scale(0.005, 5);
    const Vector3D center = m_position - m_u * radius;
    const Vector3D rise = m_normal * (m_random.chance(0.2) ? m_random.real(-1, 1) : 0);
    // Now and then the end lies off the circle by as much as a rounded coordinate would put it.
    const Vector3D off = m_random.chance(0.2) ? m_random.position(TOLERANCE).getAcross(m_normal) : Vector3D();
    const auto arrive = [&](double sweep) {
      return m_position = center + (m_u * std::cos(sweep) + m_v * std::sin(sweep)) * radius + rise + off;
    };
    double sweep = m_random.chance(0.5) ? scale(1e-5, 6) : 2 * PI - scale(1e-5, 1);
    if (m_random.chance(0.1)) {
      sweep = m_random.chance(0.5) ? 0 : 2 * PI;
    }
    switch (m_random.below(6)) {
      case 0: m_out.onCCWCircle(center, arrive(0), m_normal, m_feed, flags()); break;
      case 1: m_out.onCircular(center, arrive(-2 * sweep), m_normal, -2 * sweep, m_feed, flags()); break;
      case 2:
      case 3: m_out.onCWArc(center, arrive(-sweep), m_normal, m_feed, flags()); break;
      default: m_out.onCCWArc(center, arrive(sweep), m_normal, m_feed, flags()); break;
    }
  }

  Random& m_random;
  NCStream& m_out;
  bool m_passingMoves;
  Vector3D m_position, m_normal, m_u, m_v;
  double m_noise = 0;
  double m_feed = 500;
  bool m_fiveAxis = false;
  Vector3D m_toolAxis = Vector3D::Z;
};

/// The track between one event that is no move and the next, the names of those events, and each turn of the tool.
struct Tracks {
  explicit Tracks(const NCRecorder& recorder) {
    bool joined = false;
    for (const NCEvent& event : recorder.events) {
      if (!event.move) {
        const Vector3D position = paths.empty() ? Vector3D() : paths.back().getPosition();
        events.push_back(event.name);
        paths.emplace_back(TOLERANCE / 20).jumpTo(position);
        joined = joined && event.name != "onSection" && event.name != "onOpen";
        continue;
      }
      if (event.move->isFiveAxis() && (toolAxes.empty() || toolAxes.back() != event.move->direction)) {
        toolAxes.push_back(event.move->direction);
      }
      SampledPath& path = paths.back();
      if (!std::exchange(joined, true) || (event.move->flags & NCStream::FLAG_BREAK)) {
        path.jumpTo(event.move->end);
      } else if (event.move->isCircular()) {
        path.follow(event.move->getHelix(path.getPosition()));
      } else {
        path.lineTo(event.move->end);
      }
    }
  }

  std::vector<std::string> events;
  std::vector<SampledPath> paths;
  std::vector<Vector3D> toolAxes;
};

void configure(NCOptimizationFilter& filter, Random& random, bool passingMoves) {
  filter.setMaximumError(TOLERANCE);
  filter.setMaximumLinearError(random.chance(0.6) ? 0 : random.real(0, 2 * TOLERANCE));
  filter.setLookAhead(random.chance(0.3) ? 1 + random.below(12) : 200);
  filter.setPreserveArcs(random.chance(0.6));
  filter.setCreateArbitraryArcs(random.chance(0.5));
  filter.setCreateExactArcs(random.chance(0.3));
  filter.setMinimumRadius(random.chance(0.7) ? 0.05 : 0.001);
  filter.setMaximumSweep(random.chance(0.7) ? 0 : random.real(0.5, 9));
  filter.setPreserve5D(passingMoves && random.chance(0.5));

  NCTool tool;
  tool.setCutterDiameter(4);
  tool.setCornerRadius(2);
  filter.onTool(tool);
}

void expectAlternatingCuttingFlags(const std::vector<NCMove>& moves) {
  bool cutting = false;
  for (const NCMove& move : moves) {
    const bool starts = move.flags & NCStream::FLAG_START_CUTTING;
    const bool ends = move.flags & NCStream::FLAG_END_CUTTING;
    ASSERT_FALSE(cutting && (starts || move.isRapid()));
    ASSERT_FALSE(ends && !cutting && !starts);
    cutting = (cutting || starts) && !ends;
  }
  EXPECT_FALSE(cutting);
}

/// Where the input's cuts end, in order, as the output must end them: at each end of cutting, at the last move of a cut
/// that a rapid or an arc after a break leaves, and at the last move of a cut that is still open when its section
/// ends; unless that move passed through or something that keeps its place came after it, which leaves the cut as it
/// came.
std::vector<Vector3D> getInputCutEnds(const NCRecorder& in) {
  std::vector<Vector3D> ends;
  bool cutting = false;
  std::optional<Vector3D> held;  // the end of the last cutting move that the filter may still hold
  const auto endHeld = [&] {
    if (held) {
      ends.push_back(*held);
    }
    held.reset();
  };
  for (const NCEvent& event : in.events) {
    if (!event.move) {
      if (event.name == "onSection" || event.name == "onSectionEnd" || event.name == "onClose") {
        endHeld();
      }
      held.reset();
      continue;
    }
    const NCMove& move = *event.move;
    if (move.isRapid()) {
      endHeld();
      cutting = false;
      continue;
    }
    const bool isArc = move.kind == NCMove::CW_ARC || move.kind == NCMove::CCW_ARC || move.kind == NCMove::CIRCULAR;
    if ((move.flags & NCStream::FLAG_BREAK) && isArc && !(cutting && (move.flags & NCStream::FLAG_START_CUTTING))) {
      endHeld();
      cutting = false;
    }
    const bool cuts = cutting || (move.flags & NCStream::FLAG_START_CUTTING);
    cutting = cuts && !(move.flags & NCStream::FLAG_END_CUTTING);
    if (cuts && !cutting) {
      ends.push_back(move.end);
      held.reset();
    } else if (cuts && !move.isCurve()) {
      held = move.end;
    } else {
      held.reset();
    }
  }
  return ends;
}

std::vector<Vector3D> getOutputCutEnds(const std::vector<NCMove>& moves) {
  std::vector<Vector3D> ends;
  for (const NCMove& move : moves) {
    if (move.flags & NCStream::FLAG_END_CUTTING) {
      ends.push_back(move.end);
    }
  }
  return ends;
}

// One filter serves all programs, so each also shows that nothing is left over from the one before.
TEST(RandomPrograms, OutputFollowsInputBetweenAnyTwoEvents) {
  NCRecorder out;
  NCOptimizationFilter filter(&out);
  std::size_t movesIn = 0;
  std::size_t movesOut = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    const bool passingMoves = seed % 2 == 0;
    NCRecorder in;
    ProgramMaker(random, in, passingMoves).program();
    configure(filter, random, passingMoves);
    out.events.clear();
    ASSERT_TRUE(in.replay(filter));

    const Tracks before(in);
    const Tracks after(out);
    ASSERT_EQ(after.events, before.events);
    EXPECT_EQ(after.toolAxes, before.toolAxes);
    for (std::size_t i = 0; i < before.paths.size(); ++i) {
      EXPECT_LE(SampledPath::getDistanceBothWays(before.paths[i], after.paths[i]),
                2 * TOLERANCE + 2 * filter.getMaximumLinearError())
          << "after event " << i;
    }
    if (!passingMoves) {
      expectAlternatingCuttingFlags(out.moves());
      const std::vector<Vector3D> ends = getOutputCutEnds(out.moves());
      const std::vector<Vector3D> expected = getInputCutEnds(in);
      EXPECT_EQ(ends.size(), expected.size());
      for (std::size_t i = 0; i < std::min(ends.size(), expected.size()); ++i) {
        EXPECT_THAT(ends[i], IsNear(expected[i], 2 * TOLERANCE)) << "cut " << i;
      }
    }
    movesIn += in.events.size();
    movesOut += out.events.size();
  }
  EXPECT_LT(movesOut, movesIn * 3 / 4);
}

// A program cut short by a refusal leaves nothing behind for the next one.
TEST(RandomPrograms, ARefusalLeavesNothingForTheNextProgram) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    NCRecorder in;
    ProgramMaker(random, in, seed % 2 == 0).program();
    Random again = random;
    NCRecorder fresh;
    NCOptimizationFilter clean(&fresh);
    configure(clean, random, seed % 2 == 0);
    fresh.events.clear();
    ASSERT_TRUE(in.replay(clean));

    NCRecorder out;
    NCOptimizationFilter reused(&out);
    configure(reused, again, seed % 2 == 0);
    out.refuseAt(out.events.size() + again.below(fresh.events.size()));
    EXPECT_FALSE(in.replay(reused));
    out.refuseAt(SIZE_MAX);
    out.events.clear();
    ASSERT_TRUE(in.replay(reused));
    EXPECT_EQ(out.events, fresh.events);
  }
}

}  // namespace
}  // namespace Tarn::Testing
