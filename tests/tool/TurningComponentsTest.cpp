/*
 * Checks how turning tools are put together from insert, holder and tool block, and how the parts
 * are carried through the orientations used in machining. The tests ask a tool for its components
 * and compare facets and frames with the flat drawing of the same tool or with worked coordinates.
 * Conversions run in a chain from component to assembly, engagement, uncompensated and
 * compensation orientation, where a step starts from the result of the one before. HostModel
 * supplies geometry at known positions, so that parts not drawn from parameters can be checked in
 * the same way.
 */
#include <tarn/nc/tool/component/BasicParameterizedHolder.h>
#include <tarn/nc/tool/component/OrbToolComponent.h>
#include <tarn/nc/tool/component/ParameterizedInsert.h>
#include <tarn/nc/tool/component/ToolDebugWriter.h>
#include <tarn/nc/tool/orientation/ToolOrientation.h>
#include <tarn/nc/tool/orientation/TurningToolOrientation.h>
#include <tarn/utils/diagnostics/Exception.h>

#include <fstream>

#include "Profiles.h"
#include "Segments.h"
#include "TurningTools.h"
#include "support/Reports.h"
#include "support/Streams.h"

namespace Tarn::Testing {
namespace {

using ::testing::ElementsAre;
using O = TurningToolOrientation;
using State = ToolOrientationState;
using V = Vector3D;

NCTool makeRoughingTool(char hand = 'R') {
  return makeTool(TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_C, HOLDER_ISO_L, hand));
}

Transform3D turn(const V& axis, double degrees, const V& translation = {}) {
  return Transform3D(Matrix3x3::getAxisRotation(axis, Angle::fromDegrees(degrees)), translation);
}

/// The catalogue, and general tools without a holder. Left out are the inserts that are not turned into their seat, the
/// round one, which has no corners, and the custom boring holder.
std::vector<NCTool> makeComparableTools() {
  std::vector<NCTool> tools = makeCatalogue();
  for (std::uint32_t insert = 0; insert <= INSERT_ISO_W; ++insert) {
    tools.push_back(makeTool(TOOL_TURNING_GENERAL, makeParameters(G::InsertType(insert))));
  }
  for (const char hand : {'L', 'N', 'R'}) {
    P p = makeParameters(INSERT_CUSTOM, HOLDER_ISO_L, hand);
    p.sizeSpecificationMode = L"CE";
    p.nonCuttingEdgeLength = 9;
    tools.push_back(makeTool(TOOL_TURNING_GENERAL, p));
  }
  // A tool is removed if either condition holds. The listed inserts go whatever holder they have,
  // while the custom holder goes for boring tools alone and stays for other types.
  std::erase_if(tools, [](const NCTool& tool) {
    constexpr G::InsertType LEFT_OUT[] = {INSERT_ISO_H, INSERT_ISO_O, INSERT_ISO_P, INSERT_ISO_R, INSERT_GROOVING_V};
    return std::ranges::count(LEFT_OUT, tool.getInsertType()) > 0 ||
           (tool.getType() == TOOL_TURNING_BORING && tool.getHolderType() == HOLDER_CUSTOM);
  });
  for (NCTool& tool : tools) {
    // Longer than the nose that a neutral holder has for the sharpest insert.
    tool.getTurningParameterization().holderHeadLength = 35;
  }
  return tools;
}

TEST(TurningComponents, AssembleToTheToolThatIsDrawnInThePlane) {
  const std::vector<NCTool> tools = makeComparableTools();
  // The loop below would pass without checking anything if the list were empty, so the count
  // guards against a shrunken catalogue or a filter that takes out too much.
  ASSERT_GT(tools.size(), 300u);
  for (NCTool tool : tools) {
    const bool roundShank = tool.getTurningParameterization().roundShank;
    // The reference drawing has a square shank even where the tool has a round one. The outlines
    // taken from the components must match it, and the tool must still have its own roundShank
    // setting afterwards.
    NCTool square = tool;
    square.getTurningParameterization().roundShank = false;
    const NCTool drawn = draw(square);
    tool.updateTurningProfilesForPostProcessor(true);
    EXPECT_TRUE(haveSameCorners(tool.getTurningCutter(), drawn.getTurningCutter())) << describe(tool);
    EXPECT_TRUE(haveSameCorners(tool.getTurningHolder(), drawn.getTurningHolder())) << describe(tool);
    EXPECT_EQ(tool.getTurningParameterization().roundShank, roundShank);
  }
}

TEST(TurningComponents, AFailureToBuildThemLeavesTheToolAsItWas) {
  // No hand has the letter X, so the update ends in std::bad_optional_access. The flag is set
  // beforehand because it must survive that exit as well as the normal one.
  NCTool tool = makeRoughingTool('X');
  tool.getTurningParameterization().roundShank = true;
  EXPECT_THROW(tool.updateTurningProfilesForPostProcessor(true), std::bad_optional_access);
  EXPECT_TRUE(tool.getTurningParameterization().roundShank);
}

TEST(TurningComponents, AreClosedSolidsOfTheirOutlines) {
  // An extrusion has the volume of its outline times its thickness, so the ratio of the two must
  // be 1. The cast is to a reference and throws std::bad_cast for a component of another kind,
  // which fails the test instead of passing over it.
  const auto expectExtrusion = [](const ToolingComponent& component, double thickness) {
    const ToolProfile outline = dynamic_cast<const ParameterizedTurningComponent&>(component).getProfile();
    const std::vector<Vector2D> points = outline.getTransformedProfile({}, 0.01, 0, true);
    // Half the sum of the cross products of neighbouring points is the signed area, for instance 4
    // for a square of side 2. There is no term from the last point back to the first, so the
    // outline has to end where it starts. The sign depends on the direction of the outline and is
    // dropped below.
    double area = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      area += Vector2D::cross(points[i - 1], points[i]) / 2;
    }
    const Facets facets = getFacets(component);
    EXPECT_TRUE(isClosed(facets));
    EXPECT_TRUE(normalsFollowWinding(facets));
    EXPECT_NEAR(getVolume(facets) / (std::abs(area) * thickness), 1, 1e-5);
  };
  for (NCTool tool : makeCatalogue()) {
    SCOPED_TRACE(describe(tool));
    P& p = tool.getTurningParameterization();
    p.holderHeadLength = 35;
    const TurningToolComponents components = tool.getTurningGeometry(0);
    // With a round shank the insert is 0.5 thick instead of 4. The holder is then no plain
    // extrusion of its outline, so its volume is compared for square shanks only.
    expectExtrusion(*components.getInsert(), p.roundShank ? 0.5 : 4);
    if (!p.roundShank) {
      expectExtrusion(*components.getHolder(), 20);
    }
  }
}

TEST(TurningComponents, RoundShankLiesOnTheDrawnHolder) {
  const struct {
    G::Type type;
    G::InsertType insert;
    G::HolderType holder;
  } cases[] = {{TOOL_TURNING_GENERAL, INSERT_ISO_D, HOLDER_ISO_J},
               {TOOL_TURNING_BORING, INSERT_ISO_C, HOLDER_BORING_5},
               {TOOL_TURNING_GROOVING, INSERT_GROOVING_SQUARE, HOLDER_GROOVING_2},
               {TOOL_TURNING_THREADING, INSERT_THREADING_2, HOLDER_THREADING_3}};
  for (const auto& [type, insert, holder] : cases) {
    for (const char hand : {'L', 'R'}) {
      NCTool tool = makeTool(type, makeParameters(insert, holder, hand));
      SCOPED_TRACE(describe(tool));
      tool.getTurningParameterization().roundShank = true;
      const auto assembled = O::convertFromComponentToEngagementOrientation(tool.getTurningGeometry(0), false);
      const Facets facets = getFacets(*assembled.getHolder());
      // The last 180 facets that the holder writes are taken as the far end of the shank, and
      // their box gives its diameter and axis. A change in the number or order of the shank's
      // facets has to be followed here.
      const BoundingBox3D farEnd = getBox(Facets(facets.end() - 180, facets.end()));
      EXPECT_NEAR(farEnd.getDimension().z, 20, 1e-4);

      // Its axis is that of a square shank, but in a threading bar it lies one diameter behind the front of the head.
      tool = draw(tool);
      // The sign lets one formula serve both hands. With the outer edge at x = 35, a right-hand
      // shank has its axis at 35 - 10 = 25, and the mirrored left-hand one at -35 + 10 = -25. The
      // threading bar is measured from the opposite extent, going the full 20 from there.
      const double side = hand == 'R' ? 1 : -1;
      const double axis = type == TOOL_TURNING_THREADING
                              ? tool.getTurningHolder().getProfileExtent({-side, 0}).x + side * 20
                              : tool.getTurningHolder().getProfileExtent({side, 0}).x - side * 10;
      // Engaged, the centre of the insert is at the origin and the drawing's x is -z.
      EXPECT_NEAR(-(farEnd.getLower().z + 10), axis - tool.getTurningParameterization().attachPoint.x, 1e-4);
    }
  }
}

TEST(TurningComponents, PassOnWhatAStreamThrows) {
  const TurningToolComponents components = makeRoughingTool().getTurningGeometry(0);
  ThrowingSegmentStream full;
  EXPECT_THROW(components.getInsert()->writeSegments(full), std::length_error);
  EXPECT_THROW(components.getHolder()->writeSegments(full), std::length_error);

  // Here the failure comes when the stream is closed, not while it receives data. It must get
  // through too, or the caller would take unfinished output for complete.
  struct : FacetStream {
    bool onClose() override { throw std::length_error("full"); }
  } failsToClose;
  EXPECT_THROW(components.getInsert()->writeTriangles(failsToClose), std::length_error);
}

TEST(TurningComponents, MissingHolderHasFramesInMillimetresAndNothingElse) {
  NCTool tool = makeTool(TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_C));
  // Inches and a round shank are set on purpose. The attach frame must lie at 0.5 and not at 0.5 /
  // 25.4, whatever the unit of the tool.
  tool.setUnit(NCUnit::UNIT_INCHES);
  tool.getTurningParameterization().roundShank = true;
  const NeverNull<ParameterizedHolder> holder = ParameterizedHolderFactory::make(tool, 0);
  EXPECT_TRUE(getFacets(*holder).empty() && holder->getProfile().empty());
  EXPECT_EQ(holder->getInsertAttachFrame(true).frame().origin().y, 0.5);
  EXPECT_THAT(holder->getRakeAngleTransformation().getLinear(), IsNear(turn(V::Y, 140).getLinear()));

  // Orientation and frame names run together into one string, so a single comparison checks which
  // entries are written and in what order.
  struct : ToolMetadataStream {
    void receiveOrientation(State state) override { text += ToolOrientationStateUtils::toString(state); }
    void receiveFrame(ToolFrame key, const Frame&) override { text += ' ' + ToolFrameUtils::toString(key); }
    std::string text;
  } metadata;
  holder->writeMetadata(metadata);
  EXPECT_EQ(metadata.text,
            "COMPONENT HOLDER_REFERENCE HOLDER_ATTACH_FOR_INSERT MACHINING_ORIENTATION HEAD_LEFT HEAD_RIGHT");
}

TEST(TurningComponents, ACustomTurningToolWithAHolderIsHeldWithoutAReport) {
  // A file may hold a custom turning tool with any holder. It is held as a general one, whose frames it shares.
  const P p = makeParameters(INSERT_ISO_C, HOLDER_ISO_L);
  const NeverNull<ParameterizedHolder> custom =
      ParameterizedHolderFactory::make(makeTool(TOOL_TURNING_CUSTOM, p), 0.01);
  // Constructed directly, as the reference for what the factory chooses when it meets the custom
  // type.
  const GeneralParameterizedHolder general(makeTool(TOOL_TURNING_CUSTOM, p), 0.01);
  EXPECT_EQ(custom->getInsertAttachFrame(true).frame().origin(), general.getInsertAttachFrame(true).frame().origin());
  EXPECT_EQ(getFacets(*custom).size(), getFacets(general).size());
}

TEST(ToolFrame, NamesReadBackExactly) {
  EXPECT_EQ(ToolFrameUtils::fromString("REFERENCE_TIP"), ToolFrame::REFERENCE_TIP);
  EXPECT_EQ(ToolOrientationStateUtils::fromString("COMPENSATION"), State::COMPENSATION);
  // The lookup neither ignores case nor trims blanks, and an unknown or empty name yields no value
  // instead of a default.
  for (const char* text : {"tip", "TIP ", ""}) {
    EXPECT_EQ(ToolFrameUtils::fromString(text), std::nullopt);
  }
  EXPECT_THROW(ToolFrameUtils::toString(ToolFrame{16}), Exception);
}

TEST(TurningToolOrientation, InsertStaysSeatedInEveryState) {
  TurningOrientationParameterization p;
  p.m_toolAngle = p.m_angleX = Angle::fromDegrees(25);
  p.m_mirrored = true;
  // The insert is seated when the holder's first attach frame coincides with the insert's
  // reference frame. Both are read from the converted tool, so a step that moves one part without
  // the other shows up here.
  const auto expectSeated = [](const auto& tool, State state) {
    EXPECT_EQ(tool.getOrientation(), state);
    EXPECT_THAT(tool.getHolder()->getAttachFrames().at(0).frame(),
                IsFrame(tool.getInsert()->getReferenceFrame().frame()));
  };
  for (const NCTool& tool : makeCatalogue()) {
    SCOPED_TRACE(describe(tool));
    const TurningToolComponents components = tool.getTurningGeometry(0);
    // The order of these four calls is fixed, because each takes a tool in the orientation that
    // the call before it produced.
    const auto assembled = O::convertFromComponentToAssemblyOrientation(components, true);
    const auto engaged = O::convertFromAssemblyToEngagementOrientation(assembled, true);
    const auto set = O::convertFromEngagementToUncompensatedOrientation(engaged, p, true);
    const auto compensated = O::convertFromUncompensatedToCompensationOrientation(set, G::ORIGIN_TIP);
    expectSeated(assembled, State::ASSEMBLY);
    expectSeated(engaged, State::ENGAGEMENT);
    expectSeated(set, State::UNCOMPENSATED);
    expectSeated(compensated, State::COMPENSATION);
    EXPECT_THAT(assembled.getAttachFrames().at(0).frame(), IsFrame(O::getSetupFrame()));
    EXPECT_THAT(compensated.getFrames().at(ToolFrame::TIP).origin(), IsNear(Point3D()));
    // The conversions wrap the parts, so unwrapping the last result must lead back to the very
    // insert that went in.
    EXPECT_EQ(compensated.getComponents().getInsert(), components.getInsert());
  }
}

TEST(TurningToolOrientation, TurnsInTheStatedOrderAndKeepsAMirroredToolRightSideOut) {
  TurningOrientationParameterization p;
  // The point has three different coordinates, so the result tells which axis went where and with
  // which sign. With default settings it becomes (1, -2, -3), as in a half turn about x.
  const auto map = [&](bool use3D) {
    return O::calculateTransformFromEngagementToUncompensatedOrientation(p, use3D).transformPoint(V(1, 2, 3));
  };
  EXPECT_THAT(map(false), IsNear(V(1, -2, -3)));
  p = {p, {Angle::fromDegrees(90), true}};
  // Quarter turns about different axes do not commute, so a changed order of turns would move the
  // mapped point.
  p.m_angleX = p.m_angleY = p.m_angleZ = Angle::fromDegrees(90);
  EXPECT_THAT(map(false), IsNear(V(-3, -2, 1)));
  EXPECT_THAT(map(true), IsNear(V(-3, -1, -2)));
  EXPECT_THAT(ToolOrientation::transformFor3DOrientation(p).transformPoint(V(1, 2, 3)), IsNear(map(true)));

  const TurningToolComponents components = makeRoughingTool().getTurningGeometry(0);
  // Mirroring reverses the winding of a facet and would turn a solid inside out. The total volume
  // equals that of the unmirrored parts only if the winding is put right again.
  EXPECT_NEAR(
      getVolume(getFacets(O::convertFromComponentToCompensationOrientation(components, p, G::ORIGIN_TIP, true))),
      getVolume(getFacets(*components.getInsert())) + getVolume(getFacets(*components.getHolder())), 0.5);
}

TEST(TurningToolOrientation, AgreesWithTheOutlinesSetForMachining) {
  // The bits of the variant choose the settings: two for the origin mode, then one each for the
  // hand, the orientation angle and the tool angle. Variant 13, which is 8 + 4 + 1, means mode 1,
  // left hand, 180 degrees and a tool angle of -10.
  for (unsigned variant = 0; variant < 32; ++variant) {
    SCOPED_TRACE(variant);
    NCTool tool = makeRoughingTool(variant & 4 ? 'L' : 'R');
    P& p = tool.getTurningParameterization();
    p.turningOriginMode = variant & 3;
    p.orientationAngle = variant & 8 ? 180 : 0;
    p.toolAngle = variant & 16 ? 80 : -10;
    // Computed before transformForMachining, which moves the outlines of the same tool.
    const Frame mount = O::getCompensatedReferenceFrame(tool, 0.2, true);

    // The holder is mounted by the outer corner at the end of its shank.
    const NCTool upright = draw(tool);
    // The direction points almost straight down and slightly outwards, which singles out one of
    // the two corners at the shank's end. For corners at (24.2, -99.2) and (4.2, -99.2), the
    // direction (1, -9) gives 917 against 897, so the outer one wins.
    const Vector2D corner =
        upright.getTurningHolder().getProfileExtent(Vector2D(variant & 4 ? -1 : 1, -9).getNormalized());
    // The corner is remembered by its index, since the transform changes its coordinates but has
    // to keep the order of the entities. An exact search works because the extent is one of the
    // outline's own corners.
    const auto index = std::ranges::find(upright.getTurningHolder(), corner, &ToolProfileEntity::end) -
                       upright.getTurningHolder().begin();
    tool.transformForMachining(0.2, true, false);
    EXPECT_THAT(O::getZXCoordinates(mount.origin()),
                IsNear(tool.getTurningHolder().at(index).end - tool.getTurningOrigin()));
  }
}

TEST(TurningToolOrientation, WrapsOnlyComponentsAndWrappers) {
  using Engaged = TransformedToolingComponent<State::ASSEMBLY, State::ENGAGEMENT>;
  const auto tool = O::convertFromComponentToAssemblyOrientation(makeRoughingTool().getTurningGeometry(0), false);
  EXPECT_THROW(Engaged(std::make_shared<O::AssembledTool>(tool), {}), RuntimeException);

  ExpectedReports reports;
  // An insert in the holder's place is accepted at construction and noticed on unwrapping. The
  // search for a base component of type Holder fails with the first report, and the missing holder
  // then causes the second one and the exception.
  const O::AssembledTool twoInserts(tool.getInsert(), tool.getInsert(), nullptr);
  EXPECT_THROW(twoInserts.getComponents(), NullPointerException);
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:TransformedToolingComponentBase::getBaseComponent<Holder>(holder)",
                                          "holderComponent"));
}

struct HostTriangulator : Tool3DGeometryTriangulationBase {
  std::shared_ptr<Tool3DGeometryTriangulationBase> clone() const override {
    return std::make_shared<HostTriangulator>();
  }
};

/// Its one facet has a corner at (tolerance, 0, 0).
struct HostModel : Tool3DGeometry {
  // The overrides below make their geometry in code, so the path need not name a real file.
  explicit HostModel(const Transform3D& attach) : Tool3DGeometry(L"id", L"nowhere"), attach(attach) {}
  HostModel() : Tool3DGeometry(L"id") {}
  using Tool3DGeometry::path;
  using Tool3DGeometry::read;
  using Tool3DGeometry::write;

  std::shared_ptr<const Tool3DGeometryBase> clone() const override { return std::make_shared<HostModel>(*this); }
  Transform3D getAttachTransform(NCUnit::Unit) const override { return attach; }
  // The holder and block references lie at heights 1 and 2 so that a test can tell which was used.
  // The requested unit is ignored: for a tool in inches they count as inches and turn into 25.4
  // and 50.8 millimetres.
  Transform3D getHolderReferenceTransform(NCUnit::Unit) const override { return Transform3D(V(0, 0, 1)); }
  Transform3D getToolBlockReferenceTransform(NCUnit::Unit) const override { return Transform3D(V(0, 0, 2)); }
  void writeSegments(ToolSegmentStream& stream, double tolerance, Tool3DGeometryTriangulationBase*, NCUnit::Unit,
                     const Tag& type) const override {
    // Handing the tolerance on as a coordinate lets a test read back the value with which the
    // model was called.
    stream.receiveSegment({type, {Facet::makeFlat({}, {static_cast<float>(tolerance), 0, 0}, {}, {})}});
  }
  void writeWorkplaneSegments(ToolSegmentStream& stream, double, Tool3DGeometryTriangulationBase*,
                              NCUnit::Unit) const override {
    stream.receiveSegment({Tag::GenericSegment{7}, {}});
  }

  Transform3D attach;
};

TEST(HostModels, AreAssembledLikeParameterizedParts) {
  NCTool tool = makeRoughingTool();
  tool.setUnit(NCUnit::UNIT_INCHES);
  tool.set3DGeometry(HostModel(compose(turn(V::Y, 30, {5, 6, 7}), turn(V::X, -90))));
  EXPECT_THAT(tool.referenceFrame(true), IsFrame({0, 0, 25.4}, V::X, V::Z));
  tool.setNested3DGeometry(HostModel(turn(V::X, -80, {1, 0, 0})));
  tool.getTurningParameterization().orientationTransform = Transform3D(V(0, 3, 0));
  EXPECT_THAT(tool.referenceFrame(true), IsFrame({0, 0, 50.8}, V::X, V::Z));

  const TurningToolComponents components = tool.getTurningGeometry(0);
  const auto block = std::dynamic_pointer_cast<OrbToolBlock>(components.getToolBlock());
  // The origin joins x = 1 from the nested model's attach transform with y = 3 from the
  // orientation transform. The axes lie along X and Y although the model's seat is turned by 80
  // degrees and not by 90.
  EXPECT_THAT(block->getToolBlockAttachFrame(false).frame(), IsFrame({1, 3, 0}, V::X, V::Y));
  {
    ExpectedReports reports;
    // Without a triangulator the model is still written, but a report is raised. The components
    // were requested with a tolerance of 0, and what reaches the model is 0.01 millimetres in
    // inches, about 0.00039.
    EXPECT_FLOAT_EQ(getFacets(*block).at(0).vertices[0].position.x, 0.01f / 25.4f);
    EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:m_triangulator"));
  }
  // Both host parts need a triangulator before the tool is written below, or the same report would
  // be raised again. The conversion wraps these objects, so setting it on them is enough.
  block->setTriangulator(HostTriangulator());
  dynamic_cast<OrbHolder&>(*components.getHolder()).setTriangulator(HostTriangulator());

  const auto engaged = O::convertFromComponentToEngagementOrientation(components, false);
  const ToolFrameMap frames = engaged.getFrames();
  EXPECT_THAT(frames.at(ToolFrame::HOLDER_ATTACH_FOR_INSERT), IsFrame(frames.at(ToolFrame::INSERT_REFERENCE)));
  EXPECT_THAT(frames.at(ToolFrame::TOOL_BLOCK_ATTACH_FOR_HOLDER), IsFrame(frames.at(ToolFrame::HOLDER_REFERENCE)));
  // Whatever the angle of its seat, the engaged holder is square to the machine.
  EXPECT_THAT(frames.at(ToolFrame::HOLDER_REFERENCE).zAxis(), IsNear(V::X));
  EXPECT_THAT(engaged.getReferenceFrame().frame(), IsFrame(frames.at(ToolFrame::TOOL_BLOCK_REFERENCE)));

  SegmentRecorder out;
  engaged.writeSegments(out);
  engaged.writeWorkplaneSegments(out);
  const Tag workplane = Tag::GenericSegment{7};
  // Parts are written from the insert outwards. The two workplane entries come from the two host
  // models, and the insert drawn from parameters adds none.
  EXPECT_THAT(out.getTags(), ElementsAre(Tag::INSERT, Tag::HOLDER, Tag::TOOL_BLOCK, workplane, workplane));

  tool.updateTurningProfilesForPostProcessor(true);
  EXPECT_TRUE(tool.getTurningHolder().empty() && !tool.getTurningCutter().empty());
}

TEST(HostModels, CountOnlyWhenLoaded) {
  NCTool tool = makeRoughingTool();
  // A placeholder has an id but no geometry, so the holder is built from the parameters as if no
  // model had been set.
  tool.set3DGeometry(ToolPlaceholder3DGeometry(L"id"));
  EXPECT_EQ(getFacets(*tool.getTurningGeometry(0).getHolder()),
            getFacets(*makeRoughingTool().getTurningGeometry(0).getHolder()));
  // For a tool that is only a block, the model set by set3DGeometry describes the block. The
  // placeholder therefore gives no block, and a real model does.
  tool.setToolBlockOnly();
  EXPECT_EQ(tool.getToolBlockGeometry(0), nullptr);
  tool.set3DGeometry(HostModel(Transform3D()));
  EXPECT_NE(tool.getToolBlockGeometry(0), nullptr);
}

TEST(HostModels, KeepTheirBytesInAFileOfTheirOwn) {
  HostModel model;
  MemoryInputStream in("solid bytes");
  MemoryOutputStream out;
  model.read(in);
  model.write(out);
  EXPECT_EQ(out.getBytes(), "solid bytes");
  EXPECT_FALSE(out.isOpen());
  EXPECT_TRUE(model.path().ends_with(L".vxm"));
  // Removal returns true only if the file existed, which shows that the bytes were kept there. It
  // also cleans up.
  EXPECT_TRUE(std::filesystem::remove(FileSystem::toPath(model.path())));
}

TEST(ToolGeometry, ReferenceFrameIsInMillimetres) {
  NCTool tool = makeRoughingTool();
  tool.setUnit(NCUnit::UNIT_INCHES);
  // The reference lies 100 inches down, which is 2540 millimetres. For the drill the gauge length
  // counts instead, and 2 inches make 50.8.
  EXPECT_THAT(tool.referenceFrame(false), IsFrame({0, -2540, 0}, V::X, -V::Y));
  tool.setType(TOOL_DRILL);
  tool.setAssemblyGaugeLength(2);
  EXPECT_THAT(tool.referenceFrame(true), IsFrame({0, 0, 50.8}, V::X, V::Z));
}

TEST(ToolOrientation, PlacesAModelWithItsSeatUnderTheDrawnInsert) {
  NCTool tool = makeRoughingTool();
  tool.getTurningParameterization().turningOriginMode = G::ORIGIN_TIP;
  tool = draw(tool);
  const Vector2D centre = tool.getTurningParameterization().attachPoint - tool.getTurningOrigin();
  // The vector (1, 2, 2) has length 3, so dividing by 3 gives a unit axis for the rotation. A skew
  // turn with unequal offsets keeps mistakes in single axes from going unnoticed.
  const HostModel model(turn(V(1, 2, 2) / 3, 50, {5, 6, 7}));
  // Two things fix the seat: its origin has to land on the insert's centre, and its z axis has to
  // become the rake normal. The axis is a direction and is therefore rotated without being
  // shifted.
  const auto expectSeat = [&](const Matrix4x4& placement, const V& position, const V& rakeNormal) {
    EXPECT_THAT(placement * model.attach.getTranslation(), IsNear(position));
    EXPECT_THAT(placement.rotate(model.attach.transformDirection(V::Z)), IsNear(rakeNormal));
  };
  const Matrix4x4 setup(V(0, 10, 0));
  expectSeat(ToolOrientation::get3DHolderSetupTransform(tool, model, setup, true), {-centre.y, 10, centre.x}, -V::Y);
  tool.setSpindleDirection(false);
  expectSeat(ToolOrientation::get3DHolderSetupTransform(tool, model, setup, false), {centre.x, 10, centre.y}, V::Y);
  expectSeat(ToolOrientation::get3DHolderTransform(tool, model, false), V::getFromVector(centre), V::Z);
}

TEST(ToolOrientation, AlignsFramesAndInserts) {
  // The point (1, 2, 3) turns into (-2, -3, 1), and the shift of 10 along x then gives (8, -3, 1).
  EXPECT_THAT(ToolOrientation::orientFrameForSetup(Matrix4x4(V(10, 0, 0)), false, 0) * V(1, 2, 3), IsNear(V(8, -3, 1)));
  EXPECT_THAT(ToolOrientation::orientFrameForSetup({}, true, PI / 2) * V(1, 2, 3), IsNear(V(1, 3, -2)));

  // The alignment drops the 40 degrees about z and keeps the 5 about y. Of the 84 about x it keeps
  // the difference from a right angle, 84 - 90 = -6.
  const Transform3D seat = compose(turn(V::Z, 40), compose(turn(V::Y, 5), turn(V::X, 84)));
  EXPECT_THAT(ToolOrientation::getInsertAlignmentTransform(seat).getRotation(),
              IsNear(compose(turn(V::Y, 5), turn(V::X, -6)).getLinear()));
  NCTool tool = makeRoughingTool();
  tool.getTurningParameterization().toolAngle = 90;
  tool.setSpindleDirection(false);
  EXPECT_THAT(ToolOrientation::getInsertAlignmentTransformForTool(tool, seat, true).getRotation(),
              IsNear(compose(turn(-V::Z, 5), turn(V::X, 6)).getLinear()));
  EXPECT_THAT(ToolOrientation::getInsertAlignmentTransformForTool(tool, seat, false).getRotation(),
              IsNear(compose(turn(V::X, -5), turn(-V::Z, -6)).getLinear()));
}

TEST(ToolOrientation, TurnsTheOutlinesForEachConsumer) {
  NCTool tool = makeRoughingTool();
  P& p = tool.getTurningParameterization();
  p.turningOriginMode = G::ORIGIN_TIP_TANGENT;
  p.toolAngle = 90;
  p.orientationAngle = 90;
  V origin;
  // With the last argument true, the call refuses these angles, and it must do so before anything
  // is drawn: the cutter is still empty afterwards. The same call with false goes through.
  EXPECT_THROW(ToolOrientation::applyToolAngleTo2DProfile(tool, origin, 0, true), NotSupportedException);
  EXPECT_TRUE(tool.getTurningCutter().empty());
  ToolOrientation::applyToolAngleTo2DProfile(tool, origin, 0, false);
  EXPECT_THAT(origin, IsNear(V(0.8, -0.8, 0)));
  tool.setSpindleDirection(false);
  ToolOrientation::orient2DToolForSetupToolLibrary(tool, false);
  EXPECT_THAT(tool.getTurningOrigin(), IsNear(Vector2D(-0.8, 0.8)));

  NCTool grooving = makeTool(TOOL_TURNING_GROOVING, makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_1));
  ToolOrientation::orient2DToolForSetupMachining(grooving, false, PI / 2, true, true);
  EXPECT_THAT(grooving.getTurningParameterization().tipPoint, IsNear(Vector2D(0, -2)));

  const ToolProfile line = polyline({{2, 3}, {4, 4}});
  // Seen from (2, 3), the second point is (2, 1). A turn by 90 degrees takes it to (-1, 2), and a
  // change of sign in y gives (-1, -2).
  EXPECT_THAT(ToolOrientation::getProfileOrientedForJobWriter(line, {2, 3}, 90, false, false),
              IsProfile(polyline({{0, 0}, {-1, -2}})));
  EXPECT_THAT(ToolOrientation::getProfileOrientedForJobWriter(line, {2, 3}, 90, true, true),
              IsProfile(polyline({{0, 0}, {-1, -2}})));
}

TEST(ToolOrientation, ProfileAngleIsWrappedHoweverLargeItIs) {
  NCTool tool;
  // Results run from -90 up to, but not including, 270: 300 becomes 300 - 360 = -60, and 270
  // becomes -90. The last value is so large that subtracting 360 once leaves the double unchanged,
  // so a loop of subtractions would not end.
  for (const auto& [given, wrapped] : std::initializer_list<std::pair<double, double>>{
           {300, -60}, {240, 240}, {250, 250}, {270, -90}, {-100, 260}, {-90, -90}, {360 * 0x1p70, 0}}) {
    tool.getTurningParameterization().toolAngle = given;
    EXPECT_EQ(ToolOrientation::getProfileAngle(tool, 0, false), wrapped);
  }
  EXPECT_NEAR(ToolOrientation::getProfileAngle(NCTool(), -PI / 4, true), 225, 1e-9);
}

class ToolDebugWriterTest : public ::testing::Test {
 protected:
  ToolDebugWriterTest() { std::filesystem::create_directory(m_folder); }
  ~ToolDebugWriterTest() override { std::filesystem::remove_all(m_folder); }

  // Splits the text at white space, so endfacet is not taken for facet, and other words and
  // numbers are skipped. The corner count runs on across facets and stays in step while three
  // vertices follow each facet line. A vertex needs a facet before it. A file that cannot be
  // opened gives an empty list.
  Facets readSTL(const char* name) const {
    std::ifstream in(m_folder / name);
    Facets facets;
    std::size_t corner = 0;
    for (std::string word; in >> word;) {
      if (word == "facet") {
        facets.emplace_back();
      } else if (word == "vertex") {
        Vertex3D& position = facets.back().vertices[corner++ % 3].position;
        in >> position.x >> position.y >> position.z;
      }
    }
    return facets;
  }

  // Has to be declared before m_folder, whose initializer uses its path.
  TemporaryFile m_name;
  std::filesystem::path m_folder = FileSystem::toPath(m_name.path() + L".d");
};

TEST_F(ToolDebugWriterTest, StandsAWallOnAnOutline) {
  const ToolProfile square = polyline({{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}});
  ToolDebugSTLWriter::dumpDebugGeometry(square, m_folder / "flat.stl");
  EXPECT_EQ(readSTL("flat.stl").size(), 10u);
  EXPECT_THAT(readSTL("flat.stl"), Spans({0, 0, 0}, {2, 3, 1}));

  ToolProfile3D upright = ToolProfile3D::from2D(square);
  // The quarter turn takes (x, y, 0) to (0, y, -x), so x from 0 to 2 becomes z from 0 to -2. The
  // wall rises along the outline's own normal, which is now x, from 5 to 6.
  upright.transformProfile(turn(V::Y, 90, {5, 0, 0}));
  ToolDebugSTLWriter::dumpDebugGeometry(upright, m_folder / "upright.stl");
  EXPECT_THAT(readSTL("upright.stl"), Spans({5, 0, -2}, {6, 3, 0}));

  ExpectedReports reports;
  // The empty outline leaves a file of size 0. The extension does not suit this writer, which is
  // reported but does not stop it.
  ToolDebugXBSRFWriter().dumpDebugGeometry(ToolProfile(), m_folder / "empty.stl");
  EXPECT_EQ(std::filesystem::file_size(m_folder / "empty.stl"), 0u);
  EXPECT_THAT(reports.take(), ElementsAre("EXPECTS:dumpPath.extension() == extension()"));
}

TEST_F(ToolDebugWriterTest, WritesAComponentAndACrossOfAxesForEachFrame) {
  const ParameterizedInsert insert(makeRoughingTool(), 0.01);
  ToolingComponent::dumpDebugGeometry(insert, m_folder / "insert.stl");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 10);
  const Facets cross = readSTL("insert_frame_TIP.stl");
  const V tip = insert.getTip().origin().getAsVector();
  // The arms reach 3, 4 and 5 along x, y and z, so exchanged axes would show in the extents.
  EXPECT_THAT(cross, Spans(tip - V(0.2, 0.2, 0.2), tip + V(3, 4, 5)));
  EXPECT_EQ(readSTL("insert.stl").size(), getFacets(insert).size() + 2 * cross.size());
}

}  // namespace
}  // namespace Tarn::Testing
