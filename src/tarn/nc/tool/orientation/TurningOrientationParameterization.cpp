/*
 * Adds an operation's angle and mirroring to those of its tool.
 */
#include <tarn/nc/tool/orientation/TurningOrientationParameterization.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {

ToolOrientationParameterization::~ToolOrientationParameterization() = default;

TurningOrientationParameterization::TurningOrientationParameterization(
    const TurningOrientationParameterization& tool, const TurningContextOrientationParameterization& context)
    : TurningOrientationParameterization(tool) {
  m_toolAngle = m_toolAngle + context.m_angle;
  // Two mirrorings do not cancel out: the result is mirrored if both are.
  m_mirrored = m_mirrored || context.m_mirrored;
  // Sine and cosine of the sum must still describe a unit vector.
  TARN_ENSURES(std::abs(std::hypot(m_toolAngle.getSin(), m_toolAngle.getCos()) - 1) <= 1e-12);
}

}  // namespace Tarn
