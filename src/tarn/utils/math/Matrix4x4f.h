#pragma once

#include <tarn/utils/math/Matrix4x4.h>

namespace Tarn {

/// A projection onto the screen, computed in single precision as graphics hardware does.
class Matrix4x4f {
 public:
  constexpr explicit Matrix4x4f(const Matrix4x4& m = {}) {
    for (std::size_t row = 0; row < 4; ++row) {
      for (std::size_t column = 0; column < 4; ++column) {
        m_rows[row][column] = static_cast<float>(m[row][column]);
      }
    }
  }

  /// The homogeneous coordinate of the mapped position. Under a perspective it changes its sign at the eye.
  constexpr float getW(const Vector3D& p) const { return apply(3, p); }

  /// The x and y of the mapped position, divided by its w. Not finite where w is 0.
  constexpr Vector2D getTransformed2D(const Vector3D& p) const {
    const float w = getW(p);
    return {apply(0, p) / w, apply(1, p) / w};
  }

 private:
  constexpr float apply(std::size_t row, const Vector3D& p) const {
    const auto& r = m_rows[row];
    return r[0] * static_cast<float>(p.x) + r[1] * static_cast<float>(p.y) + r[2] * static_cast<float>(p.z) + r[3];
  }

  std::array<std::array<float, 4>, 4> m_rows{};
};

}  // namespace Tarn
