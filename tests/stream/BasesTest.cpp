/*
 * Checks the base classes that NC streams are built from: the move funnel, the filters, the
 * position keepers and the guard that closes a stream. Many tests loop over everyEvent, sending
 * each sample event into the class under test and comparing what a recorder received or what state
 * was kept. The filters are chained, so an event passes through them in order and its answer
 * travels back the same way.
 */
#include <tarn/nc/stream/NCAutoCloseStream.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/stream/PreviousPositionNCStream.h>
#include <tarn/nc/stream/StateFilterNCStream.h>

#include <set>
#include <tuple>

#include "support/Geometry.h"
#include "support/NCRecorder.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

TEST(NCMove, KeepsEveryArgumentOfItsEvent) {
  std::set<std::string> texts;
  for (const NCEvent& event : everyEvent()) {
    texts.insert(event.text);
  }
  // The set drops duplicates, so two events that end up with the same text lower the count.
  EXPECT_EQ(texts.size(), 53u);
  EXPECT_THAT(texts, testing::IsSupersetOf({
                         "onLinear5D((5, 2, 3), (0, 0.6, 0.8), (1, 0, 0), (0.8, 0, 0.6), 105, 0x20000)",
                         "onCircularExtrude((0.5, 0.25, -1), (13, 2, 3), (0, 0, 1), 1.75, 113, 0.5, 0x20000)",
                         "onBezier((3, 5, 0), (4, 6, 0), (17, 2, 3), 117, 0x20000)",
                         "onNURBS([(1, 1, 0), (2, 3, 0), (18, 4, 1)], [0, 0, 0, 1, 1, 1], 118, 0x20000)",
                     }));
}

TEST(NCMove, CircularMovesTurnTheWayTheirEventSays) {
  NCRecorder r;
  // All four moves are measured from X about Z. Clockwise from X to Y is three quarters of a turn,
  // or -0.75, counterclockwise is 0.25, a sweep of -3.5 pi is -1.75 turns, and a full clockwise
  // circle is -1.
  r.onCWArc({}, Vector3D::Y, Vector3D::Z, 1, 0);
  r.onCCWArcExtrude({}, Vector3D::Y, Vector3D::Z, 1, 1, 0);
  r.onCircular({}, Vector3D::Y, Vector3D::Z, -3.5 * Math::PI, 1, 0);
  r.onCWCircle({}, Vector3D::X, Vector3D::Z, 1, 0);
  std::vector<double> turns;
  for (const NCMove& move : r.moves()) {
    const Helix helix = move.getHelix(Vector3D::X);
    // Multiplying by the z of the normal gives the same sign whether a helix expresses its
    // direction in the sweep or by a reversed normal.
    turns.push_back(helix.getSweep() * helix.getNormal().z / Math::TWO_PI);
  }
  EXPECT_THAT(turns, testing::Pointwise(testing::DoubleEq(), {-0.75, 0.25, -1.75, -1.0}));
}

/// Every field of a move, to compare two of them.
auto getFields(const NCMove& m) {
  // Points and knots are compared by address and size and not by content, so equal moves must
  // refer to the same arrays.
  return std::tuple(m.kind, m.end, m.center, m.normal, m.direction, m.xAxis, m.contactNormal, m.first, m.second,
                    m.sweep, m.feedrate, m.extrusion, m.flags, m.points.data(), m.points.size(), m.knots.data(),
                    m.knots.size());
}

/// Keeps a copy of every move.
class MoveCopies : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  std::vector<NCMove> moves;

 protected:
  // Motion events of several kinds arrive here as one NCMove, which is copied because the
  // reference is only used during the call.
  bool onMove(const NCMove& move) override {
    moves.push_back(move);
    return true;
  }
};

TEST(NCMoveStream, GivesEachMoveOnlyWhatItsEventCarriesWhateverCameBefore) {
  std::vector<const NCEvent*> motion;
  for (const NCEvent& event : everyEvent()) {
    if (event.move) {
      motion.push_back(&event);
    }
  }
  ASSERT_EQ(motion.size(), 18u);
  Random random;
  for (int order = 0; order < 20; ++order) {
    // Shuffles in place by swapping the last open position with a random one at or before it. Each
    // round goes on from the order of the round before.
    for (std::size_t i = motion.size(); i > 1; --i) {
      std::swap(motion[i - 1], motion[random.below(i)]);
    }
    // A new stream for each order, so that anything left over in a move can only come from the
    // events sent before it in this order.
    MoveCopies stream;
    for (const NCEvent* event : motion) {
      ASSERT_TRUE(event->sendTo(stream));
    }
    ASSERT_EQ(stream.moves.size(), motion.size());
    for (std::size_t i = 0; i < motion.size(); ++i) {
      MoveCopies alone;
      ASSERT_TRUE(motion[i]->sendTo(alone));
      // The first check compares with a stream that has seen nothing else, the second with the
      // move that the sample event states. Together they catch both leftovers and fields that are
      // wrong from the start.
      EXPECT_TRUE(getFields(stream.moves[i]) == getFields(alone.moves.front())) << motion[i]->text;
      EXPECT_TRUE(getFields(stream.moves[i]) == getFields(*motion[i]->move)) << motion[i]->text;
    }
  }
}

TEST(NCMoveStream, KeepsAMoveWhoseHandlerSendsAnotherFromItsOwnFields) {
  // Answers each cutting move with a rapid to its end first, passing the end that it was given.
  class RapidFirst : public MoveCopies {
    bool onMove(const NCMove& move) override {
      // The nested rapid enters this same onMove, is not LINEAR and is stored at once; only then
      // is the linear move itself stored. A refused rapid would also refuse the linear move.
      return (move.kind != NCMove::LINEAR || onRapid(move.end, 7)) && MoveCopies::onMove(move);
    }
  } stream;
  ASSERT_TRUE(stream.onLinear5D({4, 5, 6}, Vector3D::Z, 200, 3));
  ASSERT_TRUE(stream.onLinear({1, 2, 3}, 500, 0x20000));
  ASSERT_TRUE(stream.onRapid({7, 8, 9}, 0));
  // Three events give four moves, because LINEAR_5D is a kind of its own and triggers no extra
  // rapid.
  ASSERT_EQ(stream.moves.size(), 4u);
  // Each starts from the defaults, whose kind is a rapid, and sets only what its event carries. A
  // direction or a feed of 200 left over from the first move would therefore show.
  NCMove linear5D, rapid, linear, lastRapid;
  linear5D.kind = NCMove::LINEAR_5D;
  linear5D.end = {4, 5, 6};
  linear5D.direction = Vector3D::Z;
  linear5D.feedrate = 200;
  linear5D.flags = 3;
  rapid.end = {1, 2, 3};
  rapid.flags = 7;
  linear.kind = NCMove::LINEAR;
  linear.end = {1, 2, 3};
  linear.feedrate = 500;
  linear.flags = 0x20000;
  lastRapid.end = {7, 8, 9};
  const NCMove expected[] = {linear5D, rapid, linear, lastRapid};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(getFields(stream.moves[i]) == getFields(expected[i])) << i;
  }
}

TEST(Filters, PassEveryEventOnAndEveryRefusalBack) {
  // Events enter at previous, go through state and leave through plain. Only the tail is rewired
  // for each event, so the two keepers carry their state through the whole loop.
  FilterNCStream plain;
  StateFilterNCStream state(&plain);
  PreviousPositionNCStream previous(&state);
  for (const NCEvent& event : everyEvent()) {
    NCRecorder out;
    plain.setNCStream(&out);
    EXPECT_TRUE(event.sendTo(previous));
    // This one entry reaches the recorder as two parameter events; every other entry arrives as a
    // single event equal to itself.
    if (event.text.starts_with("onParameter(\"angle\"")) {
      EXPECT_THAT(out.texts(), ElementsAre("onParameter(\"kind\", 3)", "onParameter(\"angle\", 1.5)"));
    } else {
      EXPECT_THAT(out.events, ElementsAre(event));
    }

    NCRecorder refusing;
    refusing.refuseAt(0);
    plain.setNCStream(&refusing);
    EXPECT_FALSE(event.sendTo(previous)) << event;
    // Exactly one recorded event means that nothing more was sent after the refusal, not even the
    // second parameter of the entry above.
    EXPECT_EQ(refusing.events.size(), 1u) << event;
  }
}

TEST(Filters, ThrowWithoutANextStream) {
  const NormalRun normal;
  FilterNCStream filter;
  for (const NCEvent& event : everyEvent()) {
    EXPECT_THROW(event.sendTo(filter), NullPointerException) << event;
  }
}

TEST(NCStream, FallsBackToTheSimplerEvents) {
  NCRecorder out;
  // The qualified call skips the recorder's override and runs the base implementation, which then
  // calls the simpler virtual event. Of the three axes only the first, Y, survives.
  out.NCStream::onRapid5D({1, 2, 3}, Vector3D::Y, Vector3D::X, Vector3D::Z, 1);
  out.NCStream::onLinear5D({1, 2, 3}, Vector3D::Y, Vector3D::X, Vector3D::Z, 50, 2);
  EXPECT_FALSE(out.NCStream::onToolpathEntityIndex({}));
  EXPECT_THAT(out.texts(),
              ElementsAre("onRapid5D((1, 2, 3), (0, 1, 0), 0x1)", "onLinear5D((1, 2, 3), (0, 1, 0), 50, 0x2)"));
}

TEST(NCStreamDefaultImpl, AnswersItsResultButForTwoCurves) {
  NCStreamDefaultImpl sink;
  for (const NCEvent& event : everyEvent()) {
    sink.setResult(true);
    EXPECT_TRUE(event.sendTo(sink)) << event;
    sink.setResult(false);
    // The two curves are answered true even when the result is set to false.
    EXPECT_EQ(event.sendTo(sink), event.name == "onBezier" || event.name == "onNURBS") << event;
  }
}

// Makes protected members of the base readable for the test and keeps its constructors.
struct PositionProbe : PreviousPositionNCStream {
  using PreviousPositionNCStream::m_previousAxis;
  using PreviousPositionNCStream::m_previousPosition;
  using PreviousPositionNCStream::PreviousPositionNCStream;
};

TEST(PositionKeepers, FollowEveryKindOfMove) {
  NCStreamDefaultImpl sink;
  StateFilterNCStream state(&sink);
  PositionProbe previous(&state);
  for (const NCEvent& event : everyEvent()) {
    if (!event.move) {
      continue;
    }
    // Set anew before each move, since the direction of an earlier 5D move would otherwise remain
    // and hide whether this one changed it.
    state.setCurrentDirection(Vector3D::X);
    event.sendTo(previous);
    const bool tilts = event.name.ends_with("5D");
    EXPECT_EQ(state.getCurrentPosition(), event.move->end) << event;
    EXPECT_EQ(state.getCurrentDirection(), tilts ? Vector3D(0, 0.6, 0.8) : Vector3D::X) << event;
    // The two keepers differ for a move without tilt: state holds on to its direction, whereas
    // previous falls back to a zero axis.
    EXPECT_EQ(previous.m_previousAxis, tilts ? Vector3D(0, 0.6, 0.8) : Vector3D()) << event;
    EXPECT_EQ(previous.m_previousPosition == event.move->end, event.name != "onNURBS") << event;
  }
  // Depends on the list ending its moves with the NURBS curve, as any other move would leave its
  // end here.
  EXPECT_TRUE(previous.m_previousPosition.isNaN());
  // A curve without points has no end, so state stays at the last point of the curve before, (18,
  // 4, 1).
  previous.onNURBS(nullptr, 0, nullptr, 0, 100, 0);
  EXPECT_EQ(state.getCurrentPosition(), Vector3D(18, 4, 1));

  // Gives previous a known position first, so that the NaN below can only come from onSection.
  previous.onRapid({1, 2, 3}, 0);
  previous.onSection();
  EXPECT_TRUE(previous.m_previousPosition.isNaN());
}

TEST(StateFilterNCStream, CarriesThePositionIntoTheNextSectionsFrame) {
  NCStreamDefaultImpl sink;
  StateFilterNCStream state(&sink);
  NCContext shifted;
  shifted.setOrigin({10, 0, 0});
  NCContext turned;
  turned.setWork(Matrix4x4(Matrix3x3(Vector3D::Y, Vector3D::Z, Vector3D::X), {0, 1, 0}));
  turned.setDisjoint(true);
  NCTool tool;
  tool.setNumber(7);

  state.onOpen();
  state.onContext(shifted);
  state.onSection();
  // There is no earlier section to carry a position from, so the first one starts at zero.
  EXPECT_EQ(state.getCurrentPosition(), Vector3D());
  state.onRapid({1, 2, 3}, 0);
  state.onSectionEnd();

  state.onContext(turned);
  state.onTool(tool);
  // A tool is only announced by onTool and becomes current with the next onSection.
  EXPECT_NE(state.getTool().getNumber(), 7u);
  state.onSection();
  EXPECT_EQ(state.getTool().getNumber(), 7u);
  // With the origin at x = 10 the point (1, 2, 3) is (11, 2, 3) globally. Less the new origin (0,
  // 1, 0) that is (11, 1, 3), and measured along the new axes Y, Z and X it reads (1, 3, 11). The
  // direction Z lies along the second of these axes and so becomes Y.
  EXPECT_EQ(state.getCurrentPosition(), Vector3D(1, 3, 11));
  EXPECT_EQ(state.getCurrentDirection(), Vector3D::Y);

  state.onContext(shifted);
  state.onSection();
  // Carried back, the position would be (1, 2, 3) again. The section being left was marked
  // disjoint, and the next one starts at zero.
  EXPECT_EQ(state.getCurrentPosition(), Vector3D());
  EXPECT_TRUE(state.isInsideSection());
  // Opening resets the state even though the last section was never ended.
  state.onOpen();
  EXPECT_FALSE(state.isInsideSection());
}

TEST(StateFilterNCStream, CarriesThePositionIntoTheNextSectionsUnit) {
  const auto context = [](NCUnit::Unit unit, const Vector3D& origin) {
    NCContext result;
    result.setUnit(unit);
    result.setOrigin(origin);
    return result;
  };
  constexpr double MM = 25.4;  // per inch
  const struct {
    NCContext from, to;
    Vector3D end, carried;
  } cases[] = {
      {context(NCUnit::UNIT_INCHES, {}), context(NCUnit::UNIT_MILLIMETERS, {}), {1, 2, 3}, {MM, 2 * MM, 3 * MM}},
      {context(NCUnit::UNIT_MILLIMETERS, {}), context(NCUnit::UNIT_INCHES, {}), {MM, -2 * MM, 0}, {1, -2, 0}},
      // Global X: 1 + 1 inches, less 10 mm.
      {context(NCUnit::UNIT_INCHES, {1, 0, 0}),
       context(NCUnit::UNIT_MILLIMETERS, {10, 0, 0}),
       {1, 2, 3},
       {2 * MM - 10, 2 * MM, 3 * MM}},
      {context(NCUnit::UNIT_INCHES, {1, 0, 0}), context(NCUnit::UNIT_INCHES, {0, 0, 1}), {1, 2, 3}, {2, 2, 2}},
  };
  // In the last case the unit stays the same and only the origin moves: (1, 2, 3) is (2, 2, 3)
  // globally, less (0, 0, 1) gives (2, 2, 2).
  for (const auto& c : cases) {
    NCStreamDefaultImpl sink;
    StateFilterNCStream state(&sink);
    state.onOpen();
    state.onContext(c.from);
    state.onSection();
    // The axis goes along to show that a change of unit scales positions but leaves directions
    // alone.
    state.onRapid5D(c.end, Vector3D::X, 0);
    state.onContext(c.to);
    state.onSection();
    EXPECT_THAT(state.getCurrentPosition(), IsNear(c.carried)) << c.end;
    EXPECT_EQ(state.getCurrentDirection(), Vector3D::X) << c.end;
  }
}

TEST(NCAutoCloseStream, ClosesOnceAndOnlyCloseThrows) {
  NCRecorder out;
  // The very first event, the onClose from the guard's destructor, throws. The destructor has to
  // swallow it, or the test would not get any further.
  out.throwAt(0);
  { const NCAutoCloseStream guard(&out); }
  EXPECT_EQ(out.count("onClose"), 1u);

  // The index counts all events of the recorder, so this hits the second onClose.
  out.throwAt(1);
  {
    NCAutoCloseStream guard(&out);
    EXPECT_THROW(guard.close(), RuntimeException);
    // The failed attempt counts as the close. A second call answers false and sends nothing, and
    // neither does the destructor.
    EXPECT_FALSE(guard.close());
    // A detached guard no longer closes, so the total stays at two: one from the first guard and
    // one from the explicit close.
    NCAutoCloseStream(&out).detach();
  }
  EXPECT_EQ(out.count("onClose"), 2u);
  EXPECT_TRUE(NCAutoCloseStream(&out).close());
}

}  // namespace
}  // namespace Tarn::Testing
