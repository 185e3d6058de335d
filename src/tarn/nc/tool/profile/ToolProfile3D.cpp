#include <tarn/nc/tool/detail/Chords.h>
#include <tarn/nc/tool/profile/ToolProfile3D.h>
#include <tarn/utils/diagnostics/Contract.h>

#include <algorithm>
#include <ostream>

namespace Tarn {
namespace {

using Entity = ToolProfile3D::Entity;
using Math::EPSILON;

constexpr const char* NOT_COPLANAR = "All points must be coplanar.";

const Point3D& getEnd(const Entity& entity) {
  return std::visit([](const auto& lineOrArc) -> const Point3D& { return lineOrArc.end; }, entity);
}

const ToolProfile3DArc* getArc(const Entity& entity) { return std::get_if<ToolProfile3DArc>(&entity); }

/// The first entity starts at the end of the last.
const Point3D& getStart(const std::vector<Entity>& entities, std::size_t i) {
  return getEnd(i == 0 ? entities.back() : entities[i - 1]);
}

bool isSame(const Entity& a, const Entity& b) {
  const ToolProfile3DArc* first = getArc(a);
  const ToolProfile3DArc* second = getArc(b);
  return a.index() == b.index() && Point3D::coincident(getEnd(a), getEnd(b)) &&
         (!first || (Point3D::coincident(first->center, second->center) &&
                     Vector3D::getAngle(first->normal, second->normal) < EPSILON));
}

bool isAccepted(const char* fault) {
  TARN_CHECK(!fault, fault);
  return !fault;
}

/// How far an arc turns from its start until it points along `direction`, in (0, 2π].
double getSweepTo(const Point3D& start, const ToolProfile3DArc& arc, const Vector3D& direction) {
  Radian sweep(Vector3D::getAngleAround(start - arc.center, direction, arc.normal));
  ToolProfile3D::normaliseAngle(sweep);
  return sweep.get();
}

Point3D getArcExtent(const Point3D& start, const ToolProfile3DArc& arc, const Vector3D& direction) {
  const Vector3D inPlane = direction.getAcross(arc.normal.getNormalized()).getNormalized();
  const Point3D bulge = arc.center + inPlane * (arc.end - arc.center).getModulus();
  if (getSweepTo(start, arc, inPlane) <= getSweepTo(start, arc, arc.end - arc.center)) {
    return bulge;
  }
  return (start - bulge).getSquareModulus() < (arc.end - bulge).getSquareModulus() ? start : arc.end;
}

}  // namespace

ToolProfile3D::ToolProfile3D(std::vector<Entity> entities) : m_entities(std::move(entities)) {
  const bool valid = isAccepted(validate());
  TARN_CHECK(valid, "Invalid 3D tool profile");
}

ToolProfile3D ToolProfile3D::from2D(const ToolProfile& outline) {
  ToolProfile3D profile;
  profile.m_entities.reserve(outline.size());
  for (const ToolProfileEntity& entity : outline) {
    const Point3D end(entity.end.x, entity.end.y, 0);
    const Point3D center(entity.center.x, entity.center.y, 0);
    profile.m_entities.push_back(entity.arc ? Entity(ToolProfile3DArc{end, center, {0, 0, entity.ccw ? 1.0 : -1.0}})
                                            : Entity(ToolProfile3DLine{end}));
  }
  // Sizes beyond the precision of a double, which a tool may hold, can give arcs that do not keep their radius.
  const bool valid = profile.validate() == nullptr;
  TARN_ENSURES(!valid || Vector3D::areParallel(profile.getNormal(), Vector3D::Z));
  return profile;
}

ToolProfile ToolProfile3D::getProfile2D(const Frame& frame) const {
  TARN_EXPECTS(m_entities.empty() || Vector3D::areParallel(m_profileNormal, frame.zAxis()));
  const Transform3D intoFrame = activeTransform3D(frame, IdentityTag());
  const auto project = [&](const Point3D& point) { return intoFrame.transformPoint(point.getAsVector()).getXY(); };
  ToolProfile profile;
  for (const Entity& entity : m_entities) {
    if (const ToolProfile3DArc* arc = getArc(entity)) {
      profile.appendArcTo(project(arc->end), project(arc->center), Vector3D::dot(arc->normal, frame.zAxis()) > 0);
    } else {
      profile.appendLineTo(project(getEnd(entity)));
    }
  }
  return profile;
}

bool ToolProfile3D::appendLineTo(const Point3D& end) { return isAccepted(append(ToolProfile3DLine{end})); }

bool ToolProfile3D::appendArcTo(const Point3D& end, const Point3D& center, const Vector3D& normal) {
  return isAccepted(append(ToolProfile3DArc{end, center, normal}));
}

const char* ToolProfile3D::append(const Entity& entity) {
  m_entities.push_back(entity);
  const char* fault = m_search ? validateEntity(m_entities.size() - 1, *m_search) : validate();
  if (fault) {
    m_entities.pop_back();
  } else {
    m_profileNormal = m_search->normal.getNormalized();
  }
  return fault;
}

const char* ToolProfile3D::validate() {
  PlaneSearch search;
  for (std::size_t i = 0; i < m_entities.size(); ++i) {
    if (const char* fault = validateEntity(i, search)) {
      return fault;
    }
  }
  m_search = search;
  m_profileNormal = search.normal.getNormalized();
  return nullptr;
}

const char* ToolProfile3D::validateEntity(std::size_t index, PlaneSearch& search) const {
  const ToolProfile3DArc* arc = getArc(m_entities[index]);
  if (index == 0) {
    return arc ? "First profile entity must be a line." : nullptr;
  }
  const Point3D& first = getEnd(m_entities.front());
  const Point3D& start = getStart(m_entities, index);
  const Point3D& end = getEnd(m_entities[index]);
  const Vector3D way = end - (Point3D::coincident(end, first) ? start : first);
  return arc ? search.addArc(way, start, *arc) : search.addLine(way);
}

const char* ToolProfile3D::PlaneSearch::addLine(const Vector3D& way) {
  if (Vector3D::areParallel(chord, way)) {
    chord = way == Vector3D::O ? chord : way;
  } else if (normal == Vector3D::O) {
    normal = Vector3D::cross(chord, way);
  } else if (!Vector3D::areParallel(Vector3D::cross(chord, way), normal, 1e-6)) {
    return NOT_COPLANAR;
  }
  return nullptr;
}

const char* ToolProfile3D::PlaneSearch::addArc(const Vector3D& way, const Point3D& start, const ToolProfile3DArc& arc) {
  // The squares of a large radius carry rounding in proportion to their size.
  const double startSquare = (start - arc.center).getSquareModulus();
  if (!(std::abs(startSquare - (arc.end - arc.center).getSquareModulus()) <= EPSILON * std::max(1.0, startSquare))) {
    return "Invalid arc.";
  }
  if (Vector3D::areParallel(chord, way)) {
    normal = normal == Vector3D::O ? arc.normal : normal;
  } else if (!Vector3D::areParallel(Vector3D::cross(chord, way), normal)) {
    return NOT_COPLANAR;
  } else if (!Vector3D::areParallel(arc.normal, normal)) {
    return "All arcs must be coplanar";
  }
  return addLine(way);
}

Plane ToolProfile3D::plane() const {
  return {m_profileNormal, empty() ? Vector3D::O : getEnd(m_entities.front()).getAsVector()};
}

bool ToolProfile3D::operator==(const ToolProfile3D& other) const {
  return this == &other || std::ranges::equal(m_entities, other.m_entities, isSame);
}

void ToolProfile3D::transformProfile(const Transform3D& transform) {
  // In a mirror an arc turns the other way about the image of its normal.
  const double sense = transform.isOrientationReversing() ? -1 : 1;
  for (Entity& entity : m_entities) {
    const Point3D end = transform.transformPoint(getEnd(entity));
    if (const ToolProfile3DArc* arc = getArc(entity)) {
      entity = ToolProfile3DArc{end, transform.transformPoint(arc->center),
                                transform.transformDirection(arc->normal) * sense};
    } else {
      entity = ToolProfile3DLine{end};
    }
  }
  m_profileNormal = transform.transformDirection(m_profileNormal);
  m_search.reset();
}

ToolProfile3D ToolProfile3D::linearize(double tolerance) const {
  ToolProfile3D result;
  // The first short chords would fix the plane too poorly for the later points to pass.
  result.m_search = PlaneSearch{{}, m_profileNormal};
  for (std::size_t i = 0; i < m_entities.size(); ++i) {
    if (const ToolProfile3DArc* arc = getArc(m_entities[i])) {
      const Point3D& start = getStart(m_entities, i);
      const double sweep = getSweepTo(start, *arc, arc->end - arc->center);
      const double length = sweep * (arc->end - arc->center).getModulus();
      const unsigned count = Chords::limitCount(std::ceil(length / (2 * Chords::limitTolerance(tolerance))));
      for (unsigned k = 1; k < count; ++k) {
        const Angle angle = Angle::fromRadians(sweep * k / count);
        result.append(
            ToolProfile3DLine{Transform3D::getRotation(arc->center, arc->normal, angle).transformPoint(start)});
      }
    }
    result.append(ToolProfile3DLine{getEnd(m_entities[i])});
  }
  return result;
}

Point3D ToolProfile3D::getProfileExtent(const Vector3D& direction, const std::optional<Point3D>& reference) const {
  TARN_CHECK(Math::isZero(direction.getSquareModulus() - 1), "EXPECTS:direction.isNormalized()");
  TARN_CHECK(!empty(), "Should be able to get value?");
  if (empty()) {
    return {};
  }
  if (!reference && m_profileNormal.isProper() && Vector3D::getAngle(direction, m_profileNormal) < EPSILON) {
    return getEnd(m_entities.front());
  }

  Point3D best = getStart(m_entities, 0);
  const auto consider = [&](const Point3D& candidate) {
    const double gain = Vector3D::dot(candidate - best, direction);
    if (gain > EPSILON || (gain >= -EPSILON && reference &&
                           (candidate - *reference).getModulus() < (best - *reference).getModulus() - EPSILON)) {
      best = candidate;
    }
  };
  for (std::size_t i = 0; i < m_entities.size(); ++i) {
    const ToolProfile3DArc* arc = getArc(m_entities[i]);
    if (!arc) {
      consider(getStart(m_entities, i));
      consider(getEnd(m_entities[i]));
    } else if (!Vector3D::areParallel(arc->normal, direction)) {
      consider(getArcExtent(getStart(m_entities, i), *arc, direction));
    } else if (Vector3D::dot(arc->end - best, direction) > 0) {
      best = arc->end;
    }
  }
  return best;
}

void ToolProfile3D::debugDump(std::ostream& out) const {
  for (const Entity& entity : linearize(0.1)) {
    const Point3D& point = getEnd(entity);
    out << point.x << ',' << point.y << ',' << point.z << '\n';
  }
}

void ToolProfile3D::normaliseAngle(Radian& angle) {
  if (angle.get() <= 0) {
    const double wrapped = Math::wrapAngle(angle.get());
    angle = Radian(wrapped > 0 ? wrapped : Math::TWO_PI);
  }
}

}  // namespace Tarn
