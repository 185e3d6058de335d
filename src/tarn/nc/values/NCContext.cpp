/*
 * Converts positions between a section's frames and global millimetres, compares two contexts and
 * tidies their frames. The transformations are computed afresh from the stored frames and unit on
 * each call, so a changed origin, plane or unit shows in the next result. Rewriting the frames
 * relative to the WCS changes the stored state, and with it what the transformations return
 * afterwards.
 */
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/WrappingUtil.h>

#include <tuple>

namespace Tarn {
namespace {

bool coincide(const Vector3D& a, const Vector3D& b) { return (a - b).getSquareModulus() < Math::EPSILON2; }
bool coincide(const Matrix3x3& a, const Matrix3x3& b) { return (a - b).getN2() < Math::EPSILON2; }

/// An element within `epsilon` of ±1 becomes exactly that, and the rest of its row and column 0.
void snapToMainAxes(Matrix3x3& plane, double epsilon) {
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      const double value = plane[row][column];
      // Only picks the candidate: 0.3 gets -1 here and then fails the test below, so it stays as
      // it is.
      const double unit = std::abs(value - 1) <= epsilon ? 1 : -1;
      if (std::abs(value - unit) <= epsilon) {
        // Row and column are cleared before the unit is written, because the element lies in both
        // and would be wiped otherwise.
        plane[row] = {};
        plane[0][column] = plane[1][column] = plane[2][column] = 0;
        plane[row][column] = unit;
      }
    }
  }
}

}  // namespace

std::pair<Vector3D, Vector3D> NCContext::cylindricalToRectangular(const Vector3D& position) const {
  return WrappingUtil::cylindricalToRectangular(position, m_axisSubstitutionFactor);
}

Vector3D NCContext::rectangularToCylindrical(const Vector3D& position) const {
  return WrappingUtil::rectangularToCylindrical(position, m_axisSubstitutionFactor);
}

Matrix4x4 NCContext::toGlobalMillimeters(const View& view) const {
  const double factor = NCUnit::getUnitConversionFactor(m_unit, NCUnit::UNIT_MILLIMETERS);
  // The scale stands on the left, so it applies to the origin as well as to the axes: an origin at
  // x = 2 inches lands at 50.8.
  return factor == 1 ? view.getMatrix() : Matrix4x4(factor) * view.getMatrix();
}

Matrix4x4 NCContext::getTransformation() const { return toGlobalMillimeters(m_work); }

Matrix4x4 NCContext::getWCSTransformation() const { return toGlobalMillimeters(m_wcs); }

Matrix4x4 NCContext::getGlobalTransformation() const {
  const double factor = NCUnit::getUnitConversionFactor(NCUnit::UNIT_MILLIMETERS, m_unit);
  // Reads from right to left: scale to the section's unit, subtract the origin, then turn into the
  // work axes. With inches, an origin at x = 2 and an unrotated plane, x = 76.2 becomes 3 and then
  // 1. The transpose undoes the plane only while its axes are perpendicular unit vectors.
  return Matrix4x4(m_work.plane.getTranspose()) * Matrix4x4(-m_work.origin) * Matrix4x4(factor);
}

const Matrix3x3& NCContext::getZX2XYTransform() {
  // The arguments are the images of X, Y and Z in that order, so (1, 0, 5) becomes (5, 1, 0).
  static constexpr Matrix3x3 TRANSFORM(Vector3D::Y, Vector3D::Z, Vector3D::X);
  return TRANSFORM;
}

bool NCContext::isSame(const NCContext& other) const {
  const auto settings = [](const NCContext& c) {
    // These are compared exactly, including the two floating-point values, the turning tool
    // orientation and the substitution factor. Only the frames below get a tolerance.
    return std::tie(c.m_unknownSystem, c.m_turningToolOrientation, c.m_unit, c.m_toolAxis, c.m_compensation,
                    c.m_axisSubstitution, c.m_axisSubstitutionFactor, c.m_workOffset, c.m_dynamicWorkOffset,
                    c.m_disjoint, c.m_quality, c.m_tailstock, c.m_partCatcher, c.m_spindle, c.m_feedMode,
                    c.m_internalId, c.m_internalGroupId, c.m_patternId, c.m_optional, c.m_multiAxisMode,
                    c.m_forceToolChange, c.m_channel);
  };
  return settings(*this) == settings(other) && coincide(m_work.origin, other.m_work.origin) &&
         coincide(m_work.plane, other.m_work.plane) && coincide(m_wcs.origin, other.m_wcs.origin) &&
         coincide(m_wcs.plane, other.m_wcs.plane) && coincide(m_dynamicWCS.plane, other.m_dynamicWCS.plane) &&
         coincide(m_fcs.plane, other.m_fcs.plane);
}

void NCContext::convertWorkViewToWCS() {
  const Matrix3x3 toWCS = m_wcs.plane.getTranspose();
  const auto inWCS = [&](const View& view) { return View{toWCS * (view.origin - m_wcs.origin), toWCS * view.plane}; };
  m_work = inWCS(m_work);
  m_fcs = inWCS(m_fcs);
  m_dynamicWCS = m_dynamicWorkOffset == NO_DYNAMIC_WORK_OFFSET ? View() : inWCS(m_dynamicWCS);
  // Must come last, as the lambda reads the WCS origin through a reference. A WCS origin at x = 10
  // takes a work origin at x = 15 to 5.
  m_wcs = View();
}

void NCContext::makeNiceViews(double epsilon) {
  TARN_ASSERT(epsilon > 0);
  for (View* view : {&m_work, &m_wcs, &m_dynamicWCS}) {
    if (Vector3D::approximatelyEqual(view->origin, Vector3D::O, epsilon)) {
      view->origin = Vector3D::O;
    }
    snapToMainAxes(view->plane, epsilon);
  }
  snapToMainAxes(m_fcs.plane, epsilon);
}

}  // namespace Tarn
