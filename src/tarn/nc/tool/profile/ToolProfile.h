#pragma once

#include <tarn/utils/math/Range.h>
#include <tarn/utils/math/Region.h>

#include <optional>
#include <vector>

namespace Tarn {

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

  /// 0 for a line.
  double getRadius() const { return arc ? (end - center).getModulus() : 0; }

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
  using vector::vector;
  ToolProfile(std::vector<ToolProfileEntity> entities) : vector(std::move(entities)) {}
  ToolProfile() = default;

  /// Ignores a point equal to the last one. A point ahead of the start of the last line, on that line, becomes its
  /// end: collinear lines merge, and a step back shortens the line.
  void appendLineTo(const Vector2D& p);
  void appendArcTo(const Vector2D& end, const Vector2D& center, bool ccw);

  bool approximatelyEqual(const ToolProfile& other, double tolerance) const;
  /// One entity to a line, in brackets.
  std::wstring getAsString() const;

  /// Whether it has an arc.
  bool isNonLinearProfile() const;

  /// Includes the bulge of arcs.
  Region getProfileRegion() const;

  /// The point farthest along a unit direction, with each arc counted as its whole circle. Of points equally far,
  /// within 1e-9, the one nearest to `reference`, or else the first. (0, 0) for an empty profile.
  Vector2D getProfileExtent(const Vector2D& direction, const std::optional<Vector2D>& reference = {}) const;

  /// The smallest and largest radius of the entities after the first; a line counts as 0.
  Range<double> getProfileRadiiRange() const;

  /// The x of the first vertex at or above a height, without interpolation; at a level step, its outer end.
  double getProfileRadius(double y) const;
};

}  // namespace Tarn
