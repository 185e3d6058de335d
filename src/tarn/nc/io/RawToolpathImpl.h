#pragma once

#include <tarn/nc/stream/NamespaceRoots.h>
#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// The name of the raw toolpath format, and its vectors as a file holds them.
class RawToolpathImpl {
 public:
  struct Vector {
    double x, y, z;
  };

  static constexpr const char* getUri() { return TARN_PRIMARY_ROOT "nc/format/raw-toolpath"; }

  /// Rounds to single precision, though the format could hold more.
  static Vector toVector(const Vector3D& v) {
    // Without volatile, GCC 12 drops the rounding when it converts two numbers at once.
    const volatile float x = static_cast<float>(v.x), y = static_cast<float>(v.y), z = static_cast<float>(v.z);
    return {x, y, z};
  }
  static Vector toVector(const Point3D& p) { return toVector(p.getAsVector()); }
};

}  // namespace Tarn
