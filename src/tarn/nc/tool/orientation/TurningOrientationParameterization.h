#pragma once

#include <tarn/Export.h>
#include <tarn/utils/math/Angle.h>

namespace Tarn {

/// How a tool of some kind is set in the machine.
class TARN_API ToolOrientationParameterization {
 public:
  ToolOrientationParameterization() = default;
  ToolOrientationParameterization(const ToolOrientationParameterization&) = default;
  ToolOrientationParameterization& operator=(const ToolOrientationParameterization&) = default;
  virtual ~ToolOrientationParameterization();
};

/// What an operation adds to the way its turning tool is set.
struct TurningContextOrientationParameterization {
  Angle m_angle;
  bool m_mirrored = false;
};

/// How a turning tool is set in the machine. The turns are listed in the order in which they are made.
class TARN_API TurningOrientationParameterization : public ToolOrientationParameterization {
 public:
  TurningOrientationParameterization() = default;
  /// With the context's angle added to the tool angle, and mirrored if either of the two is.
  TurningOrientationParameterization(const TurningOrientationParameterization& tool,
                                     const TurningContextOrientationParameterization& context);

  // Carried for the caller.
  char m_hand = 'R';
  bool m_spindleDirection = true;

  Angle m_orientationAngle;  ///< about +X, with a half turn added
  Angle m_toolAngle;         ///< about -Y
  bool m_mirrored = false;   ///< negates x

  // These count only in a 3D orientation.
  Angle m_angleY;  ///< about +Y
  Angle m_angleX;  ///< about +X
  Angle m_angleZ;  ///< about -Z
};

}  // namespace Tarn
