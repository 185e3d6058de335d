#include <tarn/nc/optimization/LMFitCircle.h>

#include "support/Geometry.h"

namespace Tarn::Testing {
namespace {

/// The same model without its derivatives.
struct ByDifferences : LMFit {
  explicit ByDifferences(LMFitCircle& model) : LMFit(3), model(model) {}
  void evaluate(double* residuals, const double* parameters, unsigned size, const void* data) override {
    model.evaluate(residuals, parameters, size, data);
  }
  LMFitCircle& model;
};

TEST(LMFitCircle, RecoversCirclesFromRoundToNearlyFlat) {
  for (const double radius : {0.1, 10.0, 5000.0}) {
    const Vector2D center(300, -200);
    std::vector<Vector2D> points;
    for (int i = 0; i < 30; ++i) {
      points.push_back(center + Vector2D::getPolar(radius, 1 + i * std::min(0.2, 1 / radius)));
    }
    Circle2D circle = Circle2D::getCircleBy3Points(points[0], points[15] + Vector2D(0.002, 0.002), points[29]);
    EXPECT_LT(LMFitCircleFixedStart().fit(circle, points.data(), 30, 5e-4, 20), 20u) << radius;
    EXPECT_THAT(circle.getCenter(), IsNear(center, 5e-4));
    EXPECT_NEAR(circle.getRadius(), radius, 5e-4);
  }
}

TEST(LMFitCircle, ModelsHoldTheirEndsAndAgreeWithFiniteDifferences) {
  std::vector<Vector2D> points;
  for (int i = 0; i < 20; ++i) {
    points.push_back(Vector2D::getPolar(i == 0 ? 5.2 : i == 19 ? 4.8 : 5, 0.2 * i));
  }
  const auto check = [&](LMFitCircle&& model, bool holdsStart, bool holdsEnd) {
    Circle2D circle({0.5, 0.3}, 4);
    model.fit(circle, points.data(), 20, 1e-9, 50);
    const auto holds = [&](Vector2D p) {
      return std::abs(distance(p, circle.getCenter()) - circle.getRadius()) < 1e-3;
    };
    EXPECT_EQ(holds(points.front()), holdsStart);
    EXPECT_EQ(holds(points.back()), holdsEnd);

    double p[] = {0.5, 0.3, 4};
    ByDifferences(model).fit(p, 20, points.data(), 1e-9, 50);
    EXPECT_THAT(Vector3D::getFromVector(circle.getCenter(), circle.getRadius()),
                IsNear(Vector3D(p[0], p[1], p[2]), 1e-6));
  };
  check(LMFitCircle(), false, false);
  check(LMFitCircleFixedStart(), true, false);
  check(LMFitCircleFixedEnd(), false, true);
  check(LMFitCircleFixed(), true, true);
}

}  // namespace
}  // namespace Tarn::Testing
