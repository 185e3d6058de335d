#pragma once

#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/math/Frame.h>
#include <tarn/utils/math/Plane.h>
#include <tarn/utils/math/Quantity.h>

#include <iosfwd>
#include <variant>

namespace Tarn {

struct ToolProfile3DLine {
  Point3D end;
};

/// Runs counter-clockwise about `normal` from the end of the entity before it.
struct ToolProfile3DArc {
  Point3D end;
  Point3D center;
  Vector3D normal;
};

/// The outline of a tool or of a part of one, placed in space: lines and arcs in one plane. The first entity is a line
/// that only carries the start point.
class TARN_API ToolProfile3D {
 public:
  using Entity = std::variant<ToolProfile3DLine, ToolProfile3DArc>;

  ToolProfile3D() = default;
  /// The entities must make a valid profile. If they do not, they are kept, but nothing can be appended.
  explicit ToolProfile3D(std::vector<Entity> entities);

  /// The outline in the XY plane. An outline whose arcs do not keep their radius is kept, but nothing can be appended.
  static ToolProfile3D from2D(const ToolProfile& profile);
  /// The outline as seen in a frame whose Z axis is square to it.
  ToolProfile getProfile2D(const Frame& frame) const;

  /// False, with nothing appended, for an entity that leaves the plane or an arc whose ends differ in radius: their
  /// squares by more than 1e-9 of the larger of 1 and the square at the start, which allows a large arc its rounding.
  bool appendLineTo(const Point3D& end);
  bool appendArcTo(const Point3D& end, const Point3D& center, const Vector3D& normal);

  std::vector<Entity>::const_iterator begin() const { return m_entities.begin(); }
  std::vector<Entity>::const_iterator end() const { return m_entities.end(); }
  bool empty() const { return m_entities.empty(); }

  /// Zero as long as all of the outline lies on one line.
  Vector3D getNormal() const { return m_profileNormal; }
  /// The profile must not be empty.
  Plane plane() const;

  /// Entity by entity, within 1e-9.
  bool operator==(const ToolProfile3D& other) const;

  /// The transform must keep circles round. It may mirror.
  void transformProfile(const Transform3D& transform);

  /// A copy with each arc replaced by at most 65536 chords, which span at most twice the tolerance.
  ToolProfile3D linearize(double tolerance) const;

  /// The point farthest along a unit direction. Of points equally far, within 1e-9, the one nearest to `reference`, or
  /// else the outline's end or the first of them. The profile must not be empty.
  Point3D getProfileExtent(const Vector3D& direction, const std::optional<Point3D>& reference = {}) const;

  /// Writes the points of the linearised outline, one "x,y,z" to a line.
  void debugDump(std::ostream& out) const;

  /// Raises an angle that is not positive by whole turns, into (0, 2π].
  static void normaliseAngle(Radian& angle);

 private:
  /// What the entities so far say about their plane. Either vector is zero until it is known.
  struct PlaneSearch {
    Vector3D chord;
    Vector3D normal;

    /// These return what is wrong with the next entity, or null when they have taken it in.
    const char* addLine(const Vector3D& way);
    const char* addArc(const Vector3D& way, const Point3D& start, const ToolProfile3DArc& arc);
  };

  const char* validate();
  const char* validateEntity(std::size_t index, PlaneSearch& search) const;
  const char* append(const Entity& entity);

  Vector3D m_profileNormal;
  std::vector<Entity> m_entities;
  /// Lets an append check only the new entity. Empty when all of them have to be checked.
  std::optional<PlaneSearch> m_search;
};

}  // namespace Tarn
