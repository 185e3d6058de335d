/*
 * Sends arcs, helixes, dog-leg rapids and an empty NURBS to a RecordingCycle and compares what
 * reaches its recorder with the expected moves. The first test places a curve at random in space,
 * requests it in one call and checks that the recorded pieces follow it end to end. Arcs start at
 * the generator's current position, so successive calls on one cycle continue from each other.
 */
#include "Cycles.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

constexpr unsigned START = NCStream::FLAG_START_CUTTING;
constexpr unsigned END = NCStream::FLAG_END_CUTTING;

TEST(CycleArcs, PiecesLieOnTheHelixAndAddUpToItsSweep) {
  Random random;
  struct Case {
    bool helical;
    double degrees;
    std::size_t arcs;
  };
  // The pairs straddle the point where one piece becomes two: 178 and 180 degrees for a circle,
  // 354 and 356 for a helix. Pieces are equal, so -500 degrees comes out as five of -100.
  for (const Case c :
       {Case{false, 178, 1}, {false, 180, 2}, {false, -500, 5}, {true, 354, 1}, {true, -356, 2}, {true, 720, 3}}) {
    const Transform3D place(random.rotation(), random.position());
    const double sweep = Math::toRadians(c.degrees);
    const auto curve = [&](double t) {
      return place.transformPoint(Vector3D::getFromVector(Vector2D::getPolar(8, sweep * t), c.helical ? -3 * t : 0));
    };
    // The helix runs from height 0 to -3 while its centre is given at 7, so the centre may sit
    // anywhere along the axis.
    const Vector3D center = place.transformPoint(Vector3D(0, 0, c.helical ? 7 : 0));
    const Vector3D normal = place.transformDirection(Vector3D::Z);
    RecordingCycle cycle(curve(0));
    ASSERT_TRUE(c.helical ? cycle.onHelical(center, curve(1), normal, sweep, 100, 0)
                          : cycle.onCircular(center, curve(1), normal, sweep, 100, 0));

    const std::vector<NCMove> arcs = cycle.out.moves();
    ASSERT_EQ(arcs.size(), c.arcs) << c.degrees;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
      const double n = static_cast<double>(arcs.size());
      EXPECT_THAT(arcs[i].end, IsNear(curve((i + 1) / n)));
      EXPECT_THAT(arcs[i].getHelix(curve(i / n)).getP(0.5), IsNear(curve((i + 0.5) / n)));
    }
    // Exact, unlike the checks above: the last piece must end on the caller's own point, without
    // rounding left over from the split.
    EXPECT_EQ(arcs.back().end, curve(1));
    EXPECT_EQ(cycle.getCurrentPosition(), curve(1));
  }
}

// The half turn becomes two arcs and the two full turns become three. Bit 0x1 may appear on the
// first piece of each call and 0x2 on the last, otherwise the cut would start or stop in
// mid-curve.
TEST(CycleArcs, KeepTheCallersMovementAndCutOnlyOnce) {
  const unsigned leadIn = NCStream::getMovementFlags(NCStream::MOVEMENT_LEAD_IN);
  RecordingCycle cycle({5, 0, 0});
  cycle.onCircular({}, {-5, 0, 0}, Vector3D::Z, Math::PI, 100, leadIn | START | END);
  cycle.onHelical({}, {-5, 0, -2}, Vector3D::Z, 2 * Math::TWO_PI, 100, START | END);
  std::vector<unsigned> flags;
  for (const NCMove& arc : cycle.out.moves()) {
    flags.push_back(arc.flags);
  }
  EXPECT_THAT(flags, ElementsAre(0x10009, 0x1000A, 0x20009, 0x20008, 0x20002));
}

TEST(CycleArcs, WhatCannotBeCutWritesNothingUnlessBigSweepsPass) {
  for (const double sweep : {Math::NOT_A_NUMBER, Math::INFINITE_VALUE, -1e7}) {
    RecordingCycle cycle({5, 0, 0});
    EXPECT_FALSE(cycle.onCircular({}, {5, 0, 0}, Vector3D::Z, sweep, 100, 0));
    EXPECT_FALSE(cycle.onHelical({}, {5, 0, 1}, Vector3D::Z, sweep, 100, 0));
    EXPECT_TRUE(cycle.out.events.empty());
  }
  RecordingCycle cycle(Vector3D::getInfinity());
  EXPECT_FALSE(cycle.onCircular({}, {5, 0, 0}, Vector3D::Z, 1, 100, 0));
  EXPECT_FALSE(cycle.onHelical({}, {5, 0, 0}, Vector3D::Z, 100, 0));
  cycle.setCurrentPosition({5, 0, 0});
  // The end lies on the axis while the start is 5 away from it, so no helix joins them.
  EXPECT_FALSE(cycle.onHelical({}, {0, 0, 1}, Vector3D::Z, 20, 100, 0));

  cycle.setAllowBigSweeps(true);
  // The refused calls left the position at (5, 0, 0). From there to (0, -5) counterclockwise is
  // three quarters of a turn, 4.712, written as one event with its centre lifted to the end height
  // of 2.
  EXPECT_TRUE(cycle.onHelical({}, {0, -5, 2}, Vector3D::Z, 100, START));
  EXPECT_THAT(cycle.out.texts(),
              ElementsAre("onCircular((0, 0, 2), (0, -5, 2), (0, 0, 1), 4.71238898038469, 100, 0x1)"));
}

TEST(CycleMoves, DogLegRisesFirstAndDescendsLast) {
  const auto corners = [](const Vector3D& end, double a, double b) {
    RecordingCycle cycle;
    EXPECT_TRUE(cycle.onDogLegRapid({}, end, a, b, 0));
    std::vector<Vector3D> points;
    for (const NCMove& move : cycle.out.moves()) {
      points.push_back(move.end);
    }
    // A nonzero x marks the cases with several moves, which must be grouped; the plain plunge is a
    // single move without a group.
    EXPECT_EQ(cycle.out.count("onGroupEnd"), end.x != 0 ? 1u : 0u);
    return points;
  };
  using V = Vector3D;
  EXPECT_THAT(corners({4, 2, 3}, 1, 1), ElementsAre(V(0, 0, 3), V(4, 0, 3), V(4, 2, 3)));
  EXPECT_THAT(corners({4, 2, -3}, 1, 3), ElementsAre(V(0, 2, 0), V(4, 2, -3)));
  EXPECT_THAT(corners({4, 2, -3}, 1, 2), ElementsAre(V(4, 2, 0), V(4, 2, -3)));
  EXPECT_THAT(corners({0, 0, -3}, 1, 1), ElementsAre(V(0, 0, -3)));
}

TEST(CycleMoves, ANurbsNeverFeedsToTheOrigin) {
  RecordingCycle cycle;
  EXPECT_FALSE(cycle.onNURBS(0, nullptr, 0, 3, 100, 0));
  EXPECT_TRUE(cycle.onNURBS(0, nullptr, 3, 3, 100, 0));
  EXPECT_THAT(cycle.out.names(), ElementsAre("onGroup", "onGroupEnd"));
}

}  // namespace
}  // namespace Tarn::Testing
