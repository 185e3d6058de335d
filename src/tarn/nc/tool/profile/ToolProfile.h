#pragma once

#include <tarn/utils/math/Range.h>
#include <tarn/utils/math/Region.h>

#include <cmath>
#include <optional>
#include <vector>

namespace Tarn {

class Transform2D;

/// A line or an arc of a ToolProfile. It starts where the entity before it ends.
struct TARN_API ToolProfileEntity {
  bool arc = false;
  Vector2D end;
  Vector2D center;  ///< of an arc
  bool ccw = true;  ///< the direction of an arc

  static constexpr ToolProfileEntity makeLine(const Vector2D& end) { return {false, end, {}, true}; }
  static constexpr ToolProfileEntity makeArc(const Vector2D& end, const Vector2D& center, bool ccw) {
    return {true, end, center, ccw};
  }

  /// 0 for a line. Finite for an arc of any finite size, though the square of its radius may not be.
  double getRadius() const {
    if (!arc) {
      return 0;
    }
    const double radius = (end - center).getModulus();
    return std::isinf(radius) ? std::hypot(end.x - center.x, end.y - center.y) : radius;
  }

  bool operator==(const ToolProfileEntity&) const = default;
  /// The centre and direction of lines are not compared.
  bool approximatelyEqual(const ToolProfileEntity& other, double tolerance) const;

  /// "line (1, 2)", or "arc (1, 2) ccw (0, 2)" with the centre last.
  std::wstring getAsString() const;
};

/// The outline of a tool or of a part of one, in a plane: a list of lines and arcs.
///
/// The first entity is a line that only carries the start point. The outline is closed when it ends exactly there, and
/// an arc that ends exactly where it starts is a full circle. For a revolved tool x is the radius and y the height
/// above the tip. Angles are radians, positive counter-clockwise about the origin.
class TARN_API ToolProfile : public std::vector<ToolProfileEntity> {
 public:
  /// The centre and radius of a rounded corner, or a sharp corner with radius 0.
  struct Corner {
    Vector2D point;
    double radius = 0;
  };

  /// The lowest corner of an outline, and the room beside it.
  struct Clearance {
    double radius = 0;  ///< 0 for a sharp corner
    /// How far the outline stays to the right of the vertical through a sharp corner, in [-π/2, π/2]; 0 for an arc.
    double verticalAngle = 0;
    /// The steepest slope, rising to the right from under the corner, that stays below the outline; in [0, π/2].
    double horizontalAngle = 0;
  };

  enum Approach { APPROACH_ANY };

  using vector::vector;
  ToolProfile(std::vector<ToolProfileEntity> entities) : vector(std::move(entities)) {}
  ToolProfile() = default;

  /// Ignores a point equal to the last one. A point ahead of the start of the last line, on that line, becomes its
  /// end: collinear lines merge, and a step back shortens the line. Whether lines are collinear does not depend on
  /// their size.
  void appendLineTo(const Vector2D& p);
  void appendArcTo(const Vector2D& end, const Vector2D& center, bool ccw);

  bool approximatelyEqual(const ToolProfile& other, double tolerance) const;
  /// One entity to a line, in brackets.
  std::wstring getAsString() const;

  /// Whether it has an arc.
  bool isNonLinearProfile() const;

  /// Includes the bulge of arcs.
  Region getProfileRegion() const;

  /// The point farthest along a unit direction, over the part of each arc that it sweeps. Of points equally far,
  /// within 1e-9, the one nearest to `reference`, or else the first. (0, 0) for an empty profile.
  Vector2D getProfileExtent(const Vector2D& direction, const std::optional<Vector2D>& reference = {}) const;

  /// The smallest and largest radius of the entities after the first; a line counts as 0.
  Range<double> getProfileRadiiRange() const;

  /// The x of the first vertex at or above a height, without interpolation; at a level step, its outer end.
  double getProfileRadius(double y) const;

  /// The arc whose centre is nearest to `p`; only in an outline without arcs, the nearest vertex.
  Corner getProfileCorner(const Vector2D& p) const;
  /// On a flat bottom, the corner is where the flat begins. The approach makes no difference. An empty outline, as an
  /// insert of unknown type has, gives the empty clearance.
  Clearance getProfileCornerAndClearance(Approach approach) const;

  /// The outline without its undercuts: wherever it turns inwards, the shadow rises at the widest radius so far. An
  /// outline of finite points, however large, has a finite shadow.
  ToolProfile getShadowProfile() const;

  /// These negate one coordinate. The entities keep their order, so a counter-clockwise outline becomes clockwise.
  void mirrorXProfile();
  void mirrorYProfile();
  void offsetProfile(const Vector2D& v);
  void rotateProfile(double angle);
  /// The factor must not be 0.
  void scaleProfile(double factor);
  /// The transform must keep circles round. It may mirror.
  void transformProfile(const Transform2D& transform);

  /// Appends `count` copies of a run of entities, each turned by `angle` more than the one before.
  void copyRotateProfile(const_iterator first, const_iterator last, double angle, unsigned count);
  /// Repeats what follows the start point to fill a whole turn `n` times, and closes the outline exactly.
  void patternProfile(unsigned n);
  /// The same outline, travelled the other way.
  void reverseProfile();
  /// Rounds the corners of a convex, counter-clockwise outline of lines; the ends of an open one stay sharp. A closed
  /// one then starts with the arc of its first corner.
  void roundProfile(double radius);

  /// A copy with each arc replaced by at most 65536 chords that stay within `tolerance` of it.
  ToolProfile linearizeProfile(double tolerance) const;

  /// The outline as points, turned by `angle` and then moved by x and y of `offset`, with arcs followed within
  /// `tolerance`. The list ends on its first point if the outline is closed or `close` is set.
  std::vector<Vector2D> getTransformedProfile(const Vector3D& offset, double tolerance, double angle, bool close) const;
  /// The same with tangents. A corner appears twice, once with the tangent of each side. A closed outline that begins
  /// with a line is listed from the end of that line.
  std::vector<PointTangent2D> transformProfileWithTangent(const Vector3D& offset, double tolerance, double angle,
                                                          bool close) const;
};

}  // namespace Tarn
