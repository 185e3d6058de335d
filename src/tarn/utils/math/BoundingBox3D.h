#pragma once

#include <tarn/utils/math/Vector3D.h>

#include <algorithm>

namespace Tarn {

/// The smallest axis-parallel box around some points. The default box is empty and reads as zeros.
class BoundingBox3D {
 public:
  constexpr BoundingBox3D() = default;
  /// From any two opposite corners.
  constexpr BoundingBox3D(const Vector3D& a, const Vector3D& b) : m_lower(a), m_upper(a), m_empty(false) {
    expandTo(b);
  }

  constexpr bool isEmpty() const { return m_empty; }
  constexpr const Vector3D& getLower() const { return m_lower; }
  constexpr const Vector3D& getUpper() const { return m_upper; }
  constexpr Vector3D getDimension() const { return m_upper - m_lower; }

  /// Corner 0 to 7: bits 0, 1 and 2 choose the upper x, y and z.
  constexpr Vector3D getCorner(unsigned i) const {
    return {(i & 1 ? m_upper : m_lower).x, (i & 2 ? m_upper : m_lower).y, (i & 4 ? m_upper : m_lower).z};
  }

  constexpr void expandTo(const Vector3D& p) {
    m_lower = m_empty ? p : Vector3D(std::min(m_lower.x, p.x), std::min(m_lower.y, p.y), std::min(m_lower.z, p.z));
    m_upper = m_empty ? p : Vector3D(std::max(m_upper.x, p.x), std::max(m_upper.y, p.y), std::max(m_upper.z, p.z));
    m_empty = false;
  }

  /// An empty box adds nothing.
  constexpr void expandTo(const BoundingBox3D& box) {
    if (!box.m_empty) {
      expandTo(box.m_lower);
      expandTo(box.m_upper);
    }
  }

  constexpr bool operator==(const BoundingBox3D&) const = default;

 private:
  Vector3D m_lower;
  Vector3D m_upper;
  bool m_empty = true;
};

}  // namespace Tarn
