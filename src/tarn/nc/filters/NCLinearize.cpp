#include <tarn/nc/filters/NCLinearize.h>
#include <tarn/nc/filters/detail/Moves.h>

namespace Tarn {

bool NCLinearize::onSection() {
  m_position = {};
  return next().onSection();
}

bool NCLinearize::onMove(const NCMove& move) {
  if (move.isCircular() && !move.isExtrusion()) {
    return onHelix(move.getHelix(m_position), move.end, move.feedrate, move.flags);
  }
  if (move.hasEnd()) {
    m_position = move.end;
  }
  return move.sendTo(next());
}

bool NCLinearize::onHelix(const Helix& helix, const Vector3D& end, double feedrate, unsigned flags) {
  const auto lineTo = [&](const Vector3D& point, bool first, bool last) {
    return next().onLinear(point, feedrate, Moves::getInterpolatedFlags(flags, first, last));
  };
  if (!Moves::forEachChord(helix, end, m_tolerance, lineTo)) {
    return false;
  }
  m_position = end;
  return true;
}

}  // namespace Tarn
