#include <tarn/nc/optimization/LMFitCircle.h>
#include <tarn/utils/diagnostics/Contract.h>
#include <tarn/utils/math/Vector3D.h>

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TARN_LMFIT_SSE2 1
#else
#define TARN_LMFIT_SSE2 0
#endif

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

  // First the terms of each point, which do not depend on each other, then their sums in order: the sums alone keep
  // the few registers that the terms would otherwise take.
  m_terms.resize(3 * std::size_t{size});
  double* const terms = m_terms.data();
  const auto addTerms = [&](unsigned i) {
    const double weight = i + 1 == size ? m_endWeight : 1;
    const double x = points[i].x - center.x;
    const double y = points[i].y - center.y;
    const double distance = std::sqrt(x * x + y * y);
    const double scale = distance > 0 ? 1 / distance : 0;
    terms[3 * i] = (x * scale - towardsFirst.x) * weight;
    terms[3 * i + 1] = (y * scale - towardsFirst.y) * weight;
    terms[3 * i + 2] = (distance - radius) * weight;
  };
  unsigned i = 1;
#if TARN_LMFIT_SSE2
  // Two points at a time, with exactly the operations of `addTerms`: the square root and the division take most of the
  // time, and the hardware does two of each at once. The last point, with its own weight, is left to `addTerms`.
  const __m128d centerX = _mm_set1_pd(center.x), centerY = _mm_set1_pd(center.y), radii = _mm_set1_pd(radius);
  const __m128d firstX = _mm_set1_pd(towardsFirst.x), firstY = _mm_set1_pd(towardsFirst.y);
  const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1);
  for (; i + 2 < size; i += 2) {
    const __m128d a = _mm_loadu_pd(&points[i].x);
    const __m128d b = _mm_loadu_pd(&points[i + 1].x);
    const __m128d x = _mm_sub_pd(_mm_unpacklo_pd(a, b), centerX);
    const __m128d y = _mm_sub_pd(_mm_unpackhi_pd(a, b), centerY);
    const __m128d distance = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)));
    const __m128d scale = _mm_and_pd(_mm_cmpgt_pd(distance, zero), _mm_div_pd(one, distance));
    const __m128d fallX = _mm_sub_pd(_mm_mul_pd(x, scale), firstX);
    const __m128d fallY = _mm_sub_pd(_mm_mul_pd(y, scale), firstY);
    const __m128d residual = _mm_sub_pd(distance, radii);
    _mm_storel_pd(&terms[3 * i], fallX);
    _mm_storel_pd(&terms[3 * i + 1], fallY);
    _mm_storel_pd(&terms[3 * i + 2], residual);
    _mm_storeh_pd(&terms[3 * i + 3], fallX);
    _mm_storeh_pd(&terms[3 * i + 4], fallY);
    _mm_storeh_pd(&terms[3 * i + 5], residual);
  }
#endif
  for (; i < size; ++i) {
    addTerms(i);
  }

  const double firstWeight = getWeight(0, size);
  const double firstResidual = ((points[0] - center).getModulus() - radius) * firstWeight;
  double xx = 0, xy = 0, yy = 0, xr = 0, yr = 0;
  double rr = firstWeight * firstWeight;
  double slopeX = 0, slopeY = 0, slopeR = 0 - firstWeight * firstResidual;
  double cost = firstResidual * firstResidual;
  i = 1;
#if TARN_LMFIT_SSE2
  // Two sums in each register, so that each sum still takes its terms one by one in order. The points before the
  // last have the weight 1, by which a product is the factor itself.
  __m128d squares = _mm_setr_pd(xx, yy), crosses = _mm_setr_pd(xy, xr), others = _mm_setr_pd(yr, cost);
  __m128d slopes = _mm_setr_pd(slopeX, slopeY), counts = _mm_setr_pd(rr, slopeR);
  const __m128d sign = _mm_set1_pd(-0.0);
  for (; i + 1 < size; ++i) {
    const __m128d fall = _mm_loadu_pd(&terms[3 * i]);
    const __m128d residual = _mm_load1_pd(&terms[3 * i + 2]);
    squares = _mm_add_pd(squares, _mm_mul_pd(fall, fall));
    crosses = _mm_add_pd(crosses, _mm_mul_pd(_mm_unpacklo_pd(fall, fall), _mm_unpackhi_pd(fall, one)));
    others = _mm_add_pd(others, _mm_mul_pd(_mm_unpackhi_pd(fall, residual), _mm_unpacklo_pd(one, residual)));
    slopes = _mm_sub_pd(slopes, _mm_mul_pd(fall, residual));
    counts = _mm_add_pd(counts, _mm_unpacklo_pd(one, _mm_xor_pd(residual, sign)));
  }
  xx = _mm_cvtsd_f64(squares);
  yy = _mm_cvtsd_f64(_mm_unpackhi_pd(squares, squares));
  xy = _mm_cvtsd_f64(crosses);
  xr = _mm_cvtsd_f64(_mm_unpackhi_pd(crosses, crosses));
  yr = _mm_cvtsd_f64(others);
  cost = _mm_cvtsd_f64(_mm_unpackhi_pd(others, others));
  slopeX = _mm_cvtsd_f64(slopes);
  slopeY = _mm_cvtsd_f64(_mm_unpackhi_pd(slopes, slopes));
  rr = _mm_cvtsd_f64(counts);
  slopeR = _mm_cvtsd_f64(_mm_unpackhi_pd(counts, counts));
#endif
  for (; i < size; ++i) {
    const double weight = i + 1 == size ? m_endWeight : 1;
    const double fallX = terms[3 * i];
    const double fallY = terms[3 * i + 1];
    const double residual = terms[3 * i + 2];
    xx += fallX * fallX;
    xy += fallX * fallY;
    yy += fallY * fallY;
    xr += fallX * weight;
    yr += fallY * weight;
    rr += weight * weight;
    slopeX -= fallX * residual;
    slopeY -= fallY * residual;
    slopeR -= weight * residual;
    cost += residual * residual;
  }
  std::ranges::copy(std::array{xx, xy, xr, xy, yy, yr, xr, yr, rr}, matrix);
  std::ranges::copy(std::array{slopeX, slopeY, slopeR}, gradient);
  return cost;
}

}  // namespace Tarn
