/*
 * Checks where a probing cycle touches its feature and when it refuses to move at all, and then
 * which events EmberCycleExpansionFilter lets through. The probing tests run a sample probe
 * through a cycle and read the contacts from the recorded moves, where the flags change from
 * leading in to leading out. The sample probe is 4 wide, so a contact lies 2 short of the surface.
 * A refusal has to come before the first move.
 */
#include <tarn/nc/cycles/EmberCycleExpansionFilter.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>

#include <limits>
#include <optional>

#include "Cycles.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

/// Where the probe turns from leading in to leading out, seen from above the start.
std::vector<Vector2D> contacts(const NCCycle::ProbeCycleProperties& probe) {
  RecordingCycle cycle;
  EXPECT_TRUE(cycle.onProbing(probe));
  EXPECT_EQ(cycle.out.count("onLinear"), cycle.out.events.size());
  const std::vector<NCMove> moves = cycle.out.moves();
  std::vector<Vector2D> result;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    // A contact has no event of its own. It is the end of the last move with the flags for leading
    // in, followed by one with the flags for leading out, so two neighbouring moves are compared.
    if (moves[i - 1].flags == 0x10000 && moves[i].flags == 0x30000) {
      EXPECT_EQ(moves[i - 1].end.z, 4);
      result.push_back((moves[i - 1].end - PROBE_START).getNiceVector().getXY());
    }
  }
  return result;
}

TEST(Probing, ContactsLieHalfAProbeFromTheFeature) {
  // The probe stops 3 further on, measured square to the face. On a face at 45 degrees that is 3 *
  // sqrt(2) along X or Y.
  const double slant = 3 * std::sqrt(2);
  // The feature is 40 wide and the probe's radius is 2: inside, contacts lie at 20 - 2 = 18,
  // outside at 20 + 2 = 22. The other size is 20, which gives 8 and 12 in the same way. On a pitch
  // circle the 40 is the circle and the 20 the hole, so the hole's centre is at (0, 20) and its
  // contacts in y are 12 and 28. Pairs on one face are 5 apart.
  const std::pair<std::vector<unsigned>, std::vector<Vector2D>> cases[] = {
      {{27}, {{3, 0}}},
      {{28}, {{0, 3}}},
      {{29}, {{0, 0}}},
      {{30, 32}, {{18, 0}, {-18, 0}}},
      {{35, 37}, {{0, 18}, {0, -18}}},
      {{33}, {{22, 0}, {-22, 0}}},
      {{38}, {{0, 22}, {0, -22}}},
      {{40}, {{0, -3}, {-5, -3}, {3, 0}, {3, 5}}},
      {{41}, {{10, -3}, {15, -3}, {3, -10}, {3, -15}}},
      {{42, 43}, {{0, 18}, {0, -18}, {18, 0}, {-18, 0}}},
      {{44}, {{0, 22}, {0, -22}, {22, 0}, {-22, 0}}},
      {{45, 47}, {{18, 0}, {0, 18}, {-18, 0}}},
      {{46}, {{22, 0}, {0, 22}, {-22, 0}}},
      {{51, 52}, {{0, 28}, {0, 12}, {8, 20}, {-8, 20}}},
      {{53}, {{0, 32}, {0, 8}, {12, 20}, {-12, 20}}},
      {{54, 55}, {{0, 8}, {0, -8}, {18, 0}, {-18, 0}}},
      {{56}, {{0, 12}, {0, -12}, {22, 0}, {-22, 0}}},
      {{61}, {{slant - 2.5, -2.5}, {slant + 2.5, 2.5}}},
      {{62}, {{-2.5, slant - 2.5}, {2.5, slant + 2.5}}},
  };
  for (const auto& [cycles, expected] : cases) {
    for (const unsigned cycle : cycles) {
      const std::vector<Vector2D> found = contacts(sampleProbe(cycle));
      ASSERT_EQ(found.size(), expected.size()) << cycle;
      for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_THAT(found[i], IsNear(expected[i])) << cycle;
      }
    }
  }
}

TEST(Probing, DescendsBesideAWallAndCrossesAboveIt) {
  auto probe = sampleProbe(NCCycle::CYCLE_PROBING_X_WALL);
  probe.featureClearance = 15;
  RecordingCycle cycle;
  cycle.onProbing(probe);
  std::vector<std::string> firstSide = cycle.out.texts();
  // Keeps the first side of the wall. A shorter path would be filled up with empty texts and fail
  // the comparison below.
  firstSide.resize(8);
  // The wall reaches from x 80 to 120. The probe crosses it at height 15, goes down at 125, which
  // is 5 clear of the face, and touches at 120 + 2 = 122. The way out repeats the same points
  // backwards, so that the probe does not cross the wall at the height of the contact.
  EXPECT_THAT(firstSide,
              ElementsAre("onLinear((100, 200, 50), 300, 0x0)", "onLinear((100, 200, 15), 300, 0x10000)",
                          "onLinear((125, 200, 10), 300, 0x10000)", "onLinear((125, 200, 4), 300, 0x10000)",
                          "onLinear((122, 200, 4), 300, 0x10000)", "onLinear((125, 200, 4), 300, 0x30000)",
                          "onLinear((125, 200, 10), 300, 0x30000)", "onLinear((100, 200, 15), 300, 0x30000)"));
}

TEST(Probing, WritesNothingForAValueThatIsNotANumber) {
  using Probe = NCCycle::ProbeCycleProperties;
  double Probe::*const fields[] = {&Probe::feedrate,      &Probe::probeDiameter,
                                   &Probe::clearance,     &Probe::featureClearance,
                                   &Probe::depth,         &Probe::approachDistance,
                                   &Probe::touchSpacing,  &Probe::planeAngle,
                                   &Probe::pcdStartAngle, &Probe::sizeX,
                                   &Probe::sizeY,         &Probe::angle1,
                                   &Probe::angle2,        &Probe::angle3};
  for (unsigned kind = NCCycle::CYCLE_PROBE; kind <= NCCycle::CYCLE_INSPECT; ++kind) {
    // Every field is tried with every kind, so a value that is not a number is refused even where
    // the cycle has no use for that field.
    for (double Probe::*const field : fields) {
      Probe probe = sampleProbe(kind);
      probe.*field = Math::NOT_A_NUMBER;
      RecordingCycle cycle;
      EXPECT_FALSE(cycle.onProbing(probe)) << kind;
      EXPECT_TRUE(cycle.out.events.empty()) << kind;
    }
  }
  const Vector3D nowhere = Vector3D::getNaN();
  Probe probe = sampleProbe(NCCycle::CYCLE_PROBING_X);
  // The probe holds a pointer to its position, so nowhere has to live until the call is over.
  probe.position = &nowhere;
  EXPECT_FALSE(RecordingCycle().onProbing(probe));
}

TEST(Probing, StopsAtARefusalAndWritesNothingWithoutAPath) {
  std::vector<unsigned> pathless;
  for (unsigned kind = NCCycle::CYCLE_PROBE; kind <= NCCycle::CYCLE_INSPECT; ++kind) {
    RecordingCycle whole;
    if (!whole.onProbing(sampleProbe(kind))) {
      EXPECT_TRUE(whole.out.events.empty());
      pathless.push_back(kind);
    }
    // For a kind without a path there are no events, and this loop does not run.
    for (std::size_t k = 0; k < whole.out.events.size(); ++k) {
      RecordingCycle cycle;
      cycle.out.refuseAt(k);
      EXPECT_FALSE(cycle.onProbing(sampleProbe(kind)));
      EXPECT_EQ(cycle.out.events.size(), k + 1) << kind;
    }
  }
  EXPECT_THAT(pathless, ElementsAre(26, 31, 34, 36, 39, 48, 49, 50, 57, 58, 59, 60, 63));

  RecordingCycle cycle;
  auto edgeOn = sampleProbe(NCCycle::CYCLE_PROBING_Y_PLANE_ANGLE);
  // At a right angle the face runs along the direction of probing, and the probe would never meet
  // it.
  edgeOn.planeAngle = Math::HALF_PI;
  EXPECT_FALSE(cycle.onProbing(edgeOn));
  EXPECT_TRUE(cycle.out.events.empty());
  const NormalRun normal;
  // A probe that is left at its defaults is an error of the caller and throws, unlike the bad
  // values above, which are answered with false.
  EXPECT_THROW(cycle.onProbing({}), NullPointerException);
}

TEST(Probing, RefusesAProbeThatDoesNotFitTheFeature) {
  using Probe = NCCycle::ProbeCycleProperties;
  struct Case {
    unsigned cycle;
    double Probe::*size;
  };
  // The features that the probe touches from the inside, and the size that it must fit.
  const Case inside[] = {
      {NCCycle::CYCLE_PROBING_X_CHANNEL, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_Y_CHANNEL, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_X_CHANNEL_WITH_ISLAND, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE_WITH_ISLAND, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_XY_CIRCULAR_PARTIAL_HOLE_WITH_ISLAND, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_XY_RECTANGULAR_HOLE, &Probe::sizeX},
      {NCCycle::CYCLE_PROBING_XY_RECTANGULAR_HOLE, &Probe::sizeY},
      {NCCycle::CYCLE_PROBING_XY_PCD_HOLE, &Probe::sizeY},
      {NCCycle::CYCLE_PROBING_XY_PCD_HOLE_WITH_ISLAND, &Probe::sizeY},
  };
  // The limit is the probe's own diameter of 4, not a smaller value. For the pitch circle cycles
  // the size that counts is sizeY, as sizeX is the circle and not the hole on it.
  for (const Case& c : inside) {
    for (const double size : {4.0, 3.9999}) {
      Probe probe = sampleProbe(c.cycle);
      probe.*c.size = size;
      RecordingCycle cycle;
      // A probe as wide as the feature fits it, and touches where it stands.
      EXPECT_EQ(cycle.onProbing(probe), size == 4.0) << c.cycle << " size " << size;
      if (size != 4.0) {
        EXPECT_TRUE(cycle.out.events.empty()) << c.cycle;
      }
    }
  }
  // A probe of diameter 10 in a hole of 4 would touch 3 past the centre the wrong way.
  Probe hole = sampleProbe(NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE);
  hole.sizeX = 4;
  hole.probeDiameter = 10;
  EXPECT_FALSE(RecordingCycle().onProbing(hole));

  // A probe of negative diameter would touch every feature from inside its material, bosses and walls included.
  for (const unsigned kind : {NCCycle::CYCLE_PROBING_XY_CIRCULAR_HOLE, NCCycle::CYCLE_PROBING_XY_CIRCULAR_BOSS,
                              NCCycle::CYCLE_PROBING_X_WALL, NCCycle::CYCLE_PROBING_XY_OUTER_CORNER}) {
    Probe probe = sampleProbe(kind);
    // Half of -4 would move the contact of a boss from 20 + 2 = 22 to 20 - 2 = 18, which is inside
    // the boss.
    probe.probeDiameter = -4;
    RecordingCycle cycle;
    EXPECT_FALSE(cycle.onProbing(probe)) << kind;
    EXPECT_TRUE(cycle.out.events.empty()) << kind;
  }
  // Outside, any probe fits.
  Probe boss = sampleProbe(NCCycle::CYCLE_PROBING_XY_CIRCULAR_BOSS);
  boss.probeDiameter = 100;
  EXPECT_TRUE(RecordingCycle().onProbing(boss));
}

TEST(Probing, RefusesMoreFeaturesOnAPitchCircleThanTheCapBeforeItsFirstMove) {
  // Refuses a move beyond its limit, so that a path which should not have started ends soon.
  struct Counting : NCStreamDefaultImpl {
    bool onLinear(const Vector3D&, double, unsigned) override { return ++moves <= limit; }
    std::uint64_t moves = 0, limit = 0;
  };
  const auto moves = [](unsigned kind, int features) -> std::optional<std::uint64_t> {
    Counting target;
    // Up to the cap there is no limit, because all moves must be counted. Above it, 1000 moves are
    // enough to show that a path was started, without waiting for one of up to two thousand
    // million features.
    target.limit =
        features > static_cast<int>(Helix::MAXIMUM_SEGMENTS) ? 1000 : std::numeric_limits<std::uint64_t>::max();
    NCCycle cycle(&target);
    auto probe = sampleProbe(kind);
    probe.featureCount = features;
    if (!cycle.onProbing(probe)) {
      EXPECT_EQ(target.moves, 0u) << kind;
      return std::nullopt;
    }
    return target.moves;
  };
  const int cap = static_cast<int>(Helix::MAXIMUM_SEGMENTS);
  for (const unsigned kind : {NCCycle::CYCLE_PROBING_XY_PCD_HOLE, NCCycle::CYCLE_PROBING_XY_PCD_HOLE_WITH_ISLAND,
                              NCCycle::CYCLE_PROBING_XY_PCD_BOSS}) {
    // Each feature adds the same moves to the way in and out of the circle.
    const std::uint64_t none = moves(kind, 0).value(), each = moves(kind, 1).value() - none;
    EXPECT_EQ(moves(kind, 3), none + 3 * each) << kind;
    EXPECT_EQ(moves(kind, cap), none + std::uint64_t(cap) * each) << kind;
    for (const int refused : {cap + 1, std::numeric_limits<int>::max()}) {
      EXPECT_EQ(moves(kind, refused), std::nullopt) << kind;
    }
  }
}

TEST(EmberCycleExpansionFilter, PassesMovesAndParametersInsideALevelOnly) {
  for (const NCEvent& event : everyEvent()) {
    NCRecorder out;
    EmberCycleExpansionFilter filter(&out);
    // Closing and then opening brings the level back to 0: a close without an open is counted, not
    // ignored, or the filter would be inside a level here. At 0, parameters and moves that are not
    // curves are held back, while curves and other events pass.
    filter.onCommand(EmberCycleExpansionFilter::CLOSE_LEVEL);
    filter.onCommand(EmberCycleExpansionFilter::OPEN_LEVEL);
    EXPECT_TRUE(event.sendTo(filter));
    EXPECT_EQ(out.events.empty(), event.name == "onParameter" || (event.move && !event.move->isCurve())) << event;

    out.events.clear();
    // This second open raises the level to 1, and now the event passes whatever it is. The
    // recording holds that event alone, so the filter keeps the opening command to itself.
    filter.onCommand(EmberCycleExpansionFilter::OPEN_LEVEL);
    event.sendTo(filter);
    EXPECT_THAT(out.events, ElementsAre(event));
  }
}

}  // namespace
}  // namespace Tarn::Testing
