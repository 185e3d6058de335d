#pragma once

#include <tarn/nc/stream/FilterNCStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/utils/math/Matrix3x3.h>

#include <vector>

namespace Tarn {

/// The base of a filter that gives each section a new work frame. It writes what follows in that frame: every kind of
/// move, every point parameter and, inside a group, the direction "nominalI", "nominalJ", "nominalK".
///
/// The components of that direction are held back until all three have come. A NURBS without control points is refused,
/// and so is a move whose points are finite but would not be in the new frame. The stock and the tagged frames pass
/// unchanged.
class TARN_API ReframingNCStream : public NCMoveStream<FilterNCStream> {
 public:
  using FilterNCStream::onParameter;

  bool onParameter(const char* name, const Point3D& value) override;
  bool onParameter(const char* name, double value) override;
  bool onGroup(const char* uri) override;
  bool onGroupEnd() override;
  /// Programs are mostly lines, so these take a short cut past `onMove`.
  bool onLinear(const Vector3D& end, double feedrate, unsigned flags) override;

 protected:
  ReframingNCStream(SafePointer<NCStream> next, bool mirroring) : NCMoveStream(next), m_mirroring(mirroring) {}

  /// The right-handed plane with the X and Z axes of `axes`.
  static Matrix3x3 getRightHanded(const Matrix3x3& axes);

  bool onMove(const NCMove& move) override;

  /// From the old work coordinates to the new.
  Matrix3x3 m_toNewFrame;
  /// Whether arcs change their sense.
  bool m_mirroring;
  /// Added along the tool axis of a five-axis move, and along Z to any other point.
  double m_axialOffset = 0;

 private:
  Vector3D transformPoint(const Vector3D& point, const Vector3D& toolAxis) const;
  /// Answers whether the parameter is a component of the nominal direction.
  bool collectNominal(Message name, double value);
  bool sendNominalIfComplete();

  std::vector<Vector3D> m_controlPoints;
  bool m_inGroup = false;
  Vector3D m_nominal = Vector3D::getNaN();
};

}  // namespace Tarn
