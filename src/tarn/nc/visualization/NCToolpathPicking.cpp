/*
 * Finds the entity under a line of sight or near a point on the screen, and computes boxes of a
 * toolpath in a chosen frame. For a search, pick walks the fragments in order and has a picker
 * adopt the frame of a section, pass over boxes that are out of reach and judge single points. The
 * last point taken wins, so RayPicker yields the latest one within its tolerance, and
 * ScreenPicker, whose limit shrinks with each hit, the nearest. Shown derives the range of the
 * walk from the backplot mode. The boxes are built from transformed entities.
 */
#include <tarn/nc/visualization/NCToolpath.h>
#include <tarn/nc/visualization/detail/Model.h>
#include <tarn/utils/math/Matrix4x4f.h>

#include <atomic>

namespace Tarn {

using namespace ToolpathModel;

namespace {

/// Takes each point within the tolerance of a line of sight.
class RayPicker {
 public:
  RayPicker(const Line& ray, double tolerance)
      : m_ray(ray), m_localRay(ray), m_tolerance(tolerance), m_tolerance2(static_cast<float>(tolerance * tolerance)) {}

  // Brings the ray into the coordinates of the section once, so that the entities can be tested as
  // they are stored. The tolerance is not converted and applies in those coordinates. Without an
  // inverse, m_mapped makes misses() pass over the fragments.
  void setFrame(const Matrix4x4& localToGlobal) {
    const std::optional<Matrix4x4> toLocal = localToGlobal.getInverseCramer();
    m_mapped = toLocal.has_value();
    if (toLocal) {
      m_localRay = {*toLocal * m_ray.getBegin(), *toLocal * m_ray.getEnd()};
      m_base = NCToolpath::getAsP3(m_localRay.getBegin());
      // Has to have length one, because takes() reads a distance straight from the cross product.
      m_direction = NCToolpath::getAsP3((m_localRay.getEnd() - m_localRay.getBegin()).getNormalized());
    }
  }

  // A rough test with a sphere around the center of the box. Its radius is the whole diagonal
  // where half would enclose the box, so it may let a box through needlessly but does not drop one
  // in reach.
  bool misses(const BoundingBox3D& box) const {
    const Vector3D center = (box.getLower() + box.getUpper()) / 2;
    return !m_mapped || m_localRay.getSquareInfiniteLineDistance(center) >
                            Math::square(box.getDimension().getModulus() + m_tolerance);
  }

  // The cross product with a unit direction is as long as the distance from the line. For
  // direction (0, 0, 1) and an offset of (3, 4, 9) its square is 25, so a tolerance of 5 does not
  // take the point and 5.1 does. The line has no ends here, so points behind its beginning count
  // too.
  bool takes(const Vertex3D& position) const {
    const Vertex3D across = cross(m_direction, minus(m_base, position));
    return dot(across, across) < m_tolerance2;
  }

 private:
  Line m_ray;
  Line m_localRay;
  double m_tolerance;
  float m_tolerance2;
  bool m_mapped = false;
  Vertex3D m_base;
  Vertex3D m_direction;
};

/// Takes each point that is drawn nearer to a place on the screen than those before it.
class ScreenPicker {
 public:
  // The squared tolerance is the first distance to beat, so a point farther away is not taken even
  // if it is the nearest.
  ScreenPicker(const Matrix4x4& view, const Vector2D& point, float tolerance)
      : m_view(view), m_point(onScreen(point)), m_margin(std::max(tolerance, 0.0f)), m_best2(tolerance * tolerance) {}

  // Applies localToGlobal first and the view second. The best distance is left alone, so that
  // points of different sections compete with each other.
  void setFrame(const Matrix4x4& localToGlobal) { m_projection = Matrix4x4f(m_view * localToGlobal); }

  bool misses(const BoundingBox3D& box) const {
    const float firstW = m_projection.getW(box.getCorner(0));
    Region drawn;
    for (unsigned i = 0; i < 8; ++i) {
      // The corners of a box that reaches past the eye do not bound its picture.
      if (!(m_projection.getW(box.getCorner(i)) * firstW > 0)) {
        return false;
      }
      drawn.expandTo(m_projection.getTransformed2D(box.getCorner(i)));
    }
    return m_point.x < drawn.getLower().x - m_margin || m_point.x > drawn.getUpper().x + m_margin ||
           m_point.y < drawn.getLower().y - m_margin || m_point.y > drawn.getUpper().y + m_margin;
  }

  bool takes(const Vertex3D& position) {
    const Vertex3D drawn = onScreen(m_projection.getTransformed2D(position.getAsVector()));
    const float distance2 = NCToolpath::getSquareDistance(drawn, m_point);
    // Of points at equal distance the first one stays, as a later one has to be strictly nearer.
    const bool nearer = distance2 < m_best2;
    m_best2 = nearer ? distance2 : m_best2;
    return nearer;
  }

 private:
  static Vertex3D onScreen(const Vector2D& point) { return NCToolpath::getAsP3(Vector3D::getFromVector(point)); }

  Matrix4x4 m_view;
  Matrix4x4f m_projection;
  Vertex3D m_point;
  float m_margin;
  float m_best2;
};

/// The part of the toolpath that a backplot mode shows.
class Shown {
 public:
  // Keeps pointers into the model, so the model has to outlive this object. A mode not listed here
  // leaves them null, which shows the whole toolpath.
  Shown(const NCToolpath& model, NCToolpath::BackplotMode mode) {
    switch (mode) {
      case NCToolpath::BACKPLOT_SECTION: m_sectionOf = &model.currentPosition; break;
      case NCToolpath::BACKPLOT_UP_TO_CURRENT: m_to = &model.currentPosition; break;
      case NCToolpath::BACKPLOT_FROM_CURRENT: m_from = &model.currentPosition; break;
      case NCToolpath::BACKPLOT_SELECTION:
      case NCToolpath::BACKPLOT_TAIL:
      case NCToolpath::BACKPLOT_RANGE:
        m_from = &model.selection;
        m_to = &model.currentPosition;
        break;
      default: break;
    }
  }

  // A start position at distance 0 lets the walk begin with the first fragment, whichever one it
  // points to.
  bool startsIn(const Fragment& fragment) const {
    return m_sectionOf ? fragment.sectionId == m_sectionOf->sectionId
                       : !m_from || !(m_from->distance > 0) || holds(fragment, m_from);
  }
  bool endsIn(const Fragment& fragment) const {
    return m_sectionOf ? fragment.sectionId != m_sectionOf->sectionId : holds(fragment, m_to);
  }

  unsigned getFirstIndex(const Fragment& fragment) const { return holds(fragment, m_from) ? m_from->entityIndex : 0; }
  // Exclusive: with 10 entities and an end position at index 4, the indices 0 to 3 are searched.
  // ~0u stands for no limit.
  unsigned getEndIndex(const Fragment& fragment) const {
    return std::min(countEntities(fragment), holds(fragment, m_to) ? m_to->entityIndex : ~0u);
  }

 private:
  static bool holds(const Fragment& fragment, const PositionContext* p) { return p && p->fragment == &fragment; }

  const PositionContext* m_sectionOf = nullptr;
  const PositionContext* m_from = nullptr;
  const PositionContext* m_to = nullptr;
};

/// The flag is there to be set from another thread.
bool isSet(bool* flag) { return flag && std::atomic_ref<bool>(*flag).load(std::memory_order_relaxed); }

/// The last entity on show that the picker takes.
PositionContext pick(const NCToolpath& model, auto picker, NCToolpath::BackplotMode mode, bool includeInterpolated,
                     bool* abort) {
  if (mode == NCToolpath::BACKPLOT_NONE) {
    return {};
  }
  const Shown shown(model, mode);
  Cursor cursor{model.fragments.begin()};
  while (cursor.fragment != model.fragments.end() && !shown.startsIn(*cursor.fragment)) {
    cursor.advance();
  }

  // An empty mask matches no flag, so interpolated points are then searched as well.
  const std::uint32_t passedOver = includeInterpolated ? 0 : NCToolpath::FLAG_INTERPOLATED;
  Cursor found{model.fragments.end()};
  unsigned foundIndex = 0;
  // An abort ends the walk but keeps what has been found so far.
  for (SectionTracker tracker; cursor.fragment != model.fragments.end() && !isSet(abort); cursor.advance()) {
    const Fragment& fragment = *cursor.fragment;
    // The picker needs the frame of the section before misses() and takes() can compare anything
    // with this fragment.
    if (tracker.enters(fragment)) {
      picker.setFrame(getSectionOrDefault(model, fragment.sectionId).localToGlobal);
    }
    if (fragment.entities.size() >= 2 && !picker.misses(fragment.box)) {
      for (unsigned i = shown.getFirstIndex(fragment), end = shown.getEndIndex(fragment); i < end; ++i) {
        if (!(fragment.entities[i].flags & passedOver) && picker.takes(fragment.entities[i].position)) {
          found = cursor;
          foundIndex = i;
        }
      }
    }
    // Tested after the search, because the fragment that holds the end position is still shown up
    // to that position.
    if (shown.endsIn(fragment)) {
      break;
    }
  }

  if (found.fragment == model.fragments.end()) {
    return {};
  }
  PositionContext result = found.getContext(foundIndex);
  // getContext gives 0 for the first entity of a fragment, but a picked entity is reported at the
  // end of its move.
  result.u = 1;
  return result;
}

/// Widens a box by entities of a fragment, after `fromGlobal` has been applied to their global positions.
void expandBox(BoundingBox3D& box, const NCToolpath& model, const Matrix4x4& fromGlobal, const Fragment& fragment,
               std::span<const Entity> entities) {
  const Transform3D map = (fromGlobal * getSectionOrDefault(model, fragment.sectionId).localToGlobal).toTransform3D();
  for (const Entity& entity : entities) {
    box.expandTo(map.transformPoint(entity.position.getAsVector()));
  }
}

// Transforms each entity instead of the corners of the stored boxes, which would give too large a
// box under rotation: a line from (0, 0) to (1, 1) turned by 45 degrees has no width, but its
// turned box is 1.41 wide. A frame without an inverse gives an untouched box.
BoundingBox3D getBoxInFrame(const NCToolpath& model, const Matrix4x4& frame, bool cuttingOnly, const auto& isWanted) {
  BoundingBox3D box;
  if (const std::optional<Matrix4x4> toFrame = frame.getInverseCramer()) {
    for (const Fragment& fragment : model.fragments) {
      if (isWanted(fragment) && (!cuttingOnly || NCStream::isCuttingMovement(fragment.movement))) {
        expandBox(box, model, *toFrame, fragment, fragment.entities);
      }
    }
  }
  return box;
}

}  // namespace

PositionContext NCToolpath::findClosestEntity(const Line& viewRay, double tolerance, BackplotMode mode,
                                              bool includeInterpolated, bool* abort) const {
  TARN_CHECK(mode == BACKPLOT_NONE || viewRay.isProper(), "viewRay.isProper()");
  return viewRay.isProper() ? pick(*this, RayPicker(viewRay, tolerance), mode, includeInterpolated, abort)
                            : PositionContext();
}

PositionContext NCToolpath::findClosestEntity(const Region& region, const Matrix4x4& view, const Vector2D& point,
                                              double tolerance, BackplotMode mode, bool includeInterpolated,
                                              bool* abort) const {
  const bool hasArea = region.getArea() > 0;
  // Normalized coordinates span 2 across the region, so a tolerance of 5 in a region 1000 wide
  // becomes 0.01. Without an area, point and tolerance are taken to be in those coordinates
  // already.
  const ScreenPicker picker(view, hasArea ? region.getNormalized(point) : point,
                            static_cast<float>(hasArea ? 2 * tolerance / region.getDimension().x : tolerance));
  return pick(*this, picker, mode, includeInterpolated, abort);
}

BoundingBox3D NCToolpath::getBoundingBox(const Matrix4x4& frame, unsigned sectionId, bool cuttingOnly) const {
  return getBoxInFrame(*this, frame, cuttingOnly, [&](const Fragment& fragment) {
    // An id without a section matches nothing and leaves the box untouched.
    return sectionId < sections.size() && fragment.sectionId == sectionId;
  });
}

BoundingBox3D NCToolpath::getBoundingBox(const Matrix4x4& frame, bool cuttingOnly) const {
  return getBoxInFrame(*this, frame, cuttingOnly, [](const Fragment&) { return true; });
}

// Covers the whole move that the entity belongs to, with both ends. For a point inside an arc from
// 4 to 8 that makes 8 + 1 - 4 = 5 entities. Unlike the frame of getBoundingBox, the transform is
// applied as given and not inverted.
BoundingBox3D NCToolpath::getEntityBox(const Matrix4x4& globalTransform, const Fragment& fragment,
                                       unsigned fragmentEntityId) const {
  const std::span<const Entity> entities = fragment.entities;
  TARN_ASSERT(fragmentEntityId < entities.size());
  BoundingBox3D result;
  if (fragmentEntityId < entities.size()) {
    const unsigned first = fragment.findInterpolatedStart(fragmentEntityId);
    const unsigned last = fragment.findInterpolatedEnd(fragmentEntityId);
    expandBox(result, *this, globalTransform, fragment, entities.subspan(first, last + 1 - first));
  }
  return result;
}

}  // namespace Tarn
