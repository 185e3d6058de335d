/*
 * Fits a curved valley with a known minimum to check where the solver ends and how many iterations
 * it reports. fit() works on p in place through evaluate(), and getCost() reuses evaluate() to
 * judge the result from outside.
 */
#include <tarn/utils/math/LMFit.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

/// A narrow, curved valley with its floor at (1, 1). A third parameter has no effect.
struct Valley : LMFit {
  using LMFit::LMFit;

  void evaluate(double* residuals, const double* p, unsigned, const void*) override {
    residuals[0] = 10 * (p[1] - p[0] * p[0]);
    residuals[1] = 1 - p[0];
  }

  double getCost(const double* p) {
    double residuals[2];
    evaluate(residuals, p, 2, nullptr);
    return residuals[0] * residuals[0] + residuals[1] * residuals[1];
  }
};

TEST(LMFit, FindsTheFloorOfACurvedValley) {
  // With three parameters one column of derivatives is zero, which must neither stop the fit nor
  // move the 7.
  for (const unsigned count : {2u, 3u}) {
    double p[] = {-1.2, 1, 7};
    EXPECT_LT(Valley(count).fit(p, 2, nullptr, 1e-10, 200), 200u);
    EXPECT_THAT(Vector3D(p[0], p[1], p[2]), IsNear(Vector3D(1, 1, 7), 1e-8));
  }
}

TEST(LMFit, StopsAtTheLimitWithTheBestParametersSoFar) {
  Valley valley(2);
  double cost = Math::INFINITE_VALUE;
  for (unsigned limit = 0; limit < 12; ++limit) {
    double p[] = {-1.2, 1};
    EXPECT_EQ(valley.fit(p, 2, nullptr, 1e-10, limit), limit);
    EXPECT_LE(valley.getCost(p), cost);
    cost = valley.getCost(p);
  }
  // The start costs 4.4² + 2.2² = 24.2, so this demands real progress.
  EXPECT_LT(cost, 20);

  // No step from NaN gives a lower cost, so the limit is used up and p[1] stays.
  double p[] = {Math::NOT_A_NUMBER, 1};
  EXPECT_EQ(valley.fit(p, 2, nullptr, 1e-10, 5), 5u);
  EXPECT_EQ(p[1], 1);
}

TEST(LMFit, StopsAtAStepShorterThanTheTolerance) {
  double p[] = {1.001, 1};
  // The first step, about 0.001 long, ends the fit but is still applied: the result is nearer than
  // the start.
  EXPECT_EQ(Valley(2).fit(p, 2, nullptr, 0.01, 20), 1u);
  EXPECT_THAT(Vector2D(p[0], p[1]), IsNear(Vector2D(1, 1), 1e-5));
}

}  // namespace
}  // namespace Tarn::Testing
