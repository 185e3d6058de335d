// What an outline sweeps, and how much room it leaves beside its lowest corner.

#include <tarn/nc/tool/detail/ArcSpan.h>
#include <tarn/nc/tool/profile/ToolProfile.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Line2D.h>

#include <algorithm>

namespace Tarn {
namespace {

using Math::EPSILON;

/// Walks up an outline. The shadow follows it while it widens, and waits at the widest radius while it does not.
class ShadowBuilder {
 public:
  explicit ShadowBuilder(const ToolProfile& outline) {
    m_shadow.reserve(outline.size());
    m_shadow.push_back(outline.front());
  }

  void addLine(const Vector2D& start, const ToolProfileEntity& line) {
    if (m_following) {
      m_following = line.end.x >= start.x;
      if (m_following) {
        m_shadow.push_back(line);
      }
    } else if (line.end.x > getRadius()) {
      riseTo(Line2D(start, line.end).getY(getRadius()));
      m_shadow.appendLineTo(line.end);
      m_following = true;
    }
  }

  void addArc(const Vector2D& start, const ToolProfileEntity& arc) {
    const Vector2D outwards(arc.getRadius(), 0);
    const bool turnsInwards = ArcSpan(start, arc).arcContainsDirection(outwards);
    const Vector2D widest = turnsInwards ? arc.center + outwards : arc.end;
    const bool emerges = widest.x > getRadius() + EPSILON;
    if (emerges) {
      riseTo(getEmergingHeight(start, arc));
      m_shadow.appendArcTo(widest, arc.center, arc.ccw);
    }
    m_following = emerges && !turnsInwards;
  }

  ToolProfile finish(double top) {
    riseTo(top);
    return std::move(m_shadow);
  }

 private:
  double getRadius() const { return m_shadow.back().end.x; }

  void riseTo(double y) {
    if (y > m_shadow.back().end.y + EPSILON) {
      m_shadow.appendLineTo({getRadius(), y});
    }
  }

  /// Where an arc crosses the shadow's radius outwards: below its centre if it runs counter-clockwise, else above.
  double getEmergingHeight(const Vector2D& start, const ToolProfileEntity& arc) const {
    // A start on that radius gives the height exactly, where a root near a tangent would lose half its digits.
    const double height = Math::isZero(start.x - getRadius())
                              ? std::abs(start.y - arc.center.y)
                              : getHalfChord(arc.getRadius(), getRadius() - arc.center.x);
    return arc.center.y + (arc.ccw ? -height : height);
  }

  /// Half the chord of a circle at a distance from its centre; 0 beyond it.
  static double getHalfChord(double radius, double distance) {
    const double squares = Math::square(radius) - Math::square(distance);
    if (std::isfinite(squares)) {
      return std::sqrt(std::max(squares, 0.0));
    }
    // The squares of a huge size overflow, where the chord does not.
    const double ratio = std::min(std::abs(distance) / radius, 1.0);
    return radius * std::sqrt((1 - ratio) * (1 + ratio));
  }

  ToolProfile m_shadow;
  bool m_following = false;
};

ToolProfile::Corner getCorner(const ToolProfileEntity& entity) {
  return {entity.arc ? entity.center : entity.end, entity.getRadius()};
}

std::size_t findLowestCorner(const ToolProfile& profile) {
  std::size_t lowest = 0;
  double bottom = profile.front().end.y;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const ToolProfileEntity& entity = profile[i];
    const bool sags = entity.arc && ArcSpan(getEntityStart(profile, i), entity).arcContainsDirection({0, -1});
    const double y = sags ? std::min(entity.end.y, entity.center.y - entity.getRadius()) : entity.end.y;
    if (y < bottom) {
      bottom = y;
      lowest = i;
    }
  }
  const bool endsFlat = !profile[lowest].arc && Math::isZero(getEntityStart(profile, lowest).y - bottom);
  return !endsFlat ? lowest : (lowest == 0 ? profile.size() : lowest) - 1;
}

/// The slope of the line that passes under `corner` and then under `other`, touching both. A right angle where no such
/// line rises to the right.
double getSlopeUnder(const ToolProfile::Corner& corner, const ToolProfile::Corner& other) {
  // The arc sine loses half its digits where one touches the other.
  constexpr double LEVEL = -1e-6;
  const Vector2D way = other.point - corner.point;
  const double distance = way.getModulus();
  const double growth = other.radius - corner.radius;
  if (distance < EPSILON || std::abs(growth) > distance + EPSILON) {
    return Math::HALF_PI;
  }
  const double slope = std::atan2(way.y, way.x) - std::asin(std::clamp(growth / distance, -1.0, 1.0));
  return slope > LEVEL ? std::clamp(slope, 0.0, Math::HALF_PI) : Math::HALF_PI;
}

double getHorizontalClearance(const ToolProfile& profile, const ToolProfile::Corner& corner) {
  double clearance = Math::HALF_PI;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const ToolProfileEntity& entity = profile[i];
    clearance = std::min(clearance, getSlopeUnder(corner, {entity.end, 0}));
    if (entity.arc) {
      const double slope = getSlopeUnder(corner, getCorner(entity));
      // Looking a little ahead finds an arc that starts at the corner and only touches the slope there.
      const Vector2D touch = Vector2D::getPolar(slope - Math::HALF_PI + (entity.ccw ? 1e-6 : -1e-6));
      if (ArcSpan(getEntityStart(profile, i), entity).arcContainsDirection(touch)) {
        clearance = std::min(clearance, slope);
      }
    }
  }
  return clearance;
}

double getVerticalClearance(const ToolProfile& profile, const Vector2D& corner) {
  double leftmost = 0;
  for (const ToolProfileEntity& entity : profile) {
    const Vector2D way = entity.end - corner;
    if (way.y >= 0 && way.isProper()) {
      leftmost = std::max(leftmost, std::atan2(way.y, way.x));
    }
  }
  return Math::HALF_PI - leftmost;
}

}  // namespace

ToolProfile ToolProfile::getShadowProfile() const {
  if (empty()) {
    return {};
  }
  ShadowBuilder builder(*this);
  for (auto entity = begin() + 1; entity != end(); ++entity) {
    if (entity->arc) {
      builder.addArc(entity[-1].end, *entity);
    } else {
      builder.addLine(entity[-1].end, *entity);
    }
  }
  return builder.finish(back().end.y);
}

ToolProfile::Corner ToolProfile::getProfileCorner(const Vector2D& p) const {
  const auto nearest = std::ranges::min_element(*this, {}, [&](const ToolProfileEntity& entity) {
    return std::pair(!entity.arc, (getCorner(entity).point - p).getSquareModulus());
  });
  return nearest == end() ? Corner() : getCorner(*nearest);
}

ToolProfile::Clearance ToolProfile::getProfileCornerAndClearance(Approach) const {
  if (empty() || (size() == 1 && !front().arc)) {
    return {};
  }
  const ToolProfileEntity& lowest = (*this)[findLowestCorner(*this)];
  return {lowest.getRadius(), lowest.arc ? 0 : getVerticalClearance(*this, lowest.end),
          size() == 1 ? Math::HALF_PI : getHorizontalClearance(*this, getCorner(lowest))};
}

}  // namespace Tarn
