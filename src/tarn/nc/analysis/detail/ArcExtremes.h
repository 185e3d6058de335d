#pragma once

#include <tarn/utils/math/BoundingBox3D.h>
#include <tarn/utils/math/Helix.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarn {
namespace ArcExtremes {

/// One coordinate of a helix after the share t of its sweep s: c + h t + r(t) A cos(s t - p), with the rise h, and the
/// circle's part of amplitude A and phase p at the radius r(t), which changes steadily from r0 to r1.
struct Coordinate {
  double c, h, r0, r1, amplitude, phase, sweep;

  double getRadius(double t) const { return r0 + (r1 - r0) * t; }
  /// Of the helix that keeps the radius r.
  double at(double t, double r) const { return c + h * t + r * amplitude * std::cos(sweep * t - phase); }
  double at(double t) const { return at(t, getRadius(t)); }

  /// Calls `visit(t)` where the helix that keeps the radius r turns back along this axis between the shares t0 and t1:
  /// where the two slopes cancel, at sin(s t - p) = h / (s r A). Of each kind of turn, only the first and the last: the
  /// rise makes the ones between lie lower.
  template <typename Visit>
  void forEachTurn(double r, double t0, double t1, const Visit& visit) const {
    const double balance = h / (sweep * r * amplitude);
    if (!(std::abs(balance) <= 1)) {
      return;
    }
    const double shift = std::asin(balance);
    const double from = sweep * t0, to = sweep * t1;
    for (const double extreme : {phase + shift, phase + Math::PI - shift}) {
      const double first = extreme + Math::TWO_PI * std::ceil((from - extreme) / Math::TWO_PI);
      if (first <= to) {
        const double last = first + Math::TWO_PI * std::floor((to - first) / Math::TWO_PI);
        visit(std::clamp(first / sweep, t0, t1));
        visit(std::clamp(last / sweep, t0, t1));
      }
    }
  }

  /// How far `sign` times the coordinate reaches on the shares from t0 to t1: a point of the helix reaches `reached`,
  /// and none passes `bound`, the lower of two bounds. At each t the helix lies between the two that keep the radii of
  /// the ends, as a point moves steadily with the radius, so their reach bounds its reach. And a curve rises above the
  /// higher of its ends by at most its largest bend times an eighth of the stretch squared; here the bend is at most
  /// A s (2 |r1 - r0| + r s), with r the larger radius of the stretch.
  struct Reach {
    double reached;
    double bound;
  };
  Reach getReach(double sign, double t0, double t1) const {
    const double ends = std::max(sign * at(t0), sign * at(t1));
    Reach reach{std::max(ends, sign * at((t0 + t1) / 2)), -Math::INFINITE_VALUE};
    for (const double r : {getRadius(t0), getRadius(t1)}) {
      reach.bound = std::max({reach.bound, sign * at(t0, r), sign * at(t1, r)});
      forEachTurn(r, t0, t1, [&](double t) {
        reach.bound = std::max(reach.bound, sign * at(t, r));
        reach.reached = std::max(reach.reached, sign * at(t));
      });
    }
    const double bend = amplitude * sweep * (2 * std::abs(r1 - r0) + std::max(getRadius(t0), getRadius(t1)) * sweep);
    reach.bound = std::max(std::min(reach.bound, ends + bend * Math::square(t1 - t0) / 8), reach.reached);
    return reach;
  }

  /// The furthest that `sign` times the coordinate reaches, or a hair beyond it; never short of it. The stretches
  /// whose bound lies beyond what the helix is known to reach are halved until it does not.
  double getFurthest(double sign) const {
    const double hair = 1e-7 * (std::abs(c) + std::abs(h) + std::max(r0, r1) * amplitude);
    constexpr unsigned MOST_STRETCHES = 256;
    constexpr int DEEPEST = 60;
    struct Stretch {
      double t0, t1;
      int depth;
      Reach reach;
    };
    // Stretches of at most a quarter turn, so that each holds few turns of the steady helices.
    const auto stretches =
        static_cast<unsigned>(std::clamp(std::ceil(sweep / Math::HALF_PI), 1.0, double(MOST_STRETCHES)));
    // Each halving takes one stretch and leaves two.
    std::array<Stretch, MOST_STRETCHES + DEEPEST + 1> open;
    std::size_t count = 0;
    double reached = -Math::INFINITE_VALUE;
    const auto add = [&](double t0, double t1, int depth) {
      const Reach reach = getReach(sign, t0, t1);
      reached = std::max(reached, reach.reached);
      open[count++] = {t0, t1, depth, reach};
    };
    for (unsigned i = 0; i < stretches; ++i) {
      add(double(i) / stretches, i + 1 == stretches ? 1 : double(i + 1) / stretches, 0);
    }
    double furthest = reached;
    while (count > 0) {
      const Stretch stretch = open[--count];
      if (stretch.reach.bound <= reached + hair || stretch.depth == DEEPEST) {
        furthest = std::max(furthest, stretch.reach.bound);
        continue;
      }
      const double middle = (stretch.t0 + stretch.t1) / 2;
      add(stretch.t0, middle, stretch.depth + 1);
      add(middle, stretch.t1, stretch.depth + 1);
    }
    return std::max(furthest, reached);
  }
};

}  // namespace ArcExtremes

/// Whether `expandToHelixExtremes` can bound the helix in finite numbers: its centre, rise and radii are finite, and
/// no sum of them overflows.
inline bool hasFiniteExtremes(const Helix& helix) {
  const Vector3D base = helix.getC(0), top = helix.getC(1);
  double farthest = 0;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    farthest = std::max({farthest, std::abs(base[axis]), std::abs(top[axis])});
  }
  return std::isfinite(farthest + 2 * std::abs(helix.getHeight()) + 3 * helix.getMaximumRadius());
}

/// Widens the box to where the helix reaches furthest along X, Y and Z, in any plane, a spiral included: to a hair
/// beyond, but never short of it. Its ends are not added.
inline void expandToHelixExtremes(BoundingBox3D& box, const Helix& helix) {
  const double sweep = helix.getSweep();
  const Vector3D base = helix.getC(0);
  const Vector3D rise = helix.getC(1) - base;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const ArcExtremes::Coordinate coordinate{base[axis],
                                             std::isfinite(sweep) ? rise[axis] : 0,
                                             helix.getStartRadius(),
                                             helix.getEndRadius(),
                                             std::hypot(helix.getU()[axis], helix.getV()[axis]),
                                             std::atan2(helix.getV()[axis], helix.getU()[axis]),
                                             sweep};
    const double reach = std::max(coordinate.r0, coordinate.r1) * coordinate.amplitude;
    if (!(sweep > 0 && reach > 0) ||
        !std::isfinite(coordinate.c + coordinate.h + reach + coordinate.r0 + coordinate.r1)) {
      continue;
    }
    Vector3D low = helix.getStart(), high = helix.getStart();
    if (std::isfinite(sweep)) {
      low[axis] = -coordinate.getFurthest(-1);
      high[axis] = coordinate.getFurthest(1);
    } else {
      // Without end, it turns about where it starts.
      low[axis] = coordinate.c - reach;
      high[axis] = coordinate.c + reach;
    }
    box.expandTo(low);
    box.expandTo(high);
  }
}

}  // namespace Tarn
