/*
 * Gives the filter tests short names for movements and axes, a point by radius and angle, and
 * Recorded, which joins a filter to the recorder of its output.
 */
#pragma once

#include "support/Geometry.h"
#include "support/PathDistance.h"
#include "support/Reports.h"
#include "support/ToolpathRecorder.h"

namespace Tarn::Testing {

using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr auto RAPID = NCStream::MOVEMENT_RAPID;
inline constexpr auto CUTTING = NCStream::MOVEMENT_CUTTING;
inline constexpr Vector3D O, X = Vector3D::X, Y = Vector3D::Y, Z = Vector3D::Z;

inline Vector3D polar(double radius, double angle, double z = 0) {
  return Vector3D::getFromVector(Vector2D::getPolar(radius, angle), z);
}

/// A filter with a recorder behind it.
template <typename Filter>
struct Recorded : Filter {
  // The base exists before `out`, so it starts with no stream.
  explicit Recorded(const auto&... arguments) : Filter(nullptr, arguments...) { this->setStream(&out); }
  Recorded(const Recorded&) = delete;

  ToolpathRecorder out;
};

}  // namespace Tarn::Testing
