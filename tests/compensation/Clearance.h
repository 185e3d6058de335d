#pragma once

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>

#include <optional>

#include "Contours.h"
#include "support/Reports.h"

/// Programs for the compensation filter as a control would run them, and how close their cutter comes to the contour.
namespace Tarn::Testing {

/// A move in the plane as a control reads it: a line, or an arc whose radius runs evenly from its start to its end.
struct PlaneMove {
  Vector2D begin;
  Vector2D end;
  Vector2D center;
  double sweep = 0;
  bool arc = false;
  bool ccw = true;

  double getRadius(double t) const { return (begin - center).getModulus() * (1 - t) + (end - center).getModulus() * t; }
  Vector2D getPoint(double t) const {
    if (!arc) {
      return begin + (end - begin) * t;
    }
    const Vector2D from = begin - center;
    const double angle = std::atan2(from.y, from.x) + (ccw ? 1 : -1) * sweep * t;
    return center + Vector2D(std::cos(angle), std::sin(angle)) * getRadius(t);
  }
  double getLength() const { return arc ? sweep * std::max(getRadius(0), getRadius(1)) : (end - begin).getModulus(); }
  /// The disc about `getMiddle` of this radius holds the move.
  double getReach() const { return arc ? std::max(getRadius(0), getRadius(1)) : getLength() / 2; }
  Vector2D getMiddle() const { return arc ? center : (begin + end) * 0.5; }

  double getDistance(const Vector2D& p) const {
    const double toEnds = std::min((p - begin).getModulus(), (p - end).getModulus());
    if (!arc) {
      const Vector2D along = end - begin;
      const double length2 = along.getSquareModulus();
      const double t = length2 > 0 ? std::clamp(Vector2D::dot(p - begin, along) / length2, 0.0, 1.0) : 0.0;
      return (p - getPoint(t)).getModulus();
    }
    const Vector2D from = begin - center, to = p - center;
    double turn = std::atan2(Vector2D::cross(from, to), Vector2D::dot(from, to)) * (ccw ? 1 : -1);
    turn = turn < 0 ? turn + Math::TWO_PI : turn;
    if (turn > sweep) {
      return toEnds;
    }
    return std::min(toEnds, std::abs(to.getModulus() - getRadius(turn / sweep)));
  }
};

/// The moves in the plane, each from where the one before it ended.
inline std::vector<PlaneMove> inPlane(const Vector3D& start, const std::vector<NCMove>& moves) {
  std::vector<PlaneMove> result;
  Vector2D at = start.getXY();
  for (const NCMove& move : moves) {
    PlaneMove piece{at, move.end.getXY(), move.center.getXY()};
    if (move.isCircular()) {
      piece.arc = true;
      piece.ccw = (move.kind == NCMove::CCW_ARC || move.kind == NCMove::CCW_CIRCLE) == (move.normal.z >= 0);
      const Vector2D from = piece.begin - piece.center, to = piece.end - piece.center;
      double sweep = std::atan2(Vector2D::cross(from, to), Vector2D::dot(from, to)) * (piece.ccw ? 1 : -1);
      sweep = sweep < 0 ? sweep + Math::TWO_PI : sweep;
      const bool whole = move.kind == NCMove::CW_CIRCLE || move.kind == NCMove::CCW_CIRCLE;
      piece.sweep = whole || sweep < 1e-12 ? Math::TWO_PI : sweep;
    }
    result.push_back(piece);
    at = piece.end;
  }
  return result;
}

/// How close any point of the path, but for its first move, comes to any move of the contour but its first. Each
/// move of the path is sampled at steps of a hundredth of the radius.
inline double getClearance(const std::vector<PlaneMove>& contour, const std::vector<PlaneMove>& path, double radius) {
  double least = Math::INFINITE_VALUE;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const PlaneMove& move = path[i];
    std::vector<const PlaneMove*> near;
    for (std::size_t k = 1; k < contour.size(); ++k) {
      const double apart = (contour[k].getMiddle() - move.getMiddle()).getModulus();
      if (apart < contour[k].getReach() + move.getReach() + 2 * radius) {
        near.push_back(&contour[k]);
      }
    }
    const int steps = std::clamp(static_cast<int>(move.getLength() / (radius / 100)), 1, 100000);
    for (int s = 0; s <= steps && !near.empty(); ++s) {
      const Vector2D point = move.getPoint(static_cast<double>(s) / steps);
      for (const PlaneMove* piece : near) {
        least = std::min(least, piece->getDistance(point));
      }
    }
  }
  return least;
}

/// How much closer than its radius the filter lets the cutter come.
inline double getMargin(double radius) { return std::max(1e-3 * radius, 1e-4); }

/// A compensated section: the tool starts at `start`, every move carries `side`, and a move without one ends it.
struct Program {
  NCContext context;
  NCTool tool = cutter();
  Vector3D start;
  std::vector<NCMove> moves;
  unsigned side = LEFT;
  unsigned lookAhead = 100;

  double getRadius() const {
    return tool.getCutterDiameter() / 2 * NCUnit::getUnitConversionFactor(tool.getUnit(), context.getUnit());
  }
  /// The moves as programmed, the approach first.
  std::vector<PlaneMove> getContour() const { return inPlane(start, moves); }
};

struct Outcome {
  /// Every event was taken.
  bool accepted = false;
  std::vector<std::string> reports;
  std::vector<NCMove> output;
};

/// Runs the program through the filter. Its reports are collected until it returns.
inline Outcome compensate(const Program& p) {
  ExpectedReports reports;
  NCRecorder out;
  NCRadiusCompensationStream filter(&out);
  filter.setLookAhead(p.lookAhead);
  bool accepted = filter.onOpen() && filter.onContext(p.context) && filter.onTool(p.tool) && filter.onSection() &&
                  filter.onRapid(p.start, 0);
  out.events.clear();
  for (std::size_t i = 0; i < p.moves.size() && accepted; ++i) {
    NCMove move = p.moves[i];
    move.flags |= p.side;
    accepted = filter.onLineNumber(static_cast<unsigned>(i + 1)) && move.sendTo(filter);
  }
  const Vector3D away = (p.moves.empty() ? p.start : p.moves.back().end) + Vector3D(0, 0, 10);
  accepted = accepted && filter.onRapid(away, 0) && filter.onSectionEnd();
  std::vector<NCMove> output = out.moves();
  if (!output.empty() && output.back().end == away) {
    output.pop_back();
  }
  return {accepted, reports.take(), std::move(output)};
}

/// Runs the program through the filter within the test's time limit, which a run that does not end fails.
inline std::optional<Outcome> compensateWithin(const Program& program) {
  return withinTimeLimit([&program] { return compensate(program); });
}

/// Whether the outcome is sound: a path that keeps its radius from the contour, less the margin, or a refusal.
inline testing::AssertionResult isSound(const Program& program, const std::optional<Outcome>& outcome) {
  if (!outcome) {
    return testing::AssertionFailure() << "did not end";
  }
  if (!outcome->accepted) {
    if (outcome->reports.size() == 1 && outcome->reports[0].starts_with("Gouge at line ")) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "refused with " << testing::PrintToString(outcome->reports);
  }
  if (!outcome->reports.empty()) {
    return testing::AssertionFailure() << "reported " << testing::PrintToString(outcome->reports);
  }
  const double radius = program.getRadius();
  const double clearance = getClearance(program.getContour(), inPlane(program.start, outcome->output), radius);
  if (clearance < radius - getMargin(radius)) {
    return testing::AssertionFailure() << "comes within " << clearance << " of the contour, radius " << radius;
  }
  return testing::AssertionSuccess();
}

}  // namespace Tarn::Testing
