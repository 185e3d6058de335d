/*
 * Reflects the origin and axes of each context, and leaves in `m_toNewFrame` the matrix that takes
 * coordinates from the old work frame to the new one.
 */
#include <tarn/nc/filters/MirrorTransformNCStream.h>
#include <tarn/nc/values/NCContext.h>

namespace Tarn {

void MirrorTransformNCStream::setPlane(const Vector3D& point, const Vector3D& normal) {
  m_point = point;
  m_normal = normal;
}

bool MirrorTransformNCStream::onContext(const NCContext& context) {
  const auto reflect = [&](const Vector3D& v, const Vector3D& fixedPoint = {}) {
    // Directions keep the default fixed point, so `m_point` affects the origin alone. With the
    // plane z = 10, an origin at z = 4 goes to 4 - 2 * (4 - 10) = 16.
    return v - m_normal * (2 * Vector3D::dot(m_normal, v - fixedPoint));
  };
  const Matrix3x3& plane = context.getPlane();
  const Matrix3x3 axes(reflect(plane.getRight()), reflect(plane.getUp()), reflect(plane.getForward()));
  NCContext mirrored = context;
  mirrored.setOrigin(reflect(context.getOrigin(), m_point));
  mirrored.setPlane(getRightHanded(axes));
  // The transpose of orthonormal axes is their inverse, so only the change made by
  // `getRightHanded` is left.
  m_toNewFrame = axes.getTranspose() * mirrored.getPlane();
  return next().onContext(mirrored);
}

}  // namespace Tarn
