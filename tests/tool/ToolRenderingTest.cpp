/*
 * Runs turning tool outlines through the solid renderer and the sketch adapter and judges the
 * recorded facets by extent, volume, closure and winding. The renderer writes bare facets to a
 * FacetRecorder, while the segment streams and the sketch adapter hand on batches under a tag to a
 * SegmentRecorder. Renderer and sketch adapter are destroyed or flushed before a result is read,
 * because the output counts as complete only then. The expected sizes follow from a 3 by 2
 * rectangle and a disk with 180 corners.
 */
#include <tarn/nc/tool/render/TurningToolRenderSketchAdapter.h>
#include <tarn/utils/diagnostics/Exception.h>

#include "Profiles.h"
#include "Segments.h"
#include "TurningTools.h"

namespace Tarn::Testing {
namespace {

using ::testing::ElementsAre;

// The area of 3 * 2 = 6 is the base of the volumes expected below. The last point repeats the
// first to close the outline, which runs anticlockwise.
const ToolProfile RECTANGLE = polyline({{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}});
constexpr Facet FACET = Facet::makeFlat({0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {0, 1, 0});

/// Of the 180 corners with which a shank is drawn, for the radius 1.
const double SHANK_AREA = 90 * std::sin(PI / 90);

Facets render(const auto& draw) {
  FacetRecorder out;
  {
    // The inner scope ends the renderer before the checks, so that the closing mark is already
    // among the events when they are compared.
    RenderSolidTurningTool renderer(&out, 0.01, 1);
    draw(renderer);
  }
  EXPECT_THAT(out.events, ::testing::AllOf(::testing::StartsWith("("), ::testing::EndsWith(")")));
  EXPECT_TRUE(normalsFollowWinding(out.facets));
  return out.facets;
}

// The tolerance grows with the volume, so the volume has to be positive: for 30 it is 0.0003.
void expectSolid(const Facets& facets, double volume) {
  EXPECT_TRUE(isClosed(facets));
  EXPECT_TRUE(normalsFollowWinding(facets));
  EXPECT_NEAR(getVolume(facets), volume, 1e-5 * volume);
}

/// The sketch adapter is the only owner of its stream adapter.
TurningToolRenderSketchAdapter makeSketch(std::shared_ptr<ToolSegmentStream> out, bool component, bool use3D) {
  return {std::make_shared<ToolRenderStreamAdapter>(out), 0.01, component, use3D};
}

TEST(ToolRenderSegmentType, OrdersByKindAndThenByValue) {
  const Tag tags[] = {G::TOOL_FLUTE, G::TOOL_HOLDER, Tag::INSERT, Tag::HOLDER, Tag::GenericSegment{0}};
  // The search stops at the first neighbours of which the left is not smaller, so reaching the end
  // proves a strictly ascending order without duplicates.
  EXPECT_EQ(std::ranges::adjacent_find(tags, std::greater_equal()), std::end(tags));
  EXPECT_NE(tags[0], tags[3]);
  EXPECT_EQ(tags[3].turningSegment(), Tag::HOLDER);
  EXPECT_THROW(tags[4].millingSegment(), std::bad_variant_access);
}

TEST(ToolSegmentStreams, SplitAsksOnceForEachTagAndDropsWhatGetsNoStream) {
  const auto holders = std::make_shared<SegmentRecorder>();
  std::vector<Tag> asked;
  ToolSegmentStreamSplitByType split([&](Tag tag) {
    asked.push_back(tag);
    return tag == Tag::HOLDER ? holders : nullptr;
  });
  for (const Tag tag : {Tag::HOLDER, Tag::INSERT, Tag::HOLDER, Tag::INSERT}) {
    split.receiveSegment({tag, {FACET}});
  }
  // Four segments lead to three questions. The stream given for HOLDER is kept and used again, but
  // a null answer is not remembered, so INSERT is asked for each time.
  EXPECT_THAT(asked, ElementsAre(Tag::HOLDER, Tag::INSERT, Tag::INSERT));
  EXPECT_THAT(holders->getTags(), ElementsAre(Tag::HOLDER, Tag::HOLDER));
}

TEST(ToolSegmentStreams, ColouredBatchesBecomeOneSegmentWhenClosed) {
  const auto out = std::make_shared<SegmentRecorder>();
  const std::vector<ColorFacet> batch(4, {{1, 2, 3, 4}, FACET});
  Tool3DRenderStreamAdapter adapter(G::TOOL_SHAFT, out);
  // Batches of 3 and 4 facets must arrive as one segment of 7 without their colours. The second
  // close must not send another segment.
  adapter.onFacets(batch.data(), 3);
  adapter.onFacets(batch.data(), 4);
  adapter.onClose();
  adapter.onClose();
  EXPECT_THAT(out->getTags(), ElementsAre(G::TOOL_SHAFT));
  EXPECT_EQ(out->getFacets(), Facets(7, FACET));
}

TEST(ToolSegmentStreams, DestructorsCloseButLetNothingOut) {
  struct Failing : FacetRecorder {
    bool onFacets(const Facet*, std::size_t) override { throw std::length_error("full"); }
    // The mark is noted before the throw, so the events show that the close was reached although
    // it failed.
    bool onClose() override { return note(")") && onFacets(nullptr, 0); }
  };
  const auto out = std::make_shared<Failing>();
  RenderSolidTurningTool(out.get(), 0.01, 1).renderProfile(RECTANGLE, -1, 0.01);
  // The braces matter: with parentheses this statement would declare a new variable called out
  // instead of creating and destroying a stream.
  ToolSegmentFacetStream{out};
  EXPECT_EQ(out->events, "()()");
  makeSketch(std::make_shared<ThrowingSegmentStream>(), true, true).renderInsert(RECTANGLE, -1);
}

TEST(RenderSolidTurningTool, ExtrudesOutwardEitherWayAndFromEitherSense) {
  ToolProfile outline = RECTANGLE;
  // The second pass sees the same outline in the opposite sense, because the loop reverses it
  // between passes.
  for (int sense = 0; sense < 2; ++sense, outline.reverseProfile()) {
    for (const double extrusion : {-5.0, 5.0}) {
      const Facets plain = render([&](auto& r) { r.renderProfile(outline, extrusion, 0.01); });
      expectSolid(plain, 30);
      EXPECT_THAT(plain, Spans({1, 1, std::min(extrusion, 0.0)}, {4, 3, std::max(extrusion, 0.0)}));
      // Scale 2 doubles the extrusion as well, hence 6 * 4 * 10 = 240. After the quarter turn the
      // outline's y gives x: the place 10 is scaled too, so x runs from 20 - 2 * 3 = 14 to 20 - 2
      // * 1 = 18. The height 1 is not scaled, so z runs from 1 to 11 or down to -9.
      const Facets placed = render([&](auto& r) { r.renderProfile({10, 0, 1}, extrusion, 2, outline, 0.01, PI / 2); });
      expectSolid(placed, 240);
      EXPECT_THAT(placed, Spans({14, 2, extrusion < 0 ? -9.0 : 1.0}, {18, 8, extrusion < 0 ? 1.0 : 11.0}));
    }
  }
  // Without extrusion one flat rectangle of two triangles remains, and a single point gives no
  // facets.
  EXPECT_EQ(render([](auto& r) { r.renderProfile(RECTANGLE, 0, 0.01); }).size(), 2u);
  EXPECT_TRUE(render([](auto& r) { r.renderProfile(polyline({{1, 1}}), 1, 0.01); }).empty());
}

TEST(RenderSolidTurningTool, ShankIsWoundOutwardWhicheverWayItRuns) {
  for (const double length : {-5.0, 5.0}) {
    const auto drawShank = [&](char hand) {
      return render([&](auto& r) { r.renderShank({1, 2, 3}, 1.5f, length, hand, 2, 32); });
    };
    Facets shank = drawShank('L');
    // Half a front disk has 90 facets, the wall two for each of its 180 sides, and the back disk
    // 180. The test must stop here on a mismatch, since the next line relies on 90 facets being
    // there.
    ASSERT_EQ(shank.size(), 90u + 360 + 180);
    // The first 90 facets are the front half disk. Scale 2 puts its centre at x = 2 and y = 4 with
    // radius 3, while z = 3 stays unscaled.
    EXPECT_THAT(Facets(shank.begin(), shank.begin() + 90), Spans({-1, 4, 3}, {5, 4, 6}));
    // One end lies at y = 4 and the other at 4 - 2 * length, so a positive length runs towards
    // negative y.
    EXPECT_NEAR(getBox(shank).getLower().y + getBox(shank).getUpper().y, 8 - 2 * length, 1e-6);
    // The other hand has the other half of the front.
    std::copy_n(drawShank('R').begin(), 90, std::back_inserter(shank));
    expectSolid(shank, 9 * SHANK_AREA * 10);
  }
}

TEST(RenderSolidTurningTool, HalfWallAndHalfDisksMakeAHalfCylinder) {
  // The length -3 runs from y = 0 to y = 3, where the second disk closes it. The two disks face
  // opposite ways, and with opposite hands both cover the half above z = 0. The volume is half of
  // SHANK_AREA * 3.
  const Facets half = render([](auto& r) {
    r.renderShankCylinder({}, 1, -3, 32, 'L');
    r.renderShankDisk({}, 1, true, 'L');
    r.renderShankDisk({0, 3, 0}, 1, false, 'R');
  });
  EXPECT_EQ(half.size(), 182u + 90 + 90);
  EXPECT_NEAR(getVolume(half), 1.5 * SHANK_AREA, 1e-5);
  EXPECT_EQ(getBox(half).getLower(), Vector3D(-1, 0, 0));
}

TEST(TurningToolRenderSketchAdapter, DeliversEachPartUnderItsOwnTagEvenFromItsDestructor) {
  const auto out = std::make_shared<SegmentRecorder>();
  {
    TurningToolRenderSketchAdapter sketch = makeSketch(out, true, true);
    sketch.renderHolder(RECTANGLE, -1);
    sketch.renderShank({{0, 5, 0}, 20, 50, 'R', 32});
    sketch.renderInsert(RECTANGLE, -2);
  }
  // Holder profile and shank share one segment. Its upper corner comes from the shank: half the
  // width 20 gives x = 10, and 5 + 50 gives y = 55.
  ASSERT_THAT(out->getTags(), ElementsAre(Tag::HOLDER, Tag::INSERT));
  EXPECT_EQ(getBox(out->segments[0].geometry()).getUpper().getXY(), Vector2D(10, 55));
  EXPECT_THAT(out->segments[1].geometry(), Spans({1, 1, -2}, {4, 3, 0}));
}

// The origin {1, 1} moves the rectangle to 0..3 by 0..2. In 2D its y becomes z, in 3D its y
// becomes -x and its x becomes z, and the thickness lies along y in both. The insert is 4 thick,
// so its volume is 6 * 4 = 24, and the holder is 9 thick.
TEST(TurningToolRenderSketchAdapter, LaysAWholeToolIntoTheTurningPlaneRightSideOut) {
  NCTool tool = makeTool(TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_S));
  tool.setTurningCutter(RECTANGLE);
  tool.setTurningHolder(RECTANGLE);
  tool.setTurningOrigin({1, 1});
  tool.getTurningParameterization().holderThickness = 9;
  const auto renderTool = [&](bool use3D, bool withHolder, const Matrix4x4& global = {}) {
    const auto out = std::make_shared<SegmentRecorder>();
    TurningToolRenderSketchAdapter sketch = makeSketch(out, false, use3D);
    sketch.setGlobalTransformation(global);
    // Setting the transformation twice must replace it, not add to it; otherwise the shift by 10,
    // 20 and 30 would show up doubled.
    sketch.setGlobalTransformation(global);
    sketch.render(tool, withHolder);
    // The sketch is still alive when the result is read, so it has to be flushed by hand. The
    // insert is the last segment, with or without a holder.
    sketch.flush();
    expectSolid(out->segments.back().geometry(), 24);
    return out->getFacets();
  };
  EXPECT_THAT(renderTool(false, false), Spans({0, 0, 0}, {3, 4, 2}));
  EXPECT_THAT(renderTool(true, true), Spans({-2, 0, 0}, {0, 9, 3}));
  // Mirroring z turns 0..2 into 28..30. It also reverses the winding of a triangle, yet the solid
  // must still come out the right way round.
  EXPECT_THAT(renderTool(false, false, Matrix4x4(Matrix3x3::getScale(1, 1, -1), {10, 20, 30})),
              Spans({10, 20, 28}, {13, 24, 30}));

  // The reversed spindle puts the thickness on the negative side of y. It stays reversed for the
  // checks that follow, where an angle of 180 is drawn and one of 90 is refused.
  tool.setSpindleDirection(false);
  EXPECT_THAT(renderTool(false, true), Spans({0, -9, 0}, {3, 0, 2}));
  tool.getTurningParameterization().orientationAngle = 180;
  EXPECT_THAT(renderTool(true, false), Spans({-2, -4, 0}, {0, 0, 3}));
  tool.getTurningParameterization().orientationAngle = 90;
  EXPECT_THROW(renderTool(true, true), NotSupportedException);
}

}  // namespace
}  // namespace Tarn::Testing
