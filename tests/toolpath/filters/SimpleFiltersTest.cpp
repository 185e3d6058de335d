/*
 * Checks filters that change, drop, add or measure events without fitting curves: movement
 * replacement, parameter removal, radius compensation, selection, transformation and the bounding
 * box. The stream filters write to a recorder, and the tests compare its events or texts with the
 * expected ones, often for every kind of event and with a refusal set at a chosen index. The
 * bounding box has no output stream; its result is compared with densely sampled curves or with
 * corners worked out by hand.
 */
#include <tarn/nc/toolpath/filters/ToolpathBoundingBox.h>
#include <tarn/nc/toolpath/filters/ToolpathMillingParameterFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathReplaceMoveFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamRadiusCompensationParams.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamSelectionFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamTransformationFilter.h>

#include <functional>
#include <limits>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

constexpr const char* SIDE = ToolpathStream::RADIUS_COMPENSATION_PARAMETER;
constexpr auto SELECT = NCStream::MARKING_SELECT;

TEST(ToolpathReplaceMoveFilter, ChangesOneMovementAndNothingElse) {
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    // A new filter for each event leaves a single text in the recorder.
    Recorded<ToolpathReplaceMoveFilter> filter(CUTTING, NCStream::MOVEMENT_HIGH_FEED);
    event.sendTo(filter);
    std::string expected = event.text;
    if (expected.ends_with(" cutting)")) {
      // Cuts from the last space, so only the movement at the end changes and the coordinates
      // before it stay.
      expected.replace(expected.rfind(' '), std::string::npos, " high_feed)");
    }
    EXPECT_THAT(filter.out.texts(), ElementsAre(expected));
  }
}

TEST(ToolpathMillingParameterFilter, RemovesOnlyTheTwoIntegers) {
  Recorded<ToolpathMillingParameterFilter> filter;
  // Name, case and type must all match: "Level" and the level of 4.5 pass, and so does a parameter
  // whose name is null.
  EXPECT_TRUE(filter.onParameter("family", 1) && filter.onParameter("level", 2) && filter.onParameter("Level", 3) &&
              filter.onParameter("level", 4.5) && filter.onParameter(nullptr, 5));
  EXPECT_THAT(filter.out.texts(),
              ElementsAre("onParameter(\"Level\", 3)", "onParameter(\"level\", 4.5)", "onParameter(null, 5)"));
}

TEST(ToolpathStreamRadiusCompensationParams, SwitchesAfterTheLeadsAndAtTheEnd) {
  Recorded<ToolpathStreamRadiusCompensationParams> filter;
  ToolpathRecorder expected;
  // Sends the same move to the filter and to the expected record, and adds the parameter that
  // should follow it. With no side given, the filter must add nothing.
  const auto move = [&](NCStream::Movement movement, const char* side = nullptr) {
    EXPECT_TRUE(filter.onCircularMove(O, X, Z, 100, movement));
    expected.onCircularMove(O, X, Z, 100, movement);
    if (side) {
      expected.onParameter(SIDE, side);
    }
  };
  // Compensation is still off, so this lead-out has nothing to switch off. In the same way the
  // second lead-in below finds it already on.
  move(NCStream::MOVEMENT_LEAD_OUT);
  move(NCStream::MOVEMENT_LEAD_IN, "left");
  move(NCStream::MOVEMENT_LEAD_IN);
  move(CUTTING);
  move(NCStream::MOVEMENT_LEAD_OUT, "center");
  move(NCStream::MOVEMENT_LEAD_IN, "left");
  // The open clears the state without sending "center", so the next lead-in switches on again, now
  // to the right.
  EXPECT_TRUE(filter.onOpen() && expected.onOpen());
  filter.setUseRightCompensation(true);
  move(NCStream::MOVEMENT_LEAD_IN, "right");

  // Ending without a lead-out is no misuse: no contract check fires on it.
  filter.out.refuseAt(expected.events.size());
  EXPECT_FALSE(filter.onClose());
  EXPECT_TRUE(expected.onParameter(SIDE, "center") && expected.onClose());
  EXPECT_EQ(filter.out.events, expected.events);
}

TEST(ToolpathStreamRadiusCompensationParams, SendsNothingAfterARefusedMove) {
  // A refused lead-in switches nothing on, and so the close has nothing to switch off.
  Recorded<ToolpathStreamRadiusCompensationParams> leadIn;
  leadIn.out.refuseAt(0);
  EXPECT_FALSE(leadIn.onLinearMove(X, NCStream::MOVEMENT_LEAD_IN));
  EXPECT_TRUE(leadIn.onClose());
  EXPECT_THAT(leadIn.out.texts(), ElementsAre("onLinearMove((1, 0, 0), lead_in)", "onClose()"));

  // A refused lead-out leaves compensation on, until the close switches it off.
  Recorded<ToolpathStreamRadiusCompensationParams> leadOut;
  EXPECT_TRUE(leadOut.onLinearMove(X, NCStream::MOVEMENT_LEAD_IN));
  // Events 0 and 1 are the lead-in and its "left", so index 2 is the lead-out.
  leadOut.out.refuseAt(2);
  EXPECT_FALSE(leadOut.onLinearMove(Y, NCStream::MOVEMENT_LEAD_OUT));
  EXPECT_TRUE(leadOut.onClose());
  EXPECT_THAT(
      leadOut.out.texts(),
      ElementsAre("onLinearMove((1, 0, 0), lead_in)",
                  "onParameter(\"" TARN_PRIMARY_ROOT "nc/parameter/radius-compensation\", \"left\")",
                  "onLinearMove((0, 1, 0), lead_out)",
                  "onParameter(\"" TARN_PRIMARY_ROOT "nc/parameter/radius-compensation\", \"center\")", "onClose()"));
}

TEST(ToolpathStreamSelectionFilter, SendsAMarkedMoveAfterTheOneBefore) {
  Recorded<ToolpathStreamSelectionFilter> filter;
  // Of the moves only the two extrusions come out, the last ones before the marking. Some other
  // events, such as the spindle speed, pass without being selected.
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    EXPECT_TRUE(event.sendTo(filter));
  }
  EXPECT_THAT(filter.out.names(),
              ElementsAre("onOpen", "onProgress", "onSpindleSpeed", "onLinearExtrude", "onCircularExtrude", "onMarking",
                          "onMachineAxisOrdering", "onMachineAxisValues", "onClose"));

  for (const ToolpathEvent& event : everyToolpathEvent()) {
    if (event.move) {
      // The open makes the filter forget the rapid, so each kind of move is marked with none
      // before it.
      EXPECT_TRUE(filter.onLinearMove(X, RAPID) && filter.onOpen());
      filter.out.events.clear();
      // SELECT prints as 1. Flags of 3 contain that bit and still select nothing, and a second
      // SELECT without a new move sends nothing more.
      EXPECT_TRUE(event.sendTo(filter) && filter.onMarking(NCStream::MarkingFlags(3)) && filter.onMarking(SELECT) &&
                  filter.onMarking(SELECT));
      EXPECT_THAT(filter.out.texts(), ElementsAre(event.text, "onMarking(1)"));
    }
  }
}

TEST(ToolpathStreamSelectionFilter, SendsAnArcFromThePointItStartsFrom) {
  // A quarter turn of radius 5, counter-clockwise from below its centre to the right of it. The
  // line to `later` then runs straight on in the direction in which the arc ends.
  const Vector3D start(20, 0, 0), center(20, 5, 0), end(25, 5, 0), later(25, 20, 0);
  using Filter = Recorded<ToolpathStreamSelectionFilter>;
  const auto arc = [&](Filter& f) { return f.onCircularMove(center, end, Z, 40, NCStream::MOVEMENT_LEAD_IN); };
  const auto line = [&](Filter& f, const Vector3D& to) { return f.onLinearMove(to, CUTTING); };
  const auto select = [](Filter& f) { return f.onMarking(SELECT); };
  // The rapid to the start is no input of any case. The filter has to add it when it sends an arc
  // whose start the output has not reached.
  const std::string rapid = "onLinearMove((20, 0, 0), rapid)",
                    lead = "onCircularMove(" + show(center) + ", " + show(end) + ", (0, 0, 1), 40, lead_in)",
                    toLater = "onLinearMove((25, 20, 0), cutting)", toStart = "onLinearMove((20, 0, 0), cutting)",
                    mark = "onMarking(1)";
  const struct {
    const char* name;
    std::function<bool(Filter&)> path;
    std::vector<std::string> expected;
  } cases[] = {
      {"lead arc before the marked move",
       [&](Filter& f) { return line(f, X) && line(f, start) && arc(f) && line(f, later) && select(f); },
       {rapid, lead, toLater, mark}},
      {"marked arc after the line to its start",
       [&](Filter& f) { return line(f, X) && line(f, start) && arc(f) && select(f); },
       {toStart, lead, mark}},
      {"arc after a break has no known start",
       [&](Filter& f) { return line(f, start) && f.onBreak() && arc(f) && line(f, later) && select(f); },
       {lead, toLater, mark}},
      {"tool already at the start",
       [&](Filter& f) { return line(f, X) && line(f, start) && select(f) && arc(f) && line(f, later) && select(f); },
       {"onLinearMove((1, 0, 0), cutting)", toStart, mark, lead, toLater, mark}},
      {"first move of the toolpath",
       [&](Filter& f) { return arc(f) && line(f, later) && select(f); },
       {lead, toLater, mark}},
  };
  // In the first case the line to X was the last thing skipped before the start, so the arc needs
  // the added rapid. In the second the line to the start is itself the move before, and in the
  // fourth the tool was left there by the first marking. After a break or at the beginning no
  // start is known, and the arc goes out as it is.
  for (const auto& [name, path, expected] : cases) {
    Filter filter;
    EXPECT_TRUE(filter.onOpen() && path(filter)) << name;
    // Leaves out the onOpen at the front.
    const std::vector<std::string> texts = filter.out.texts();
    EXPECT_EQ(std::vector(texts.begin() + 1, texts.end()), expected) << name;
  }
}

TEST(ToolpathStreamSelectionFilter, EveryArcSentFitsTheMoveBeforeIt) {
  Random random(11);
  for (int path = 0; path < 20; ++path) {
    Recorded<ToolpathStreamSelectionFilter> filter;
    filter.onOpen();
    Vector3D position = random.position();
    filter.onLinearMove(position, RAPID);
    for (int i = 0; i < 200; ++i) {
      if (random.chance(0.3)) {
        filter.onMarking(random.chance(0.8) ? SELECT : NCStream::MarkingFlags(3));
      } else if (random.chance(0.5)) {
        const Vector3D center = position + random.direction() * 5;
        // Turning about Z keeps the height and the distance from the axis, so each arc in the
        // input fits its own start.
        position = center + Matrix3x3::getAxisRotation(Z, random.real(0.1, 3)) * (position - center);
        filter.onCircularMove(center, position, Z, CUTTING);
      } else {
        position = random.position();
        filter.onLinearMove(position, CUTTING);
      }
    }
    const std::vector<ToolpathMove> moves = filter.out.moves();
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (moves[i].isCircular()) {
        // The input begins with a line, so even if an arc is the first move wanted, its start is
        // known and a move to it must precede it.
        ASSERT_GT(i, 0u);
        // An arc sent from the wrong place shows up as two different radii about Z, one at the end
        // of the previous move and one at its own end.
        const double radiusAtStart = (moves[i - 1].end - moves[i].center).getAcross(Z).getModulus();
        EXPECT_NEAR(radiusAtStart, (moves[i].end - moves[i].center).getAcross(Z).getModulus(), 1e-9) << i;
      }
    }
  }
}

TEST(ToolpathStreamSelectionFilter, StopsAtARefusalAndSendsNoMoveAgain) {
  // The three rounds refuse the rapid, the cut and the marking in turn.
  for (std::size_t refused = 0; refused < 3; ++refused) {
    Recorded<ToolpathStreamSelectionFilter> filter;
    filter.out.refuseAt(refused);
    EXPECT_TRUE(filter.onLinearMove(X, RAPID) && filter.onLinearMove(Y, CUTTING));
    EXPECT_FALSE(filter.onMarking(SELECT));
    // The second marking succeeds and adds no event. The recorder holds the accepted events and
    // the refused one, so refusing index 1 leaves two.
    EXPECT_TRUE(filter.onMarking(SELECT));
    EXPECT_EQ(filter.out.events.size(), refused + 1);
  }
}

TEST(ToolpathStreamTransformationFilter, MapsEveryMoveAndKeepsArcsOnTheirPathUnderAMirror) {
  // The scale by -1 turns a right-handed frame into a left-handed one, so an arc that kept its
  // sense would go the other way round between the mapped ends.
  const Matrix4x4 mirror(Random().rotation() * Matrix3x3::getScale(-1, 1, 1), {10, 20, 30});
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    SCOPED_TRACE(event);
    Recorded<ToolpathStreamTransformationFilter> filter(mirror, Matrix4x4(), true, true);
    ASSERT_TRUE(event.sendTo(filter));
    if (event.move) {
      const ToolpathMove& before = *event.move;
      const ToolpathMove after = filter.out.moves().at(0);
      EXPECT_EQ(std::tie(after.kind, after.feedrate, after.extrusion, after.movement),
                std::tie(before.kind, before.feedrate, before.extrusion, before.movement));
      EXPECT_THAT(after.end, IsNear(mirror * before.end));
      // Directions are only rotated and mirrored; the shift by (10, 20, 30) must not touch them.
      for (const auto direction : {&ToolpathMove::direction, &ToolpathMove::xAxis, &ToolpathMove::contactNormal}) {
        EXPECT_THAT(after.*direction, IsNear(mirror.rotate(before.*direction)));
      }
      if (before.isCircular()) {
        // Compares a point 0.3 of the way along, because the end alone would also fit an arc that
        // goes round the wrong way. Both helices start from X, the second from its image.
        EXPECT_THAT(after.getHelix(mirror * X).getP(0.3), IsNear(mirror * before.getHelix(X).getP(0.3)));
      }
    } else {
      const bool isDirection = event.name == "onToolAxis" || event.name == "onContactNormal";
      // The tool axis event carries -Y and the contact normal event -X, and both are mapped as
      // directions. Any other event that is no move must come through with its text unchanged.
      EXPECT_THAT(
          filter.out.texts(),
          ElementsAre(isDirection ? event.name + '(' + show(mirror.rotate(event.name == "onToolAxis" ? -Y : -X)) + ')'
                                  : event.text));
    }
  }
}

TEST(ToolpathStreamTransformationFilter, KeepsDirectionsAtTheirLengthUnderAScale) {
  Random random(7);
  const Matrix3x3 turn = random.rotation();
  const Matrix3x3 mirror = turn * Matrix3x3::getScale(-1, 1, 1);
  const struct {
    Matrix3x3 orientation;
    double scale;
  } cases[] = {{Matrix3x3(), 25.4}, {turn, 25.4}, {mirror, 25.4}, {mirror, 0.5}, {turn, 1 / 25.4}};
  for (const auto& [orientation, scale] : cases) {
    // The scale applies to points. Put through the same matrix, a tool axis of length 1 would come
    // out 25.4 long, whereas the checks below want it turned by the orientation alone.
    const Matrix4x4 mapping(orientation * Matrix3x3::getScale(scale, scale, scale), {10, 20, 30});
    for (const ToolpathEvent& event : everyToolpathEvent()) {
      SCOPED_TRACE(testing::Message() << event << " scaled by " << scale);
      Recorded<ToolpathStreamTransformationFilter> filter(mapping, Matrix4x4(), false, false);
      ASSERT_TRUE(event.sendTo(filter));
      if (event.move) {
        const ToolpathMove& before = *event.move;
        const ToolpathMove after = filter.out.moves().at(0);
        // A uniform scale turns every direction as the orientation alone does.
        for (const auto direction : {&ToolpathMove::direction, &ToolpathMove::xAxis, &ToolpathMove::contactNormal}) {
          EXPECT_THAT(after.*direction, IsNear(orientation * (before.*direction)));
        }
        if (before.isCircular()) {
          // The normal keeps its length too, while the path of the arc grows with the scale, as
          // the next check shows.
          EXPECT_NEAR(after.normal.getModulus(), before.normal.getModulus(), 1e-12);
          EXPECT_THAT(after.getHelix(mapping * X).getP(0.3), IsNear(mapping * before.getHelix(X).getP(0.3)));
        }
      } else if (event.name == "onToolAxis" || event.name == "onContactNormal") {
        // Sending the recorded event on to this small recorder gives back its direction as a
        // vector, which can be compared within a tolerance instead of as text.
        struct : ToolpathRecorder {
          bool onToolAxis(const Vector3D& direction) override { return (seen = direction), true; }
          bool onContactNormal(const Vector3D& direction) override { return (seen = direction), true; }
          Vector3D seen;
        } direction;
        ASSERT_EQ(filter.out.events.size(), 1u);
        filter.out.events[0].sendTo(direction);
        EXPECT_THAT(direction.seen, IsNear(orientation * (event.name == "onToolAxis" ? -Y : -X)));
      }
    }
  }
}

TEST(ToolpathStreamTransformationFilter, ChoosesTheMatrixByTheParameters) {
  constexpr const char* CANNED = TARN_PRIMARY_ROOT "nc/parameter/turn-canned-cycle-path";
  const Matrix4x4 first(Vector3D(10, 0, 0)), second(Vector3D(0, 20, 0));
  for (const bool withCompensation : {false, true}) {
    // The third argument lets the compensation side choose the second matrix, the fourth lets the
    // canned cycle parameter do so. Just one is on in each round, so the other parameter must have
    // no effect.
    Recorded<ToolpathStreamTransformationFilter> filter(first, second, withCompensation, !withCompensation);
    // Tells the matrix in use by where a rapid to the origin lands: (10, 0, 0) under the first,
    // (0, 20, 0) under the second.
    const auto usesAlternateAfter = [&](const char* name, const char* value) {
      filter.onParameter(name, value);
      filter.onLinearMove(O, RAPID);
      return filter.out.moves().back().end == second * O;
    };
    EXPECT_EQ(usesAlternateAfter(SIDE, "right"), withCompensation);
    EXPECT_FALSE(usesAlternateAfter(SIDE, "center"));
    EXPECT_EQ(usesAlternateAfter(CANNED, "True"), !withCompensation);
    // A null value counts as off and brings the first matrix back.
    EXPECT_FALSE(usesAlternateAfter(CANNED, nullptr));
    // The parameter itself is refused here, while the rapid after it goes through. A refused
    // "left" must not switch the matrix.
    filter.out.refuseAt(filter.out.events.size());
    EXPECT_FALSE(usesAlternateAfter(SIDE, "left"));
  }

  Recorded<ToolpathStreamTransformationFilter> filter(first, second, false, false);
  for (const bool map : {false, true}) {
    // With mapping off, the point goes through the second matrix and the two numbers stay as they
    // are. With it on, the point goes through the first, "bottom" becomes 11, and "depth" stays 1.
    filter.setMapParameters(map);
    EXPECT_TRUE(filter.onParameter("p", Point3D()) && filter.onParameter("bottom", 1.0) &&
                filter.onParameter("depth", 1.0));
  }
  EXPECT_THAT(filter.out.texts(), ElementsAre("onParameter(\"p\", (0, 20, 0))", "onParameter(\"bottom\", 1)",
                                              "onParameter(\"depth\", 1)", "onParameter(\"p\", (10, 0, 0))",
                                              "onParameter(\"bottom\", 11)", "onParameter(\"depth\", 1)"));
}

// Overriding one overload hides the others of that name, so the using declarations bring them
// back. The overloads with a feed return false and leave the box alone; the tests call those
// without one.
struct Box : ToolpathBoundingBox {
  using ToolpathBoundingBox::onCircularMove;
  using ToolpathBoundingBox::onLinear5DMove;
  using ToolpathBoundingBox::onLinearMove;

  bool onLinearMove(const Vector3D&, double, Movement) override { return false; }
  bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, double, Movement) override { return false; }
  bool onLinear5DMove(const Vector3D&, const Vector3D&, double, Movement) override { return false; }
};

TEST(ToolpathBoundingBox, EqualsDenseSamplingOfFlatArcsAndUprightHelices) {
  Random random;
  Box box;
  for (int i = 0; i < 100; ++i) {
    const bool helical = i % 2;
    const Vector3D normal = helical ? -Z : random.direction();
    const Vector3D start = random.position(10), center = start + random.position(5);
    // Flat arcs end at the height they start from. The helices turn about -Z and move 3 along it,
    // which is downwards.
    const Vector3D end =
        center + Matrix3x3::getAxisRotation(normal, random.real(0.1, 6)) * (start - center) + normal * (helical * 3);
    // The open empties the box, so one object serves all rounds. The rapid supplies the start of
    // the arc.
    ASSERT_TRUE(box.onOpen() && box.onLinearMove(start, RAPID) && box.onCircularMove(center, end, normal, CUTTING));

    const Helix helix(center, start, end, normal, Helix::ARC_CCW);
    BoundingBox3D sampled;
    // Samples lie at most 0.003 radians apart, so at a radius of 8 they miss an extreme by about
    // 0.00001, well under the 1e-4 allowed.
    for (int k = 0; k <= 2000; ++k) {
      sampled.expandTo(helix.getP(k / 2000.0));
    }
    EXPECT_THAT(box.getBoundingBox().getLower(), IsNear(sampled.getLower(), 1e-4));
    EXPECT_THAT(box.getBoundingBox().getUpper(), IsNear(sampled.getUpper(), 1e-4));
  }
  box.onOpen();
  // After an open no start is known, so the arc is refused and the box stays empty.
  EXPECT_FALSE(box.onCircularMove(O, X, Z, CUTTING));
  EXPECT_TRUE(box.getBoundingBox().isEmpty());
}

/// A path of extrusions alone is boxed as the same lines and arcs without extrusion.
TEST(ToolpathBoundingBox, TakesExtrusionsInAsMoves) {
  for (const bool includeRapids : {true, false}) {
    Box plain, extruded;
    for (Box* box : {&plain, &extruded}) {
      box->setIncludeRapidMoves(includeRapids);
      ASSERT_TRUE(box->onOpen());
    }
    // About -Z this arc goes the long way, 270 degrees, through (15, 5) and (20, 10). The box must
    // reach y = 10, where no move ends.
    ASSERT_TRUE(plain.onLinearMove({10, 0, 1}, CUTTING) && plain.onLinearMove({20, 0, 1}, CUTTING) &&
                plain.onCircularMove({20, 5, 1}, {25, 5, 2}, -Z, CUTTING));
    ASSERT_TRUE(extruded.onLinearExtrude({10, 0, 1}, 50, 1) && extruded.onLinearExtrude({20, 0, 1}, 50, 2) &&
                extruded.onCircularExtrude({20, 5, 1}, {25, 5, 2}, -Z, 50, 3));
    // Two empty boxes would also agree, so this makes sure that the extrusions were taken in.
    EXPECT_FALSE(extruded.getBoundingBox().isEmpty());
    EXPECT_EQ(extruded.getBoundingBox().getLower(), plain.getBoundingBox().getLower());
    EXPECT_EQ(extruded.getBoundingBox().getUpper(), plain.getBoundingBox().getUpper());
  }
}

TEST(ToolpathBoundingBox, EqualsDenseSamplingOfHelicesInAnyPlane) {
  Random random(7);
  Box box;
  for (int i = 0; i < 200; ++i) {
    const Vector3D normal = random.direction();
    const Vector3D center = random.position(10), start = center + random.position(8);
    const double rise = random.chance(0.2) ? 0 : random.real(-15, 15);
    // The sweep keeps 0.1 away from nothing and from a full turn, where start and end alone hardly
    // tell a tiny arc from a whole circle.
    const double sweep = random.real(0.1, 2 * Math::PI - 0.1);
    const Vector3D end = center + Matrix3x3::getAxisRotation(normal, sweep) * (start - center) + normal * rise;
    ASSERT_TRUE(box.onOpen() && box.onLinearMove(start, CUTTING) && box.onCircularMove(center, end, normal, CUTTING));

    // The same path, written out independently: it turns counter-clockwise about the normal and rises steadily.
    const Vector3D axisPoint = center + normal * Vector3D::dot(normal, start - center);
    const Vector3D fromAxis = start - axisPoint;
    BoundingBox3D sampled;
    for (int k = 0; k <= 4000; ++k) {
      const double t = k / 4000.0;
      sampled.expandTo(axisPoint + Matrix3x3::getAxisRotation(normal, sweep * t) * fromAxis + normal * (rise * t));
    }
    EXPECT_THAT(box.getBoundingBox().getLower(), IsNear(sampled.getLower(), 1e-4)) << i;
    EXPECT_THAT(box.getBoundingBox().getUpper(), IsNear(sampled.getUpper(), 1e-4)) << i;
  }
}

TEST(ToolpathBoundingBox, HoldsSpiralsInAnyPlaneAndNoMore) {
  Random random(8);
  Box box;
  for (int i = 0; i < 200; ++i) {
    const Vector3D normal = i % 4 == 0 ? Z : i % 4 == 1 ? -X : random.direction();
    const Vector3D center = random.position(10);
    // A unit vector at right angles to the normal, pointing from the centre to the start of the
    // spiral.
    const Vector3D across = Vector3D::cross(normal, random.direction()).getNormalized();
    const double startRadius = random.real(0.1, 20), endRadius = random.real(0.1, 20);
    const double rise = random.chance(0.3) ? 0 : random.real(-15, 15);
    const double sweep = random.real(0.05, 2 * Math::PI - 0.05);
    // Written out independently: it turns counter-clockwise about the normal, its radius and height changing steadily.
    const auto at = [&](double t) {
      // Angle, radius and height all change evenly with t. A radius going from 2 to 10 is 4 at a
      // quarter of the way.
      return center +
             Matrix3x3::getAxisRotation(normal, sweep * t) * across * (startRadius + (endRadius - startRadius) * t) +
             normal * (rise * t);
    };
    ASSERT_TRUE(box.onOpen() && box.onLinearMove(at(0), CUTTING) && box.onCircularMove(center, at(1), normal, CUTTING));
    BoundingBox3D sampled;
    for (int k = 0; k <= 40000; ++k) {
      sampled.expandTo(at(k / 40000.0));
    }
    const BoundingBox3D& found = box.getBoundingBox();
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // The first pair demands that the box holds every sample, with 1e-9 for rounding. The second
      // pair limits how far it may reach beyond them, so a box that is merely large enough does
      // not pass.
      EXPECT_LE(found.getLower()[axis], sampled.getLower()[axis] + 1e-9) << i;
      EXPECT_GE(found.getUpper()[axis], sampled.getUpper()[axis] - 1e-9) << i;
      EXPECT_THAT(found.getLower()[axis], testing::DoubleNear(sampled.getLower()[axis], 1e-5)) << i;
      EXPECT_THAT(found.getUpper()[axis], testing::DoubleNear(sampled.getUpper()[axis], 1e-5)) << i;
    }
  }
}

TEST(ToolpathBoundingBox, TakesOfAnExcludedRapidOnlyWhereTheNextMoveStarts) {
  Box box;
  box.setIncludeRapidMoves(false);
  // The rapids up to 70 and down to -Z follow each other, and only the last one's end counts, as
  // the start of the five-axis cut. That brings -Z into the box and keeps 70 out.
  EXPECT_TRUE(box.onLinearMove(Z * 50, RAPID) && box.onLinear5DMove(O, Z, CUTTING) &&
              box.onLinearExtrude(Z * 60, 1, 1) && box.onLinearMove(Z * 70, RAPID) && box.onLinearMove(-Z, RAPID) &&
              box.onLinear5DMove(O, Z, X, O, CUTTING));
  // The extrusion is a feed move, from the end of the five-axis move up to 60.
  EXPECT_EQ(box.getBoundingBox(), BoundingBox3D(-Z, Z * 60));
  // The arc begins at the end of the rapid, which gives x = 4, and ends at y = 4. The rapid to 80
  // is followed by no cut, so the height stays 60.
  EXPECT_TRUE(box.onLinearMove({4, 3, 0}, RAPID) && box.onCircularMove(O, {3, 4, 0}, Z, CUTTING) &&
              box.onLinearMove(Z * 80, RAPID));
  EXPECT_EQ(box.getBoundingBox(), BoundingBox3D(-Z, {4, 4, 60}));
}

TEST(ToolpathBoundingBox, WithoutRapidsHoldsTheFeedPathFromItsStart) {
  // A plunge from the end of a rapid, and a cut at the bottom.
  for (const bool includeRapids : {false, true}) {
    Box plunge;
    plunge.setIncludeRapidMoves(includeRapids);
    EXPECT_TRUE(plunge.onOpen() && plunge.onLinearMove(Z * 10, RAPID) && plunge.onLinearMove(O, CUTTING) &&
                plunge.onLinearMove(X, CUTTING) && plunge.onLinearMove({1, 0, 20}, RAPID));
    // Without rapids the top is 10, where the plunge starts. With them the last rapid raises it to
    // 20.
    EXPECT_EQ(plunge.getBoundingBox(), BoundingBox3D(O, includeRapids ? Vector3D(1, 0, 20) : Vector3D(1, 0, 10)));
  }

  // A plasma program: a rapid to the pierce point, and a circle cut from there.
  Box plasma;
  plasma.setIncludeRapidMoves(false);
  EXPECT_TRUE(plasma.onOpen() && plasma.onLinearMove(X * 5, RAPID) && plasma.onCircularMove(O, -X * 5, Z, CUTTING) &&
              plasma.onCircularMove(O, X * 5, Z, CUTTING));
  // No move ends away from the x axis, so the reach of 5 either way in y comes from the curves
  // themselves.
  EXPECT_EQ(plasma.getBoundingBox(), BoundingBox3D({-5, -5, 0}, {5, 5, 0}));

  // A box of a new toolpath starts afresh, where the tool's place is not known.
  EXPECT_TRUE(plasma.onOpen() && plasma.onLinearMove(Z, CUTTING));
  // With no known start, the cut adds only its end and the box is a single point.
  EXPECT_EQ(plasma.getBoundingBox(), BoundingBox3D(Z, Z));
  EXPECT_TRUE(plasma.onOpen());
  EXPECT_FALSE(plasma.onCircularMove(O, X, Z, CUTTING));
}

TEST(ToolpathBoundingBox, RefusesAMoveThatItCannotHoldInFiniteNumbers) {
  // Half the largest double, so every number sent is finite, but its square is not.
  constexpr double HUGE_SIZE = std::numeric_limits<double>::max() / 2;
  const Vector3D nan(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  struct Case {
    const char* what;
    std::function<bool(Box&)> send;
  };
  const Case cases[] = {
      {"an end that is no number", [&](Box& box) { return box.onLinearMove(nan, CUTTING); }},
      {"an arc whose circle overflows",
       [&](Box& box) { return box.onCircularMove(X * -HUGE_SIZE, X * -2 * HUGE_SIZE, Z, CUTTING); }},
      {"an arc whose centre is no number", [&](Box& box) { return box.onCircularMove(nan, -X, Z, CUTTING); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own box, reaching from O to X with the tool at X, so one refusal cannot
    // affect the next.
    Box box;
    ASSERT_TRUE(box.onOpen() && box.onLinearMove(O, CUTTING) && box.onLinearMove(X, CUTTING)) << c.what;
    EXPECT_FALSE(c.send(box)) << c.what;
    // The box and the start of the next move are as they were.
    EXPECT_EQ(box.getBoundingBox(), BoundingBox3D(O, X)) << c.what;
    // From the kept start at X this line adds only Y. Had the refused move become the new start,
    // its huge or undefined coordinates would enter here.
    EXPECT_TRUE(box.onLinearMove(Y, CUTTING)) << c.what;
    EXPECT_EQ(box.getBoundingBox(), BoundingBox3D(O, {1, 1, 0})) << c.what;
  }
}

}  // namespace
}  // namespace Tarn::Testing
