#pragma once

#include <tarn/nc/tool/profile/ToolProfile.h>

namespace Tarn {

/// The directions that an arc passes through, seen from its centre.
///
/// The arc's ends bound a sector of at most a half turn. A short arc runs through that sector, a long one around it.
class ArcSpan {
 public:
  ArcSpan(const Vector2D& start, const ToolProfileEntity& arc)
      : m_from(start - arc.center), m_to(arc.end - arc.center), m_long(!arc.ccw) {
    if (Vector2D::cross(m_from, m_to) < 0) {
      std::swap(m_from, m_to);
      m_long = arc.ccw;
    }
  }

  bool arcContainsDirection(const Vector2D& direction) const {
    const bool fullCircle = m_from == m_to;
    const bool inSector = Vector2D::cross(m_from, direction) >= 0 && Vector2D::cross(direction, m_to) >= 0;
    return fullCircle || m_long != inSector;
  }

 private:
  Vector2D m_from;
  Vector2D m_to;
  bool m_long;
};

/// Where entity `i` starts. The first one starts at the end of the last.
inline const Vector2D& getEntityStart(const ToolProfile& profile, std::size_t i) {
  return (i == 0 ? profile.back() : profile[i - 1]).end;
}

}  // namespace Tarn
