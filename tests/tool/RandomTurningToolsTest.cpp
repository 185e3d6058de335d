// Random inserts from the whole catalogue in every holder and hand that takes them, in millimetres and inches.

#include <tarn/nc/tool/component/ParameterizedInsert.h>
#include <tarn/nc/tool/component/TurningTool.h>
#include <tarn/nc/tool/orientation/TurningToolOrientation.h>

#include "Profiles.h"
#include "Segments.h"
#include "TurningTools.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using O = TurningToolOrientation;
using State = ToolOrientationState;

/// Of any insert in any holder that takes it, every length at random in a range that a catalogue could hold.
NCTool makeRandomTurningTool(Random& random, NCUnit::Unit unit) {
  const double u = unit == NCUnit::UNIT_INCHES ? 1 / 25.4 : 1;
  // Draws again until insert and holder go together. Rejected attempts use up random numbers too,
  // so a change in what is supported changes all later tools for the same seed.
  for (;;) {
    const auto insert = G::InsertType(random.below(INSERT_THREADING_8 + 1));
    // Adding 1 skips HOLDER_NONE, which has its own 15% chance, and makes HOLDER_CUSTOM the
    // highest value drawn.
    const auto holder = random.chance(0.15) ? HOLDER_NONE : G::HolderType(1 + random.below(HOLDER_CUSTOM));
    // The type follows from the position of the insert in its enumeration: threading from
    // INSERT_THREADING_1 up, grooving between INSERT_ISO_W and that, and ISO shapes below. Boring
    // is drawn for the C and D shapes alone.
    const G::Type type = insert >= INSERT_THREADING_1 ? TOOL_TURNING_THREADING
                         : insert > INSERT_ISO_W      ? TOOL_TURNING_GROOVING
                         : random.chance(0.2) && (insert == INSERT_ISO_C || insert == INSERT_ISO_D)
                             ? TOOL_TURNING_BORING
                             : TOOL_TURNING_GENERAL;
    // Grooving and threading tools are looked up as general turning. Boring alone is asked for
    // under its own type.
    if (!G::doesSupportHolder(type == TOOL_TURNING_BORING ? type : TOOL_TURNING_GENERAL, insert, holder)) {
      continue;
    }
    // The letters are the hands the holder comes in, and one is picked below, so the string must
    // not be empty.
    const std::string hands = holder == HOLDER_NONE     ? "R"
                              : holder == HOLDER_CUSTOM ? "LRN"
                                                        : G::getHolderProperties(holder).hands;
    P p = makeParameters(insert, holder, hands[random.below(hands.size())]);
    p.diameter = u * random.real(4, 25);
    p.cornerRadius = random.chance(0.1) ? 0 : p.diameter * random.real(0.01, 0.15);
    p.thickness = u * random.real(2, 8);
    p.angle = insert == INSERT_GROOVING_ANGLED ? random.real(0, 15)
              : insert == INSERT_GROOVING_V    ? random.real(30, 90)
                                               : random.real(35, 120);
    p.sizeSpecificationMode = random.chance(0.5) ? L"IC" : L"CE";
    p.grooveWidth = u * random.real(1, 6);
    // A groove has a corner on either side, so the radius is capped at half the width: at most 2
    // for a groove of 4.
    if (insert > INSERT_ISO_W) {
      p.cornerRadius = std::min(p.cornerRadius, p.grooveWidth * random.real(0, 0.5));
    }
    // More than twice the corner radius, so the edge is longer than the two roundings at its ends.
    p.nonCuttingEdgeLength = 2 * p.cornerRadius + p.diameter * random.real(0.01, 1);
    p.bodyWidth = p.grooveWidth * random.real(0.5, 1);
    p.headLength = u * random.real(3, 8);
    // The insert always extends beyond its head, by at least 8 millimetres or the same in inches.
    p.insertLength = p.headLength + u * random.real(8, 20);
    p.pitch = u * random.real(0.5, 3);
    // Longer than the nose that a neutral holder has for the sharpest insert, and shorter than the holder.
    p.holderHeadLength = p.diameter * random.real(3, 4) + p.insertLength;
    p.holderLength = p.holderHeadLength + u * random.real(30, 150);
    // The shank is wider than the insert.
    p.headThickness = p.diameter + u * random.real(8, 24);
    // From the tip to the far side of the shank, which is no narrower.
    p.holderWidth = p.headThickness * random.real(1, 1.5);
    p.customHolderSideAngle = random.real(0, 10);
    p.useOppositeEdge = random.chance(0.3);
    p.roundShank = random.chance(0.2);
    p.turningOriginMode = random.below(4);
    NCTool tool = makeTool(type, p);
    // The lengths were already scaled by u, so the unit is merely recorded here. Using
    // convertToUnit would scale them a second time.
    tool.setUnit(unit);
    return tool;
  }
}

std::vector<NCTool> makeRandomTurningTools() {
  // Restarting from the same seed gives each test the same 400 tools, alternating between
  // millimetres and inches.
  Random random(21);
  std::vector<NCTool> tools;
  for (int i = 0; i < 400; ++i) {
    tools.push_back(makeRandomTurningTool(random, i % 2 ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS));
  }
  return tools;
}

std::string describeFully(const NCTool& tool) {
  const P& p = tool.getTurningParameterization();
  std::ostringstream out;
  // The size mode is a wide string and is narrowed character by character, which is enough for the
  // plain letters IC and CE.
  out << describe(tool) << " type " << tool.getType() << " unit " << tool.getUnit() << " d " << p.diameter << " r "
      << p.cornerRadius << " t " << p.thickness << " angle " << p.angle << ' '
      << std::string(p.sizeSpecificationMode.begin(), p.sizeSpecificationMode.end()) << " opposite "
      << p.useOppositeEdge << " round " << p.roundShank << " origin " << p.turningOriginMode;
  return out.str();
}

TEST(RandomTurningTools, DrawFiniteClosedOutlinesThatConvertBothWays) {
  for (const NCTool& tool : makeRandomTurningTools()) {
    SCOPED_TRACE(describeFully(tool));
    const NCTool drawn = draw(tool);
    const ToolProfile& cutter = drawn.getTurningCutter();
    ASSERT_TRUE(isFinite(cutter) && isFinite(drawn.getTurningHolder()));
    ASSERT_FALSE(cutter.empty());
    // Compared exactly: the last point has to be the first one, not merely close to it.
    EXPECT_EQ(cutter.front().end, cutter.back().end);
    EXPECT_TRUE(drawn.getTurningOrigin().isFinite());

    NCTool converted = drawn;
    const bool inch = tool.getUnit() == NCUnit::UNIT_INCHES;
    converted.convertToUnit(inch ? NCUnit::UNIT_MILLIMETERS : NCUnit::UNIT_INCHES);
    // There are two routes to the other unit. `converted` scales the finished outlines, `redrawn`
    // draws them again from the converted parameters, and both must match the original outline
    // times the factor.
    NCTool redrawn = draw(converted);
    const double factor = inch ? 25.4 : 1 / 25.4;
    ToolProfile expected = drawn.getTurningCutter();
    expected.scaleProfile(factor);
    EXPECT_THAT(redrawn.getTurningCutter(), IsProfile(expected, 1e-9 * std::max(1.0, factor) * 100));
    EXPECT_THAT(converted.getTurningCutter(), IsProfile(expected, 1e-9 * std::max(1.0, factor) * 100));
    EXPECT_THAT(redrawn.getTurningOrigin(), IsNear(drawn.getTurningOrigin() * factor, 1e-7 * std::max(1.0, factor)));
    // Now `converted` goes back, so its outlines have been scaled twice and must return to the
    // drawn ones.
    converted.convertToUnit(tool.getUnit());
    EXPECT_THAT(converted.getTurningCutter(), IsProfile(drawn.getTurningCutter(), 1e-9 * 100));
    EXPECT_THAT(converted.getTurningHolder(), IsProfile(drawn.getTurningHolder(), 1e-9 * 100));
  }
}

TEST(RandomTurningTools, AssembleToTheToolThatIsDrawnInThePlane) {
  int compared = 0;
  for (NCTool tool : makeRandomTurningTools()) {
    // These inserts, and the combinations below, are left out of the comparison between the
    // assembled and the drawn outline.
    constexpr G::InsertType LEFT_OUT[] = {INSERT_ISO_H, INSERT_ISO_O, INSERT_ISO_P, INSERT_ISO_R, INSERT_GROOVING_V};
    const bool boringHolder = tool.getType() == TOOL_TURNING_BORING &&
                              (tool.getHolderType() == HOLDER_BORING_12 || tool.getHolderType() == HOLDER_CUSTOM);
    const bool looseInsert = tool.getType() != TOOL_TURNING_GENERAL && tool.getType() != TOOL_TURNING_BORING &&
                             tool.getHolderType() == HOLDER_NONE;
    if (std::ranges::count(LEFT_OUT, tool.getInsertType()) > 0 || boringHolder || looseInsert) {
      continue;
    }
    SCOPED_TRACE(describeFully(tool));
    ++compared;
    // Cleared before both routes run, so that they work from the same flat shank.
    tool.getTurningParameterization().roundShank = false;
    const NCTool drawn = draw(tool);
    // Rebuilds the outlines in `tool` from its components, while `drawn` keeps those of the planar
    // drawing made before.
    tool.updateTurningProfilesForPostProcessor(true);
    EXPECT_TRUE(haveSameCorners(tool.getTurningCutter(), drawn.getTurningCutter()));
    EXPECT_TRUE(haveSameCorners(tool.getTurningHolder(), drawn.getTurningHolder()));
  }
  // Guards the filter above: if it came to skip nearly everything, the test would otherwise pass
  // without comparing much.
  EXPECT_GT(compared, 200);
}

TEST(RandomTurningTools, ComputedOffsetsAgreeWithTheDrawing) {
  // They are given with the shank running up, and drawn with it running down.
  const auto mirrored = [](const Vector2D& v) { return Vector2D(v.x, -v.y); };
  int compared = 0;
  for (const NCTool& tool : makeRandomTurningTools()) {
    constexpr G::InsertType COMPUTED[] = {INSERT_ISO_C, INSERT_ISO_D, INSERT_ISO_T, INSERT_ISO_V, INSERT_ISO_W};
    if (tool.getType() != TOOL_TURNING_GENERAL || std::ranges::count(COMPUTED, tool.getInsertType()) == 0 ||
        tool.getHolderType() == HOLDER_NONE || tool.getTurningParameterization().useOppositeEdge) {
      continue;
    }
    SCOPED_TRACE(describeFully(tool));
    ++compared;
    const NCTool drawn = draw(tool);
    // Refers to the drawn tool and not to the input, because the attach and tip points checked
    // below are those of the drawing.
    const P& p = drawn.getTurningParameterization();
    const double size = std::max(1.0, p.diameter);
    EXPECT_THAT(G::calculateInsertCenterPoint(tool.getType(), p, 0, true, false),
                IsNear(mirrored(p.attachPoint), 1e-5 * size));
    // Where the tip is not outermost along both axes the drawing finds one tangent, and the computed point is still
    // the corner of the box round the tip.
    const Vector2D tangent = p.tipTangentPoint - p.tipCenterPoint;
    // Both components must differ from zero. With a radius of 0.8 an offset of (-0.8, -0.8) is
    // compared, while (0, -0.8) is skipped, and so is the (0, 0) of a sharp tip.
    if (std::abs(tangent.x) > 1e-9 && std::abs(tangent.y) > 1e-9) {
      EXPECT_THAT(G::calculateTipTangentPoint(tool.getType(), p, 0, true, false),
                  IsNear(mirrored(p.tipTangentPoint), 1e-5 * size));
    }
  }
  EXPECT_GT(compared, 20);
}

TEST(RandomTurningTools, RenderClosedOutwardSolidsOfTheirOutlines) {
  const auto expectExtrusion = [](const ToolingComponent& component, double thickness, double tolerance) {
    SCOPED_TRACE(typeid(component).name());
    // The cast to a reference throws if the component is not a parameterised one, so a wrong type
    // cannot slip through as a null pointer.
    const ToolProfile outline = dynamic_cast<const ParameterizedTurningComponent&>(component).getProfile();
    // Flattened with the tolerance the solid was built with, so that the chord error is of the
    // same order on both sides.
    const std::vector<Vector2D> points = outline.getTransformedProfile({}, tolerance, 0, true);
    double area = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      area += Vector2D::cross(points[i - 1], points[i]) / 2;
    }
    // The outline may run either way, so its sign is dropped. That of the volume is kept.
    area = std::abs(area);
    const Facets facets = getFacets(component);
    ASSERT_TRUE(hasFiniteVertices(facets));
    EXPECT_TRUE(isClosed(facets));
    EXPECT_TRUE(normalsFollowWinding(facets));
    // The ratio makes the tolerance relative: an area of 50 and a thickness of 4 allow 200 ± 0.02.
    // An inside-out solid would give -1 and fail.
    EXPECT_NEAR(getVolume(facets) / (area * thickness), 1, 1e-4);
  };
  for (const NCTool& tool : makeRandomTurningTools()) {
    SCOPED_TRACE(describeFully(tool));
    const P& p = tool.getTurningParameterization();
    // A hundredth of a millimetre in either unit.
    const double tolerance = tool.getUnit() == NCUnit::UNIT_INCHES ? 0.01 / 25.4 : 0.01;
    const TurningToolComponents components = tool.getTurningGeometry(tolerance);
    expectExtrusion(*components.getInsert(), p.getAdjustedInsertThickness(tool.getUnit()), tolerance);
    // A round shank is not its outline extruded to one thickness, and without a holder there is
    // nothing to measure.
    if (!p.roundShank && p.holderType != HOLDER_NONE) {
      expectExtrusion(*components.getHolder(), p.getAdjustedHeadThickness(tool.getUnit()), tolerance);
    }
  }
}

TEST(RandomTurningTools, StaySeatedInEveryOrientationState) {
  Random random(22);
  for (const NCTool& tool : makeRandomTurningTools()) {
    SCOPED_TRACE(describeFully(tool));
    TurningOrientationParameterization p;
    p.m_toolAngle = Angle::fromDegrees(random.real(-180, 180));
    p.m_angleX = Angle::fromDegrees(random.real(-180, 180));
    p.m_angleY = Angle::fromDegrees(random.real(-180, 180));
    p.m_angleZ = Angle::fromDegrees(random.real(-180, 180));
    p.m_mirrored = random.chance(0.5);
    const bool use3D = random.chance(0.5);
    // Set for machining, the outlines keep their shape.
    NCTool machining = tool;
    machining.getTurningParameterization().toolAngle = random.real(-180, 180);
    // Either of two opposite orientations, on top of an arbitrary tool angle.
    machining.getTurningParameterization().orientationAngle = random.chance(0.5) ? 180 : 0;
    machining.transformForMachining(random.real(-7, 7), use3D, random.chance(0.5));
    const NCTool upright = draw(tool);
    const bool roundShank = tool.getTurningParameterization().roundShank;  // which only the upright drawing has
    // With a round shank the holder outlines would differ by design, so the cutter takes their
    // place in the second pass.
    for (const auto member : {&G::getTurningCutter, roundShank ? &G::getTurningCutter : &G::getTurningHolder}) {
      ASSERT_TRUE(isFinite((machining.*member)()));
      ASSERT_EQ((machining.*member)().size(), (upright.*member)().size());
      // Turning and mirroring keep the size of the area but may change its sign, hence the
      // absolute values.
      EXPECT_NEAR(std::abs(getArea((machining.*member)())), std::abs(getArea((upright.*member)())),
                  1e-6 * std::max(1.0, std::abs(getArea((upright.*member)()))));
    }
    const TurningToolComponents components = tool.getTurningGeometry(0);
    const auto expectSeated = [](const auto& placed, State state) {
      EXPECT_EQ(placed.getOrientation(), state);
      // A holder without attach frames offers no seat to compare. Otherwise its first attach frame
      // has to coincide with the reference frame of the insert, or the two have been moved apart.
      if (placed.getHolder()->getAttachFrames().size() > 0) {
        EXPECT_THAT(placed.getHolder()->getAttachFrames().at(0).frame(),
                    IsFrame(placed.getInsert()->getReferenceFrame().frame()));
      }
    };
    // The conversions form a chain in which each takes the result of the one before, so a fault
    // early on carries through to the later states. Each result is kept, so the seat can be
    // checked at every stage.
    const auto assembled = O::convertFromComponentToAssemblyOrientation(components, true);
    const auto engaged = O::convertFromAssemblyToEngagementOrientation(assembled, true);
    const auto set = O::convertFromEngagementToUncompensatedOrientation(engaged, p, use3D);
    const auto mode = G::TurningOriginMode(random.below(4));
    const auto compensated = O::convertFromUncompensatedToCompensationOrientation(set, mode);
    expectSeated(assembled, State::ASSEMBLY);
    expectSeated(engaged, State::ENGAGEMENT);
    expectSeated(set, State::UNCOMPENSATED);
    expectSeated(compensated, State::COMPENSATION);
    const double volume = getVolume(getFacets(*components.getInsert()));
    const Facets placed = getFacets(compensated);
    ASSERT_TRUE(hasFiniteVertices(placed));
    // The sum from before the placement. Moving and mirroring keep volume, but a mirror that left
    // the winding alone would make it negative.
    const double total = volume + getVolume(getFacets(*components.getHolder()));
    if (!tool.getTurningParameterization().roundShank) {  // whose surface is open, so its volume is no measure
      EXPECT_NEAR(getVolume(placed), total, 1e-6 * std::abs(total)) << "a placed tool is right side out";
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing

namespace Tarn::Testing {
namespace {

TEST(RandomTurningTools, ValuesNoToolHasGiveNoNaNAndNoEndlessWork) {
  const NormalRun normalRun;
  Random random(23);
  const double values[] = {0, -1, -1e300, 1e300, 1e-300, Math::NOT_A_NUMBER};
  for (NCTool tool : makeRandomTurningTools()) {
    P& p = tool.getTurningParameterization();
    // The pointers lead into this iteration's copy of the tool, so writing through them leaves the
    // list untouched. As the trace gives positions counted from 0, 1=-1 is a diameter of -1.
    double* const fields[] = {
        &p.angle,         &p.diameter,           &p.cornerRadius,    &p.reliefAngle,           &p.thickness,
        &p.insertLength,  &p.bodyWidth,          &p.headLength,      &p.grooveWidth,           &p.pitch,
        &p.threadPitch,   &p.threadProfileAngle, &p.threadTipRadius, &p.holderLength,          &p.holderHeadLength,
        &p.headThickness, &p.holderWidth,        &p.toolAngle,       &p.customHolderSideAngle, &p.nonCuttingEdgeLength};
    std::string changes;
    // One or two changes, and if both hit the same field the second one stays.
    for (unsigned i = 1 + random.below(2); i > 0; --i) {
      const unsigned field = random.below(std::size(fields));
      const double value = values[random.below(std::size(values))];
      *fields[field] = value;
      changes += ' ' + std::to_string(field) + '=' + (std::ostringstream() << value).str();
    }
    SCOPED_TRACE(describeFully(tool) + changes);
    for (const bool fromComponents : {false, true}) {
      // A fresh copy for each route, so that the second does not start from outlines the first has
      // left.
      NCTool drawn = tool;
      try {
        drawn.updateTurningProfilesForPostProcessor(fromComponents);
      } catch (const std::exception& e) {
        // An exception is recorded as a failure without ending the test. The trace names the tool
        // and its changes, and the other route is still tried.
        ADD_FAILURE() << fromComponents << ' ' << e.what();
        continue;
      }
      // Finite outlines are demanded only where the tool reports a valid origin.
      if (drawn.isValidTurningOrigin()) {
        EXPECT_TRUE(isFinite(drawn.getTurningCutter())) << fromComponents;
        EXPECT_TRUE(isFinite(drawn.getTurningHolder())) << fromComponents;
      }
    }
    try {
      // The solids are built from the changed tool itself, apart from the outlines, so a failure
      // above does not hide one here.
      const TurningToolComponents components = tool.getTurningGeometry(0);
      EXPECT_TRUE(hasFiniteVertices(getFacets(*components.getInsert())));
      EXPECT_TRUE(hasFiniteVertices(getFacets(*components.getHolder())));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
