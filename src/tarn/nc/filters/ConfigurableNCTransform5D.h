#pragma once

#include <tarn/nc/filters/NCTransform5D.h>

#include <cstdint>

namespace Tarn {

/// The kinematics of a machine with up to two rotary axes, each of which turns the table or the head.
class TARN_API ConfigurableNCTransform5D : public NCTransform5D {
 public:
  struct Axis {
    /// Whether the machine has this axis.
    bool valid = false;
    /// Whether it turns the part, rather than the tool.
    bool table = false;
    Vector3D direction;
    /// Any point on the axis.
    Vector3D point;
    /// The angle that drives it: 0 for A, 1 for B, 2 for C.
    std::uint32_t coordinate = 0;

    /// Carried for the host, which gives them their meaning.
    double hostFactor = 1;
    double hostValue = 0;
    std::uint32_t hostCode = 0;
  };

  struct Configuration {
    /// Positions are those of the head's pivot. Only partly supported: a test run reports its use.
    bool pivot = false;
    /// A head that is the only axis shifts the position as `axisV`, and leaves it alone as `axisU`.
    Axis axisU;
    Axis axisV;
    /// Only `getDirection` uses it, and its direction is not normalised.
    Axis axisW;
  };

  /// Two tables: B along (0, 1, -1) through (0, 0, -155), and C along Z through the origin. The tool axis is Z.
  ConfigurableNCTransform5D();
  /// The tool axis is zero until it is set.
  explicit ConfigurableNCTransform5D(const Configuration& configuration);

  const Configuration& getConfiguration() const { return m_configuration; }
  /// Normalises the directions of a valid `axisU` and `axisV`, and lowers any coordinate above 2 to 2.
  void setConfiguration(const Configuration& configuration);

  /// The direction of the tool while all angles are zero. It is used as given.
  const Vector3D& getToolAxis() const { return m_toolAxis; }
  void setToolAxis(const Vector3D& axis);

  /// 3, 4 or 5.
  unsigned getNumberOfAxis() const { return 3u + m_configuration.axisU.valid + m_configuration.axisV.valid; }
  bool is3DConfiguration() const { return getNumberOfAxis() == 3; }

  /// The first axis gets the angle between itself and the orientation's Z axis, at most 90; the second gets the angle
  /// of the rotation that is left. This is NOT the inverse of `getDirection`.
  Vector3D getABC(const Matrix3x3& orientation) const;

  /// Undoes `transform`, except that two heads take no notice of `pivot` here.
  Vector3D getPosition(const Vector3D& position, const Vector3D& angles) const override;

  using NCTransform5D::transform;
  /// A head turns the direction before a table does.
  State transform(const Vector3D& position, const Vector3D& angles) const override;

  /// The tool axis turned by `axisU`, `axisV` and `axisW`, in that order.
  Vector3D getDirection(const Vector3D& angles) const override;

 private:
  void update() override;
  State getState(const Vector3D& position, const Vector3D& angles, bool pivot) const;

  Configuration m_configuration;
  Vector3D m_toolAxis;
  Vector3D m_scaledToolAxis;  // as long as the tool
};

}  // namespace Tarn
