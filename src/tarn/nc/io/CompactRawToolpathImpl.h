#pragma once

#include <tarn/nc/stream/NamespaceRoots.h>
#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// The name of the compact raw toolpath format, and its vectors as a file holds them.
class CompactRawToolpathImpl {
 public:
  struct Vector {
    float x, y, z;
  };
  struct RawVector2D {
    float x, y;
  };

  static constexpr const char* getUri() { return TARN_PRIMARY_ROOT "nc/format/compact-raw-toolpath"; }

  static constexpr Vector toVector(const Vector3D& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  }
  static constexpr Vector toVector(const Point3D& p) { return toVector(p.getAsVector()); }
  static constexpr RawVector2D toVector2D(const Vector2D& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
  }
};

}  // namespace Tarn
