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

TEST(LMFitCircle, StopsSoonerWhenOnlyTheResidualsMatter) {
  // A tenth of a radian of a circle of radius 5000: its centre is ill-defined, its distance from the points is not.
  const Vector2D center(300, -200);
  std::vector<Vector2D> points;
  for (int i = 0; i < 30; ++i) {
    points.push_back(center + Vector2D::getPolar(5000, 1 + i * 0.1 / 29));
  }
  const Circle2D guess = Circle2D::getCircleBy3Points(points[0], points[15] + Vector2D(0.002, 0.002), points[29]);
  LMFitCircleFixedStart fitter;
  Circle2D exact = guess;
  const unsigned exactSteps = fitter.fit(exact, points.data(), 30, 5e-5, 20);
  fitter.setStopWhenResidualsSettle(true);
  Circle2D settled = guess;
  const unsigned settledSteps = fitter.fit(settled, points.data(), 30, 5e-5, 20);
  EXPECT_LT(settledSteps, exactSteps);
  for (const Vector2D& point : points) {
    EXPECT_NEAR(distance(point, settled.getCenter()), settled.getRadius(), 1e-4);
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

/// A model whose derivatives can be read.
template <typename Model>
struct Exposed : Model {
  using Model::linearize;
};

/// JᵀJ, Jᵀr and rᵀr of the circle model, summed point by point in order, as written out by hand.
struct Reference {
  Reference(const std::vector<Vector2D>& points, const double* p, double startWeight, double endWeight) {
    const Vector2D center(p[0], p[1]);
    const Vector2D first = (points[0] - center).getNormalized();
    const auto n = static_cast<unsigned>(points.size());
    for (unsigned i = 0; i < n; ++i) {
      const double weight = (i == 0 ? startWeight : 1) * (i + 1 == n ? endWeight : 1);
      const Vector2D offset = points[i] - center;
      const double distance = offset.getModulus();
      const Vector2D towards = offset * (distance > 0 ? 1 / distance : 0);
      const Vector2D fall = i == 0 ? Vector2D() : (towards - first) * weight;
      const double residual = (distance - p[2]) * weight;
      const double row[] = {fall.x, fall.y, weight};
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          matrix[3 * a + b] += row[a] * row[b];
        }
        gradient[a] -= row[a] * residual;
      }
      cost += residual * residual;
    }
  }
  double matrix[9] = {};
  double gradient[3] = {};
  double cost = 0;
};

/// For every number of points, with one of them on the centre, where the model has no direction.
template <typename Model>
void expectSumsAsByHand(double startWeight, double endWeight) {
  Random random(5);
  Exposed<Model> model;
  const double parameters[] = {1.5, -2, 7};
  const Vector2D center(parameters[0], parameters[1]);
  for (unsigned size = 1; size <= 13; ++size) {
    SCOPED_TRACE(testing::Message() << size << " points, weights " << startWeight << ' ' << endWeight);
    std::vector<Vector2D> points;
    for (unsigned i = 0; i < size; ++i) {
      points.push_back(i == size / 2 ? center : center + Vector2D::getPolar(random.real(6.9, 7.1), 0.3 * i));
    }
    const Reference expected(points, parameters, startWeight, endWeight);
    double matrix[9], gradient[3];
    EXPECT_EQ(model.linearize(matrix, gradient, parameters, size, points.data()), expected.cost);
    EXPECT_THAT(matrix, testing::ElementsAreArray(expected.matrix));
    EXPECT_THAT(gradient, testing::ElementsAreArray(expected.gradient));
  }
}

// Exactly equal: a fit stops at a threshold, and a fitted arc is where the next one starts, so the last bit of a sum
// can change a program's output from there on.
TEST(LMFitCircle, SumsEveryPointAsByHandWhateverTheirNumber) {
  expectSumsAsByHand<LMFitCircle>(1, 1);
  expectSumsAsByHand<LMFitCircleFixedStart>(100, 1);
  expectSumsAsByHand<LMFitCircleFixedEnd>(1, 100);
  expectSumsAsByHand<LMFitCircleFixed>(100, 100);
}

}  // namespace
}  // namespace Tarn::Testing
