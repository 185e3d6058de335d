#pragma once

#include <tarn/utils/math/Matrix3x3.h>
#include <tarn/utils/math/Range.h>

namespace Tarn {

/// The kinematics of a machine with rotary axes: where its linear axes must go to bring the tool to a point of the
/// part.
///
/// Angles are the three components A, B and C of a vector, in degrees.
class TARN_API NCTransform5D {
 public:
  struct State {
    bool valid = true;
    /// Of the machine's linear axes.
    Vector3D position;
    Vector3D direction;
    /// How the table axes have turned the part.
    Matrix3x3 orientation;
  };

  virtual ~NCTransform5D() = default;

  double getToolLength() const { return m_toolLength; }
  void setToolLength(double length);
  /// Kept for the caller; the kinematics do not use it.
  const Vector3D& getMachineOrigin() const { return m_machineOrigin; }
  void setMachineOrigin(const Vector3D& origin);
  /// The offset of the work coordinate system.
  const Vector3D& getWCS() const { return m_wcs; }
  void setWCS(const Vector3D& offset);

  /// The travel of each axis. Only `isValid` looks at it.
  const Range<double>& getXAxisWorkRange() const { return m_linearRanges[0]; }
  void setXAxisWorkRange(const Range<double>& range) { m_linearRanges[0] = range; }
  const Range<double>& getYAxisWorkRange() const { return m_linearRanges[1]; }
  void setYAxisWorkRange(const Range<double>& range) { m_linearRanges[1] = range; }
  const Range<double>& getZAxisWorkRange() const { return m_linearRanges[2]; }
  void setZAxisWorkRange(const Range<double>& range) { m_linearRanges[2] = range; }
  const Range<double>& getAAxisWorkRange() const { return m_rotaryRanges[0]; }
  void setAAxisWorkRange(const Range<double>& range) { m_rotaryRanges[0] = range; }
  const Range<double>& getBAxisWorkRange() const { return m_rotaryRanges[1]; }
  void setBAxisWorkRange(const Range<double>& range) { m_rotaryRanges[1] = range; }
  const Range<double>& getCAxisWorkRange() const { return m_rotaryRanges[2]; }
  void setCAxisWorkRange(const Range<double>& range) { m_rotaryRanges[2] = range; }

 protected:
  /// Called when the tool length, the machine origin or the WCS has been set.
  virtual void update() {}

 public:
  virtual bool is6DConfiguration() const { return false; }

  /// Whether all six axes are within their travel, limits included.
  virtual bool isValid(const Vector3D& position, const Vector3D& angles) const;

  /// From a machine position to the tool's position in the part.
  virtual Vector3D getPosition(const Vector3D& position, const Vector3D& angles) const = 0;

  /// From the tool's position in the part to the machine. Unless overridden, the previous state plays no role.
  virtual State transform(const Vector3D& position, const Vector3D& angles, const State& previous) const;
  virtual State transform(const Vector3D& position, const Vector3D& angles) const = 0;

  /// The direction of the tool.
  virtual Vector3D getDirection(const Vector3D& angles) const;

 private:
  static constexpr Range<double> LINEAR_TRAVEL{-100000, 100000};
  static constexpr Range<double> ROTARY_TRAVEL{-180, 180};

  double m_toolLength = 0;
  Vector3D m_machineOrigin;
  Vector3D m_wcs;
  std::array<Range<double>, 3> m_linearRanges{LINEAR_TRAVEL, LINEAR_TRAVEL, LINEAR_TRAVEL};
  std::array<Range<double>, 3> m_rotaryRanges{ROTARY_TRAVEL, ROTARY_TRAVEL, ROTARY_TRAVEL};
};

}  // namespace Tarn
