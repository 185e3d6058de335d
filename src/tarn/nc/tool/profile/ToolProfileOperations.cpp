// Moving and rebuilding an outline.

#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Circle2D.h>
#include <tarn/utils/math/Line2D.h>
#include <tarn/utils/math/Transform2D.h>

#include <algorithm>

namespace Tarn {
namespace {

// Moves, repeats, reverses and rounds an outline in place. An entity holds its end and, for an
// arc, a centre and a direction; it starts where the entity before it ends. Moving an outline thus
// means mapping points, which mapPoints does, with a Sense that tells it to flip arcs in a mirror.
// Reversing arcs and rounding corners build a new list from the old one instead.
enum class Sense { KEPT, REVERSED };

void mapPoints(ToolProfile& profile, Sense sense, const auto& map) {
  for (ToolProfileEntity& entity : profile) {
    entity.end = map(entity.end);
    if (entity.arc) {
      entity.center = map(entity.center);
      // Lines keep their flag even in a mirror, and roundProfile asserts that it is true for them.
      entity.ccw = entity.ccw != (sense == Sense::REVERSED);
    }
  }
}

// The fillet touches each leg at the foot of the perpendicular from its centre. For (0, 0), (10,
// 0), (10, 10) and radius 2 the centre is (8, 2), so a line runs to (8, 0) and an arc to (10, 2).
void appendRoundedCorner(ToolProfile& profile, const Vector2D& before, const Vector2D& corner, const Vector2D& after,
                         double radius) {
  const Circle2D fillet = Circle2D::getCircleByRadius2Lines(radius, before, corner, after);
  if (fillet.getRadius() > 0) {
    profile.appendLineTo(Line2D(before, corner).getProjection(fillet.getCenter()));
    profile.appendArcTo(Line2D(corner, after).getProjection(fillet.getCenter()), fillet.getCenter(), true);
  } else {
    profile.appendLineTo(corner);
  }
}

}  // namespace

void ToolProfile::mirrorXProfile() {
  mapPoints(*this, Sense::REVERSED, [](const Vector2D& p) { return Vector2D(-p.x, p.y); });
}

void ToolProfile::mirrorYProfile() {
  mapPoints(*this, Sense::REVERSED, [](const Vector2D& p) { return Vector2D(p.x, -p.y); });
}

void ToolProfile::offsetProfile(const Vector2D& v) {
  if (v != Vector2D()) {
    mapPoints(*this, Sense::KEPT, [&](const Vector2D& p) { return p + v; });
  }
}

void ToolProfile::rotateProfile(double angle) {
  if (angle != 0) {
    const Vector2D::M2 rotation(angle);
    mapPoints(*this, Sense::KEPT, [&](const Vector2D& p) { return p.getRotation(rotation); });
  }
}

void ToolProfile::scaleProfile(double factor) {
  TARN_ASSERT(factor != 0);
  // A negative factor adds half a turn, which leaves the direction of arcs as it is.
  mapPoints(*this, Sense::KEPT, [&](const Vector2D& p) { return p * factor; });
}

void ToolProfile::transformProfile(const Transform2D& transform) {
  mapPoints(*this, transform.isOrientationReversing() ? Sense::REVERSED : Sense::KEPT,
            [&](const Vector2D& p) { return transform.transformPoint(p); });
}

void ToolProfile::copyRotateProfile(const_iterator first, const_iterator last, double angle, unsigned count) {
  if (first == last) {
    return;
  }
  // The run may be a part of this profile, which is about to grow.
  const ToolProfile run(first, last);
  reserve(size() + run.size() * count);
  ToolProfile copy;
  for (unsigned k = 0; k < count; ++k) {
    // Turning the original run each time keeps rounding errors from adding up.
    copy = run;
    copy.rotateProfile((k + 1) * angle);
    insert(end(), copy.begin(), copy.end());
  }
}

void ToolProfile::patternProfile(unsigned n) {
  TARN_ASSERT(size() > 1);
  if (size() < 2 || n == 0) {
    return;
  }
  // The first entity only gives the start point and is not repeated. With 3 entities and n = 6,
  // five copies of the last two, 60 degrees apart, make 13.
  copyRotateProfile(begin() + 1, end(), Math::TWO_PI / n, n - 1);
  // Tabulated edge lengths have seven digits, and a tool may hold any sizes: the outline is closed whatever the
  // gap.
  back().end = front().end;
}

void ToolProfile::reverseProfile() {
  // Bare points can be listed backwards, but an arc's centre and direction belong to the stretch
  // before its end and must move to the other end of it.
  if (size() < 2 || !isNonLinearProfile()) {
    std::reverse(begin(), end());
    return;
  }
  ToolProfile reversed;
  reversed.reserve(size());
  reversed.appendLineTo(back().end);
  for (std::size_t i = size() - 1; i > 0; --i) {
    const ToolProfileEntity& entity = (*this)[i];
    const Vector2D& start = (*this)[i - 1].end;
    if (entity.arc) {
      reversed.appendArcTo(start, entity.center, !entity.ccw);
    } else if (start != entity.end) {
      reversed.push_back(ToolProfileEntity::makeLine(start));
    }
  }
  swap(reversed);
}

void ToolProfile::roundProfile(double radius) {
  if (size() < 2) {
    return;
  }
  ToolProfile original;
  swap(original);
  const std::size_t last = original.size() - 1;
  // A corner gives at most two entities. A closed square has 5 points, so 4 corners and a closing
  // line make 9.
  reserve(2 * last + 1);
  for (std::size_t i = 0; i <= last; ++i) {
    TARN_ASSERT(original[i].arc == false);
    TARN_ASSERT(original[i].ccw == true);
  }

  const bool closed = (original.front().end - original.back().end).getModulus() < Math::EPSILON;
  if (closed) {
    appendRoundedCorner(*this, original[last - 1].end, original[0].end, original[1].end, radius);
  } else {
    push_back(original.front());
  }
  for (std::size_t i = 1; i < last; ++i) {
    appendRoundedCorner(*this, original[i - 1].end, original[i].end, original[i + 1].end, radius);
  }
  if (closed) {
    appendLineTo(Vector2D(front().end));
  } else {
    push_back(original.back());
  }
}

}  // namespace Tarn
