/*
 * Checks how a toolpath model is put together and how it keeps its references right. The caller
 * owns a working fragment and passes it to append, which closes it into the model when it is full
 * or the movement changes and restarts it from its last point, so that the path has no gap.
 * Further tests cover arcs turned into chords, commands on entities, and the moves that connect
 * sections. The copy and move tests fill a model with pointers into its own fragments and then
 * check that the receiving model points to itself.
 */
#include <memory>

#include "Models.h"

namespace Tarn::Testing {
namespace {

constexpr auto GENERATED = NCToolpath::FLAG_INTERPOLATED;

TEST(ToolpathBuilding, AFullFragmentIsClosedAndRestartedFromItsLastPoint) {
  NCToolpath model;
  addSection(model);
  Fragment fragment;
  for (unsigned i = 0; i < 2048; ++i) {
    // A fragment takes 2048 entities, so none of these calls may report that it was closed.
    ASSERT_FALSE(model.append({1.0 * i, 0, 0}, 250, fragment, PLUNGE));
  }
  // The flags and the command go on the last point, the one that the restarted fragment repeats.
  fragment.entities.back().flags = NCToolpath::FLAG_ARC | NCToolpath::FLAG_CIRCULAR_EMBEDDED;
  fragment.assignCommandToEntity(2047, NCStream::POWER_ON);
  EXPECT_TRUE(model.append({2047, 3, 0}, fragment, PLUNGE));

  EXPECT_EQ(model.numberOfEntities, 2048u);
  // The 2048 points from x = 0 to 2047 give a length of 2047. The point at y = 3 is still in the
  // working fragment and must not count yet.
  EXPECT_EQ(model.length, 2047);
  EXPECT_EQ(model.box, BoundingBox3D({}, {2047, 0, 0}));
  EXPECT_TRUE(model.modified);
  // The repeated point keeps FLAG_ARC, loses FLAG_CIRCULAR_EMBEDDED and is marked as generated.
  // POWER_ON is not repeated with it, or the command would stand in the path twice.
  EXPECT_THAT(getFlags(fragment), ElementsAre(NCToolpath::FLAG_ARC | GENERATED, 0));
  EXPECT_EQ(fragment.flags, NCToolpath::FRAGMENT_INTERPOLATED);
  EXPECT_EQ(fragment.entities[0].feedrate, 250);
  // The overload without a feed stores -1.
  EXPECT_EQ(fragment.entities[1].feedrate, -1);
  EXPECT_EQ(fragment.length, 3);

  // Splitting closes the fragment but leaves its end point as the start of the next one. A single
  // point makes no move, so the append below is refused and the point stays.
  EXPECT_TRUE(model.splitFragment(fragment));
  EXPECT_EQ(fragment.movement, PLUNGE);
  EXPECT_EQ(model.getEnd(), Vector3D(2047, 3, 0));
  EXPECT_FALSE(model.append(fragment));
  EXPECT_EQ(fragment.entities.size(), 1u);
}

TEST(ToolpathBuilding, ALonePointKeepsItsCommandsWhenTheMovementChanges) {
  NCToolpath model;
  Fragment fragment;
  model.append({1, 2, 3}, fragment, RAPID);
  fragment.assignCommandToEntity(0, NCStream::START_SPINDLE);
  // The result is true although nothing reached the model: the lone point is kept as the start of
  // the plunge.
  EXPECT_TRUE(model.append({1, 2, 0}, 100, fragment, PLUNGE));
  EXPECT_TRUE(model.empty());
  // This point was not stored anywhere else, so its command has to survive, and it is not marked
  // as generated.
  EXPECT_THAT(getFlags(fragment), ElementsAre(0x40000, 0));
  EXPECT_EQ(fragment.flags, NCToolpath::FRAGMENT_COMMANDS);
}

TEST(ToolpathBuilding, ToolAxesStayParallelToThePoints) {
  constexpr Vertex3D X{1, 0, 0};
  constexpr Vertex3D UP = NCToolpath::UP;
  NCToolpath model;
  Fragment fragment;
  model.append({0, 0, 0}, fragment, CUTTING);
  // The first axis comes after a point that had none. That point is given UP afterwards, so that
  // entities5D has one axis for each point. A later point without an axis gets UP too, not the
  // axis before it.
  model.append5D({1, 0, 0}, Vector3D::X, fragment, CUTTING);
  model.append({2, 0, 0}, fragment, CUTTING);
  model.append5D({3, 0, 0}, Vector3D::X, fragment, CUTTING);
  model.append({4, 0, 0}, fragment, RAPID);
  EXPECT_THAT(model.fragments.front().entities5D, ElementsAre(UP, X, UP, X));
  // The rapid starts from the last point of the cut together with that point's axis.
  EXPECT_THAT(fragment.entities5D, ElementsAre(X, UP));
  EXPECT_EQ(model.flags, NCToolpath::FRAGMENT_5D);
}

TEST(ToolpathBuilding, CircularMovesBecomeFlaggedChords) {
  const auto discretise = [](const Vector3D& end, double sweep, double tolerance) {
    Fragment fragment;
    // The start has to be in the fragment already, because appendHelix adds just the points after
    // it.
    fragment.append({10, 0, 0});
    fragment.appendHelix(Helix({}, {10, 0, 0}, end, sweep, Vector3D::Z), 200, tolerance, 0);
    // Passing the end through getAsP3 gives it the same rounding as a stored position, so an exact
    // comparison holds.
    EXPECT_EQ(fragment.getEnd(), NCToolpath::getAsP3(end).getAsVector());
    return fragment;
  };
  constexpr auto ARC = NCToolpath::FLAG_ARC;
  // A tolerance of 100 exceeds the radius of 10, so it does not call for more chords. Half a turn
  // then takes one chord and three quarters of a turn take three, of which the last ends at the
  // given end point and is not marked as generated.
  EXPECT_THAT(getFlags(discretise({-10, 0, 0}, Math::PI, 100)), ElementsAre(0, ARC));
  EXPECT_THAT(getFlags(discretise({-10, 0, 1}, Math::PI, 100)), ElementsAre(0, ARC | NCToolpath::FLAG_HELIX));
  EXPECT_THAT(getFlags(discretise({-11, 0, 0}, Math::PI, 100)), ElementsAre(0, ARC | NCToolpath::FLAG_SPIRAL));
  EXPECT_THAT(getFlags(discretise({0, -10, 0}, 1.5 * Math::PI, 100)),
              ElementsAre(0, ARC | GENERATED, ARC | GENERATED, ARC));
  // Start and end coincide here, so the sweep alone tells a whole turn from no move.
  EXPECT_NEAR(discretise({10, 0, 0}, Math::TWO_PI, 1e-4).length, 20 * Math::PI, 1e-3);
}

TEST(ToolpathBuilding, ACommandReplacesOnlyItsOpposite) {
  // The bits are what remains after assigning the commands in order. Both spindle directions stay,
  // whereas POWER_OFF gives way to a later PROBE_ON. The commands of the last case have no bit, so
  // the fragment must not be flagged either.
  const std::pair<std::vector<NCStream::Command>, unsigned> cases[] = {
      {{NCStream::SPINDLE_CLOCKWISE, NCStream::SPINDLE_COUNTERCLOCKWISE}, 0x3},
      {{NCStream::POWER_ON, NCStream::POWER_OFF}, 0x400},
      {{NCStream::POWER_OFF, NCStream::PROBE_ON}, 0x200},
      {{NCStream::ORIENTATE_SPINDLE, NCStream::LOCK_MULTI_AXIS, NCStream::UNLOCK_MULTI_AXIS}, 0x110},
      {{NCStream::LOAD_TOOL, NCStream::INVALID, NCStream::LIVE_ALIGNMENT}, 0}};
  for (const auto& [commands, bits] : cases) {
    Fragment fragment;
    fragment.append(Vector3D::O);
    for (const NCStream::Command command : commands) {
      fragment.assignCommandToEntity(0, command);
    }
    EXPECT_EQ(fragment.getCommandsForEntity(0), bits);
    EXPECT_EQ(fragment.flags, bits ? NCToolpath::FRAGMENT_COMMANDS : 0);
  }
}

/// Two sections, of which the second lies 100 further along X.
NCToolpath makeTwoSections(double secondZ) {
  NCToolpath model = makeModel({{0, 0, 0}, {1, 2, 5}});
  addSection(model).localToGlobal = Matrix4x4(Vector3D(100, 0, 0));
  addFragment(model, {{7, 8, secondZ}, {7, 8, 0}});
  return model;
}

TEST(ToolpathConnections, TravelAtTheHigherEnd) {
  for (const bool fiveAxis : {false, true}) {
    // Seen from the second section, the first one ends at (1 - 100, 2, 5). Going to Z 3, the tool
    // crosses at Z 5 and then descends. Going to Z 9, it rises first and then crosses.
    for (const auto& [z, corner] : {std::pair(3.0, Vector3D(7, 8, 5)), {9.0, Vector3D(-99, 2, 9)}}) {
      NCToolpath model = makeTwoSections(z);
      model.fragments.back().entities5D.resize(fiveAxis ? 2 : 0, NCToolpath::UP);
      model.connectSections(RAPID);
      const Fragment& connection = fragmentAt(model, 1);
      EXPECT_EQ(connection.getStart(), Vector3D(-99, 2, 5));
      EXPECT_EQ(connection.getPositionAt(1u), corner);
      EXPECT_EQ(connection.getEnd(), Vector3D(7, 8, z));
      EXPECT_EQ(connection.is5D(), fiveAxis);
      EXPECT_EQ(connection.movement, RAPID);
      EXPECT_EQ(connection.flags, NCToolpath::FRAGMENT_CONNECTION | NCToolpath::FRAGMENT_INTERPOLATED);
      // The connection belongs to the section that it leads to: its 3 points and the 2 already
      // there make 5.
      EXPECT_EQ(model.getNumberOfEntitiesForSection(1), 5u);
    }
  }
}

TEST(ToolpathConnections, NeedTheSameSetup) {
  const auto connects = [](const auto& change) {
    NCToolpath model = makeTwoSections(3);
    change(model.sections[1]);
    model.connectSections(RAPID);
    // Two fragments are there from the start, so a third one means that a connection was added.
    return model.fragments.size() == 3;
  };
  EXPECT_FALSE(connects([](auto& s) { s.tool.setNumber(2); }));
  EXPECT_FALSE(connects([](auto& s) { s.context.setWorkOffset(2); }));
  EXPECT_FALSE(connects([](auto& s) { s.context.setDynamicWorkOffset(2); }));
  EXPECT_FALSE(connects([](auto& s) { s.context.setAxisSubstitution(true); }));
  // The greatest tilt allowed between the sections lies between 0.80 and 0.82 degrees.
  EXPECT_FALSE(connects([](auto& s) { s.localToGlobal = Matrix4x4::getXRotation(Math::toRadians(0.82)); }));
  EXPECT_TRUE(connects([](auto& s) { s.localToGlobal = Matrix4x4::getXRotation(Math::toRadians(0.8)); }));
}

/// With every kind of reference to its fragments.
std::unique_ptr<NCToolpath> makeFinishedModel() {
  Random random;
  // The model lives on the heap so that a test can destroy it while its copies are still in use.
  auto model = std::make_unique<NCToolpath>(makeRandomModel(random));
  model->buildLOT();
  model->buildTimeLOT();
  model->reorderFragmentsAlongAxis(Vector3D::Z);
  model->updateCurrentPosition(model->length / 2);
  model->selection = model->getEndContext();
  model->partings = {{3, 1.5}};
  model->additionalTime = 7;
  return model;
}

void expectOwnReferences(const NCToolpath& model) {
  // The points come in entity order, so an entity id is an index into them and yields the fragment
  // that a reference has to name.
  const std::vector<Point> points = walk(model);
  EXPECT_TRUE(model.invariant());
  EXPECT_EQ(model.additionalTime, 7);
  EXPECT_EQ(model.partings.size(), 1u);
  EXPECT_EQ(model.timeLot.size(), points.size());
  EXPECT_EQ(model.currentPosition.fragment, points[model.currentPosition.entityId].fragment);
  EXPECT_EQ(model.selection.fragment, &model.fragments.back());
  ASSERT_EQ(model.fragmentOrder.size(), model.fragments.size());
  for (const auto& [fragment, firstEntityId] : model.fragmentOrder) {
    EXPECT_EQ(fragment, points[firstEntityId].fragment);
    EXPECT_EQ(&*model.distanceLot.at(fragment->id).fragment, fragment);
  }
  // The closing entry has to be the end of this model's own list, not of the one that it was
  // copied or moved from.
  EXPECT_TRUE(model.distanceLot.back().fragment == model.fragments.end());
}

TEST(ToolpathValue, ACopyOutlivesItsSource) {
  auto source = makeFinishedModel();
  const NCToolpath constructed(*source);
  // The target has content of its own, which the assignment has to replace.
  NCToolpath assigned = makeModel({{0, 0, 0}, {1, 0, 0}});
  assigned = *source;
  // With the source gone, a pointer that still leads into it cannot pass for a good one.
  source.reset();
  expectOwnReferences(constructed);
  expectOwnReferences(assigned);
}

TEST(ToolpathValue, AMoveLeavesNoCountOrReferenceBehind) {
  for (const bool byFunction : {false, true}) {
    const auto source = makeFinishedModel();
    const Fragment* first = &source->fragments.front();
    NCToolpath target;
    if (byFunction) {
      NCToolpath::move(target, *source);
    } else {
      // This takes the move constructor and then the move assignment, and the temporary between
      // them is gone before the checks.
      target = NCToolpath(std::move(*source));
    }
    expectOwnReferences(target);
    // The same address shows that the fragments were handed over and not copied.
    EXPECT_EQ(&target.fragments.front(), first);

    EXPECT_TRUE(source->empty() && source->invariant() && source->length == 0);
    EXPECT_TRUE(source->fragmentOrder.empty() && source->distanceLot.empty() && source->circularTable.empty());
    EXPECT_FALSE(source->currentPosition || source->selection || source->getEndContext());
    EXPECT_EQ(source->additionalTime, 7);
    // The function leaves the partings in the source too, while the move operators take them away.
    EXPECT_EQ(source->partings.size(), byFunction ? 1u : 0u);
  }
}

TEST(ToolpathList, LeadsFromFragmentToFragmentWithAndWithoutItsTable) {
  NCToolpath model = makeTwoSections(3);
  const Fragment* first = &model.fragments.front();
  const Fragment* last = &model.fragments.back();
  // It has the id of the last fragment but is not in the list. It counts as lying past the end, so
  // its predecessor is the last fragment.
  const Fragment stranger{.id = 1};
  // The table is built in the step of the loop, so the first pass runs without it and the second
  // with it.
  for (unsigned pass = 0; pass < 2; ++pass, model.buildLOT()) {
    EXPECT_EQ(model.getNextFragment(nullptr), first);
    EXPECT_EQ(model.getNextFragment(first), last);
    EXPECT_EQ(model.getNextFragment(last), nullptr);
    EXPECT_EQ(model.getPreviousFragment(&stranger), last);
    EXPECT_EQ(model.getPreviousFragment(first), nullptr);
    EXPECT_EQ(&*model.getFragmentIterator(last), last);
    EXPECT_EQ(&*model.getFragmentIteratorBySection(1), last);
  }
}

}  // namespace
}  // namespace Tarn::Testing
