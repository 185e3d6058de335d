#pragma once

#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// A position or direction in single precision, as graphics hardware takes it.
struct Vertex3D {
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr Vertex3D fromVector(const Vector3D& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  }
  constexpr Vector3D getAsVector() const { return {x, y, z}; }

  constexpr bool operator==(const Vertex3D&) const = default;
};

}  // namespace Tarn
