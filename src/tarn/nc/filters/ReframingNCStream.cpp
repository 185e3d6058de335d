/*
 * Rewrites coordinates for a new work frame as they pass. Points are turned by `m_toNewFrame` and
 * then shifted along the tool axis, while directions are only turned. Moves and point parameters
 * are mapped at once, but the nominal direction arrives as three numbers and can be turned only as
 * a whole, so it waits in `m_nominal`.
 */
#include <tarn/nc/filters/ReframingNCStream.h>
#include <tarn/nc/filters/detail/Moves.h>

namespace Tarn {
namespace {

constexpr const char* NOMINAL_NAMES[] = {"nominalI", "nominalJ", "nominalK"};

// The two kinds handled first name no sense, so only the normal can carry the reversal;
// `getOpposite` would leave them as they are.
void reverseSense(NCMove& move) {
  if (move.kind == NCMove::CIRCULAR || move.kind == NCMove::CIRCULAR_EXTRUDE) {
    move.normal = -move.normal;
  } else {
    move.kind = Moves::getOpposite(move.kind);
  }
}

}  // namespace

// The middle axis is computed, not copied: from X and Z, Z × X gives Y even where `axes` holds -Y.
Matrix3x3 ReframingNCStream::getRightHanded(const Matrix3x3& axes) {
  return {axes.getRight(), Vector3D::cross(axes.getForward(), axes.getRight()), axes.getForward()};
}

Vector3D ReframingNCStream::transformPoint(const Vector3D& point, const Vector3D& toolAxis) const {
  const Vector3D turned = m_toNewFrame * point;
  return m_axialOffset == 0 ? turned : turned + toolAxis * m_axialOffset;
}

bool ReframingNCStream::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  const Vector3D mapped = transformPoint(end, Vector3D::Z);
  // Refuses only what the mapping itself spoiled, such as by overflow; an end that was not finite
  // before goes on.
  return (mapped.isFinite() || !end.isFinite()) && next().onLinear(mapped, feedrate, flags);
}

bool ReframingNCStream::onMove(const NCMove& move) {
  if (!move.hasEnd()) {
    return false;
  }
  const Vector3D toolAxis = move.isFiveAxis() ? m_toNewFrame * move.direction : Vector3D::Z;
  NCMove mapped = Moves::map(
      move, m_controlPoints, [&](const Vector3D& point) { return transformPoint(point, toolAxis); },
      [&](const Vector3D& direction) { return m_toNewFrame * direction; });
  if (!Moves::isFinite(mapped) && Moves::isFinite(move)) {
    return false;
  }
  // A mirror maps the normal like any direction but reverses the turn about it, so the sense has
  // to be flipped as well.
  if (m_mirroring && move.isCircular()) {
    reverseSense(mapped);
  }
  return mapped.sendTo(next());
}

bool ReframingNCStream::onParameter(const char* name, const Point3D& value) {
  return next().onParameter(name, Point3D(transformPoint(value.getAsVector(), Vector3D::Z)));
}

bool ReframingNCStream::onParameter(const char* name, double value) {
  if (!m_inGroup) {
    return next().onParameter(name, value);
  }
  const bool collected = collectNominal(Messages::orEmpty(name), value);
  // With a fresh `m_nominal`, "nominalI" and "nominalJ" are answered true and held; "nominalK"
  // then sends all three. A component that comes twice before that replaces its earlier value.
  return sendNominalIfComplete() && (collected || next().onParameter(name, value));
}

bool ReframingNCStream::collectNominal(Message name, double value) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (name == NOMINAL_NAMES[i]) {
      m_nominal[i] = value;
      return true;
    }
  }
  return false;
}

bool ReframingNCStream::sendNominalIfComplete() {
  if (m_nominal.isNaN()) {
    return true;
  }
  const Vector3D direction = m_toNewFrame * m_nominal;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!next().onParameter(NOMINAL_NAMES[i], direction[i])) {
      return false;
    }
  }
  // NaN marks components still to come, so this makes room for the next direction.
  m_nominal = Vector3D::getNaN();
  return true;
}

bool ReframingNCStream::onGroup(const char* uri) {
  m_inGroup = true;
  return next().onGroup(uri);
}

bool ReframingNCStream::onGroupEnd() {
  m_inGroup = false;
  return next().onGroupEnd();
}

}  // namespace Tarn
