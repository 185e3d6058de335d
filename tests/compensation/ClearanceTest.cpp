#include <tarn/nc/compensation/detail/Clearance.h>

#include "Contours.h"

namespace Tarn::Testing {
namespace {

using Clearance::Piece;

/// A point of an arc whose radius runs evenly with the angle from its begin to its end.
Vector2D pointOf(const Piece& arc, double t) {
  const Vector2D from = arc.begin - arc.center;
  const double radius = from.getModulus() * (1 - t) + (arc.end - arc.center).getModulus() * t;
  const double angle = std::atan2(from.y, from.x) + (arc.ccw ? 1 : -1) * arc.sweep * t;
  return arc.center + Vector2D(std::cos(angle), std::sin(angle)) * radius;
}

double distanceToSegment(const Vector2D& p, const Piece& line) {
  return std::sqrt(Clearance::getSquareDistance(p, line.begin, line.end));
}

/// An arc about a random centre, of a sweep up to a whole turn, whose end radius may differ from its start radius.
Piece randomArc(Random& random) {
  Piece arc{.center = Vector2D(random.real(-3, 3), random.real(-3, 3)), .arc = true, .ccw = random.chance(0.5)};
  arc.sweep = random.chance(0.1) ? Math::TWO_PI : random.real(0.001, Math::TWO_PI);
  const double radius = random.real(0.2, 4);
  const double end = random.chance(0.5) ? radius : radius * random.real(0.9, 1.1);
  const double angle = random.real(0, Math::TWO_PI);
  arc.begin = arc.center + Vector2D::getPolar(angle) * radius;
  arc.end = arc.center + Vector2D::getPolar(angle + (arc.ccw ? 1 : -1) * arc.sweep) * end;
  return arc;
}

constexpr int SAMPLES = 4000;

TEST(Clearance, BoundsNeverPutAnArcFurtherFromALineThanItIs) {
  Random random(41);
  int apart = 0;
  for (int i = 0; i < 3000; ++i) {
    const Piece arc = randomArc(random);
    const Piece line{.begin = Vector2D(random.real(-6, 6), random.real(-6, 6)),
                     .end = Vector2D(random.real(-6, 6), random.real(-6, 6))};
    double least = Math::INFINITE_VALUE;
    for (int k = 0; k <= SAMPLES; ++k) {
      least = std::min(least, distanceToSegment(pointOf(arc, static_cast<double>(k) / SAMPLES), line));
    }
    for (const double sure : {0.01, 0.3, 1.0, 2.5}) {
      if (Clearance::liesApart(line, arc, sure)) {
        ++apart;
        ASSERT_GE(least, sure - 1e-9) << i;
      }
    }
  }
  EXPECT_GT(apart, 1000);
}

TEST(Clearance, BoundsNeverPutTwoArcsFurtherApartThanTheyAre) {
  Random random(43);
  int apart = 0;
  for (int i = 0; i < 1000; ++i) {
    const Piece a = randomArc(random), b = randomArc(random);
    // Sampling finds no less than the least distance, so that a bound that claims too much shows.
    constexpr int STEPS = 400;
    std::vector<Vector2D> points;
    for (int k = 0; k <= STEPS; ++k) {
      points.push_back(pointOf(b, static_cast<double>(k) / STEPS));
    }
    double least = Math::INFINITE_VALUE;
    for (int k = 0; k <= STEPS; ++k) {
      const Vector2D p = pointOf(a, static_cast<double>(k) / STEPS);
      for (const Vector2D& q : points) {
        least = std::min(least, distance(p, q));
      }
    }
    for (const double sure : {0.01, 0.3, 1.0}) {
      if (Clearance::areRingsApart(a, b, sure)) {
        ++apart;
        ASSERT_GE(least, sure - 1e-9) << i;
      }
    }
  }
  EXPECT_GT(apart, 200);
}

TEST(Clearance, TellsACornerFromTheEdgesBesideIt) {
  // The cutter of radius 2 rolls 1.5° around an outside corner at the origin, beside edges 0.13 long. It stays 2 or
  // more from each, which the bounds show without the exact distance, and exactly 2 from the two that meet there.
  const double turn = Math::toRadians(1.5);
  const Vector2D in = Vector2D::getPolar(0), out = Vector2D::getPolar(-turn);
  const Piece corner{
      .begin = in.getLeftNormal() * 2, .end = out.getLeftNormal() * 2, .sweep = turn, .arc = true, .ccw = false};
  for (int k = -6; k < 6; ++k) {
    const Vector2D direction = k < 0 ? in : out;
    const Piece edge{.begin = direction * (0.13 * k), .end = direction * (0.13 * (k + 1))};
    EXPECT_TRUE(Clearance::liesApart(edge, corner, 1.998)) << k;
    EXPECT_EQ(Clearance::liesApart(edge, corner, 2.001), k != -1 && k != 0) << k;
  }
}

}  // namespace
}  // namespace Tarn::Testing
