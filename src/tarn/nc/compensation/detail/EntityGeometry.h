#pragma once

#include <tarn/nc/compensation/NCRadiusCompensationStream.h>
#include <tarn/utils/math/Line2D.h>

#include <array>

/// The lines and arcs of radius compensation in their plane. A parameter u runs from 0 at the begin to 1 at the end.
namespace Tarn::EntityGeometry {

using Entity = NCRadiusCompensationStream::Entity;

/// Directions less than a degree apart count as one. The value is compared with their cross product.
inline constexpr double TANGENTIAL = Math::toRadians(1);

inline bool isTangential(double cross) { return std::abs(cross) <= TANGENTIAL; }
inline bool isArc(const Entity& e) { return e.type == Entity::ENTITY_CIRCULAR; }
inline double getTurn(const Entity& arc) { return arc.ccw ? 1 : -1; }
inline double getDistance(const Vector3D& a, const Vector3D& b) { return (a - b).getXY().getModulus(); }
inline double getRadius(const Entity& arc) { return getDistance(arc.end, arc.center); }
inline Line2D getLine(const Entity& e) { return {e.begin.getXY(), e.end.getXY()}; }

/// As the entity now stands; 0 for one that is not written.
inline double getLength(const Entity& e) {
  return e.ignore ? 0 : isArc(e) ? e.sweep * getRadius(e) : getDistance(e.begin, e.end);
}

/// The angle in [0, 2π) through which the arc turns from one point to another. Rounding does not make it a whole turn.
inline double getSweep(const Entity& arc, const Vector2D& from, const Vector2D& to) {
  const double angle = getTurn(arc) * Vector2D::getAngle(from - arc.center.getXY(), to - arc.center.getXY());
  return Math::isZero(angle) ? 0 : Math::wrapAngle(angle);
}

/// The unit direction of travel at a point of the entity; zero if it has none.
inline Vector2D getTangent(const Entity& e, const Vector2D& point) {
  return (isArc(e) ? (point - e.center.getXY()).getLeftNormal() * getTurn(e) : getLine(e).getDirection())
      .getNormalized();
}

inline double getU(const Entity& e, const Vector2D& point) {
  return isArc(e) ? getSweep(e, e.begin.getXY(), point) / e.sweep : getLine(e).getProjectionU(point);
}

/// Where whole lines and circles cross. A touch is no crossing.
struct Points {
  std::array<Vector2D, 2> at;
  std::size_t count = 0;
};

inline Points intersect(const Line2D& line, const Vector2D& center, double radius) {
  const Vector2D foot = line.getProjection(center);
  const double halfChord2 = radius * radius - (foot - center).getSquareModulus();
  if (!(halfChord2 > 0) || line.getDirection().isImproper()) {
    return {};
  }
  const Vector2D halfChord = line.getDirection().getNormalized() * std::sqrt(halfChord2);
  return {{foot - halfChord, foot + halfChord}, 2};
}

inline Points intersect(const Vector2D& center, double radius, const Vector2D& otherCenter, double otherRadius) {
  const Vector2D between = otherCenter - center;
  if (between.isImproper()) {
    return {};
  }
  // Both points lie on the line across the centres on which the two circles have equal power.
  const double share = 0.5 + (radius * radius - otherRadius * otherRadius) / (2 * between.getSquareModulus());
  const Vector2D foot = center + between * share;
  return intersect(Line2D(foot, foot + between.getLeftNormal()), center, radius);
}

/// Whether the ends of an arc lie further apart in their distances from its centre than `uneven`, as in a program
/// written to a few decimals.
inline bool hasRadiusThatRuns(const Entity& arc, double uneven) {
  return isArc(arc) && !arc.fullCircle && arc.sweep > 0 &&
         std::abs(getDistance(arc.begin, arc.center) - getRadius(arc)) > uneven;
}

/// The radius of an arc in the direction of a point. It runs evenly from that at the begin to that at the end, as a
/// control takes such an arc, and as the gouge check reads it. Outside the arc, it is that of the nearer end.
inline double getRadiusTowards(const Entity& arc, const Vector2D& point) {
  const double start = getDistance(arc.begin, arc.center), end = getRadius(arc);
  const double turn = getSweep(arc, arc.begin.getXY(), point);
  const double u = turn <= arc.sweep ? turn / arc.sweep : turn - arc.sweep < Math::TWO_PI - turn ? 1 : 0;
  return start + (end - start) * u;
}

/// An arc whose radius runs by more than `uneven` is read as `getRadiusTowards` says; any other at its end radius.
/// `fromJoint` looks for the crossings from the radii where `a` ends and `b` begins, for those near their joint.
inline Points intersect(const Entity& a, const Entity& b, double uneven, bool fromJoint = false) {
  if (!isArc(a) && !isArc(b)) {
    const Validified<Vector2D> point = Line2D::getIntersection(getLine(a), getLine(b));
    return point ? Points{{point.get()}, 1} : Points();
  }
  const auto atRadii = [&](double radiusOfA, double radiusOfB) {
    if (isArc(a) && isArc(b)) {
      return intersect(a.center.getXY(), radiusOfA, b.center.getXY(), radiusOfB);
    }
    return isArc(a) ? intersect(getLine(b), a.center.getXY(), radiusOfA)
                    : intersect(getLine(a), b.center.getXY(), radiusOfB);
  };
  Points points = atRadii(getRadius(a), isArc(b) && fromJoint ? getDistance(b.begin, b.center) : getRadius(b));
  const bool aRuns = hasRadiusThatRuns(a, uneven), bRuns = hasRadiusThatRuns(b, uneven);
  if (!aRuns && !bRuns) {
    return points;
  }
  // The radii change so little along an arc that the crossing settles within a few rounds, each of which crosses
  // the circles of the radii at the crossing found before.
  constexpr int ROUNDS = 4;
  for (std::size_t i = 0; i < points.count; ++i) {
    Vector2D& point = points.at[i];
    for (int round = 0; round < ROUNDS; ++round) {
      const Points again =
          atRadii(aRuns ? getRadiusTowards(a, point) : getRadius(a), bRuns ? getRadiusTowards(b, point) : getRadius(b));
      if (again.count == 0) {
        break;
      }
      const Vector2D& nearer =
          again.count == 2 && (again.at[1] - point).getSquareModulus() < (again.at[0] - point).getSquareModulus()
              ? again.at[1]
              : again.at[0];
      const bool settled = (nearer - point).getSquareModulus() < Math::EPSILON * Math::EPSILON;
      point = nearer;
      if (settled) {
        break;
      }
    }
  }
  return points;
}

inline bool isCloseToEndPoint(const Entity& e, const Vector2D& point, double close) {
  const double close2 = close * close;
  return (point - e.begin.getXY()).getSquareModulus() < close2 || (point - e.end.getXY()).getSquareModulus() < close2;
}

/// A point that lies on two entities.
struct Crossing {
  Vector2D point;
  double firstU;
  double secondU;
  /// The sine of the turn from the first entity onto the second, positive to the left.
  double turn;
};

struct Crossings {
  std::array<Crossing, 2> at;
  std::size_t count = 0;

  const Crossing* begin() const { return at.data(); }
  const Crossing* end() const { return at.data() + count; }
};

/// Where an arc is involved, a point closer than `joint` to an end of both entities is their joint and no crossing.
/// Arcs are read as `intersect` says.
inline Crossings findCrossings(const Entity& first, const Entity& second, double joint, double uneven,
                               bool fromJoint = false) {
  const auto isOnEntity = [](double u) { return u >= -Math::EPSILON && u <= 1 + Math::EPSILON; };
  const Points points = intersect(first, second, uneven, fromJoint);
  Crossings crossings;
  for (std::size_t i = 0; i < points.count; ++i) {
    const Vector2D& point = points.at[i];
    const double firstU = getU(first, point);
    const double secondU = isOnEntity(firstU) ? getU(second, point) : -1;
    if (isOnEntity(secondU) &&
        !(points.count == 2 && isCloseToEndPoint(first, point, joint) && isCloseToEndPoint(second, point, joint))) {
      crossings.at[crossings.count++] = {point, std::clamp(firstU, 0.0, 1.0), std::clamp(secondU, 0.0, 1.0),
                                         Vector2D::cross(getTangent(first, point), getTangent(second, point))};
    }
  }
  return crossings;
}

/// A rectangle that holds an entity with a margin for rounding, to rule out most pairs cheaply. No point of an arc is
/// further from the nearer end than half its length, or than its diameter.
inline NCRadiusCompensationStream::Box getBox(const Entity& e) {
  constexpr double MARGIN = 1e-4;
  const double reach =
      isArc(e) ? (std::abs(e.end.x - e.center.x) + std::abs(e.end.y - e.center.y)) * std::min(e.sweep / 2, 2.0) : 0;
  const double margin = reach + MARGIN;
  return {{std::min(e.begin.x, e.end.x) - margin, std::min(e.begin.y, e.end.y) - margin},
          {std::max(e.begin.x, e.end.x) + margin, std::max(e.begin.y, e.end.y) + margin}};
}

/// Ends `first` and begins `second` at their crossing. The height there is that of a line, if one of them is; `apart`
/// gives each the height that it has there itself, for moves between them that change height.
inline void cutAt(Entity& first, Entity& second, const Crossing& crossing, bool apart = false) {
  const auto heightAt = [](const Entity& e, double u) { return e.begin.z + u * (e.end.z - e.begin.z); };
  const double height = !isArc(first)    ? heightAt(first, crossing.firstU)
                        : !isArc(second) ? heightAt(second, crossing.secondU)
                                         : second.begin.z;
  first.end = Vector3D::getFromVector(crossing.point, apart ? heightAt(first, crossing.firstU) : height);
  second.begin = Vector3D::getFromVector(crossing.point, apart ? heightAt(second, crossing.secondU) : height);
  first.sweep *= crossing.firstU;
  second.sweep *= 1 - crossing.secondU;
  first.fullCircle = second.fullCircle = false;
}

}  // namespace Tarn::EntityGeometry
