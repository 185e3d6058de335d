#pragma once

#include <tarn/utils/math/Vector3D.h>

#include <vector>

namespace Tarn {

/// The points of a contour in space, in order.
using Boundary3D = std::vector<Point3D>;

}  // namespace Tarn
