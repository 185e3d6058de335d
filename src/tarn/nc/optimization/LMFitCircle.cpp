#include <tarn/nc/optimization/LMFitCircle.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Vector3D.h>

#include <algorithm>
#include <array>

namespace Tarn {
namespace {

/// The sums over the points that make up the normal equations.
struct Sums {
  /// The residual falls at the rate `fall` with a step of the centre, and at the rate `weight` with one of the radius.
  void add(const Vector2D& fall, double weight, double residual) {
    xx += fall.x * fall.x;
    xy += fall.x * fall.y;
    yy += fall.y * fall.y;
    xr += fall.x * weight;
    yr += fall.y * weight;
    rr += weight * weight;
    slope -= Vector3D(fall.x, fall.y, weight) * residual;
    cost += residual * residual;
  }

  double xx = 0, xy = 0, yy = 0, xr = 0, yr = 0, rr = 0;
  Vector3D slope;
  double cost = 0;
};

}  // namespace

unsigned LMFitCircle::fit(Circle2D& circle, const Vector2D* points, unsigned size, double tolerance,
                          unsigned maxIterations) {
  TARN_ASSERT(size > 3);
  double parameters[] = {circle.getCenter().x, circle.getCenter().y, circle.getRadius()};
  const unsigned iterations = LMFit::fit(parameters, size, points, tolerance, maxIterations);
  circle = Circle2D({parameters[0], parameters[1]}, parameters[2]);
  return iterations;
}

void LMFitCircle::evaluate(double* residuals, const double* parameters, unsigned size, const void* data) {
  const auto* points = static_cast<const Vector2D*>(data);
  const Vector2D center(parameters[0], parameters[1]);
  for (unsigned i = 0; i < size; ++i) {
    residuals[i] = ((points[i] - center).getModulus() - parameters[2]) * getWeight(i, size);
  }
}

// A step moves the centre while the circle keeps its distance from the first point, and then changes the radius. Steps
// in centre and radius alone would throw the circle off that point, and a fit would take four times as many.
void LMFitCircle::applyStep(double* parameters, const double* step, const void* data) {
  const Vector2D toFirst = *static_cast<const Vector2D*>(data) - Vector2D(parameters[0], parameters[1]);
  parameters[0] += step[0];
  parameters[1] += step[1];
  parameters[2] += step[2] + ((toFirst - Vector2D(step[0], step[1])).getModulus() - toFirst.getModulus());
}

double LMFitCircle::linearize(double* matrix, double* gradient, const double* parameters, unsigned size,
                              const void* data) {
  const auto* points = static_cast<const Vector2D*>(data);
  const Vector2D center(parameters[0], parameters[1]);
  const double radius = parameters[2];
  const Vector2D towardsFirst = (points[0] - center).getNormalized();
  Sums sums;
  const auto add = [&](const Vector2D& point, double weight) {
    const Vector2D offset = point - center;
    const double distance = offset.getModulus();
    const Vector2D towards = offset * (distance > 0 ? 1 / distance : 0);
    sums.add((towards - towardsFirst) * weight, weight, (distance - radius) * weight);
  };
  sums.add({}, getWeight(0, size), ((points[0] - center).getModulus() - radius) * getWeight(0, size));
  for (unsigned i = 1; i + 1 < size; ++i) {
    add(points[i], 1);
  }
  if (size > 1) {
    add(points[size - 1], m_endWeight);
  }
  std::ranges::copy(std::array{sums.xx, sums.xy, sums.xr, sums.xy, sums.yy, sums.yr, sums.xr, sums.yr, sums.rr},
                    matrix);
  std::ranges::copy(std::array{sums.slope.x, sums.slope.y, sums.slope.z}, gradient);
  return sums.cost;
}

}  // namespace Tarn
