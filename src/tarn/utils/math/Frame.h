#pragma once

#include <tarn/utils/math/Transform3D.h>

#include <optional>

namespace Tarn {

/// Asks for the identity where a frame is expected.
struct IdentityTag {};

/// A right-handed coordinate frame: an origin and three unit axes that are square to each other.
class TARN_API Frame {
 public:
  Frame() = default;
  Frame(IdentityTag) {}

  /// Keeps the direction of `x`, makes `z` square to it, and takes y = z × x. Empty when `x` or `z` is not proper or
  /// the two are parallel. The origin is not tested.
  static std::optional<Frame> make(const Point3D& origin, const Vector3D& x, const Vector3D& z);
  /// Keeps the direction of `z`, which must be proper, and makes `x` square to it. Where `x` is zero or parallel to
  /// `z`, any direction square to `z` stands in for it.
  static Frame makeFromAxisAndHint(const Point3D& origin, const Vector3D& x, const Vector3D& z);

  const Point3D& origin() const { return m_origin; }
  const Vector3D& xAxis() const { return m_xAxis; }
  Vector3D yAxis() const { return Vector3D::cross(m_zAxis, m_xAxis); }
  const Vector3D& zAxis() const { return m_zAxis; }

  /// Maps the origin and the X and Z axes. The result is right-handed and of unit size also under a mirror or a scale.
  Frame transformedBy(const Transform3D& transform) const;

  bool operator==(const Frame&) const = default;

 private:
  Frame(const Point3D& origin, const Vector3D& x, const Vector3D& z);

  Point3D m_origin;
  Vector3D m_xAxis = Vector3D::X;
  Vector3D m_zAxis = Vector3D::Z;
};

/// The rigid motion that carries the frame `from` onto the frame `to`.
TARN_API Transform3D activeTransform3D(const Frame& from, const Frame& to);

}  // namespace Tarn
