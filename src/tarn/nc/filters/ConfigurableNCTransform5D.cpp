/*
 * Models a machine whose rotary axes U and V are each a head, which turns the tool, or a table,
 * which turns the part. Given the angles, getState finds the position, the tool direction and the
 * turn of the part; transform returns that state, and getPosition inverts it. getABC goes from an
 * orientation to angles. The setters refresh the stored tool vector on which the positions depend.
 * Axis W takes part in getDirection but not in getState.
 */
#include <tarn/nc/filters/ConfigurableNCTransform5D.h>
#include <tarn/utils/diagnostics/Contract.h>

namespace Tarn {
namespace {

using Axis = ConfigurableNCTransform5D::Axis;

// These index the vector of angles, in which 0 is A.
constexpr std::uint32_t COORDINATE_B = 1;
constexpr std::uint32_t COORDINATE_C = 2;

// An axis that is not valid is neither head nor table, so the case distinctions in getState pass
// over it.
bool isHead(const Axis& axis) { return axis.valid && !axis.table; }
bool isTable(const Axis& axis) { return axis.valid && axis.table; }

Matrix3x3 getRotation(const Axis& axis, const Vector3D& angles) {
  return axis.valid ? Matrix3x3::getAxisRotation(axis.direction, Math::toRadians(angles[axis.coordinate]))
                    : Matrix3x3();
}

/// In radians, from none to a quarter turn.
double getTilt(const Matrix3x3& orientation, const Axis& axis) {
  // Without the clamp, a dot product rounded to just above 1 would make acos return NaN.
  return std::acos(std::clamp(Vector3D::dot(orientation.getForward(), axis.direction), 0.0, 1.0));
}

void checkNoPivot(const ConfigurableNCTransform5D::Configuration& configuration) {
  TARN_ASSERT(configuration.pivot == false);
}

}  // namespace

// The direction (0, 1, -1) need not have unit length here, as setConfiguration scales it to about
// (0, 0.707, -0.707).
ConfigurableNCTransform5D::ConfigurableNCTransform5D()
    : ConfigurableNCTransform5D(Configuration{
          .axisU = {.valid = true,
                    .table = true,
                    .direction = {0, 1, -1},
                    .point = {0, 0, -155},
                    .coordinate = COORDINATE_B},
          .axisV = {.valid = true, .table = true, .direction = Vector3D::Z, .coordinate = COORDINATE_C}}) {
  m_toolAxis = Vector3D::getForward();
}

ConfigurableNCTransform5D::ConfigurableNCTransform5D(const Configuration& configuration) {
  setConfiguration(configuration);
}

void ConfigurableNCTransform5D::setConfiguration(const Configuration& configuration) {
  m_configuration = configuration;
  for (Axis* axis : {&m_configuration.axisU, &m_configuration.axisV, &m_configuration.axisW}) {
    // Keeps the index within the three components of the angles: 7 becomes 2.
    axis->coordinate = std::min(axis->coordinate, COORDINATE_C);
    // getTilt reads a dot product with this direction as a cosine, which holds only for unit
    // length.
    if (axis->valid && axis != &m_configuration.axisW) {
      axis->direction.normalize();
    }
  }
  update();
}

void ConfigurableNCTransform5D::setToolAxis(const Vector3D& axis) {
  m_toolAxis = axis;
  update();
}

// The product is stored, so this has to run after each change of the tool axis or the tool length.
void ConfigurableNCTransform5D::update() { m_scaledToolAxis = m_toolAxis * getToolLength(); }

Vector3D ConfigurableNCTransform5D::getABC(const Matrix3x3& orientation) const {
  checkNoPivot(m_configuration);
  const Axis& u = m_configuration.axisU;
  const Axis& v = m_configuration.axisV;
  Vector3D angles;
  if (u.valid) {
    const double tilt = getTilt(orientation, u);
    angles[u.coordinate] = Math::toDegrees(tilt);
    if (v.valid) {
      // The orientation is V's turn times U's. Multiplying by the inverse of U's turn on the right
      // leaves V's alone.
      const Matrix3x3 rest = orientation * Matrix3x3::getAxisRotation(u.direction, tilt).getTranspose();
      angles[v.coordinate] = Math::toDegrees(rest.getAngleRotation());
    }
  } else if (v.valid) {
    angles[v.coordinate] = Math::toDegrees(getTilt(orientation, v));
  }
  return angles;
}

Vector3D ConfigurableNCTransform5D::getPosition(const Vector3D& position, const Vector3D& angles) const {
  // At fixed angles every machine moves the part rigidly: it turns it by the orientation, then shifts it.
  const bool twoHeads = isHead(m_configuration.axisU) && isHead(m_configuration.axisV);
  // The image of the origin is the shift itself. If the part is turned by 90° about Z and shifted
  // by (10, 0, 0), the position (10, 5, 0) gives (0, 5, 0) without the shift and (5, 0, 0) when
  // turned back.
  const State origin = getState(Vector3D::O, angles, m_configuration.pivot && !twoHeads);
  return origin.orientation.getTranspose() * (position - origin.position);
}

NCTransform5D::State ConfigurableNCTransform5D::transform(const Vector3D& position, const Vector3D& angles) const {
  checkNoPivot(m_configuration);
  // Zero is fine: it is the length of the tool until one is known.
  TARN_CHECK(m_scaledToolAxis.isFinite(), "scaledToolAxis.isProper()");
  return getState(position, angles, m_configuration.pivot);
}

NCTransform5D::State ConfigurableNCTransform5D::getState(const Vector3D& position, const Vector3D& angles,
                                                         bool pivot) const {
  const Axis& u = m_configuration.axisU;
  const Axis& v = m_configuration.axisV;
  const Matrix3x3 turnU = getRotation(u, angles);
  const Matrix3x3 turnV = getRotation(v, angles);
  const Vector3D& wcs = getWCS();

  const auto withHeadAndTable = [&](const Axis& head, const Matrix3x3& turnHead, const Axis& table,
                                    const Matrix3x3& turnTable) {
    const Vector3D arm = head.point + m_scaledToolAxis;
    // Without `pivot`, the arm cancels while the head is not turned. An arm of (0, 0, 100) turned
    // by 90° about X becomes (0, -100, 0), which shifts the position by (0, 100, 100).
    const Vector3D shifted = (pivot ? position : position + arm) - turnHead * arm;
    // The part turns about the table's point. The orientation leaves out the head, which moves
    // only the tool.
    return State{.position = turnTable * (shifted + table.point) - (table.point + wcs),
                 .direction = turnTable * (turnHead * m_toolAxis),
                 .orientation = turnTable};
  };
  if (isHead(u) && isTable(v)) {
    return withHeadAndTable(u, turnU, v, turnV);
  }
  if (isTable(u) && isHead(v)) {
    return withHeadAndTable(v, turnV, u, turnU);
  }

  State state{.position = position, .direction = turnV * (turnU * m_toolAxis)};
  if (isTable(u)) {
    state.position = turnU * (position + u.point + wcs + v.point) - u.point;
    state.orientation = turnU;
  }
  // With two tables, V carries U, so its turn is applied last. It also takes off V's point and the
  // work offset that were added before U's turn.
  if (isTable(v)) {
    state.position = turnV * state.position - (v.point + wcs);
    state.orientation = turnV * state.orientation;
  } else if (isHead(v)) {
    // A table U with a head V has already returned above. With two heads, V carries U, so U's
    // offset is turned by V as well.
    const Vector3D carried = isHead(u) && !pivot ? u.point - turnU * (u.point + m_scaledToolAxis) : u.point;
    state.position = position - turnV * (v.point - carried);
  }
  return state;
}

Vector3D ConfigurableNCTransform5D::getDirection(const Vector3D& angles) const {
  checkNoPivot(m_configuration);
  Vector3D direction = m_toolAxis;
  for (const Axis* axis : {&m_configuration.axisU, &m_configuration.axisV, &m_configuration.axisW}) {
    direction = getRotation(*axis, angles) * direction;
  }
  return direction;
}

}  // namespace Tarn
