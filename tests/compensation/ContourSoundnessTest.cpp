// Random contours written to four decimals against a gouge measure and a soundness test of their own. The written
// path is sampled densely and its distance taken to every programmed move; each contour is judged sound or not by its
// ideal offset path, so that both a gouge and a refusal of work that the cutter fits are caught.

#include <algorithm>
#include <string>

#include "Clearance.h"
#include "Contours.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

constexpr double EXIT_FEED = 7777;

double round4(double x) { return std::round(x * 1e4) / 1e4; }
Vector2D round4(const Vector2D& v) { return {round4(v.x), round4(v.y)}; }

using Testing::show;
std::string show(const Vector2D& v) { return '(' + show(v.x) + ", " + show(v.y) + ')'; }

/// The direction of travel along the move.
Vector2D tangentAt(const PlaneMove& move, double t) {
  if (!move.arc) {
    return (move.end - move.begin).getNormalized();
  }
  const Vector2D from = move.begin - move.center;
  const double turn = (move.ccw ? 1 : -1) * move.sweep;
  const Vector2D radial = Vector2D::getPolar(std::atan2(from.y, from.x) + turn * t);
  return (radial.getLeftNormal() * (move.getRadius(t) * turn) + radial * (move.getRadius(1) - move.getRadius(0)))
      .getNormalized();
}

/// Calls `visit` with points along the move no farther apart than `step`, both ends included.
template <typename Visit>
void sample(const PlaneMove& move, double step, Visit visit) {
  const int count = std::clamp(static_cast<int>(std::ceil(move.getLength() / step)), 2, 200000);
  for (int k = 0; k <= count; ++k) {
    visit(move.getPoint(static_cast<double>(k) / count));
  }
}

/// The moves that run in the plane, leaving out those along the tool axis.
std::vector<PlaneMove> inPlaneOnly(const Vector3D& start, const std::vector<NCMove>& moves) {
  std::vector<PlaneMove> result = inPlane(start, moves);
  std::erase_if(result, [](const PlaneMove& m) { return !m.arc && (m.end - m.begin).getSquareModulus() < 1e-18; });
  return result;
}

/// A contour as it is sent, each move with the cutter on `side`. The cutter comes from `leadIn` without a side, the
/// first move is the approach, and a move without a side to `exit` ends the run.
struct Plan {
  std::vector<NCMove> moves;
  Vector3D leadIn;
  Vector3D exit;
  double radius = 1;
  unsigned side = LEFT;
  NCUnit::Unit unit = NCUnit::UNIT_MILLIMETERS;
  bool toolInMillimeters = true;
  bool closed = false;
};

/// The programmed moves that the cutter keeps its radius from: all but the approach and those along the tool axis.
std::vector<PlaneMove> targetsOf(const Plan& plan) {
  if (plan.moves.empty()) {
    return {};
  }
  return inPlaneOnly(plan.moves[0].end, {plan.moves.begin() + 1, plan.moves.end()});
}

double distanceTo(const std::vector<PlaneMove>& targets, const Vector2D& p) {
  double best = Math::INFINITE_VALUE;
  for (const PlaneMove& target : targets) {
    best = std::min(best, target.getDistance(p));
  }
  return best;
}

/// Whether the approach, from the lead-in to the offset start of the first edge, keeps clear of the contour within
/// the margin. One that is programmed through the contour cuts into it by design.
bool isApproachClear(const Plan& plan) {
  const double r = plan.radius, sign = plan.side == LEFT ? 1 : -1;
  const std::vector<PlaneMove> targets = targetsOf(plan);
  if (targets.empty()) {
    return true;
  }
  const Vector2D start = targets.front().begin + tangentAt(targets.front(), 0).getLeftNormal() * (sign * r);
  bool clear = true;
  sample(PlaneMove{plan.leadIn.getXY(), start}, 0.02 * r,
         [&](const Vector2D& c) { clear = clear && distanceTo(targets, c) >= r - 0.5 * getMargin(r); });
  return clear;
}

/// Whether the contour has no feature smaller than the cutter: the offset of each move, cut back at inside corners
/// to where it meets the offset of the next and joined by arcs around outside corners, keeps the radius from the
/// whole contour, and what is cut back of each move lies at its ends only. Sets `why` when it has such a feature.
bool isSound(const Plan& plan, std::string& why) {
  const double r = plan.radius;
  const double sign = plan.side == LEFT ? 1 : -1;
  const double tolerance = 0.2 * getMargin(r);
  const double step = 0.02 * r;
  const std::vector<PlaneMove> targets = targetsOf(plan);
  if (targets.empty()) {
    why = "no move in the plane";
    return false;
  }
  const auto offset = [&](const PlaneMove& move, double t) {
    return move.getPoint(t) + tangentAt(move, t).getLeftNormal() * (sign * r);
  };
  const auto isClose = [&](const Vector2D& c) { return distanceTo(targets, c) < r - tolerance; };

  // Of each offset, the stretch that keeps clear of the contour, and whether it was cut back at either end.
  struct Kept {
    int first = -1, last = -1;
    Vector2D begin, end;
    bool prefix = false, suffix = false;
  };
  std::vector<Kept> kept(targets.size());
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const PlaneMove& move = targets[k];
    const bool towardCutter = move.ccw == (sign > 0);
    if (move.arc && towardCutter && std::min(move.getRadius(0), move.getRadius(1)) < 1.02 * r) {
      why = "an arc tighter than the cutter at move " + std::to_string(k + 2);
      return false;
    }
    const double length = move.arc ? move.sweep * (move.getReach() + r) : move.getLength();
    const int count = std::clamp(static_cast<int>(std::ceil(length / step)), 8, 200000);
    Kept& span = kept[k];
    std::vector<bool> close(count + 1);
    for (int i = 0; i <= count; ++i) {
      close[i] = isClose(offset(move, static_cast<double>(i) / count));
      if (!close[i]) {
        span.first = span.first < 0 ? i : span.first;
        span.last = i;
      }
    }
    if (span.first < 0) {
      why = "the offset of move " + std::to_string(k + 2) + " lies wholly in the contour";
      return false;
    }
    if (std::find(close.begin() + span.first, close.begin() + span.last, true) != close.begin() + span.last) {
      why = "a neck or notch narrower than the cutter beside move " + std::to_string(k + 2);
      return false;
    }
    if ((span.last - span.first) * length / count < 0.1 * r) {
      why = "move " + std::to_string(k + 2) + " is too short for its corners";
      return false;
    }
    span.prefix = span.first > 0;
    span.suffix = span.last < count;
    span.begin = offset(move, static_cast<double>(span.first) / count);
    span.end = offset(move, static_cast<double>(span.last) / count);
  }
  const std::size_t corners = plan.closed ? targets.size() : targets.size() - 1;
  for (std::size_t k = 0; k < corners; ++k) {
    const std::size_t next = (k + 1) % targets.size();
    const PlaneMove& a = targets[k];
    const PlaneMove& b = targets[next];
    const Vector2D ta = tangentAt(a, 1), tb = tangentAt(b, 0);
    const double angle = std::atan2(Vector2D::cross(ta, tb), Vector2D::dot(ta, tb));
    const bool inside = angle * sign > Math::toRadians(0.5) || std::abs(angle) > Math::toRadians(179.5);
    const bool outside = !inside && angle * sign < -Math::toRadians(0.5);
    if (outside) {
      const PlaneMove round{offset(a, 1), offset(b, 0), a.end, std::abs(angle), true, angle > 0};
      bool clear = true;
      sample(round, step, [&](const Vector2D& c) { clear = clear && !isClose(c); });
      if (!clear || kept[k].suffix || kept[next].prefix) {
        why = "the outside corner after move " + std::to_string(k + 2) + " lies near the contour";
        return false;
      }
    } else if (!inside && (kept[k].suffix || kept[next].prefix)) {
      why = "the joint after move " + std::to_string(k + 2) + " lies near the contour";
      return false;
    }
    if (!outside && (kept[k].end - kept[next].begin).getModulus() > 0.1 * r) {
      why = "the offsets at the corner after move " + std::to_string(k + 2) + " do not meet";
      return false;
    }
  }
  if (kept.front().prefix || (!plan.closed && kept.back().suffix)) {
    why = "an end of the contour lies near the contour";
    return false;
  }
  if (!isApproachClear(plan)) {
    why = "the lead-in passes near the contour";
    return false;
  }
  return true;
}

/// What became of a case.
struct Cut {
  bool ended = false;
  bool accepted = false;
  bool finite = true;
  /// How far the written path comes into the contour: the radius less its distance, at its deepest.
  double depth = -Math::INFINITE_VALUE;
  Vector2D deepest;
  /// Whether the deepest point lies on the approach that the run writes.
  bool onApproach = false;
  std::string report;
};

Cut compensate(const Plan& plan) {
  ExpectedReports reports;
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  NCContext context;
  context.setUnit(plan.unit);
  const double scale = plan.unit == NCUnit::UNIT_INCHES && plan.toolInMillimeters ? 25.4 : 1;
  NCTool tool = cutter(plan.radius * scale);
  tool.setUnit(plan.unit == NCUnit::UNIT_INCHES && !plan.toolInMillimeters ? NCUnit::UNIT_INCHES
                                                                           : NCUnit::UNIT_MILLIMETERS);
  Cut run{.ended = true};
  run.accepted = filter.onOpen() && filter.onContext(context) && filter.onTool(tool) && filter.onSection() &&
                 filter.onRapid(plan.leadIn, 0);
  out.events.clear();
  for (std::size_t i = 0; i < plan.moves.size() && run.accepted; ++i) {
    NCMove move = plan.moves[i];
    move.flags |= plan.side;
    run.accepted = filter.onLineNumber(static_cast<unsigned>(i + 1)) && move.sendTo(filter);
  }
  run.accepted = run.accepted && filter.onLinear(plan.exit, EXIT_FEED, 0) && filter.onSectionEnd();
  const std::vector<std::string> texts = reports.take();
  run.report = texts.empty() ? "" : texts.front();

  std::vector<NCMove> written = out.moves();
  for (const NCMove& move : written) {
    run.finite = run.finite && move.end.isFinite() && move.center.isFinite();
  }
  if (!run.finite) {
    return run;
  }
  written.erase(std::find_if(written.begin(), written.end(), [](const NCMove& m) { return m.feedrate == EXIT_FEED; }),
                written.end());
  const std::vector<PlaneMove> targets = targetsOf(plan);
  const std::vector<PlaneMove> path = inPlaneOnly(plan.leadIn, written);
  for (std::size_t i = 0; i < path.size(); ++i) {
    sample(path[i], 0.02 * plan.radius, [&](const Vector2D& p) {
      const double depth = plan.radius - distanceTo(targets, p);
      if (depth > run.depth) {
        run.depth = depth;
        run.deepest = p;
        run.onApproach = i == 0;
      }
    });
  }
  return run;
}

/// Runs the case within the test's time limit, which a case that does not end fails.
Cut compensateWithin(const Plan& plan) {
  return withinTimeLimit([&plan] { return compensate(plan); });
}

/// The case as a reader would write it down.
std::string describe(const Plan& plan) {
  std::string text = "radius " + show(plan.radius) + (plan.unit == NCUnit::UNIT_INCHES ? " in" : " mm") +
                     (plan.unit == NCUnit::UNIT_INCHES && plan.toolInMillimeters ? " (tool in mm)" : "") +
                     (plan.side == LEFT ? ", left" : ", right") + "\n  rapid " + show(plan.leadIn) +
                     " without a side\n";
  for (std::size_t i = 0; i < plan.moves.size(); ++i) {
    const NCMove& m = plan.moves[i];
    const bool ccw = m.kind == NCMove::CCW_ARC;
    text += "  " + std::to_string(i + 1) + (i == 0 ? " approach" : "") + ": " +
            (m.isCircular() ? std::string(ccw ? "ccw arc about " : "cw arc about ") + show(m.center) + " to "
                            : std::string("line to ")) +
            show(m.end) + "\n";
  }
  return text + "  line to " + show(plan.exit) + " without a side\n";
}

/// What is wrong with a case, if anything: a refusal counts only of a `sound` contour, and a gouge on the approach
/// only where the approach is clear of the contour as programmed.
const char* faultOf(const Plan& plan, const Cut& run, bool sound) {
  if (!run.ended) {
    return "over the time limit";
  }
  if (run.accepted && !run.finite) {
    return "true with a coordinate that is not finite";
  }
  if (run.accepted && run.depth > getMargin(plan.radius) && !(run.onApproach && !isApproachClear(plan))) {
    return "true with a gouge";
  }
  if (!run.accepted && sound) {
    return "refusal of a sound contour";
  }
  return nullptr;
}

/// Builds a contour as a turtle walks, rounding what it writes to four decimals.
class Turtle {
 public:
  Turtle(const Vector2D& start, double heading) : m_at(start), m_heading(heading) {}

  double heading() const { return m_heading; }
  const Vector2D& at() const { return m_at; }
  double height() const { return m_z; }
  std::vector<NCMove> moves;

  void turn(double radians) { m_heading += radians; }
  void line(double length) { lineTo(m_at + Vector2D::getPolar(m_heading) * length); }
  void lineTo(const Vector2D& end) {
    m_heading = std::atan2(end.y - m_at.y, end.x - m_at.x);
    m_at = end;
    push({.kind = NCMove::LINEAR, .end = point(m_at), .feedrate = 100});
  }
  /// Positive radians turn left.
  void arc(double radius, double radians) {
    const Vector2D center = m_at + Vector2D::getPolar(m_heading).getLeftNormal() * std::copysign(radius, radians);
    const Vector2D from = m_at - center;
    m_at = center + Vector2D::getPolar(from.getModulus(), std::atan2(from.y, from.x) + radians);
    m_heading += radians;
    push({.kind = radians > 0 ? NCMove::CCW_ARC : NCMove::CW_ARC,
          .end = point(m_at),
          .center = point(center),
          .normal = Vector3D::Z,
          .feedrate = 100});
  }
  /// An arc to `end` that turns by `radians`, less than a half turn either way.
  void arcTo(const Vector2D& end, double radians) {
    const Vector2D chord = end - m_at;
    const double half = std::abs(radians) / 2;
    const double radius = chord.getModulus() / (2 * std::sin(half));
    const Vector2D center =
        (m_at + end) / 2 + chord.getNormalized().getLeftNormal() * std::copysign(radius * std::cos(half), radians);
    m_heading = std::atan2(chord.y, chord.x) + radians / 2;
    m_at = end;
    push({.kind = radians > 0 ? NCMove::CCW_ARC : NCMove::CW_ARC,
          .end = point(m_at),
          .center = point(center),
          .normal = Vector3D::Z,
          .feedrate = 100});
    m_heading = std::atan2(chord.y, chord.x) + radians / 2;
  }
  void changeHeight(double z) {
    m_z = z;
    push({.kind = NCMove::LINEAR, .end = point(m_at), .feedrate = 50});
  }

 private:
  Vector3D point(const Vector2D& v) const { return Vector3D::getFromVector(round4(v), round4(m_z)); }
  void push(const NCMove& move) { moves.push_back(move); }

  Vector2D m_at;
  double m_heading;
  double m_z = 0;
};

/// The turn at a corner: none, a kink, an outside corner or an inside one, most of them sharp. Positive turns
/// toward the cutter.
double cornerTurn(Random& random) {
  switch (random.below(10)) {
    case 0:
    case 1: return 0;
    case 2: return Math::toRadians(random.real(0.05, 2)) * (random.chance(0.5) ? 1 : -1);
    case 3:
    case 4:
    case 5: return -Math::toRadians(random.real(10, 170));
    case 9: return Math::toRadians(random.real(10, 90));
    default: return Math::toRadians(random.real(90, 175));
  }
}

/// At an inside corner, often a retract and a plunge, to the same depth or deeper; now and then a step down.
void heightChangeAt(Turtle& turtle, Random& random, bool inside) {
  if (inside && random.chance(0.5)) {
    const double depth = turtle.height();
    turtle.changeHeight(depth + random.real(1, 5));
    turtle.changeHeight(depth - (random.chance(0.5) ? random.real(0.1, 2) : 0));
  } else if (random.chance(0.1)) {
    turtle.changeHeight(turtle.height() - random.real(0.1, 2));
  }
}

void chooseTool(Plan& plan, Random& random) {
  plan.radius = round4(std::exp(random.real(std::log(0.05), std::log(2))));
  plan.side = random.chance(0.5) ? LEFT : RIGHT;
  plan.unit = random.chance(0.5) ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS;
  plan.toolInMillimeters = random.chance(0.5);
  if (plan.unit == NCUnit::UNIT_INCHES && plan.toolInMillimeters) {
    plan.radius = round4(plan.radius * 25.4) / 25.4;
  }
}

/// An open contour of lines and arcs, with sharp inside corners whose edges are long enough for the cutter to
/// turn them, and a lead-in square to its first edge.
Plan openContour(Random& random) {
  Plan plan;
  chooseTool(plan, random);
  const double r = plan.radius, sign = plan.side == LEFT ? 1 : -1;
  const int count = 2 + static_cast<int>(random.below(7));
  std::vector<double> turns(count + 1, 0);
  std::vector<bool> arcs(count);
  for (int k = 1; k < count; ++k) {
    turns[k] = sign * cornerTurn(random);
    arcs[k] = random.chance(0.35);
  }
  const auto trim = [&](double turn) { return turn * sign > 0 ? std::tan(std::min(std::abs(turn), 3.05) / 2) : 0; };

  const Vector2D start = round4(Vector2D(random.real(-30, 30), random.real(-30, 30)) * r);
  Turtle turtle(start, random.real(0, Math::TWO_PI));
  const Vector2D toCutter = Vector2D::getPolar(turtle.heading()).getLeftNormal() * sign;
  plan.leadIn = Vector3D::getFromVector(round4(start + toCutter * (r * random.real(1.5, 4))));
  turtle.moves.push_back({.kind = NCMove::LINEAR, .end = Vector3D::getFromVector(start), .feedrate = 100});
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      turtle.turn(turns[k]);
      heightChangeAt(turtle, random, turns[k] * sign > 0);
    }
    if (!arcs[k]) {
      turtle.line(r * (trim(turns[k]) + trim(turns[k + 1]) + random.real(0.3, 8)));
    } else if (random.chance(0.5)) {
      turtle.arc(r * std::exp(random.real(std::log(0.02), std::log(10))),
                 -sign * Math::toRadians(random.real(10, 150)));
    } else {
      const double radius = random.chance(0.85) ? random.real(1.2, 10) : random.real(0.3, 0.95);
      turtle.arc(r * radius, sign * Math::toRadians(random.real(10, 150)));
    }
  }
  plan.moves = turtle.moves;
  plan.exit = Vector3D::getFromVector(round4(turtle.at() + Vector2D::getPolar(turtle.heading()) * (3 * r)), 5);
  return plan;
}

/// A closed contour about a point, its corners at random angles and distances, some of its edges bulging arcs. It
/// starts and ends in the middle of its first edge, which the lead-in meets square.
Plan closedContour(Random& random) {
  Plan plan;
  plan.closed = true;
  chooseTool(plan, random);
  const double r = plan.radius, sign = plan.side == LEFT ? 1 : -1;
  const int count = 3 + static_cast<int>(random.below(6));
  const double size = r * random.real(6, 30);
  const Vector2D middle = round4(Vector2D(random.real(-30, 30), random.real(-30, 30)) * r);
  std::vector<double> angles = randomAngles(random, count);
  if (random.chance(0.5)) {
    std::reverse(angles.begin(), angles.end());
  }
  std::vector<Vector2D> corners;
  for (const double angle : angles) {
    corners.push_back(round4(middle + Vector2D::getPolar(size * random.real(0.3, 1), angle)));
  }
  const Vector2D start = round4((corners[0] + corners[1]) / 2);
  Turtle turtle(start, std::atan2(corners[1].y - start.y, corners[1].x - start.x));
  const Vector2D toCutter = Vector2D::getPolar(turtle.heading()).getLeftNormal() * sign;
  plan.leadIn = Vector3D::getFromVector(round4(start + toCutter * (r * random.real(1.5, 4))));
  turtle.moves.push_back({.kind = NCMove::LINEAR, .end = Vector3D::getFromVector(start), .feedrate = 100});
  turtle.lineTo(corners[1]);
  for (int k = 1; k < count; ++k) {
    const Vector2D& end = corners[(k + 1) % count];
    const double before = turtle.heading();
    const bool arc = random.chance(0.4);
    const double bulge = Math::toRadians(random.real(10, 120)) * (random.chance(0.5) ? 1 : -1);
    const double after = std::atan2(end.y - turtle.at().y, end.x - turtle.at().x) - (arc ? bulge / 2 : 0);
    const double turn = std::remainder(after - before, Math::TWO_PI);
    heightChangeAt(turtle, random, turn * sign > 0);
    if (arc) {
      turtle.arcTo(end, bulge);
    } else {
      turtle.lineTo(end);
    }
  }
  turtle.turn(0);
  heightChangeAt(
      turtle, random,
      std::remainder(std::atan2(start.y - turtle.at().y, start.x - turtle.at().x) - turtle.heading(), Math::TWO_PI) *
              sign >
          0);
  turtle.lineTo(start);
  plan.moves = turtle.moves;
  plan.exit = Vector3D::getFromVector(plan.leadIn.getXY(), 5);
  return plan;
}

/// A plan of moves given as they are written, with `approach` its first.
Plan planOf(double radius, unsigned side, const Vector3D& leadIn, std::vector<NCMove> moves, const Vector3D& exit) {
  Plan plan;
  plan.radius = radius;
  plan.side = side;
  plan.leadIn = leadIn;
  plan.moves = std::move(moves);
  plan.exit = exit;
  return plan;
}

Plan inInches(Plan plan, bool toolInMillimeters = true) {
  plan.unit = NCUnit::UNIT_INCHES;
  plan.toolInMillimeters = toolInMillimeters;
  return plan;
}

NCMove lineTo(const Vector3D& end) { return {.kind = NCMove::LINEAR, .end = end, .feedrate = 100}; }
NCMove arcTo(bool ccw, const Vector3D& center, const Vector3D& end) {
  return {.kind = ccw ? NCMove::CCW_ARC : NCMove::CW_ARC,
          .end = end,
          .center = center,
          .normal = Vector3D::Z,
          .feedrate = 100};
}

TEST(RadiusCompensation, EndsAndKeepsClearOfHandMadeContours) {
  // Plunges and retracts in inside corners, arcs written to four decimals at small radii, short edges trimmed away,
  // small arcs and rounds bridged by the trim of a corner, and hollows little wider than the cutter.
  struct HandMade {
    const char* name;
    Plan plan;
    /// The contour passes the soundness test, yet the cutter has no room in it: the path that trims its corners
    /// would cut into a contour at another height, where two kept offsets meet within a tenth of the radius and the
    /// soundness test does not look at what joins them. The filter must refuse it as a gouge.
    bool refused = false;
  };
  const Vector2D turned = Vector2D(10, 0) + Vector2D::getPolar(10, Math::toRadians(150));
  const HandMade cases[] = {
      {"plunge at an inside corner", planOf(1, LEFT, {0, 3, 0},
                                            {lineTo({0, 0, 0}), lineTo({0.51, 0, 0}), lineTo({0.51, 0, -1}),
                                             lineTo({1.373, 1.78, -1}), lineTo({-0.268, 3.477, -1})},
                                            {-3, 3.477, 5})},
      {"arc whose end radius is 1.4e-4 short",
       planOf(0.125, LEFT, {-5, 0, 0},
              {lineTo({0, 0, 0}), lineTo({10, 0, 0}), arcTo(false, {20, 0, 0}, {20, 10 - 1.4e-4, 0}),
               lineTo({30, 10 - 1.4e-4, 0})},
              {30, 12, 5})},
      {"retract in a corner that turns by 150 degrees",
       planOf(0.25, LEFT, {0, -5, 0},
              {lineTo({0, 0, 0}), lineTo({10, 0, 0}), lineTo({10, 0, 5}),
               lineTo(Vector3D::getFromVector(round4(turned), 5)), lineTo(Vector3D::getFromVector(round4(turned)))},
              Vector3D::getFromVector(round4(turned) + Vector2D(-3, 0), 5))},
      {"the same, with the lead-in on the cutter's side",
       planOf(0.25, LEFT, {0, 3, 0},
              {lineTo({0, 0, 0}), lineTo({10, 0, 0}), lineTo({10, 0, 5}),
               lineTo(Vector3D::getFromVector(round4(turned), 5)), lineTo(Vector3D::getFromVector(round4(turned)))},
              Vector3D::getFromVector(round4(turned) + Vector2D(-3, 0), 5))},
      {"short first edge trimmed away",
       planOf(1, LEFT, {0, 3, 0}, {lineTo({0, 0, 0}), lineTo({0.3, 0, 0}), lineTo({-5, 8, 0}), lineTo({-5, 20, 0})},
              {-8, 20, 5})},
      {"small arc bridged by the trim of a corner",
       planOf(2.5, LEFT, {0, 6, 0},
              {lineTo({0, 0, 0}), lineTo({20, 0, 0}), arcTo(true, {20, 1, 0}, {21, 1, 0}), lineTo({21, 20, 0}),
               lineTo({10, 24, 0})},
              {10, 30, 5})},
      {"steps down and retracts in corners after small arcs",
       planOf(
           0.398, RIGHT, {1.784, -7.6001, 0},
           {lineTo({2.193, -8.3791, 0}), lineTo({0.3404, -9.3518, 0}), lineTo({0.3404, -9.3518, 3.6443}),
            lineTo({0.3404, -9.3518, 0}), arcTo(true, {0.3458, -9.5548, 0}, {0.216, -9.7109, 0}),
            lineTo({0.216, -9.7109, 1.4409}), lineTo({0.216, -9.7109, -0.7512}), lineTo({-2.9123, -12.3506, -0.7512}),
            arcTo(true, {-3.7762, -12.4752, -0.7512}, {-4.575, -12.1236, -0.7512}), lineTo({-4.575, -12.1236, -2.7025}),
            lineTo({-0.6073, -12.3786, -2.7025}), lineTo({-0.6073, -12.3786, 2.2847}),
            lineTo({-0.6073, -12.3786, -4.5454}), lineTo({-3.9932, -13.2479, -4.5454})},
           {-5.1497, -13.5448, 5}),
       true},
      {"a small round at the end of an edge, in inches",
       inInches(planOf(0.074, LEFT, {-0.1236, -0.7283, 0},
                       {lineTo({-0.2958, -0.8041, 0}), lineTo({-0.0766, -1.3016, 0}),
                        arcTo(false, {-0.0752, -1.2993, 0}, {-0.078, -1.2991, 0})},
                       {-0.0658, -1.0775, 5}),
                false)},
      {"a hollow whose far side comes back past the one before it",
       planOf(0.3504, LEFT, {9.3823, -15.1485, 0},
              {lineTo({8.6184, -14.5626, 0}), lineTo({6.909, -16.7915, 0}),
               arcTo(true, {4.8233, -18.8849, 0}, {2.1274, -17.6748, 0}),
               arcTo(true, {-20.3223, -7.2607, 0}, {4.3498, -5.3294, 0})},
              {4.3498, -5.3294, 5})},
      {"a hollow a fifth wider than the cutter, met at a kink",
       planOf(0.061, LEFT, {0.3886, 1.2645, 0},
              {lineTo({0.253, 1.2836, 0}), lineTo({0.1874, 0.8174, 0}),
               arcTo(true, {0.2608, 0.8092, 0}, {0.2652, 0.7355, 0})},
              {0.2652, 0.7355, 5})},
      {"a tiny round before a hollow",
       planOf(0.1007, LEFT, {-1.2876, -1.5117, 0},
              {lineTo({-1.4155, -1.691, 0}), lineTo({-1.3109, -1.7656, 0}), lineTo({-0.9558, -2.0188, 0}),
               arcTo(false, {-0.9572, -2.0207, 0}, {-0.955, -2.0215, 0}),
               arcTo(true, {-0.363, -2.2035, 0}, {-0.6917, -2.7284, 0})},
              {-0.6917, -2.7284, 5})},
      {"a tiny round between two hollows, in inches with the tool in millimetres",
       inInches(planOf(2.9108 / 25.4, RIGHT, {-0.1777, -1.0087, 0},
                       {lineTo({0.2026, -1.1135, 0}), lineTo({0.0608, -1.6281, 0}),
                        arcTo(false, {-0.2486, -1.5455, 0}, {-0.4019, -1.8266, 0}),
                        arcTo(true, {-0.4031, -1.8288, 0}, {-0.4055, -1.8295, 0}),
                        arcTo(false, {-0.7214, -1.9051, 0}, {-0.7575, -2.2279, 0})},
                       {-1.0991, -2.1898, 5}))},
  };
  for (const auto& [name, plan, refused] : cases) {
    SCOPED_TRACE(name);
    std::string why;
    const bool sound = isSound(plan, why);
    const Cut run = compensateWithin(plan);
    if (refused) {
      EXPECT_TRUE(run.ended && !run.accepted && run.report.starts_with("Gouge at line ")) << run.report;
      continue;
    }
    const char* fault = faultOf(plan, run, sound);
    EXPECT_EQ(fault, nullptr) << fault << ", deepest " << run.depth << " at " << show(run.deepest) << ", report \""
                              << run.report << "\"\n"
                              << describe(plan);
  }
}

TEST(RadiusCompensation, KeepsClearOfRandomContoursOrRefusesOnlyTheUnsound) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    Random random(closed ? 2 : 1);
    int sound = 0, accepted = 0, faults = 0;
    const int cases = 900;
    for (int i = 0; i < cases; ++i) {
      const Plan plan = closed ? closedContour(random) : openContour(random);
      std::string why;
      const bool judgedSound = isSound(plan, why);
      const Cut run = compensateWithin(plan);
      sound += judgedSound;
      accepted += run.ended && run.accepted;
      if (const char* fault = faultOf(plan, run, judgedSound); fault && ++faults <= 3) {
        ADD_FAILURE() << fault << ", deepest " << run.depth << " at " << show(run.deepest) << ", report \""
                      << run.report << "\"\n"
                      << describe(plan);
      }
    }
    EXPECT_EQ(faults, 0);
    // The counts above are not won by refusing: many contours are sound, and each of those is taken.
    EXPECT_GT(sound, cases / 4);
    EXPECT_GE(accepted, sound);
  }
}

}  // namespace
}  // namespace Tarn::Testing
