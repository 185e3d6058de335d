#pragma once

#include <tarn/nc/filters/ReframingNCStream.h>

namespace Tarn {

/// Mirrors a program in a plane of global space, at first z = 0.
///
/// The work frame of each context, which must be right-handed, is mirrored and made right-handed again; the other
/// frames stay. So every work Y coordinate changes its sign, and every arc its sense. The side of radius compensation
/// is NOT swapped.
class TARN_API MirrorTransformNCStream : public ReframingNCStream {
 public:
  MirrorTransformNCStream() : MirrorTransformNCStream(nullptr) {}
  explicit MirrorTransformNCStream(SafePointer<NCStream> next) : ReframingNCStream(next, true) {}

  /// From the next context on. The normal must be of unit length.
  void setPlane(const Vector3D& point, const Vector3D& normal);

  bool onContext(const NCContext& context) override;

 private:
  Vector3D m_point;
  Vector3D m_normal = Vector3D::getForward();
};

}  // namespace Tarn
