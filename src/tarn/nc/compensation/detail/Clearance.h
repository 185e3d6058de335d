#pragma once

#include <tarn/nc/compensation/detail/EntityGeometry.h>

#include <algorithm>
#include <array>

/// How close the cutter's path comes to the programmed contour, in the plane of compensation.
namespace Tarn::Clearance {

/// How much closer than its radius the cutter may come to the contour before that counts as a gouge: a thousandth of
/// the radius, but no less than 1e-4. Both lie well above the 1.5e-4 radius that a turn under a degree takes off.
inline double getMargin(double radius) { return std::max(1e-3 * radius, 1e-4); }

/// A line, or an arc whose radius runs evenly from that at its begin to that at its end, as a control takes an arc
/// whose ends lie at different distances from its centre.
struct Piece {
  Vector2D begin;
  Vector2D end;
  Vector2D center;
  /// Of an arc, the angle that it turns through; 2π for a full circle.
  double sweep = 0;
  bool arc = false;
  bool ccw = true;
};

/// A disc that holds the piece.
struct Disc {
  Vector2D center;
  double radius = 0;
};

inline double getStartRadius(const Piece& arc) { return (arc.begin - arc.center).getModulus(); }
inline double getEndRadius(const Piece& arc) { return (arc.end - arc.center).getModulus(); }

/// An arc of at most a half turn lies within the circle on its chord, widened by the change of its radius.
inline Disc getDisc(const Piece& p) {
  const Vector2D middle = (p.begin + p.end) * 0.5;
  if (!p.arc) {
    return {middle, (p.end - p.begin).getModulus() * 0.5};
  }
  const double start = getStartRadius(p), end = getEndRadius(p);
  if (p.sweep <= Math::PI) {
    return {middle, (p.end - p.begin).getModulus() * 0.5 + std::abs(end - start)};
  }
  return {p.center, std::max(start, end)};
}

/// The angle in [0, 2π) through which the arc turns from its begin to the direction of a point.
inline double getTurnTo(const Piece& arc, const Vector2D& point) {
  const double angle = Vector2D::getAngle(arc.begin - arc.center, point - arc.center) * (arc.ccw ? 1 : -1);
  return angle < 0 ? angle + Math::TWO_PI : angle;
}

/// Whether the arc passes a direction from its centre.
inline bool passes(const Piece& arc, const Vector2D& v) {
  const double turn = arc.ccw ? 1 : -1;
  const bool afterBegin = Vector2D::cross(arc.begin - arc.center, v) * turn >= 0;
  const bool beforeEnd = Vector2D::cross(v, arc.end - arc.center) * turn >= 0;
  if (arc.sweep >= Math::TWO_PI) {
    return true;
  }
  return arc.sweep <= Math::PI ? afterBegin && beforeEnd : afterBegin || beforeEnd;
}

/// Whether the arc passes the direction from its centre to a point.
inline bool isWithinSweep(const Piece& arc, const Vector2D& point) { return passes(arc, point - arc.center); }

/// The radius of the arc in the direction of a point that it passes.
inline double getRadiusTowards(const Piece& arc, const Vector2D& point) {
  const double start = getStartRadius(arc), end = getEndRadius(arc);
  if (std::abs(end - start) < Math::EPSILON || !(arc.sweep > 0)) {
    return end;
  }
  return start + (end - start) * std::min(getTurnTo(arc, point) / arc.sweep, 1.0);
}

/// The distance from a point to the piece.
inline double getDistance(const Piece& p, const Vector2D& point) {
  if (!p.arc) {
    const Vector2D along = p.end - p.begin;
    const double length2 = along.getSquareModulus();
    const double u = length2 > 0 ? std::clamp(Vector2D::dot(point - p.begin, along) / length2, 0.0, 1.0) : 0.0;
    return (point - (p.begin + along * u)).getModulus();
  }
  if (isWithinSweep(p, point)) {
    return std::abs((point - p.center).getModulus() - getRadiusTowards(p, point));
  }
  return std::sqrt(std::min((point - p.begin).getSquareModulus(), (point - p.end).getSquareModulus()));
}

/// The square of the distance from a point to a segment.
inline double getSquareDistance(const Vector2D& point, const Vector2D& begin, const Vector2D& end) {
  const Vector2D along = end - begin;
  const double length2 = along.getSquareModulus();
  const double u = length2 > 0 ? std::clamp(Vector2D::dot(point - begin, along) / length2, 0.0, 1.0) : 0.0;
  return (point - (begin + along * u)).getSquareModulus();
}

/// The side of the line through a segment on which points lie, and how far, in a measure of its own: so that the ends
/// of many segments can be told, each once, as to whether each segment lies wholly on one side, `limit` or more
/// from it.
class LineSide {
 public:
  LineSide(const Vector2D& begin, const Vector2D& end, double limit)
      : m_begin(begin), m_along(end - begin), m_reach2(limit * limit * m_along.getSquareModulus()) {}
  LineSide(const Piece& line, double limit) : LineSide(line.begin, line.end, limit) {}

  double of(const Vector2D& point) const { return Vector2D::cross(m_along, point - m_begin); }
  /// Whether the segment between points whose measures are `begin` and `end` lies so.
  bool isBeyond(double begin, double end) const {
    return begin * end > 0 && begin * begin >= m_reach2 && end * end >= m_reach2;
  }

 private:
  Vector2D m_begin;
  Vector2D m_along;
  double m_reach2;
};

/// Whether a segment lies wholly on one side of the line through another, `limit` or more from it, so that no point
/// of either comes that close to the other. Most pieces beside a move are told apart so, without a division.
inline bool liesBeyondLineOf(const Piece& line, const Piece& other, double limit) {
  const LineSide side(line, limit);
  return side.isBeyond(side.of(other.begin), side.of(other.end));
}

/// Two segments that do not cross are nearest at an end of one of them.
inline bool comeWithin(const Piece& a, const Piece& b, double limit) {
  if (liesBeyondLineOf(a, b, limit) || liesBeyondLineOf(b, a, limit)) {
    return false;
  }
  const auto side = [](const Vector2D& p, const Piece& line) {
    return Vector2D::cross(line.end - line.begin, p - line.begin);
  };
  // Where an end touches the other, its distance tells.
  const bool cross = side(a.begin, b) * side(a.end, b) < 0 && side(b.begin, a) * side(b.end, a) < 0;
  const double limit2 = limit * limit;
  return cross || getSquareDistance(a.begin, b.begin, b.end) < limit2 ||
         getSquareDistance(a.end, b.begin, b.end) < limit2 || getSquareDistance(b.begin, a.begin, a.end) < limit2 ||
         getSquareDistance(b.end, a.begin, a.end) < limit2;
}

/// Whether a segment and an arc lie `sure` or more apart, as bounds show without seeking their nearest points: the arc
/// lies that far beyond the segment's line, or the segment lies wholly off the directions that the arc passes from its
/// centre, where the arc is nearest to it at an end. Off the directions that lead to the line or to a point, an arc of
/// one radius is nearest at an end, and the change of radius moves a point by no more than the difference of the end
/// radii.
inline bool liesApart(const Piece& line, const Piece& arc, double sure) {
  const Vector2D along = line.end - line.begin;
  const double length = along.getModulus();
  if (!(length > 0)) {
    return false;
  }
  const double start = getStartRadius(arc), end = getEndRadius(arc), runs = std::abs(end - start);
  const auto height = [&](const Vector2D& p) { return Vector2D::cross(along, p - line.begin) / length; };
  const double side = height(arc.begin) < 0 ? -1 : 1;
  const double beyond = passes(arc, along.getLeftNormal() * -side)
                            ? side * height(arc.center) - std::max(start, end)
                            : std::min(side * height(arc.begin), side * height(arc.end) - runs) - runs;
  if (beyond >= sure) {
    return true;
  }
  if (arc.sweep >= Math::TWO_PI) {
    return false;
  }
  const double turn = arc.ccw ? 1 : -1;
  const auto isAfterBegin = [&](const Vector2D& p) {
    return Vector2D::cross(arc.begin - arc.center, p - arc.center) * turn >= 0;
  };
  const auto isBeforeEnd = [&](const Vector2D& p) {
    return Vector2D::cross(p - arc.center, arc.end - arc.center) * turn >= 0;
  };
  const bool beforeBegin = !isAfterBegin(line.begin) && !isAfterBegin(line.end);
  const bool afterEnd = !isBeforeEnd(line.begin) && !isBeforeEnd(line.end);
  if (arc.sweep <= Math::PI ? !beforeBegin && !afterEnd : !beforeBegin || !afterEnd) {
    return false;
  }
  const double fromBegin = std::sqrt(getSquareDistance(arc.begin, line.begin, line.end));
  const double fromEnd = std::sqrt(getSquareDistance(arc.end, line.begin, line.end));
  return std::min(fromBegin, fromEnd - runs) - runs >= sure;
}

/// Whether the rings about two centres that hold two arcs, each from its least radius to its greatest, lie `limit`
/// or more apart.
inline bool areRingsApart(const Piece& a, const Piece& b, double limit) {
  const double apart = (b.center - a.center).getModulus();
  const double startA = getStartRadius(a), endA = getEndRadius(a), startB = getStartRadius(b), endB = getEndRadius(b);
  return std::min(startB, endB) - apart - std::max(startA, endA) >= limit ||
         std::min(startA, endA) - apart - std::max(startB, endB) >= limit;
}

/// Points of a piece at which its distance to another may be least.
class Candidates {
 public:
  explicit Candidates(const Piece& piece) : m_piece(piece) {
    add(piece.begin);
    add(piece.end);
  }

  /// The point of the piece nearest to `point`, unless that is one of its ends.
  void addNearest(const Vector2D& point) {
    const Piece& p = m_piece;
    if (!p.arc) {
      const Vector2D along = p.end - p.begin;
      const double length2 = along.getSquareModulus();
      const double u = length2 > 0 ? Vector2D::dot(point - p.begin, along) / length2 : 0.0;
      if (u > 0 && u < 1) {
        add(p.begin + along * u);
      }
      return;
    }
    const Vector2D toPoint = point - p.center;
    if (toPoint.isProper() && isWithinSweep(p, point)) {
      add(p.center + toPoint.getNormalized() * getRadiusTowards(p, point));
    }
  }

  const Vector2D* begin() const { return m_points.data(); }
  const Vector2D* end() const { return m_points.data() + m_count; }

 private:
  void add(const Vector2D& point) {
    if (m_count < m_points.size()) {
      m_points[m_count++] = point;
    }
  }

  const Piece& m_piece;
  std::array<Vector2D, 8> m_points;
  std::size_t m_count = 0;
};

inline Line2D getLine(const Piece& p) { return {p.begin, p.end}; }

/// Whether some point of `move` lies closer than `limit` to `contour`. The distance is least at an end of the move,
/// at the point of the move nearest to an end of the contour, where they cross, or where one normal serves both: on
/// the line through the centres of two arcs, at the foot of an arc's centre on a line, or where an arc runs along a
/// line. With an arc, pieces that bounds show to lie `sure` apart, a little more than `limit`, so that rounding
/// cannot tip the answer, are told apart without seeking those points.
inline bool comesWithin(const Piece& move, const Piece& contour, double limit, double sure) {
  if (!move.arc && !contour.arc) {
    return comeWithin(move, contour, limit);
  }
  if (move.arc && contour.arc ? areRingsApart(move, contour, sure)
                              : liesApart(move.arc ? contour : move, move.arc ? move : contour, sure)) {
    return false;
  }
  Candidates points(move);
  points.addNearest(contour.begin);
  points.addNearest(contour.end);
  EntityGeometry::Points crossings;
  if (contour.arc && move.arc) {
    points.addNearest(contour.center);
    points.addNearest(move.center * 2 - contour.center);
    crossings = EntityGeometry::intersect(move.center, getEndRadius(move), contour.center, getEndRadius(contour));
  } else if (contour.arc) {
    points.addNearest(contour.center);
    crossings = EntityGeometry::intersect(getLine(move), contour.center, getEndRadius(contour));
  } else if (move.arc) {
    const Vector2D normal = (contour.end - contour.begin).getLeftNormal();
    points.addNearest(move.center + normal);
    points.addNearest(move.center - normal);
    crossings = EntityGeometry::intersect(getLine(contour), move.center, getEndRadius(move));
  }
  for (std::size_t i = 0; i < crossings.count; ++i) {
    points.addNearest(crossings.at[i]);
  }
  for (const Vector2D& point : points) {
    if (getDistance(contour, point) < limit) {
      return true;
    }
  }
  return false;
}

inline Piece getContour(const EntityGeometry::Entity& e) {
  return {e.contour.begin, e.contour.end, e.center.getXY(), e.contour.sweep, e.contour.arc, e.ccw};
}

/// The entity's programmed move, as it is before any offset.
inline EntityGeometry::Entity::Contour takeContour(const EntityGeometry::Entity& e) {
  const Piece piece{e.begin.getXY(), e.end.getXY(), e.center.getXY(), e.sweep, EntityGeometry::isArc(e), e.ccw};
  const Disc disc = getDisc(piece);
  return {piece.begin, piece.end, piece.sweep, piece.arc, disc.center, disc.radius};
}

}  // namespace Tarn::Clearance
