/*
 * Works out one rigid transform from each context and puts the moves, point parameters and group
 * heights that follow through it until the next context replaces it. What is taken out of the
 * context must be exactly what goes into the transform, or the part shifts in the model. Open,
 * close, group and "kind" events only set the state that decides whether a move is refused and
 * whether a number is a height.
 */
#include <tarn/nc/filters/NCMapOrigin.h>
#include <tarn/nc/filters/detail/Moves.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {
namespace {

constexpr double VIEW_NOISE = 1e-12;

bool isHeight(Message name) { return name == "clearance" || name == "retract" || name == "stock" || name == "bottom"; }

// Compares only the Z component of the plane's forward axis, so a turn about Z passes and a plane
// facing down, at -1, does not.
bool isTop(const Matrix3x3& plane) { return plane.getForward().z > 1 - Math::EPSILON; }

}  // namespace

bool NCMapOrigin::onOpen() {
  if (m_open) {
    return false;
  }
  m_open = true;
  m_closed = false;
  m_inGroup = false;
  m_lastKind = KIND_NONE;
  return next().onOpen();
}

bool NCMapOrigin::onClose() {
  // Clears the open state even if the next stream then refuses, so a repeated close is refused
  // here.
  if (!std::exchange(m_open, false)) {
    return false;
  }
  m_closed = true;
  return next().onClose();
}

bool NCMapOrigin::onContext(const NCContext& context) {
  sendFrames(context);
  NCContext mapped = context;
  if (m_mapToWCS) {
    mapped.convertWorkViewToWCS();
    mapped.makeNiceViews(VIEW_NOISE);
  }
  Matrix3x3 rotation;
  // Tested after the change to the WCS, because that may alter the plane. The turn moves into the
  // transform and the context keeps the identity.
  if (m_mapToTop && isTop(mapped.getPlane())) {
    rotation = mapped.getPlane();
    mapped.setPlane(Matrix3x3::getIdentity());
  }
  Vector3D offset;
  if (m_mapOrigin) {
    // Moves are given in the axes of the plane still in the context, so the origin is turned into
    // those axes first. With an identity plane and origin (10, 0, 5), the point (1, 2, 3) leaves
    // as (11, 2, 8).
    offset = mapped.getPlane().getTranspose() * mapped.getOrigin();
    mapped.setOrigin(Vector3D::O);
  }
  m_toNewFrame = Transform3D(rotation, offset);
  return next().onContext(mapped);
}

void NCMapOrigin::sendFrames(const NCContext& context) {
  const auto send = [&](const char* tag, const Matrix4x4& frame) {
    next().onFrame(TaggedFrame(tag, "ModelCS", Frame().transformedBy(frame.toTransform3D())));
  };
  send("WorkCS", context.getWCSTransformation());
  send("TPCS", context.getWork());
}

bool NCMapOrigin::onLinear(const Vector3D& end, double feedrate, unsigned flags) {
  if (m_closed) {
    return false;
  }
  const Vector3D mapped = m_toNewFrame.transformPoint(end);
  // Input that was already not finite is passed on for the next stream to judge.
  return (mapped.isFinite() || !end.isFinite()) && next().onLinear(mapped, feedrate, flags);
}

bool NCMapOrigin::onMove(const NCMove& move) {
  if (m_closed) {
    return false;
  }
  const auto mapPoint = [&](const Vector3D& point) { return m_toNewFrame.transformPoint(point); };
  const auto mapDirection = [&](const Vector3D& direction) { return m_toNewFrame.transformDirection(direction); };
  const NCMove mapped = Moves::map(move, m_controlPoints, mapPoint, mapDirection);
  return (Moves::isFinite(mapped) || !Moves::isFinite(move)) && mapped.sendTo(next());
}

bool NCMapOrigin::onParameter(const char* name, const Point3D& value) {
  return next().onParameter(name, m_toNewFrame.transformPoint(value));
}

bool NCMapOrigin::onParameter(const char* name, double value) {
  // The kind seen last holds until another "kind" arrives, so it must come before the heights it
  // describes.
  if (m_inGroup && m_lastKind == KIND_SPATIAL && isHeight(Messages::orEmpty(name))) {
    TARN_CHECK(isTop(m_toNewFrame.getLinear()), "rotation.getForward().getZ() >= (1 - Math::getEpsilon())");
    // A turn about Z leaves heights alone, so the shift is enough: with a Z offset of 5, a
    // clearance of 15 leaves as 20.
    value += m_toNewFrame.getTranslation().z;
  }
  return next().onParameter(name, value);
}

bool NCMapOrigin::onParameter(const char* name, int value) {
  if (Messages::orEmpty(name) == "kind") {
    m_lastKind = value;
  }
  return next().onParameter(name, value);
}

bool NCMapOrigin::onGroup(const char* uri) {
  m_inGroup = true;
  return next().onGroup(uri);
}

bool NCMapOrigin::onGroupEnd() {
  m_inGroup = false;
  return next().onGroupEnd();
}

}  // namespace Tarn
