#include <tarn/nc/toolpath/filters/ToolpathStreamTransformationFilter.h>

namespace Tarn {
namespace {

bool isHeight(Message name) { return name == "clearance" || name == "retract" || name == "stock" || name == "bottom"; }

}  // namespace

ToolpathStreamTransformationFilter::ToolpathStreamTransformationFilter(SafePointer<ToolpathStream> next,
                                                                       const Matrix4x4& transformation,
                                                                       const Matrix4x4& alternate,
                                                                       bool alternateWithCompensation,
                                                                       bool alternateInCannedCycle)
    : ToolpathMoveStream(next),
      m_transformation(transformation),
      m_alternate(alternate),
      m_rotation(transformation.getRotation()),
      m_orientationSign(m_rotation.getDeterminant() < 0 ? -1 : 1),
      m_alternateWithCompensation(alternateWithCompensation),
      m_alternateInCannedCycle(alternateInCannedCycle) {}

Vector3D ToolpathStreamTransformationFilter::transformPt(const Vector3D& point) const {
  const bool alternate =
      (m_alternateWithCompensation && m_compensating) || (m_alternateInCannedCycle && m_inCannedCycle);
  return (alternate ? m_alternate : m_transformation) * point;
}

bool ToolpathStreamTransformationFilter::onMove(const ToolpathMove& move) {
  ToolpathMove mapped = move;
  mapped.end = transformPt(move.end);
  if (move.isCircular()) {
    mapped.center = transformPt(move.center);
    mapped.normal = m_rotation * move.normal * m_orientationSign;
  } else if (move.isFiveAxis()) {
    mapped.direction = m_rotation * move.direction;
    mapped.xAxis = m_rotation * move.xAxis;
    mapped.contactNormal = m_rotation * move.contactNormal;
  }
  return mapped.sendTo(next());
}

bool ToolpathStreamTransformationFilter::onParameter(const char* name, const Point3D& value) {
  return next().onParameter(name, Point3D((m_mapParameters ? m_transformation : m_alternate) * value.getAsVector()));
}

bool ToolpathStreamTransformationFilter::onParameter(const char* name, double value) {
  const bool shifts = m_mapParameters && isHeight(Messages::orEmpty(name));
  return next().onParameter(name, shifts ? value + m_transformation.getTranslation().x : value);
}

bool ToolpathStreamTransformationFilter::onParameter(const char* name, const char* value) {
  if (!next().onParameter(name, value)) {
    return false;
  }
  const Message text = Messages::orEmpty(value);
  if (Messages::orEmpty(name) == RADIUS_COMPENSATION_PARAMETER) {
    m_compensating = text == "left" || text == "right";
  } else if (Messages::orEmpty(name) == CANNED_CYCLE_PATH_PARAMETER) {
    m_inCannedCycle = text == "True";
  }
  return true;
}

}  // namespace Tarn
