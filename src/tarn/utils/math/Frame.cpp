#include <tarn/utils/math/Frame.h>

namespace Tarn {
namespace {

Matrix3x3 axesOf(const Frame& frame) { return {frame.xAxis(), frame.yAxis(), frame.zAxis()}; }

}  // namespace

// When z is nearly parallel to x, what is left of it across x is mostly rounding error, and that lies along x. Taking x
// out once more leaves a z that is square to x to rounding.
Frame::Frame(const Point3D& origin, const Vector3D& x, const Vector3D& z)
    : m_origin(origin), m_xAxis(x.getNormalized()), m_zAxis(z.getAcross(m_xAxis).getAcross(m_xAxis).getNormalized()) {}

std::optional<Frame> Frame::make(const Point3D& origin, const Vector3D& x, const Vector3D& z) {
  if (x.isImproper() || z.isImproper() || Vector3D::areParallel(x, z)) {
    return std::nullopt;
  }
  return Frame(origin, x, z);
}

Frame Frame::makeFromAxisAndHint(const Point3D& origin, const Vector3D& x, const Vector3D& z) {
  Frame frame;
  frame.m_origin = origin;
  frame.m_zAxis = z.getNormalized();
  const bool usable = x.isProper() && !Vector3D::areParallel(x, z);
  frame.m_xAxis = usable ? x.getAcross(frame.m_zAxis).getNormalized() : z.getPerpendicular();
  return frame;
}

Frame Frame::transformedBy(const Transform3D& transform) const {
  return {transform.transformPoint(m_origin), transform.transformDirection(m_xAxis),
          transform.transformDirection(m_zAxis)};
}

Transform3D activeTransform3D(const Frame& from, const Frame& to) {
  const Matrix3x3 rotation = axesOf(to) * axesOf(from).getTranspose();
  return Transform3D(rotation, to.origin().getAsVector() - rotation * from.origin().getAsVector());
}

}  // namespace Tarn
