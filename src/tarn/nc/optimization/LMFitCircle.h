#pragma once

#include <tarn/utils/math/Circle2D.h>
#include <tarn/utils/math/LMFit.h>

#include <vector>

namespace Tarn {

/// Fits a circle to points in a plane. The parameters are the centre's x and y and the radius; a residual is how far a
/// point lies outside the circle.
///
/// The derived models count the first point, the last or both a hundredfold, which pulls the circle through them.
class TARN_API LMFitCircle : public LMFit {
 public:
  LMFitCircle() : LMFitCircle(1, 1) {}

  using LMFit::fit;

  /// Improves `circle`, which must be a fair guess. Expects more than three points. Returns the number of steps tried.
  unsigned fit(Circle2D& circle, const Vector2D* points, unsigned size, double tolerance, unsigned maxIterations);

  /// `data` points to `size` Vector2D.
  void evaluate(double* residuals, const double* parameters, unsigned size, const void* data) override;

 protected:
  static constexpr double FIXED_WEIGHT = 100;

  LMFitCircle(double startWeight, double endWeight) : LMFit(3), m_startWeight(startWeight), m_endWeight(endWeight) {}

  /// These two use the exact derivatives, not `evaluate`: a model that changes one of the three overrides all.
  double linearize(double* matrix, double* gradient, const double* parameters, unsigned size,
                   const void* data) override;
  void applyStep(double* parameters, const double* step, const void* data) override;

 private:
  double getWeight(unsigned i, unsigned size) const {
    return (i == 0 ? m_startWeight : 1) * (i + 1 == size ? m_endWeight : 1);
  }

  double m_startWeight;
  double m_endWeight;
  std::vector<double> m_terms;  // grown, never shrunk, so that a fit allocates only when it is the longest yet
};

class TARN_API LMFitCircleFixedStart : public LMFitCircle {
 public:
  LMFitCircleFixedStart() : LMFitCircle(FIXED_WEIGHT, 1) {}
};

class TARN_API LMFitCircleFixedEnd : public LMFitCircle {
 public:
  LMFitCircleFixedEnd() : LMFitCircle(1, FIXED_WEIGHT) {}
};

class TARN_API LMFitCircleFixed : public LMFitCircle {
 public:
  LMFitCircleFixed() : LMFitCircle(FIXED_WEIGHT, FIXED_WEIGHT) {}
};

}  // namespace Tarn
