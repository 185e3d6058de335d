/*
 * Drives drilling cycles with seeded random holes and checks the moves they write. One test sends
 * holes of all sorts, sensible or not, straight to a recording cycle and follows the tool from
 * move to move. The other expands a group of holes through generator, expansion filter and
 * recorder, then sends the same holes singly to a second cycle; both must record the same events
 * and agree on success. Within a test the cases share one sequence of random numbers, so an added
 * or reordered draw changes the cases after it.
 */
#include <tarn/nc/cycles/NCExpansionStream.h>

#include "Cycles.h"

namespace Tarn::Testing {
namespace {

// Draws most fields independently, so a hole need not make sense and the cycle may refuse it. The
// heights build on each other: with numbers they rise from stock to retract to clearance, and a
// retract that is not a number makes the clearance one too.
NCCycle::DrillCycleProperties randomHole(Random& random, NCCycle::Cycle kind) {
  // Of twelve equal chances two give zero, one gives not a number, two give a size below 1e-9 and
  // seven a value between the bounds. The first five ignore the bounds, so pick(0.05, 8) can still
  // yield a peck of 0.
  const auto pick = [&](double a, double b) {
    switch (random.below(12)) {
      case 0:
      case 1: return 0.0;
      case 2: return Math::NOT_A_NUMBER;
      case 3:
      case 4: return random.real(0, 1e-9);
      default: return random.real(a, b);
    }
  };
  NCCycle::DrillCycleProperties hole;
  hole.cycle = kind;
  // Braced lists evaluate from left to right, which keeps these draws in order; the arguments of
  // an ordinary call could be drawn in any order.
  hole.position = {random.real(-50, 50), random.real(-50, 50), random.real(-10, 10)};
  hole.stock = random.real(-5, 5);
  hole.retract = hole.stock + pick(0, 5);
  hole.clearance = hole.retract + pick(0, 30);
  hole.depth = random.chance(0.15) ? random.real(-3, 0) : pick(0.01, 25);
  hole.diameter = pick(0, 30);
  hole.pitch = pick(0.05, 5);
  hole.feedrate = random.real(10, 500);
  hole.plungeFeedrate = pick(10, 500);
  hole.retractFeedrate = pick(10, 500);
  hole.backBoreDistance = random.chance(0.2) ? -pick(0, 3) : pick(0, 5);
  hole.dwell = pick(0, 2);
  hole.dwellTop = pick(0, 2);
  hole.shift = random.chance(0.2) ? -pick(0, 2) : pick(0, 2);
  hole.shiftOrientation = random.real(0, 7);
  hole.incrementalDepth = random.chance(0.1) ? -pick(0, 3) : pick(0.05, 8);
  hole.incrementalDepthReduction = pick(0, 2);
  hole.minimumIncrementalDepth = pick(0, 2);
  hole.accumulatedDepth = pick(0, 15);
  hole.chipBreakDistance = pick(0, 3);
  hole.numberOfSteps = random.below(4);
  hole.stepover = random.chance(0.1) ? -pick(0, 3) : pick(0.05, 8);
  hole.direction = NCCycle::Direction(random.below(2));
  hole.orientation = NCCycle::Orientation(random.below(2));
  hole.compensation = NCCycle::Compensation(random.below(4));
  hole.flags = random.chance(0.3) ? NCCycle::FLAG_RETURN_TO_START : 0;
  return hole;
}

// Depths, pecks and steps of many sizes, zero, below rounding, negative and not a number too, from starts anywhere or
// unknown. What a cycle writes, it writes in bounded numbers, finite, never below the bottom and never sideways below
// the retract height.
TEST(RandomCycles, StayAboveTheBottomAndRapidAboveTheRetractHeight) {
  Random random(7);
  for (unsigned i = 0; i < 100; ++i) {
    for (const NCCycle::Cycle kind : drillingCycles()) {
      const auto hole = randomHole(random, kind);
      const Vector3D start = random.chance(0.2) ? Vector3D::getInfinity() : random.position(60);
      RecordingCycle cycle(start);
      const unsigned axis = random.below(3);
      cycle.setSpindleAxis(axis);
      cycle.setAllowBigSweeps(random.chance(0.5));
      // Ends a runaway cycle: once the recorder refuses, the assertion on the event count fails.
      // That count is checked before refused holes are skipped, so a refusal cannot hide it.
      cycle.out.refuseAt(1000000);
      const bool done = cycle.onDrilling(hole);
      SCOPED_TRACE(testing::Message() << "cycle " << kind << " case " << i << " axis " << axis);
      ASSERT_LT(cycle.out.events.size(), 1000000u);
      if (!done) {
        continue;
      }
      const Vector3D up = cycle.getAxis();
      Vector3D at = start;
      double lowest = std::numeric_limits<double>::infinity();
      for (const NCMove& move : cycle.out.moves()) {
        // The sum is enough to test all three coordinates, since one infinite or NaN term leaves
        // it infinite or NaN.
        ASSERT_TRUE(std::isfinite(move.end.x + move.end.y + move.end.z)) << move.end;
        // Both ends of a sideways rapid must be at the retract height or above, hence the smaller
        // of the two. From an unknown start the first move has no measurable sideways part, and
        // back boring is exempt.
        if (move.isRapid() && std::isfinite(at.x) && (move.end - at).getAcross(up).getModulus() > 1e-9 &&
            kind != NCCycle::CYCLE_BACK_BORING) {
          EXPECT_GE(std::min(at[axis], move.end[axis]), hole.retract - 1e-9) << move.end;
        }
        // The centre's height counts as reached too, not just the end of the arc.
        if (move.isCircular()) {
          lowest = std::min(lowest, move.center[axis]);
        }
        at = move.end;
        lowest = std::min(lowest, at[axis]);
      }
      // Skips depths that are zero, negative or NaN, as the comparison is false for each. With
      // stock 2 and depth 10 the lowest point may be -8.
      if (hole.depth > 0) {
        EXPECT_GE(lowest, hole.stock - hole.depth - 1e-9);
      }
    }
  }
}

// Any heights in order, any pecks and dwells, and several holes.
TEST(RandomCycles, ExpandedGroupsEqualTheDirectCalls) {
  using C = NCCycle;
  Random random(11);
  for (unsigned i = 0; i < 100; ++i) {
    NCCycle::Holes holes;
    for (unsigned n = 1 + random.below(4); n > 0; --n) {
      holes.push_back({random.real(-50, 50), random.real(-50, 50), random.real(-5, 5)});
    }
    C::DrillCycleProperties hole;
    hole.stock = random.real(-5, 5);
    hole.retract = hole.stock + (random.chance(0.2) ? 0 : random.real(0, 5));
    hole.clearance = hole.retract + (random.chance(0.2) ? 0 : random.real(0, 30));
    hole.depth = random.chance(0.1) ? 0 : random.real(0.01, 25);
    hole.feedrate = random.real(10, 500);
    // These are drawn whichever cycle follows. A case copies into the hole only what its generator
    // call receives, so the other fields keep their defaults.
    const double dwell = random.chance(0.3) ? 0 : random.real(0, 2);
    const double shift = random.chance(0.3) ? 0 : random.real(0, 2);
    const double peck = random.chance(0.1) ? 0 : random.real(0.05, 8);
    const double reduction = random.chance(0.5) ? 0 : random.real(0, 1);
    const double minimum = random.chance(0.5) ? 0 : random.real(0.01, 2);
    const double accumulated = random.chance(0.3) ? 0 : random.real(0, 15);
    const double dwellTop = random.chance(0.5) ? 0 : random.real(0, 1);
    const double h = hole.clearance, r = hole.retract, s = hole.stock, d = hole.depth, f = hole.feedrate;

    NCRecorder out;
    NCExpansionStream filter(&out);
    NCCycle generator(&filter);
    const Vector3D start = random.position(60);
    // The filter must start where the direct cycle starts, or the two could differ from the first
    // move on.
    filter.setCurrentPosition(start);
    bool generated = false;
    switch (random.below(11)) {
      case 0:
        hole.cycle = C::CYCLE_DRILLING;
        generated = generator.generateDrilling(holes, h, r, s, d, f, 0);
        break;
      case 1:
        hole.cycle = C::CYCLE_COUNTER_BORING;
        hole.dwell = dwell;
        generated = generator.generateCounterBoring(holes, h, r, s, d, f, dwell, 0);
        break;
      case 2:
        hole.cycle = C::CYCLE_BORING;
        hole.dwell = dwell;
        generated = generator.generateBoring(holes, h, r, s, d, f, dwell, 0);
        break;
      case 3:
        hole.cycle = C::CYCLE_STOP_BORING;
        hole.dwell = dwell;
        generated = generator.generateStopBoring(holes, h, r, s, d, f, dwell, 0);
        break;
      case 4:
        hole.cycle = C::CYCLE_FINE_BORING;
        hole.dwell = dwell;
        hole.shift = shift;
        generated = generator.generateFineBoring(holes, h, r, s, d, f, dwell, shift, 0);
        break;
      case 5:
        hole.cycle = C::CYCLE_REAMING;
        generated = generator.generateReaming(holes, h, r, s, d, f, 0);
        break;
      case 6:
        // Tapping without a stated hand must expand as right tapping does, so this case and the
        // explicit one expect the same cycle.
        hole.cycle = C::CYCLE_RIGHT_TAPPING;
        generated = generator.generateTapping(holes, h, r, s, d, f, 0);
        break;
      case 7:
        hole.cycle = C::CYCLE_LEFT_TAPPING;
        generated = generator.generateLeftTapping(holes, h, r, s, d, f, 0);
        break;
      case 8:
        hole.cycle = C::CYCLE_RIGHT_TAPPING;
        generated = generator.generateRightTapping(holes, h, r, s, d, f, 0);
        break;
      case 9:
        hole.cycle = C::CYCLE_CHIP_BREAKING;
        hole.incrementalDepth = peck;
        hole.incrementalDepthReduction = reduction;
        hole.minimumIncrementalDepth = minimum;
        hole.accumulatedDepth = accumulated;
        hole.dwell = dwell;
        hole.dwellTop = dwellTop;
        generated = generator.generateChipBreaking(holes, h, r, s, d, f, peck, reduction, minimum, accumulated, dwell,
                                                   dwellTop, 0);
        break;
      default:
        hole.cycle = C::CYCLE_DEEP_DRILLING;
        hole.incrementalDepth = peck;
        hole.incrementalDepthReduction = reduction;
        hole.minimumIncrementalDepth = minimum;
        hole.dwell = dwell;
        generated = generator.generateDeepDrilling(holes, h, r, s, d, f, peck, reduction, minimum, dwell, 0);
        break;
    }

    RecordingCycle direct(start);
    bool expected = true;
    for (const Vector3D& position : holes) {
      hole.position = position;
      // Stops at the first refused hole, so equal events also require the group to stop there: if
      // the second of three holes is refused, the third adds nothing on either side.
      expected = expected && direct.onDrilling(hole);
    }
    SCOPED_TRACE(testing::Message() << "case " << i << " cycle " << hole.cycle);
    EXPECT_EQ(generated, expected);
    EXPECT_EQ(out.events, direct.out.events);
    if (expected) {
      EXPECT_EQ(filter.getCurrentPosition(), direct.getCurrentPosition());
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
