#pragma once

#include <tarn/utils/math/Vector3D.h>

#include <utility>

/// Winds a linear axis onto a rotary one.
///
/// A cylindrical position is (along the axis, unwrapped arc length, radius). The cylinder's axis is Z, and the factor
/// `k` is the reciprocal of the radius at which the arc length is measured.
namespace Tarn::WrappingUtil {

/// The position in space, and the unit direction of the angle from the axis. A negative radius, which a program may
/// hold, puts the position across the axis, against that direction.
TARN_API std::pair<Vector3D, Vector3D> cylindricalToRectangular(const Vector3D& cylindricalPosition, double k);

/// The inverse, with an angle of at most a half turn either way.
TARN_API Vector3D rectangularToCylindrical(const Vector3D& position, double k);

}  // namespace Tarn::WrappingUtil
