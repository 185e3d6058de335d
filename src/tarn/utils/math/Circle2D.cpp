/*
 * Builds circles from three points or from a corner and a radius, and measures sweeps about a
 * center.
 */
#include <tarn/utils/math/Circle2D.h>
#include <tarn/utils/math/Line2D.h>

namespace Tarn {

Circle2D Circle2D::getCircleBy3Points(const Vector2D& a, const Vector2D& b, const Vector2D& c) {
  // Worked out relative to the first point, so that a small circle far from the origin keeps its digits.
  const auto bisector = [&](const Vector2D& other) {
    // The center is equally far from all three points, so it lies on both bisectors.
    const Vector2D middle = (other - a) / 2;
    return Line2D(middle, middle + middle.getLeftNormal());
  };
  const Validified<Vector2D> offset = Line2D::getIntersection(bisector(b), bisector(c));
  return offset && offset.get().isFinite() ? Circle2D(a + offset.get(), offset.get().getModulus()) : Circle2D();
}

Circle2D Circle2D::getCircleByRadius2Lines(double radius, const Vector2D& a, const Vector2D& corner,
                                           const Vector2D& b) {
  const Vector2D u = (a - corner).getNormalized();
  const Vector2D v = (b - corner).getNormalized();
  const double sine = std::abs(Vector2D::cross(u, v));
  // For a right angle along x and y and radius 2, the sine is 1 and the center lies at (2, 2) from
  // the corner, 2 from each line.
  return sine >= Math::EPSILON ? Circle2D(corner + (u + v) * (radius / sine), radius) : Circle2D();
}

double Circle2D::getSweep(const Vector2D& center, const Vector2D& start, const Vector2D& end, SweepMode mode) {
  // A signed angle of -90 degrees gives 270 for SWEEP_CCW and 90 for the other modes.
  const double angle = Vector2D::getAngle(start - center, end - center);
  return mode == SWEEP_SHORTER ? std::abs(angle) : Math::wrapAngle(mode == SWEEP_CCW ? angle : -angle);
}

}  // namespace Tarn
