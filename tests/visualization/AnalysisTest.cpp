/*
 * Checks what a toolpath model works out from its geometry: tables of travel and time, motion
 * extremes, spindle and parting states, the consistency check and the machining time. A test
 * builds a small model with helpers such as makeModel, addSection and addFragment, makes one build
 * or analysis call, and compares the outcome with numbers worked out by hand. Axes, flags and
 * commands are put on the fragments before that call, because the results are stored in the model
 * or in the flags of its entities and read back from there.
 */
#include "Models.h"

namespace Tarn::Testing {
namespace {

TEST(ToolpathTables, CountTravelOfTheTipOrOfTheToolBody) {
  NCToolpath model = makeModel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The fragment added next belongs to this section, so the body length of 10 applies to the tilt
  // and not to the first fragment.
  addSection(model).tool.setBodyLength(10);
  Fragment& tilt = addFragment(model, {{9, 0, 0}, {9, 0, 0}, {9, 5, 0}});
  tilt.entities5D = {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}};
  tilt.assignCommandToEntity(0, NCStream::POWER_ON);
  model.buildLOT();
  model.buildTimeLOT();

  using ::testing::_;
  using ::testing::FieldsAre;
  // An entry holds a fragment's first entity id and the travel before it, and a closing entry
  // holds the totals: 3 entities with travel 2, then 6 with 2 + 5 = 7. The jump from x = 2 to x =
  // 9 between the fragments adds nothing.
  EXPECT_THAT(model.distanceLot, ElementsAre(FieldsAre(0, 0, _), FieldsAre(3, 2, _), FieldsAre(6, 7, _)));
  EXPECT_EQ(tilt.id, 1u);
  EXPECT_EQ(model.sections[0].flags, 0u);
  EXPECT_EQ(model.sections[1].flags, NCToolpath::FRAGMENT_5D | NCToolpath::FRAGMENT_COMMANDS);
  // The tip rests at (9, 0, 0) while the axis turns from Z to X, so the far end of a body of
  // length 10 moves by sqrt(100 + 100). The root is taken in single precision on purpose of the
  // comparison: ElementsAre compares exactly, and a double root has other last digits.
  const double swing = std::sqrt(200.0f);
  EXPECT_THAT(model.timeLot, ElementsAre(0, 1, 2, 2, 2 + swing, 7 + swing));
}

TEST(ToolpathAnalysis, FindsTheExtremesAskedForAndResetsTheOthers) {
  NCToolpath model;
  // This leading rapid must not show in the first results: its feed of -1 would lower the minimum,
  // and its length of 50 would raise the maximum to 2500.
  addFragment(model, {{0, 0, 50}, {0, 0, 0}}, -1, RAPID);
  addFragment(model, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 300);
  addFragment(model, {{3, 0, 0}, {6, 0, 0}}, 200).entities5D = {{0, 0, 1}, {0, 0.8f, 0.6f}};
  const auto analyze = [&](unsigned mask) {
    model.analyzeMotion(mask);
    return std::array{model.minimumFeedrate,       model.maximumFeedrate,   model.minimumSegmentLength2,
                      model.maximumSegmentLength2, model.minimumAxisCosine, model.maximumAxisCosine};
  };
  // Lengths are squared, so segments of 1, 2 and 3 give the range 1 to 9. The cosine 0.6 is the
  // dot product of (0, 0, 1) and (0, 0.8, 0.6).
  EXPECT_THAT(analyze(7), ElementsAre(200, 300, 1, 9, 0.6f, 1));
  EXPECT_THAT(analyze(0), ElementsAre(200, 300, 1, 9, 0.6f, 1));
  addFragment(model, {{6, 0, 0}, {6, 0, 50}}, -1, RAPID);
  // Mask 1 asks for the feeds alone, so the lengths go back to 0 and the cosines to 1. A rapid
  // after the cuts does count, and its -1 becomes the minimum.
  EXPECT_THAT(analyze(1), ElementsAre(-1, 300, 0, 0, 1, 1));
}

TEST(ToolpathAnalysis, StatesFollowTheCommandsAcrossFragments) {
  NCToolpath model = makeModel(std::vector<Vector3D>(3));
  // This reference is used after another fragment has been added, so it relies on fragments
  // staying in place while the container grows.
  Fragment& first = model.fragments.front();
  Fragment& second = addFragment(model, std::vector<Vector3D>(4));
  first.assignCommandToEntity(0, NCStream::STOP_SPINDLE);
  first.assignCommandToEntity(1, NCStream::PROBE_ON);
  second.assignCommandToEntity(0, NCStream::POWER_OFF);
  second.assignCommandToEntity(1, NCStream::START_SPINDLE);
  second.assignCommandToEntity(1, NCStream::ACTIVATE_SPEED_FEED_SYNCHRONIZATION);
  second.assignCommandToEntity(2, NCStream::DEACTIVATE_SPEED_FEED_SYNCHRONIZATION);
  model.updateCommandCache();
  // The second fragment begins with the 0x600 that the first one ended with. The command on entity
  // 0 does not yet show on that entity, and the deactivation on entity 2 leaves 0x100 there and
  // clears it on entity 3.
  EXPECT_THAT(getFlags(first, 0xFFFF), ElementsAre(0, 0x600, 0x600));
  EXPECT_THAT(getFlags(second, 0xFFFF), ElementsAre(0x600, 0x100, 0x100, 0));
}

TEST(ToolpathAnalysis, MarksPartingMovesOfTurningSections) {
  // Moves 1 and 6 cross the X range 0 to 10 at Z 5 and Z 3 and part the stock. Move 4 stops at X 5
  // and does not. Move 8 crosses as well, but at Z 4, in stock already cut off at Z 3.
  const std::vector<Vector3D> points = {{0, 0, 5},  {12, 0, 5}, {12, 0, 7}, {12, 0, 3}, {5, 0, 3},
                                        {12, 0, 3}, {0, 0, 3},  {0, 0, 4},  {12, 0, 4}};
  NCToolpath model = makeModel(points);
  addSection(model).context.setType(NCContext::TYPE_TURNING);
  const Fragment& turned = addFragment(model, points);
  model.buildPartingCache({0, 10});

  constexpr auto PARTING = NCToolpath::FLAG_PARTING;
  constexpr auto PARTED = NCToolpath::FLAG_PARTED;
  EXPECT_THAT(getFlags(turned),
              ElementsAre(0, PARTING, PARTED, NCToolpath::FLAG_AFTER_PARTING, 0, 0, PARTING, PARTED, PARTED));
  // Ids count through the whole model: 9 points come before the turned fragment, so its entities 1
  // and 6 are 10 and 15. The second field is the Z of the cut.
  EXPECT_THAT(model.partings, ElementsAre(::testing::FieldsAre(10, 5), ::testing::FieldsAre(15, 3)));
  EXPECT_EQ(turned.flags, NCToolpath::FRAGMENT_PARTING);
  // The same points in a section that was not set to turning stay unmarked.
  EXPECT_EQ(model.fragments.front().flags, 0u);
}

TEST(ToolpathAnalysis, TheInvariantSeesEachInconsistency) {
  const auto holdsAfter = [](const auto& change) {
    // The model is built anew for each change, so a failed check can come from that change alone.
    NCToolpath model = makeModel({{0, 0, 0}, {1, 0, 0}});
    addSection(model);
    addFragment(model, {{0, 0, 0}, {1, 0, 0}});
    change(model);
    return model.invariant();
  };
  // Without this case the failures below would prove nothing, as the model might be inconsistent
  // from the start.
  EXPECT_TRUE(holdsAfter([](auto&) {}));
  EXPECT_FALSE(holdsAfter([](auto& m) { m.length = -1; }));
  EXPECT_FALSE(holdsAfter([](auto& m) { ++m.numberOfEntities; }));
  EXPECT_FALSE(holdsAfter([](auto& m) { ++m.sections[1].firstEntityId; }));
  // Here the second fragment is left without its section. The next case is the reverse, a section
  // without a fragment.
  EXPECT_FALSE(holdsAfter([](auto& m) { m.sections.pop_back(); }));
  EXPECT_FALSE(holdsAfter([](auto& m) { addSection(m); }));
}

TEST(ToolpathTime, FollowsFeedModeSpindleModeAndSectionType) {
  constexpr auto MILLING = NCContext::TYPE_MILLING;
  constexpr auto TURNING = NCContext::TYPE_TURNING;
  constexpr double PI = Math::PI;
  // A limit of 0 means no limit, and the smaller of two limits applies. A feed mode of 1 is per
  // revolution, so 10 / 2 = 5 turns are needed.
  struct Case {
    NCContext::Type type;
    unsigned feedMode, spindleMode;
    double toolLimit, machineLimit, minutes;
  };
  // A cut of 10 from radius 20 to 10 at feed 2. The tool has 500 rpm, or 100 inches a minute on a diameter of 1 inch.
  const Case cases[] = {{MILLING, 0, 0, 0, 0, 5},
                        {MILLING, 1, 0, 0, 0, 5.0 / 500},
                        {MILLING, 1, 0, 400, 0, 5.0 / 400},
                        {MILLING, 1, 0, 400, 300, 5.0 / 300},
                        {MILLING, 1, 1, 0, 0, 5 / (100 / PI)},
                        {MILLING, 1, 1, 0, 20, 5.0 / 20},
                        {TURNING, 0, 1, 0, 0, 5},
                        {TURNING, 1, 1, 0, 0, 5 * 30 * PI / 2540},
                        {NCContext::LAST_TYPE, 0, 1, 0, 0, 0},
                        {MILLING, 2, 0, 0, 0, 0},
                        {MILLING, 0, 2, 0, 0, 0}};
  // In the turning case the mean radius is 15, a turn is 30 pi mm long, and 100 inches a minute
  // are 2540 mm a minute. The last three cases expect a time of 0 for a type or mode that has no
  // calculation.
  for (const Case& c : cases) {
    NCToolpath model;
    NCToolpath::Section& section = addSection(model);
    section.context.setType(c.type);
    section.context.setFeedMode(static_cast<NCContext::FeedMode>(c.feedMode));
    section.tool.setUnit(NCUnit::UNIT_INCHES);
    section.tool.setCutterDiameter(1);
    section.tool.setSurfaceSpeed(100);
    section.tool.setSpindleRPM(500);
    section.tool.setSpindleMode(static_cast<NCTool::SpindleMode>(c.spindleMode));
    section.tool.setMaximumSpindleSpeed(c.toolLimit);
    addFragment(model, {{20, 0, 0}, {10, 0, 0}}, 2);
    // The feed factor of 0.5 doubles the time, hence 120 seconds a minute. The index printed on
    // failure needs c to be a reference into the array.
    EXPECT_NEAR(model.getMachiningTime(0.5, 0, c.machineLimit, 0, false), c.minutes * 120, 1e-9) << &c - cases;
  }
}

TEST(ToolpathTime, TurningAtConstantSurfaceSpeedKeepsToTheSpindleLimit) {
  // Facing from radius 50 to the axis at 0.2 mm a revolution and 200 m/min, the spindle held to 2000 rpm. Outside the
  // radius r0 = v / (2 pi n) the spindle runs at v / (2 pi r) and a turn takes a ring of width f: the time is
  // pi (R^2 - r0^2) / (f v). Inside it the spindle runs at n, and the tool crosses r0 at f n.
  constexpr double FEED = 0.2, SPEED = 200000, LIMIT = 2000, PI = Math::PI;
  // About 15.9, so a cut from 50 to 20 never reaches the limit, while the piece from 30 to 10 has
  // to change from one rule to the other along its way.
  const double r0 = SPEED / (2 * PI * LIMIT);
  // About 10.6 seconds outside r0 and 2.4 seconds inside it.
  const double facing = (PI * (50 * 50 - r0 * r0) / (FEED * SPEED) + r0 / (FEED * LIMIT)) * 60;
  EXPECT_NEAR(facing, 12.975, 0.0005);
  const double unlimited = PI * 50 * 50 / (FEED * SPEED) * 60;
  // Going on to -r0 and back adds a path of 2 r0 at the limited speed. The slanted cut is
  // sqrt(5000) long instead of 50, and its time grows by that ratio.
  const struct {
    double machineLimit, toolLimit;
    std::vector<Vector3D> cut;
    double seconds;
  } cases[] = {
      {LIMIT, 0, {{50, 0, 0}, {0, 0, 0}}, facing},
      {0, LIMIT, {{50, 0, 0}, {0, 0, 0}}, facing},
      {3000, LIMIT, {{50, 0, 0}, {0, 0, 0}}, facing},
      {LIMIT, 5000, {{50, 0, 0}, {0, 0, 0}}, facing},
      {0, 0, {{50, 0, 0}, {0, 0, 0}}, unlimited},
      // In pieces, across the axis and back, and at a slant: what counts is the radius along the way.
      {LIMIT, 0, {{50, 0, 0}, {30, 0, 0}, {10, 0, 0}, {-r0, 0, 0}, {0, 0, 0}}, facing + 2 * r0 / (FEED * LIMIT) * 60},
      {LIMIT, 0, {{50, 0, 0}, {0, 0, 50}}, facing * std::sqrt(5000.0f) / 50},
      // Where the limit never binds, nothing changes.
      {LIMIT, 0, {{50, 0, 0}, {20, 0, 0}}, PI * (50 * 50 - 20 * 20) / (FEED * SPEED) * 60},
  };
  for (const auto& c : cases) {
    NCToolpath model;
    NCToolpath::Section& section = addSection(model);
    section.context.setType(NCContext::TYPE_TURNING);
    section.context.setFeedMode(NCContext::FEED_PER_REVOLUTION);
    section.tool.setSpindleMode(NCTool::SPINDLE_CONSTANT_SURFACE_SPEED);
    section.tool.setSurfaceSpeed(SPEED);
    section.tool.setMaximumSpindleSpeed(c.toolLimit);
    addFragment(model, c.cut, FEED);
    EXPECT_NEAR(model.getMachiningTime(1, 0, c.machineLimit, 0, false), c.seconds, 1e-6) << &c - cases;
  }
}

TEST(ToolpathTime, AddsRapidsToolChangesAndRampExits) {
  NCToolpath model;
  model.additionalTime = 0.25;
  EXPECT_EQ(model.getMachiningTime({}, false), 0.25);

  const std::vector<Vector3D> move = {{0, 0, 0}, {100, 0, 0}};
  addSection(model, 1);
  addFragment(model, move);
  // The tool number is the same as before, so this section is charged no tool change.
  addSection(model, 1);
  addFragment(model, move, -1, RAPID);
  addSection(model, 2).context.setType(NCContext::TYPE_JET);
  // The plunges form two runs, the first pair and the last one alone. A ramp exit is charged once
  // a run, so twice, at 0.5 minutes each.
  for (const NCStream::Movement movement : {PLUNGE, PLUNGE, CUTTING, PLUNGE}) {
    addFragment(model, move, 100, movement);
  }
  const double total = model.getMachiningTime({.rapidFeedrate = 1000, .toolChangeTime = 7, .rampExitTime = 0.5}, false);
  EXPECT_DOUBLE_EQ(model.sections[0].machiningTime, 60 + 7);
  EXPECT_DOUBLE_EQ(model.sections[1].machiningTime, 6);
  EXPECT_DOUBLE_EQ(model.sections[2].machiningTime, 4 * 60 + 2 * 30 + 7);
  EXPECT_DOUBLE_EQ(total, 67 + 6 + 307 + 0.25);
}

}  // namespace
}  // namespace Tarn::Testing
