#include <tarn/nc/stream/NCAutoCloseStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/stream/PreviousPositionNCStream.h>
#include <tarn/nc/stream/StateFilterNCStream.h>

#include <set>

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
  r.onCWArc({}, Vector3D::Y, Vector3D::Z, 1, 0);
  r.onCCWArcExtrude({}, Vector3D::Y, Vector3D::Z, 1, 1, 0);
  r.onCircular({}, Vector3D::Y, Vector3D::Z, -3.5 * Math::PI, 1, 0);
  r.onCWCircle({}, Vector3D::X, Vector3D::Z, 1, 0);
  std::vector<double> turns;
  for (const NCMove& move : r.moves()) {
    const Helix helix = move.getHelix(Vector3D::X);
    turns.push_back(helix.getSweep() * helix.getNormal().z / Math::TWO_PI);
  }
  EXPECT_THAT(turns, testing::Pointwise(testing::DoubleEq(), {-0.75, 0.25, -1.75, -1.0}));
}

TEST(Filters, PassEveryEventOnAndEveryRefusalBack) {
  FilterNCStream plain;
  StateFilterNCStream state(&plain);
  PreviousPositionNCStream previous(&state);
  for (const NCEvent& event : everyEvent()) {
    NCRecorder out;
    plain.setNCStream(&out);
    EXPECT_TRUE(event.sendTo(previous));
    if (event.text.starts_with("onParameter(\"angle\"")) {
      EXPECT_THAT(out.texts(), ElementsAre("onParameter(\"kind\", 3)", "onParameter(\"angle\", 1.5)"));
    } else {
      EXPECT_THAT(out.events, ElementsAre(event));
    }

    NCRecorder refusing;
    refusing.refuseAt(0);
    plain.setNCStream(&refusing);
    EXPECT_FALSE(event.sendTo(previous)) << event;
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
    EXPECT_EQ(event.sendTo(sink), event.name == "onBezier" || event.name == "onNURBS") << event;
  }
}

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
    state.setCurrentDirection(Vector3D::X);
    event.sendTo(previous);
    const bool tilts = event.name.ends_with("5D");
    EXPECT_EQ(state.getCurrentPosition(), event.move->end) << event;
    EXPECT_EQ(state.getCurrentDirection(), tilts ? Vector3D(0, 0.6, 0.8) : Vector3D::X) << event;
    EXPECT_EQ(previous.m_previousAxis, tilts ? Vector3D(0, 0.6, 0.8) : Vector3D()) << event;
    EXPECT_EQ(previous.m_previousPosition == event.move->end, event.name != "onNURBS") << event;
  }
  EXPECT_TRUE(previous.m_previousPosition.isNaN());
  previous.onNURBS(nullptr, 0, nullptr, 0, 100, 0);
  EXPECT_EQ(state.getCurrentPosition(), Vector3D(18, 4, 1));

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
  EXPECT_EQ(state.getCurrentPosition(), Vector3D());
  state.onRapid({1, 2, 3}, 0);
  state.onSectionEnd();

  state.onContext(turned);
  state.onTool(tool);
  EXPECT_NE(state.getTool().getNumber(), 7u);
  state.onSection();
  EXPECT_EQ(state.getTool().getNumber(), 7u);
  EXPECT_EQ(state.getCurrentPosition(), Vector3D(1, 3, 11));
  EXPECT_EQ(state.getCurrentDirection(), Vector3D::Y);

  state.onContext(shifted);
  state.onSection();
  EXPECT_EQ(state.getCurrentPosition(), Vector3D());
  EXPECT_TRUE(state.isInsideSection());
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
  for (const auto& c : cases) {
    NCStreamDefaultImpl sink;
    StateFilterNCStream state(&sink);
    state.onOpen();
    state.onContext(c.from);
    state.onSection();
    state.onRapid5D(c.end, Vector3D::X, 0);
    state.onContext(c.to);
    state.onSection();
    EXPECT_THAT(state.getCurrentPosition(), IsNear(c.carried)) << c.end;
    EXPECT_EQ(state.getCurrentDirection(), Vector3D::X) << c.end;
  }
}

TEST(NCAutoCloseStream, ClosesOnceAndOnlyCloseThrows) {
  NCRecorder out;
  out.throwAt(0);
  { const NCAutoCloseStream guard(&out); }
  EXPECT_EQ(out.count("onClose"), 1u);

  out.throwAt(1);
  {
    NCAutoCloseStream guard(&out);
    EXPECT_THROW(guard.close(), RuntimeException);
    EXPECT_FALSE(guard.close());
    NCAutoCloseStream(&out).detach();
  }
  EXPECT_EQ(out.count("onClose"), 2u);
  EXPECT_TRUE(NCAutoCloseStream(&out).close());
}

}  // namespace
}  // namespace Tarn::Testing
