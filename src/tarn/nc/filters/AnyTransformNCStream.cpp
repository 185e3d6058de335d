/*
 * Applies the transform to the work frame of each context and derives how work coordinates and arc
 * sense must follow.
 */
#include <tarn/nc/filters/AnyTransformNCStream.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

void AnyTransformNCStream::setDesiredOrientation(const Matrix3x3& orientation) {
  TARN_EXPECTS(orientation.getDeterminant() > 0);
  m_desiredOrientation = orientation;
}

bool AnyTransformNCStream::onContext(const NCContext& context) {
  const Matrix3x3 axes = m_transform.getRotation() * context.getPlane();
  NCContext moved = context;
  moved.setOrigin(m_transform * context.getOrigin());
  moved.setPlane(m_desiredOrientation.value_or(getRightHanded(axes)));
  // Old work coordinates go to global space by `axes`, then into the new frame by its transposed,
  // hence inverse, rotation.
  m_toNewFrame = moved.getPlane().getTranspose() * axes;
  m_mirroring = axes.getDeterminant() < 0;
  return next().onContext(moved);
}

}  // namespace Tarn
