/*
 * Checks filters that carry a program into another frame, chiefly by where the tool ends up and
 * not by the numbers sent. follow turns a recorded program into points and directions in global
 * space, using the work frame in force at each move, and expectMoved compares such tracks from
 * before and after a filter. A filter may therefore change the frame, the coordinates or both, as
 * long as together they give the expected transform. The remaining tests cover what a track cannot
 * show: the order of events, held parameters, refusals and reports.
 */
#include <tarn/nc/filters/AnyTransformNCStream.h>
#include <tarn/nc/filters/MirrorTransformNCStream.h>
#include <tarn/nc/filters/NCMapOrigin.h>
#include <tarn/nc/filters/NCMappingStream.h>
#include <tarn/nc/filters/TransformNCStream.h>

#include "Filters.h"

namespace Tarn::Testing {
namespace {

/// Where a program goes in global space, and how the tool points there.
struct Track {
  std::vector<Vector3D> points;
  std::vector<Vector3D> directions;
  // Feedrate, extrusion, flags and knots, which have to survive a transform unchanged.
  std::vector<double> numbers;
};

Track follow(const NCRecorder& program) {
  Track track;
  Matrix4x4 work;
  Vector3D position;
  for (const NCEvent& event : program.events) {
    // A context holds for the moves after it, until the next one replaces it.
    work = event.context ? event.context->getWork() : work;
    if (!event.move) {
      continue;
    }
    const NCMove& move = *event.move;
    std::vector<Vector3D> points(move.points.begin(), move.points.end());
    if (move.isCircular()) {
      // Centre and end alone would not tell an arc from the one that runs the other way round, so
      // two points on its way are compared too. The helix needs the start of the arc, so position
      // must still be the end of the previous move here.
      points = {move.center, move.getHelix(position).getP(0.25), move.getHelix(position).getP(0.5)};
    } else if (move.isCurve() && points.empty()) {
      points = {move.first, move.second};
    }
    // Kept in the program's own coordinates, without work applied, because the helix of a
    // following arc is computed there.
    points.push_back(position = move.end);
    for (const Vector3D& point : points) {
      track.points.push_back(work * point);
    }
    for (const Vector3D& direction : {move.direction, move.xAxis, move.contactNormal}) {
      // Directions are rotated only; the origin of the frame must not shift them.
      track.directions.push_back(work.rotate(direction));
    }
    track.numbers.insert(track.numbers.end(), {move.feedrate, move.extrusion, static_cast<double>(move.flags)});
    track.numbers.insert(track.numbers.end(), move.knots.begin(), move.knots.end());
  }
  return track;
}

/// Sends every kind of move in the given frame, and expects the track to have been moved by `transform`.
template <typename Filter>
void expectMoved(Recording<Filter>& filter, const NCContext& context, const Matrix4x4& transform) {
  NCRecorder program;
  program.onContext(context);
  for (NCMove move : everyMove()) {
    // A unit vector, as 0.1296 + 0.2304 + 0.64 = 1, that is parallel to no axis, so an error in
    // any one component shows.
    move.normal = {0.36, 0.48, 0.8};
    move.sendTo(program);
  }
  filter.out = {};
  ASSERT_TRUE(program.replay(filter));

  const Track before = follow(program), after = follow(filter.out);
  // Asserted, since the loop indexes both lists by the length of one.
  ASSERT_EQ(after.points.size(), before.points.size());
  for (std::size_t i = 0; i < before.points.size(); ++i) {
    EXPECT_THAT(after.points[i], IsNear(transform * before.points[i])) << i;
  }
  for (std::size_t i = 0; i < before.directions.size(); ++i) {
    EXPECT_THAT(after.directions[i], IsNear(transform.rotate(before.directions[i]))) << i;
  }
  EXPECT_EQ(after.numbers, before.numbers);
}

NCContext randomFrame(Random& random) {
  const Vector3D origin = random.position();
  return frameAt(origin, random.rotation());
}

// Its determinant is -1, so it makes a right-handed frame left-handed. AnyTransformNCStream
// accepts that; TransformNCStream reports it.
const Matrix4x4 MIRROR_X(Matrix3x3::getScale(-1, 1, 1));

TEST(Transforms, MoveEveryKindOfMoveByTheTransform) {
  Random random;
  for (int round = 0; round < 10; ++round) {
    const Matrix4x4 rigid = randomFrame(random).getWork();
    Recording<TransformNCStream> simple;
    simple.setTransform(rigid);
    expectMoved(simple, randomFrame(random), rigid);

    for (const Matrix4x4& transform : {rigid, rigid * MIRROR_X}) {
      Recording<AnyTransformNCStream> general;
      general.setTransform(transform);
      expectMoved(general, randomFrame(random), transform);
      // The context has to stay right-handed under a mirror too, so the reflection must go into
      // the coordinates. Event 0 is the context because expectMoved clears the recorder and sends
      // the context first.
      EXPECT_NEAR(general.out.events[0].context->getPlane().getDeterminant(), 1, 1e-9);

      const Matrix3x3 desired = random.rotation();
      // The plane sent out must now equal the desired one exactly, while the track still moves by
      // transform: the coordinates take up the difference.
      general.setDesiredOrientation(desired);
      expectMoved(general, randomFrame(random), transform);
      EXPECT_EQ(general.out.events[0].context->getPlane(), desired);
    }

    Recording<MirrorTransformNCStream> mirror;
    mirror.setPlane(rigid * O, rigid.rotate(X));
    // Read from right to left: bring the mirror plane to x = 0, reflect there, and move it back.
    expectMoved(mirror, randomFrame(random), rigid * MIRROR_X * rigid.getInverseCramer().value());
  }
}

TEST(Transforms, MirroringTwiceChangesNothing) {
  MirrorTransformNCStream first;
  Recording<MirrorTransformNCStream> second;
  NCRecorder expected;
  FilterNCStream plain(&expected);
  first.setNCStream(&second);
  // Both calls describe the plane x = 10, since the two points differ only within it and the sign
  // of the normal does not matter. A point at x = 3 goes to 17 and back to 3.
  first.setPlane({10, 0, 0}, X);
  second.setPlane({10, 5, 5}, -X);
  for (const NCEvent& event : everyEvent()) {
    EXPECT_TRUE(event.sendTo(first) && event.sendTo(plain));
  }
  ASSERT_EQ(second.out.names(), expected.names());
  for (std::size_t i = 0; i < expected.events.size(); ++i) {
    const NCEvent &found = second.out.events[i], &wanted = expected.events[i];
    if (wanted.move && wanted.move->isCircular()) {  // whose normals may hold -0
      EXPECT_EQ(std::tie(found.move->center, found.move->end, found.move->normal, found.move->sweep),
                std::tie(wanted.move->center, wanted.move->end, wanted.move->normal, wanted.move->sweep));
    } else {
      EXPECT_EQ(found, wanted);
    }
  }
}

TEST(Transforms, AMirrorReversesWorkYAndKeepsTheOtherFramesAndTheCompensationSide) {
  Recording<MirrorTransformNCStream> mirror;
  NCContext context = frameAt({1, 2, 3});
  context.setWCSOrigin({4, 5, 6});
  mirror.onContext(context);
  // Without setPlane the mirror is the plane z = 0, so the origin's z goes from 3 to -3 and Z
  // becomes -Z. That alone would be a left-handed frame, so Y is reversed as well. The WCS origin
  // stays.
  context.setWork(Matrix4x4(Matrix3x3(X, -Y, -Z), {1, 2, -3}));
  EXPECT_EQ(*mirror.out.events[0].context, context);

  mirror.out = {};
  // Local y changes sign to match the reversed axis, and z does not: 6 along -Z from -3 is -9, the
  // mirror image of 3 + 6 = 9.
  mirror.onLinear({4, 5, 6}, 100, NCStream::FLAG_COMPENSATION_LEFT);
  mirror.onParameter("corner", Point3D(1, 2, 3));
  // A curve without points or knots is refused, and nothing of it may reach the sink.
  EXPECT_FALSE(mirror.onNURBS(&X, 0, nullptr, 0, 100, 0));
  EXPECT_THAT(mirror.takeTexts(),
              ElementsAre("onLinear((4, -5, 6), 100, 0x80)", R"(onParameter("corner", (1, -2, 3)))"));
}

TEST(Transforms, HoldTheNominalDirectionOfAGroupUntilItIsComplete) {
  Recording<MirrorTransformNCStream> filter;
  filter.onContext({});
  filter.out = {};
  const auto sendDirection = [&] {
    // The parts come out of order and with another parameter between them. Inside a group they
    // wait until the third arrives and then go out as I, J, K with J reversed, so depth overtakes
    // them. Outside a group nominalJ passes at once with its sign kept.
    return filter.onParameter("nominalK", 3.0) && filter.onParameter("nominalJ", 2.0) &&
           filter.onParameter("depth", 7.0) && filter.onParameter("nominalI", 1.0);
  };
  EXPECT_TRUE(filter.onGroup("probing") && sendDirection() && filter.onGroupEnd() &&
              filter.onParameter("nominalJ", 2.0));
  EXPECT_THAT(filter.takeTexts(),
              ElementsAre(R"(onGroup("probing"))", R"(onParameter("depth", 7))", R"(onParameter("nominalI", 1))",
                          R"(onParameter("nominalJ", -2))", R"(onParameter("nominalK", 3))", "onGroupEnd()",
                          R"(onParameter("nominalJ", 2))"));

  // Counting from 0, the sink receives onGroup, depth, nominalI and then nominalJ, which it
  // refuses. The next parameter first brings all three parts again, so depth 8 makes four events
  // and depth 9 only one more.
  filter.out.refuseAt(3);
  EXPECT_FALSE(filter.onGroup("probing") && sendDirection());
  filter.out = {};
  EXPECT_TRUE(filter.onParameter("depth", 8.0) && filter.onParameter("depth", 9.0));
  EXPECT_EQ(filter.out.events.size(), 5u) << "the refused direction is sent again, once";
}

TEST(Transforms, AnAxialOffsetLiftsAlongTheTool) {
  Recording<AnyTransformNCStream> filter;
  filter.setAxialOffset(2);
  filter.setTransform(MIRROR_X);  // without a context, it has no effect
  for (const NCMove& move : everyMove()) {
    move.sendTo(filter);
    const NCMove lifted = filter.lastMove();
    EXPECT_EQ(lifted.kind, move.kind);
    // Five-axis moves are lifted along their own direction, the others along Z.
    EXPECT_EQ(lifted.end, move.end + (move.isFiveAxis() ? move.direction : Z) * 2);
    // The centre rises with the end, which keeps the radius of the arc.
    EXPECT_EQ(lifted.center, move.isCircular() ? move.center + Z * 2 : O);
    EXPECT_EQ(lifted.normal, move.normal);
  }
}

TEST(Transforms, RefuseAMoveThatTheNewFrameWouldTakeBeyondTheFinite) {
  // Adding MOST to itself overflows to infinity. One filter adds it as the axial offset and the
  // other as the z of the frame's origin, so a move to z = MOST overflows in both.
  constexpr double MOST = std::numeric_limits<double>::max();
  Recording<AnyTransformNCStream> lifting;
  lifting.setAxialOffset(MOST);
  Recording<NCMapOrigin> folding;
  ASSERT_TRUE(folding.onContext(frameAt({MOST, 0, MOST})));
  folding.out = {};
  for (NCStream* filter : std::initializer_list<NCStream*>{&lifting, &folding}) {
    EXPECT_FALSE(filter->onLinear({0, 0, MOST}, 100, 0));
    EXPECT_FALSE(filter->onRapid({0, 0, MOST}, 0));
    EXPECT_FALSE(filter->onCCWArc({0, 0, MOST}, X, Y, 100, 0));
    // What was not finite already passes as it came.
    EXPECT_TRUE(filter->onLinear(Vector3D::getInfinity(), 100, 0));
  }
  // Only the move to infinity arrived, so the refused ones left nothing behind.
  EXPECT_EQ(lifting.takeMoves().size(), 1u);
  EXPECT_EQ(folding.takeMoves().size(), 1u);
}

TEST(Transforms, ReportTransformsThatTheyAreNotMadeFor) {
  ExpectedReports reports;
  // No event is sent here: each setter reports as soon as it is called.
  TransformNCStream().setTransform(MIRROR_X);
  TransformNCStream().setTransform(Matrix4x4(2.0));
  AnyTransformNCStream().setDesiredOrientation(MIRROR_X.getRotation());
  EXPECT_THAT(reports.take(),
              ElementsAre("newRightHanded", "newRightHanded", "EXPECTS:orientation.getDeterminant() > 0"));
}

TEST(NCMapOrigin, LeavesEveryKindOfMoveInItsPlace) {
  Random random;
  for (const bool toTop : {false, true}) {
    for (const bool toOrigin : {false, true}) {
      for (const bool tilted : {false, true}) {
        Recording<NCMapOrigin> filter;
        filter.setMapToTop(toTop);
        filter.setMapOrigin(toOrigin);
        const NCContext context = frameAt(random.position(), turn(Z, 70) * turn(X, tilted ? 1 : 0));
        // The identity, because whatever is folded into the coordinates has to leave the context,
        // so that the tool stays where it was.
        expectMoved(filter, context, Matrix4x4());
        // Event 2, as two onFrame events go ahead of the context. Mapping to top removes a turn
        // about Z only; the slightest tilt, here 1, keeps the whole plane.
        EXPECT_EQ(*filter.out.events[2].context,
                  frameAt(toOrigin ? O : context.getOrigin(), toTop && !tilted ? Matrix3x3() : context.getPlane()));
      }
    }
  }
}

TEST(NCMapOrigin, AnnouncesTheFramesAndCanMapToTheWCS) {
  NCContext context = frameAt({10, 20, 30});
  context.setUnit(NCUnit::UNIT_INCHES);
  context.setWCS(Matrix4x4(Matrix3x3(Y, -X, Z), {10, 0, 0}));
  Recording<NCMapOrigin> filter;
  // The refused event is the first onFrame. The second frame and the context must follow all the
  // same, and the answer stays true.
  filter.out.refuseAt(0);
  EXPECT_TRUE(filter.onContext(context));
  // The WCS origin of 10 inches is announced as 10 * 25.4 = 254.
  EXPECT_THAT(filter.takeTexts(), ElementsAre(R"(onFrame("WorkCS", "ModelCS", (254, 0, 0), (0, 1, 0), (0, 0, 1)))",
                                              R"(onFrame("TPCS", "ModelCS", (10, 20, 30), (1, 0, 0), (0, 0, 1)))",
                                              "onContext(unit 0, origin (0, 0, 0))"));
  filter.setMapToWCS(true);
  expectMoved(filter, context, context.getWCS().getInverseCramer().value());
}

TEST(NCMapOrigin, RaisesSpatialHeightsInsideGroups) {
  Recording<NCMapOrigin> filter;
  filter.onContext(frameAt({10, 20, 30}));
  // The origin lies at z = 30, so a height of 1 counts as raised when it arrives as 31. That takes
  // an open group, one of the four names below and the spatial kind, all together.
  const auto raises = [&](const char* name, NCStream::ParameterKind kind) {
    filter.onParameter(name, 1.0, kind);
    return filter.out.events.back().text.ends_with(", 31)");
  };
  filter.onGroup("drilling");
  for (const char* name : {"clearance", "retract", "stock", "bottom"}) {
    EXPECT_TRUE(raises(name, NCStream::KIND_SPATIAL));
    EXPECT_FALSE(raises(name, NCStream::KIND_TIME));
  }
  EXPECT_FALSE(raises("depth", NCStream::KIND_SPATIAL));
  filter.onGroupEnd();
  EXPECT_FALSE(raises("stock", NCStream::KIND_SPATIAL));
  // A point is shifted in all three coordinates, and outside groups too.
  filter.onParameter("corner", Point3D(1, 1, 1));
  EXPECT_EQ(filter.out.events.back().text, R"(onParameter("corner", (11, 21, 31)))");
}

TEST(NCMapOrigin, OpensAndClosesInTurn) {
  Recording<NCMapOrigin> filter;
  // A close without an open and a second open are refused and do not reach the sink, as the three
  // names below show.
  EXPECT_FALSE(filter.onClose());
  EXPECT_TRUE(filter.onOpen());
  EXPECT_FALSE(filter.onOpen());
  EXPECT_TRUE(filter.onClose() && filter.onOpen());
  EXPECT_THAT(filter.out.names(), ElementsAre("onOpen", "onClose", "onOpen"));

  // Between a close and the next open, no move of any kind passes.
  ASSERT_TRUE(filter.onClose());
  filter.out = {};
  // Other tests here send moves to a filter that was never opened and see them pass, so it is the
  // close that stops them.
  for (const NCMove& move : everyMove()) {
    EXPECT_FALSE(move.sendTo(filter)) << int(move.kind);
  }
  EXPECT_THAT(filter.out.events, IsEmpty());
  EXPECT_TRUE(filter.onOpen() && filter.onLinear(X, 100, 0));
}

TEST(NCMappingStream, ScalesAndShiftsEveryKindOfMove) {
  Recording<NCMappingStream> filter;
  filter.setScale(2);
  filter.setTranslation(X);
  filter.setPreserveArcs(true);
  NCRecorder program;
  for (const NCMove& move : everyMove()) {
    // The clockwise arc must be refused even with arcs preserved. The && then keeps it out of
    // program too, so both recordings hold the same moves.
    EXPECT_EQ(move.sendTo(filter), move.kind != NCMove::CW_ARC && move.sendTo(program));
  }
  const Track before = follow(program), after = follow(filter.out);
  ASSERT_EQ(filter.out.names(), program.names());
  for (std::size_t i = 0; i < before.points.size(); ++i) {
    // Scaled first, then shifted: x = 3 becomes 3 * 2 + 1 = 7.
    EXPECT_THAT(after.points[i], IsNear(before.points[i] * 2 + X)) << i;
  }
  // Compared exactly, since only positions are scaled; feedrate and extrusion are not.
  EXPECT_EQ(after.directions, before.directions);
  EXPECT_EQ(after.numbers, before.numbers);
  const NCMappingStream::Stats& stats = filter.getStats();
  EXPECT_EQ(std::tie(stats.numberOfRapidMoves, stats.numberOfLinearMoves, stats.numberOfArcs), std::tuple(2u, 2u, 1u));

  filter.onParameter("corner", Point3D(1, 1, 1));
  EXPECT_EQ(filter.out.events.back().text, R"(onParameter("corner", (3, 2, 2)))");
}

}  // namespace
}  // namespace Tarn::Testing
