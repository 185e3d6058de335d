/*
 * Checks the contract that toolpath streams share, by sending the sample events of
 * everyToolpathEvent through them. The events must keep their arguments, a stream with the least
 * overrides must refuse just what it cannot express, and a chain of filters must hand events
 * forward and answers back. A recorder at the end of the chain shows what arrived and can refuse
 * an event by its index.
 */
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>

#include <set>

#include "support/Geometry.h"
#include "support/Reports.h"
#include "support/ToolpathRecorder.h"

namespace Tarn::Testing {
namespace {

using testing::ElementsAre;

TEST(ToolpathMove, KeepsEveryArgumentOfItsEvent) {
  std::set<std::string> texts;
  std::vector<std::string> moves;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    texts.insert(event.text);
    if (event.move) {
      moves.push_back(event.text);
    }
  }
  // The set drops repeated texts, so this counts distinct events: two samples that print alike
  // would lower it.
  EXPECT_EQ(texts.size(), 35u);
  // The x of the end counts from 1 to 10 and a feed is 100 plus that x, so a lost or swapped
  // argument shows in the text.
  EXPECT_THAT(moves,
              ElementsAre("onLinearMove((1, 2, 3), 101, lead_in)", "onLinearMove((2, 2, 3), rapid)",
                          "onCircularMove((0.5, 0.25, -1), (3, 2, 3), (0, 0, 1), 103, cutting)",
                          "onCircularMove((0.5, 0.25, -1), (4, 2, 3), (0, 0, -1), helix_ramp)",
                          "onLinear5DMove((5, 2, 3), (0, 0, 1), (1, 0, 0), (0, 1, 0), 105, finish_cutting)",
                          "onLinear5DMove((6, 2, 3), (0, 1, 0), (0, 0, 1), (1, 0, 0), transition)",
                          "onLinear5DMove((7, 2, 3), (1, 0, 0), 107, plunge)",
                          "onLinear5DMove((8, 2, 3), (0, 1, 0), connection)", "onLinearExtrude((9, 2, 3), 109, 0.125)",
                          "onCircularExtrude((0.5, 0.25, -1), (10, 2, 3), (0, 0, 1), 110, 0.375)"));
}

// Overrides just part of the events; groups, parameters, extrusions and the rest fall back on the
// defaults of the base, and these defaults are what the test checks.
TEST(ToolpathStream, RefusesOnlyIndicesAndFullOrientationsByDefault) {
  struct Minimal : ToolpathStream {
    bool onOpen() override { return true; }
    bool onToolChange() override { return true; }
    bool onBreak() override { return true; }
    bool onDwell(double) override { return true; }
    bool onLinearMove(const Vector3D&, double, Movement) override { return true; }
    bool onLinearMove(const Vector3D&, Movement) override { return true; }
    bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, double, Movement) override { return true; }
    bool onCircularMove(const Vector3D&, const Vector3D&, const Vector3D&, Movement) override { return true; }
    bool onLinear5DMove(const Vector3D&, const Vector3D&, double, Movement) override { return true; }
    bool onLinear5DMove(const Vector3D&, const Vector3D&, Movement) override { return true; }
    bool onClose() override { return true; }
  } minimal;
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    const bool refused = event.name == "onToolpathEntityIndex" || (event.move && event.move->isFourVector());
    EXPECT_EQ(event.sendTo(minimal), !refused) << event;
  }
}

TEST(ToolpathStream, PutsAFlatMoveAtHeightZero) {
  ToolpathRecorder out;
  // The recorder refuses its first event, index 0, yet still records it; the false answer proves
  // that the result comes from the next stream.
  out.refuseAt(0);
  EXPECT_FALSE(ToolpathStreamFilter(&out).onLinearMove(Vector2D(1, 2), NCStream::MOVEMENT_RAMP));
  EXPECT_THAT(out.texts(), ElementsAre("onLinearMove((1, 2, 0), ramp)"));
}

TEST(ToolpathStreamFilter, PassesEveryEventOnAndEveryAnswerBack) {
  // Declared first because the other filter is given its address.
  ToolpathStreamFilter second;
  ToolpathStreamFilter first(&second);
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    ToolpathRecorder out;
    // Index 1 is the second event, so the same event is accepted once and refused once, and both
    // answers must come back through two filters.
    out.refuseAt(1);
    // The recorder lasts for one round, so the filter is pointed at the new one before anything is
    // sent.
    second.setStream(&out);
    EXPECT_TRUE(event.sendTo(first)) << event;
    EXPECT_FALSE(event.sendTo(first)) << event;
    EXPECT_THAT(out.events, ElementsAre(event, event));
  }
}

TEST(ToolpathStreamFilter, ThrowsWithoutANextStream) {
  const NormalRun normal;
  ToolpathStreamFilter filter;
  // A filter without a target throws for each event instead of answering false, which a caller
  // could take for an ordinary refusal.
  for (const ToolpathEvent& event : everyToolpathEvent()) {
    EXPECT_THROW(event.sendTo(filter), NullPointerException) << event;
  }
}

}  // namespace
}  // namespace Tarn::Testing
