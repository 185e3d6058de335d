/*
 * Checks the events that a model sends to a receiver, for a whole export and for a range between
 * two positions. NCRecorder keeps the events as text and as moves and can refuse one of them, and
 * Progress does the same for progress reports. The fixed models have expected event lists written
 * out, while the random ones are exported whole and in pieces and compared through trace, which
 * removes the differences that cutting a path may cause. A range export takes a state: the place
 * reached is written to it, and the next piece starts from there.
 */
#include <tarn/utils/jobs/ProgressListener.h>

#include "Models.h"
#include "support/NCRecorder.h"

namespace Tarn::Testing {
namespace {

using Texts = std::vector<std::string>;

struct Progress : ProgressListener {
  bool onProgress(std::uint64_t done, std::uint64_t total) override {
    reports.push_back(std::to_string(done) + "/" + std::to_string(total));
    // Returning false stops the export at report number stopAt, counted from 1. With 0 it never
    // stops, because the report just added makes the size at least 1.
    return reports.size() != stopAt;
  }

  Texts reports;
  std::size_t stopAt = 0;
};

/// Adds a line to (10, 0, 0), a half circle about the origin by way of three entities, and a line on from there.
Fragment& addArcFragment(NCToolpath& model) {
  // The points (6, 8) and (-6, 8) lie on the circle of radius 10, since 36 + 64 = 100.
  Fragment& fragment = addFragment(model, {{10, -5, 0}, {10, 0, 0}, {6, 8, 0}, {-6, 8, 0}, {-10, 0, 0}, {-10, -5, 0}});
  model.circularTable.push_back({{0, 0, 0}, {0, 0, 1}});
  // An entity carries the id of the arc that leads to it. The start of the arc, entity 1,
  // therefore has 0, which stands for no arc, and is not flagged below either.
  fragment.entitiesCircular = {0, 0, 1, 1, 1, 0};
  for (const unsigned i : {2, 3, 4}) {
    fragment.entities[i].flags = NCToolpath::FLAG_CIRCULAR_EMBEDDED;
  }
  return fragment;
}

NCToolpath makeArcModel() {
  NCToolpath model;
  addSection(model);
  addArcFragment(model);
  return model;
}

/// Every event that an export can send.
NCToolpath makeRichModel() {
  NCToolpath model;
  addSection(model, 1).pushTaggedFrame({"part", "world", Frame()});
  // The circular flag on a rapid without arc ids must not make an arc of it.
  addFragment(model, {{10, -5, 9}, {10, -5, 0}}, -1, RAPID).entities[1].flags = NCToolpath::FLAG_CIRCULAR_EMBEDDED;
  Fragment& arc = addArcFragment(model);
  // Two commands on one entity are both kept and have to be sent as two events.
  arc.assignCommandToEntity(4, NCStream::PROBE_ON);
  arc.assignCommandToEntity(4, NCStream::SPINDLE_CLOCKWISE);
  arc.entities[1].flags |= NCToolpath::FLAG_PARTING;
  arc.entities[2].flags |= NCToolpath::FLAG_AFTER_PARTING;
  addSection(model, 2);
  // The axis turns to X during this rapid, and the plunge after it starts with that same axis.
  addFragment(model, {{0, 0, 9}, {0, 0, 1}}, -1, RAPID).entities5D = {{0, 0, 1}, {1, 0, 0}};
  Fragment& plunge = addFragment(model, {{0, 0, 1}, {0, 0, 0}}, 50, PLUNGE);
  plunge.entities5D = {{1, 0, 0}, {0, 1, 0}};
  plunge.entities[1].flags = NCToolpath::FLAG_PARTING | 1u << 27;  // a bit that has no command
  // The command is added last, because the assignment to the flags above would wipe it out.
  plunge.assignCommandToEntity(1, NCStream::STOP_SPINDLE);
  return model;
}

/// What a range sends within its one section.
Texts exportRange(const NCToolpath& model, const PositionContext& start, const PositionContext& end) {
  NCRecorder recorder;
  // A state that already stands at the start continues a program, so the moves come without
  // opening or section events. Without a state, a range export opens and closes a program of its
  // own.
  PositionContext state = start;
  EXPECT_TRUE(model.exportTo(&recorder, start, end, nullptr, &state));
  return recorder.texts();
}

Texts exportEntities(const NCToolpath& model, unsigned first, unsigned last) {
  return exportRange(model, model.getPositionContextByEntityId(first), model.getPositionContextByEntityId(last));
}

TEST(ToolpathExport, SendsSectionsMovesArcsAndExtras) {
  NCRecorder recorder;
  Progress progress;
  ASSERT_TRUE(makeRichModel().exportTo(&recorder, &progress));
  // The three chords leave as one arc to (-10, 0, 0). What lies on its entities, the end of
  // parting and two commands, follows after the arc. The parting flag and the spare bit on the
  // 5-axis plunge send nothing.
  const Texts expected = {"onOpen()",
                          "onContext(unit 1, origin (0, 0, 0))",
                          "onTool(T1)",
                          R"(onFrame("part", "world", (0, 0, 0), (1, 0, 0), (0, 0, 1)))",
                          "onSection()",
                          "onRapid((10, -5, 9), 0x0)",
                          "onRapid((10, -5, 0), 0x0)",
                          "onLinear((10, -5, 0), 100, 0x20000)",
                          "onLinear((10, 0, 0), 100, 0x20000)",
                          R"(onParameter("stock-parted", 1))",
                          "onCCWArc((0, 0, 0), (-10, 0, 0), (0, 0, 1), 100, 0x20000)",
                          R"(onParameter("stock-parted", 0))",
                          "onCommand(4)",
                          "onCommand(29)",
                          "onLinear((-10, -5, 0), 100, 0x20000)",
                          "onSectionEnd()",
                          "onContext(unit 1, origin (0, 0, 0))",
                          "onTool(T2)",
                          "onSection()",
                          "onRapid5D((0, 0, 9), (0, 0, 1), 0x0)",
                          "onRapid5D((0, 0, 1), (1, 0, 0), 0x0)",
                          "onLinear5D((0, 0, 1), (1, 0, 0), 50, 0xa0000)",
                          "onLinear5D((0, 0, 0), (0, 1, 0), 50, 0xa0000)",
                          "onCommand(7)",
                          "onSectionEnd()",
                          "onClose()"};
  EXPECT_EQ(recorder.texts(), expected);
  // Progress counts the 4 fragments, from 0 before the first one, and the final count is reported
  // once more at the end.
  EXPECT_THAT(progress.reports, ElementsAre("0/4", "1/4", "2/4", "3/4", "4/4", "4/4"));
}

TEST(ToolpathExport, AnEmptyModelOpensAndCloses) {
  const NCToolpath model;
  NCRecorder recorder;
  EXPECT_TRUE(model.exportTo(&recorder, nullptr));
  // Start and end of an empty model still make a valid range.
  EXPECT_TRUE(model.exportTo(&recorder, model.getStartContext(), model.getEndContext(), nullptr, nullptr));
  EXPECT_THAT(recorder.names(), ElementsAre("onOpen", "onClose", "onOpen", "onClose"));
}

TEST(ToolpathExport, StopsAtAnyRefusal) {
  const NCToolpath model = makeRichModel();
  for (const bool ranged : {false, true}) {
    const auto send = [&](NCRecorder& recorder, Progress& progress) {
      // The range begins and ends within a segment, so refusals also hit the moves that are cut
      // there.
      return ranged ? model.exportTo(&recorder, model.getPositionContext(1),
                                     model.getPositionContext(model.length - 0.5), &progress, nullptr)
                    : model.exportTo(&recorder, &progress);
    };
    NCRecorder all;
    Progress allProgress;
    ASSERT_TRUE(send(all, allProgress));
    // A first run without refusals yields the number of events, and then each of them is refused
    // in turn.
    for (std::size_t i = 0; i < all.events.size(); ++i) {
      NCRecorder recorder;
      Progress progress;
      recorder.refuseAt(i);
      EXPECT_FALSE(send(recorder, progress));
      // The recorder keeps the refused event as well, so i accepted ones and that one make i + 1,
      // and nothing may follow it.
      EXPECT_EQ(recorder.events.size(), i + 1);
    }
    for (std::size_t i = 1; i <= allProgress.reports.size(); ++i) {
      NCRecorder recorder;
      Progress progress;
      progress.stopAt = i;
      EXPECT_FALSE(send(recorder, progress));
      EXPECT_EQ(progress.reports.size(), i);
    }
  }
}

TEST(ToolpathExport, AMissingSectionFailsAndAMissingArcLeavesAsLines) {
  NormalRun normalRun;
  // The flags still say that the entities belong to an arc, but the ids are absent, 0, or name an
  // arc that the table does not hold.
  for (const auto& arcIds : {std::vector<std::uint32_t>{}, {0, 0, 0, 0, 0, 0}, {0, 0, 2, 2, 2, 0}}) {
    NCToolpath model = makeArcModel();
    model.fragments.front().entitiesCircular = arcIds;
    NCRecorder recorder;
    EXPECT_TRUE(model.exportTo(&recorder, nullptr));
    // The fragment has 6 entities, so one line for each means that no point was lost.
    EXPECT_EQ(recorder.count("onLinear"), 6u);

    model.sections.clear();
    EXPECT_FALSE(model.exportTo(&recorder, nullptr));
    EXPECT_FALSE(model.exportTo(&recorder, model.getStartContext(), model.getEndContext(), nullptr, nullptr));
  }
}

/// A line to (10, 0, 0), then a turn about the Z axis entered as one arc of the circular table, in steps of 5 degrees
/// rising `rise` each, and a line on from its end.
NCToolpath makeTurnModel(int steps, float rise) {
  NCToolpath model;
  addSection(model);
  std::vector<Vector3D> points = {{10, 0, 5}, {10, 0, 0}};
  for (int i = 1; i <= steps; ++i) {
    const double angle = Math::toRadians(5.0 * i);
    // A whole turn ends exactly where it began.
    points.emplace_back(i % 72 == 0 ? 10 : 10 * std::cos(angle), i % 72 == 0 ? 0 : 10 * std::sin(angle), rise * i);
  }
  // The closing line shows where the arc ends and keeps the end of the fragment apart from the end
  // of the arc.
  points.push_back(points.back() + Vector3D(0, 0, 5));
  Fragment& fragment = addFragment(model, points);
  model.circularTable.push_back({{0, 0, 0}, {0, 0, 1}});
  fragment.entitiesCircular.assign(points.size(), 0);
  // Entities 0 and 1 are the line up to the start of the turn, so the steps are entities 2 to
  // steps + 1.
  for (int i = 2; i < steps + 2; ++i) {
    fragment.entities[i].flags = NCToolpath::FLAG_CIRCULAR_EMBEDDED;
    fragment.entitiesCircular[i] = 1;
  }
  return model;
}

TEST(ToolpathExport, ACircleLeavesAsACircleAndMoreThanATurnAsArcsOfLess) {
  // With 5 degrees a step, 72 steps are a whole turn, 144 are two, and 108 are one and a half.
  // Beyond a turn 3 arcs are expected, and the turns of 350 and 355 degrees leave as one.
  const struct {
    int steps;
    float rise;
    std::size_t moves;
  } turns[] = {{72, 0, 1}, {144, 0.01f, 3}, {144, 0, 3}, {108, 0.02f, 3}, {70, 0.01f, 1}, {71, 0, 1}};
  for (const auto& [steps, rise, moves] : turns) {
    SCOPED_TRACE(testing::Message() << steps << " " << rise);
    const NCToolpath model = makeTurnModel(steps, rise);
    for (const bool ranged : {false, true}) {
      NCRecorder recorder;
      ASSERT_TRUE(ranged ? model.exportTo(&recorder, model.getStartContext(), model.getEndContext(), nullptr, nullptr)
                         : model.exportTo(&recorder, nullptr));
      // Read back as a control reads it: from where the line before left the tool, each arc by its ends.
      std::vector<NCMove> sent = recorder.moves();
      const auto first = std::ranges::find_if(sent, [](const NCMove& m) { return m.isCircular(); });
      // The arc needs a move before it, because its start is not part of its own event but the end
      // of that move.
      ASSERT_NE(first, sent.begin());
      Vector3D at = std::prev(first)->end;
      const Vector3D start = at;
      double sweep = 0;
      std::size_t count = 0;
      for (auto move = first; move != sent.end() && move->isCircular(); ++move, ++count) {
        // Just the flat whole turn may be a circle, whose end is its start. An arc with equal ends
        // would not tell a whole turn from none, which is why longer turns are sent in pieces.
        EXPECT_EQ(move->kind, steps == 72 ? NCMove::CCW_CIRCLE : NCMove::CCW_ARC);
        const double piece = move->getHelix(at).getSweep();
        EXPECT_TRUE(move->kind == NCMove::CCW_CIRCLE || piece < 2 * Math::PI);
        sweep += piece;
        at = move->end;
      }
      EXPECT_EQ(count, moves);
      // The pieces have to add up to the full angle: 144 steps are 720 degrees, which a control
      // that reads the ends alone would otherwise lose.
      EXPECT_NEAR(sweep, Math::toRadians(5.0 * steps), 1e-6);
      EXPECT_NEAR(at.z - start.z, rise * steps, 1e-5);
      // This is the last entity of the turn, and the path has to arrive there exactly, without
      // rounding carried along from piece to piece.
      EXPECT_EQ(at, model.fragments.front().entities[steps + 1].position.getAsVector());
    }
  }
}

TEST(ToolpathExport, OneArcCanBeSentAlone) {
  const NCToolpath model = makeArcModel();
  const Fragment& fragment = model.fragments.front();
  const auto begin = fragment.entities.begin();
  NCRecorder recorder;
  PositionContext state;
  auto i = begin + 2;
  // The end iterator is exclusive, so this arc stops at entity 3, the point (-6, 8, 0). With 100
  // as the id of the first entity, the state reports 103.
  EXPECT_TRUE(model.exportCircular(&recorder, fragment, 100, i, begin + 4, state));
  EXPECT_EQ(state.entityId, 103u);
  // The iterator was moved on by the first call, so this one takes up the rest of the arc. It
  // leaves the iterator at 4, the last entity sent.
  EXPECT_TRUE(model.exportCircular(&recorder, fragment, i));
  EXPECT_EQ(i - begin, 4);
  EXPECT_THAT(recorder.texts(), ElementsAre("onCCWArc((0, 0, 0), (-6, 8, 0), (0, 0, 1), 100, 0x20000)",
                                            "onCCWArc((0, 0, 0), (-10, 0, 0), (0, 0, 1), 100, 0x20000)"));
}

TEST(ToolpathRangeExport, CutsSegmentsAndSkipsSharedPointsButNotTheirCommands) {
  NCToolpath model = makeModel({{0, 0, 0}, {2, 0, 0}});
  // The command sits on a point shared with the fragment before. The repeated move to it is
  // dropped, but the command still has to go out.
  addFragment(model, {{2, 0, 0}, {4, 0, 0}}, -1, RAPID).assignCommandToEntity(0, NCStream::POWER_OFF);
  addFragment(model, {{4, 0, 0}, {6, 0, 0}, {8, 0, 0}}).entities[2].feedrate = 50;
  // Distances along the path: 1 lies halfway along the first segment, and 7 halfway along the last
  // one, which has a feed of 50 at its end.
  const PositionContext start = model.getPositionContext(1);
  const PositionContext end = model.getPositionContext(7);
  EXPECT_THAT(exportRange(model, start, end),
              ElementsAre("onLinear((1, 0, 0), 100, 0x20000)", "onLinear((2, 0, 0), 100, 0x20000)", "onCommand(30)",
                          "onRapid((4, 0, 0), 0x0)", "onLinear((4, 0, 0), 100, 0x20000)",
                          "onLinear((6, 0, 0), 100, 0x20000)", "onLinear((7, 0, 0), 50, 0x20000)"));

  NCRecorder recorder;
  Progress progress;
  EXPECT_TRUE(model.exportTo(&recorder, start, end, &progress, nullptr));
  // A range counts entities, not fragments. It runs from entity 1 to entity 6, a total of 5, and
  // the fragments that begin at entities 2 and 4 give 1/5 and 3/5.
  EXPECT_THAT(progress.reports, ElementsAre("0/5", "1/5", "3/5", "5/5", "5/5"));

  PositionContext state = start;
  // The recorder already holds the events of the run before. Counted from there, event 3 is the
  // rapid to (4, 0, 0), after two lines and a command.
  recorder.refuseAt(recorder.events.size() + 3);
  EXPECT_FALSE(model.exportTo(&recorder, start, end, nullptr, &state));
  // The state names the place of the refused move, entity 3 at distance 4, not the last one
  // accepted.
  EXPECT_EQ(state.entityId, 3u);
  EXPECT_EQ(state.distance, 4);
}

TEST(ToolpathRangeExport, NeverTurnsTheEntityThatItStartsAtIntoACircle) {
  const NCToolpath model = makeArcModel();
  // The range starts at the last entity of the arc. Nothing of the arc is left to travel, so the
  // place itself is sent as a line.
  EXPECT_THAT(exportEntities(model, 4, 5),
              ElementsAre("onLinear((-10, 0, 0), 100, 0x20000)", "onLinear((-10, -5, 0), 100, 0x20000)"));
  // From an entity to itself just that place is sent. When the range goes on to entity 3, the arc
  // begins after that first line.
  EXPECT_THAT(exportEntities(model, 2, 2), ElementsAre("onLinear((6, 8, 0), 100, 0x20000)"));
  EXPECT_THAT(exportEntities(model, 2, 3), ElementsAre("onLinear((6, 8, 0), 100, 0x20000)",
                                                       "onCCWArc((0, 0, 0), (-6, 8, 0), (0, 0, 1), 100, 0x20000)"));

  PositionContext almostThere = model.getPositionContextByEntityId(4);
  // This is the largest single-precision value below 1. What remains of the arc is so short that
  // it has to leave as a line.
  almostThere.u = 0.99999994;
  EXPECT_THAT(exportRange(model, almostThere, model.getEndContext()),
              ::testing::Each(::testing::StartsWith("onLinear")));
}

TEST(ToolpathRangeExport, SendsNothingForPositionsThatMakeNoRange) {
  const NCToolpath model = makeArcModel();
  // A copy has the same coordinates but fragments of its own, so its positions do not belong to
  // the first model.
  const NCToolpath other = model;
  NCRecorder recorder;
  NormalRun normalRun;
  // The cases are an end before the start, an end in another model, an empty start and a missing
  // receiver. They are refused before any event, even the opening one, has been sent.
  EXPECT_FALSE(model.exportTo(&recorder, model.getEndContext(), model.getStartContext(), nullptr, nullptr));
  EXPECT_FALSE(model.exportTo(&recorder, model.getStartContext(), other.getEndContext(), nullptr, nullptr));
  EXPECT_FALSE(model.exportTo(&recorder, {}, model.getEndContext(), nullptr, nullptr));
  EXPECT_FALSE(model.exportTo(nullptr, model.getStartContext(), model.getEndContext(), nullptr, nullptr));
  EXPECT_TRUE(recorder.events.empty());
}

/// The events without what cutting a path into pieces adds: moves to nowhere, stops within a straight move, and a
/// command said twice.
Texts trace(const NCRecorder& recorder) {
  Texts texts;
  std::vector<Vector3D> corners;  // since the last event that is no move
  for (const NCEvent& event : recorder.events) {
    if (!event.move) {
      // A cut at an entity may send its command at the end of one piece and again at the start of
      // the next, so an event equal to the one before is dropped.
      if (texts.empty() || texts.back() != event.text) {
        texts.push_back(event.text);
      }
      // A command keeps the last corner, so that a repeated move to the same place after it is
      // still recognised. With one corner left, no straight move is joined across the command.
      // Other events forget the corners.
      corners.erase(corners.begin(), corners.end() - (event.name == "onCommand" ? 1 : 0));
      continue;
    }
    const Vector3D& end = event.move->end;
    // The move leads to where the tool already is.
    if (!corners.empty() && corners.back() == end) {
      continue;
    }
    // The last corner lies on the straight way from the one before it to the new end. With corners
    // at x = 0 and x = 5 and an end at x = 10, the stop at 5 is removed. With two corners on
    // record, the last text belongs to the last corner, so both are removed together.
    if (corners.size() >= 2 && Line(corners.end()[-2], end).getSquareSegmentDistance(corners.back()) < 1e-9) {
      corners.pop_back();
      texts.pop_back();
    }
    corners.push_back(end);
    texts.push_back(event.text);
  }
  return texts;
}

TEST(ToolpathRangeExport, PiecesTraceTheWholeExport) {
  Random random;
  for (unsigned round = 0; round < 30; ++round) {
    NCToolpath model = makeRandomModel(random);
    // Half of the rounds have the table, so positions are looked up with it and without it.
    if (round % 2 == 0) {
      model.buildLOT();
    }
    // The first two cuts are the ends of the path. Round 0 adds none, so it compares one piece
    // with the whole.
    std::vector<PositionContext> cuts = {model.getPositionContextByEntityId(0), model.getEndContext()};
    for (unsigned i = 0; i < round; ++i) {
      cuts.push_back(i % 2 == 0 ? model.getPositionContext(random.real(0, model.length))
                                : model.getPositionContextByEntityId(random.below(model.numberOfEntities)));
    }
    // Points shared by two fragments have the same distance, so the entity id decides the order
    // and u the place within a segment.
    std::ranges::sort(cuts, {}, [](const PositionContext& p) { return std::pair(p.entityId, p.u); });

    NCRecorder pieces;
    // An empty state makes the first piece open the program and its section.
    PositionContext state;
    ASSERT_TRUE(model.exportTo(&pieces, cuts[0], cuts[1], nullptr, &state));
    for (std::size_t i = 2; i < cuts.size(); ++i) {
      // The state is both the start of this piece and the place where its end is recorded, which
      // joins the pieces without a gap.
      ASSERT_TRUE(model.exportTo(&pieces, state, cuts[i], nullptr, &state));
    }
    // Pieces leave the program open, so the closing events are added by hand before the
    // comparison.
    pieces.onSectionEnd();
    pieces.onClose();

    NCRecorder whole;
    ASSERT_TRUE(model.exportTo(&whole, nullptr));
    ASSERT_EQ(trace(pieces), trace(whole)) << round;
  }
}

/// Lines, rapids and arcs about X, Y and Z both ways round, each arc entered in `circularTable`, and commands. For each
/// entity, whether a segment next to it belongs to an arc.
NCToolpath makeRandomArcModel(Random& random, std::vector<bool>& nearArc) {
  NCToolpath model;
  // Entry 0 is a filler, because id 0 stands for no arc.
  model.circularTable.emplace_back();
  Vector3D position;
  for (unsigned s = 0; s < 3; ++s) {
    addSection(model, random.below(2));
    Fragment fragment;
    // Keeps the ids as long as the entities, with 0 for new ones. It has to follow whatever may
    // add points or restart the fragment.
    const auto keepArcIds = [&] { fragment.entitiesCircular.resize(fragment.entities.size(), 0); };
    NCStream::Movement movement = RAPID;
    for (unsigned i = 0, count = 2 + random.below(25); i < count; ++i) {
      movement = random.chance(0.2) ? std::array{RAPID, CUTTING, PLUNGE}[random.below(3)] : movement;
      if (movement != RAPID && !fragment.empty() && random.chance(0.4)) {
        // The helix is appended to the fragment directly, without a movement, so a change of
        // movement has to be settled here. The fragment may shrink to its last point, so start and
        // first are read after this call.
        model.prepareForMovement(fragment, movement);
        keepArcIds();
        const Vector3D axis = std::array{Vector3D::X, Vector3D::Y, Vector3D::Z}[random.below(3)];
        const double sweep = random.real(0.2, 6) * (random.chance(0.5) ? -1 : 1);
        const Vector3D start = fragment.getEnd();
        const Vector3D offset = random.position(5);
        // Removing the part along the axis puts the center in the plane of the start. For the Z
        // axis and an offset of (3, 4, 2), the center is start + (3, 4, 0) and the radius 5.
        const Vector3D center = start + offset - axis * Vector3D::dot(offset, axis);
        position = center + Matrix3x3::getAxisRotation(axis, sweep) * (start - center);
        const std::size_t first = fragment.entities.size();
        fragment.appendHelix(Helix(center, start, position, sweep, axis), 100 + i, 0.01, 0);
        keepArcIds();
        for (std::size_t k = first; k < fragment.entities.size(); ++k) {
          fragment.entities[k].flags |= NCToolpath::FLAG_CIRCULAR_EMBEDDED;
          // The size before the entry is added below is the index that the entry will get.
          fragment.entitiesCircular[k] = static_cast<std::uint32_t>(model.circularTable.size());
        }
        // The table has no direction of turning, so a clockwise arc is entered with its axis
        // reversed and becomes counterclockwise.
        model.circularTable.push_back({NCToolpath::getAsP3(center), NCToolpath::getAsP3(sweep < 0 ? -axis : axis)});
      } else {
        // One move in ten goes nowhere, so that repeated points occur within fragments too.
        position += random.chance(0.1) ? Vector3D() : random.position(5);
        model.append(position, 100 + i, fragment, movement);
        keepArcIds();
      }
      if (random.chance(0.2)) {
        const auto command = std::array{NCStream::START_SPINDLE, NCStream::POWER_OFF, NCStream::LOCK_MULTI_AXIS};
        fragment.assignCommandToEntity(static_cast<unsigned>(fragment.entities.size()) - 1, command[random.below(3)]);
      }
    }
    // At least two points were added, so the last fragment has a move and must be accepted.
    EXPECT_TRUE(model.append(fragment));
  }
  for (const Fragment& fragment : model.fragments) {
    // The index k + 1 may lie past the last entity, which counts as no arc.
    const auto arcOf = [&](std::size_t k) { return k < fragment.entities.size() ? fragment.entitiesCircular[k] : 0; };
    for (std::size_t k = 0; k < fragment.entities.size(); ++k) {
      // Fragments are visited in order, so the position in this list is the entity id within the
      // model.
      nearArc.push_back(fragment.movement != RAPID && (arcOf(k) != 0 || arcOf(k + 1) != 0));
    }
  }
  return model;
}

/// The CCW angle of `p` about the arc's axis, from `start`, in (0, 2π].
double getSweepTo(const NCMove& arc, const Vector3D& start, const Vector3D& p) {
  const Vector3D normal = arc.normal.getNormalized();
  // The part of the start across the axis is the zero direction, and v lies a quarter turn ahead
  // with the same length, so the angle needs no scaling.
  const Vector3D u = (start - arc.center) - normal * Vector3D::dot(start - arc.center, normal);
  const Vector3D v = Vector3D::cross(normal, u);
  const double angle = std::atan2(Vector3D::dot(p - arc.center, v), Vector3D::dot(p - arc.center, u));
  // For a start at (10, 0, 0) and a point at (0, -10, 0) about Z, atan2 gives -90 degrees, which
  // becomes 270. A point at the start counts as a whole turn, not as 0.
  return angle <= 1e-6 ? angle + Math::TWO_PI : angle;
}

TEST(ToolpathExport, ArcsInEveryPlanePassThroughTheirPointsAndCommandsAreSentOnce) {
  Random random;
  for (unsigned round = 0; round < 40; ++round) {
    std::vector<bool> nearArc;
    NCToolpath model = makeRandomArcModel(random, nearArc);
    NCRecorder whole;
    ASSERT_TRUE(model.exportTo(&whole, nullptr));

    // Each move ends at an entity, in order. An arc sweeps on through the entities that it stands for.
    const std::vector<Point> points = walk(model);
    std::size_t next = 0;
    Vector3D at;
    unsigned commands = 0;
    for (const NCEvent& event : whole.events) {
      commands += event.name == "onCommand";
      if (!event.move) {
        continue;
      }
      const Vector3D end = event.move->end;
      double swept = 0;
      // Entities are passed over until one lies at the end of the move. This is allowed under an
      // arc alone, and their angles have to grow: points at 30 and 60 degrees fit an arc that ends
      // at 90, but not in reverse order.
      for (; next < points.size() && points[next].position != end; ++next) {
        ASSERT_EQ(event.name, "onCCWArc") << round << " lost " << points[next].position;
        const double sweep = getSweepTo(*event.move, at, points[next].position);
        EXPECT_GT(sweep, swept) << round;
        swept = sweep;
      }
      // Fails when the move ends at no remaining entity, so moves out of order and invented points
      // are found as well.
      ASSERT_LT(next, points.size()) << round << " " << event.text;
      if (event.name == "onCCWArc") {
        EXPECT_GT(getSweepTo(*event.move, at, end), swept) << round;
        // Start and end have to be equally far from the center, or the arc would not join them.
        EXPECT_NEAR(distance(at, event.move->center), distance(end, event.move->center), 1e-3) << round;
      }
      at = end;
      ++next;
    }
    unsigned held = 0;
    for (const Fragment& fragment : model.fragments) {
      for (unsigned k = 0; k < fragment.entities.size(); ++k) {
        // Commands are bits of an entity, so the number of bits set is the number of events
        // expected, even where an arc covers several entities.
        held += std::popcount(fragment.getCommandsForEntity(k));
      }
    }
    EXPECT_EQ(commands, held) << round;

    // Pieces cut away from arcs and fragment ends, at entities, distances and times, trace the whole.
    model.buildTimeLOT();
    for (unsigned kind = 0; kind < 3; ++kind) {
      std::vector<PositionContext> cuts = {model.getStartContext(), model.getEndContext()};
      for (unsigned i = 0; i < 6; ++i) {
        const unsigned id = 1 + random.below(model.numberOfEntities - 1);
        const double u = random.real(0.05, 0.95);
        // Cutting an arc changes the events that are sent for it, so places beside arcs are left
        // out. The length test also leaves out repeated points and the shared points between
        // fragments.
        if (nearArc[id] || nearArc[id - 1] || points[id].distance - points[id - 1].distance < 0.01) {
          continue;
        }
        cuts.push_back(kind == 0 ? model.getPositionContextByEntityId(id)
                       : kind == 1
                           ? model.getPositionContext(std::lerp(points[id - 1].distance, points[id].distance, u))
                           : model.getPositionContextByTime(std::lerp(model.timeLot[id - 1], model.timeLot[id], u)));
      }
      // The distance is enough here, since cuts at different entities lie in segments of some
      // length and cannot coincide.
      std::ranges::sort(cuts, {}, [](const PositionContext& p) { return p.distance; });
      NCRecorder pieces;
      PositionContext state;
      for (std::size_t i = 1; i < cuts.size(); ++i) {
        ASSERT_TRUE(model.exportTo(&pieces, cuts[i - 1], cuts[i], nullptr, &state)) << round;
      }
      pieces.onSectionEnd();
      pieces.onClose();
      EXPECT_EQ(trace(pieces), trace(whole)) << round << " " << kind;
    }
  }
}

TEST(ToolpathRangeExport, APlaceFoundByTimeGoesOnFromWhereItLies) {
  NCToolpath model = makeModel({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  model.buildTimeLOT();
  // A quarter of the time between entities 1 and 2. The feed is the same along the way, so the
  // place is a quarter of the segment, at y = 2.5.
  const PositionContext p = model.getPositionContextByTime(std::lerp(model.timeLot[1], model.timeLot[2], 0.25));
  ASSERT_EQ(p.position, Vector3D(10, 2.5, 0));
  // From the start context the first point is sent twice. The piece then ends at the place itself
  // and not at the next corner.
  EXPECT_THAT(exportRange(model, model.getStartContext(), p),
              ElementsAre("onLinear((0, 0, 0), 100, 0x20000)", "onLinear((0, 0, 0), 100, 0x20000)",
                          "onLinear((10, 0, 0), 100, 0x20000)", "onLinear((10, 2.5, 0), 100, 0x20000)"));
  EXPECT_THAT(exportRange(model, p, model.getEndContext()),
              ElementsAre("onLinear((10, 2.5, 0), 100, 0x20000)", "onLinear((10, 10, 0), 100, 0x20000)",
                          "onLinear((0, 10, 0), 100, 0x20000)"));
  // The table starts at 0, so half of its entry 1 is the middle of the first segment.
  const PositionContext early = model.getPositionContextByTime(model.timeLot[1] / 2);
  EXPECT_THAT(exportRange(model, early, p),
              ElementsAre("onLinear((5, 0, 0), 100, 0x20000)", "onLinear((10, 0, 0), 100, 0x20000)",
                          "onLinear((10, 2.5, 0), 100, 0x20000)"));

  // On the way back the place is also one of the way out, but further along.
  NCToolpath retrace = makeModel({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}});
  retrace.buildTimeLOT();
  // The place lies on the second segment, at distance 15. The position (5, 0, 0) also occurs at
  // distance 5, so a search by position alone would send the tool out to x = 10 again.
  const PositionContext back = retrace.getPositionContextByTime(std::lerp(retrace.timeLot[1], retrace.timeLot[2], 0.5));
  ASSERT_EQ(back.position, Vector3D(5, 0, 0));
  EXPECT_THAT(exportRange(retrace, back, retrace.getEndContext()),
              ElementsAre("onLinear((5, 0, 0), 100, 0x20000)", "onLinear((0, 0, 0), 100, 0x20000)",
                          "onLinear((0, 10, 0), 100, 0x20000)"));
  // The same position as before, but on the way out. Start and end coincide in space, and the
  // range still has to run to x = 10 and back.
  const PositionContext out = retrace.getPositionContext(5);
  EXPECT_THAT(exportRange(retrace, out, back),
              ElementsAre("onLinear((5, 0, 0), 100, 0x20000)", "onLinear((10, 0, 0), 100, 0x20000)",
                          "onLinear((5, 0, 0), 100, 0x20000)"));
}

}  // namespace
}  // namespace Tarn::Testing
