#pragma once

#include <tarn/utils/math/Vector3D.h>

namespace Tarn {

/// A home position and a clearance height, both zero.
class NCConfiguration {
 public:
  const Vector3D& getHome() const { return m_home; }
  double getClearanceHeight() const { return m_clearanceHeight; }

 private:
  Vector3D m_home;
  double m_clearanceHeight = 0;
};

}  // namespace Tarn
