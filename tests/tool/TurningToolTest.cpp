/*
 * Checks the flat drawing of turning tools: which codes and holders are accepted, what outlines
 * inserts and holders get, and where the tip, edge, attach and origin points lie. The tests fill
 * in parameters, have the tool drawn and compare the result with worked coordinates or with a
 * second way of reaching it, such as mirroring, unit conversion or a separate calculation. Drawing
 * writes derived points back into the parameters, so they are read after drawing and not before.
 * getDrawing joins outlines and points into one list, which lets a single comparison cover them
 * together.
 */
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/turning/TurningToolTipTangent.h>
#include <tarn/utils/diagnostics/Exception.h>

#include "Profiles.h"
#include "TurningTools.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

// The profile starts with a stray point at (9, 9), so a result that is empty or matches exactly
// also shows that old content is cleared. The parameters are passed by reference because the
// caller reads the derived points from them afterwards.
ToolProfile drawInsert(P& p) {
  ToolProfile profile = polyline({{9, 9}});
  G::createTurningCutterProfile(p, profile);
  return profile;
}

/// Everything that is drawn or derived, as one list. Points that were never set are left out.
ToolProfile getDrawing(const G& tool) {
  const P& p = tool.getTurningParameterization();
  ToolProfile all = tool.getTurningCutter();
  all.insert(all.end(), tool.getTurningHolder().begin(), tool.getTurningHolder().end());
  // A NaN equals nothing, not even itself, so an unset point in the list would make a drawing
  // differ from its own copy. Leaving it out makes the list shorter, and two drawings match only
  // if the same opposite points are set.
  for (const Vector2D& point : {p.oppositeTipPoint, p.oppositeTipCenterPoint, p.oppositeTipTangentPoint}) {
    if (!point.isNaN()) {
      all.push_back(lineTo(point.x, point.y));
    }
  }
  for (const Vector2D& point : {p.tipPoint, p.tipCenterPoint, p.tipTangentPoint, p.firstEdgePoint, p.secondEdgePoint,
                                p.attachPoint, p.headLeftPoint, p.headRightPoint, tool.getTurningOrigin()}) {
    all.push_back(lineTo(point.x, point.y));
  }
  return all;
}

TEST(TurningCatalogue, LettersReadBackAndUnknownCodesAreHarmless) {
  for (const wchar_t letter : std::wstring(L"ABCDEHKLMOPRSTVW")) {
    EXPECT_EQ(G::insertTypeChar(G::insertTypeFromChar(letter)), letter);
  }
  // A code without a meaning falls back to a fixed value: the character 0 to the custom insert and
  // the letter Z to holder A. In the other direction, a holder without a letter gives 0.
  EXPECT_EQ(G::insertTypeFromChar(0), INSERT_CUSTOM);
  EXPECT_EQ(G::holderTypeFromChar(L'Y'), HOLDER_ISO_Y);
  EXPECT_EQ(G::holderTypeFromChar(L'Z'), HOLDER_ISO_A);
  EXPECT_EQ(G::holderTypeChar(HOLDER_ROUND_S), L's');
  EXPECT_EQ(G::holderTypeChar(HOLDER_GROOVING_1), 0);
  // The addresses are compared, so an unknown code must return the very entry of HOLDER_NONE and
  // not just an equal one.
  EXPECT_EQ(&G::getHolderProperties(G::HolderType(44)), &G::getHolderProperties(HOLDER_NONE));
  EXPECT_EQ(G::insertTypeAngle(G::InsertType(0xFFFFFFFF)), 0);
  EXPECT_THROW(makeParameters(INSERT_ISO_C, HOLDER_NONE, 'X').getHand(), std::bad_optional_access);
}

TEST(TurningCatalogue, InsertsFitTheirHolders) {
  // Tries the holder codes from 0 to 49 in ascending order, so the lists below are sorted and
  // complete for that range. Codes without a holder, such as 44, must not turn up in them.
  const auto fitting = [](G::Type type, std::uint32_t insert) {
    std::vector<std::uint32_t> holders;
    for (std::uint32_t holder = 0; holder < 50; ++holder) {
      if (G::doesSupportHolder(type, G::InsertType(insert), G::HolderType(holder))) {
        holders.push_back(holder);
      }
    }
    return holders;
  };
  using ::testing::ElementsAre;
  EXPECT_THAT(fitting(TOOL_TURNING_BORING, 12), ElementsAre(0, 31, 32, 33, 34, 35, 36, 37, 39, 42, 43));
  EXPECT_THAT(fitting(TOOL_TURNING_GENERAL, 0), ElementsAre(0, 1, 2, 6, 7, 10, 11, 12, 16, 22, 43));
  EXPECT_THAT(fitting(TOOL_TURNING_GENERAL, 4), ElementsAre(0, 1, 9, 11, 13, 15, 19, 43));
  EXPECT_THAT(fitting(TOOL_TURNING_GENERAL, 12), ElementsAre(0, 23, 24));
  EXPECT_THAT(fitting(TOOL_TURNING_GROOVING, 21), ElementsAre(0, 25, 26, 27));
  EXPECT_THAT(fitting(TOOL_TURNING_THREADING, 22), ElementsAre(0, 28, 29, 30));
  EXPECT_THAT(fitting(TOOL_TURNING_THREADING, 30), ElementsAre(0));
}

TEST(TurningParameters, TellHandsAndInclinations) {
  // Starts with the three hands and strikes out those for which the insert sits normally. What is
  // left are the hands with a mirrored insert, so an empty string means that there are none.
  const auto mirroredHands = [](G::InsertType insert, G::HolderType holder) {
    std::string hands = "LNR";
    std::erase_if(hands, [&](char hand) {
      return makeParameters(insert, holder, hand).getInsertHand() == P::INSERT_HAND_NORMAL;
    });
    return hands;
  };
  EXPECT_EQ(mirroredHands(INSERT_ISO_T, HOLDER_NONE), "");
  EXPECT_EQ(mirroredHands(INSERT_ISO_T, HOLDER_ISO_A), "NR");
  EXPECT_EQ(mirroredHands(INSERT_ISO_K, HOLDER_ISO_L), "L");
  EXPECT_EQ(mirroredHands(INSERT_ISO_C, HOLDER_ISO_L), "");
  EXPECT_EQ(mirroredHands(INSERT_ISO_C, HOLDER_ISO_B), "R");

  P p = makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_2);
  p.toolAngle = 60;
  // The results stay within one turn. They fit 360 - 60 = 300, 180 - 60 = 120 and 60 + 10 = 70,
  // and with the extra 300 the sum -(60 + 300) = -360 comes out as 0.
  EXPECT_EQ(p.getGroovingToolInclination(true, false, false, 0), 300);
  EXPECT_EQ(p.getGroovingToolInclination(false, false, false, 0), 120);
  EXPECT_EQ(p.getGroovingToolInclination(false, true, true, 10), 70);
  EXPECT_EQ(p.getGroovingToolInclination(true, false, false, 300), 0);
  EXPECT_FALSE(G::shouldConsiderLeftHanded(p, false, true));
  p.orientationAngle = 180;
  EXPECT_TRUE(G::shouldConsiderLeftHanded(p, true, true));
}

TEST(TurningParameters, GiveGroovingSizesAndTheRoundShank) {
  P p = makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_1);
  const G tool = makeTool(TOOL_TURNING_GROOVING, p);
  Vector2D size;
  tool.getGroovingRadiusAndWidth(size.x, size.y);
  EXPECT_EQ(size, Vector2D(0.8, 4));
  EXPECT_TRUE(tool.isValidTurningOrigin());

  // The tool was made from p earlier and keeps its own parameters. The changes from here on take
  // effect because p is passed to the call.
  p.shankCenterX = 10;
  EXPECT_EQ(tool.getGroovingRoundShankCenterHorizontalCoord(p), 10);
  EXPECT_EQ(p.getAdjustedInsertThickness(NCUnit::UNIT_INCHES), 4);
  p.roundShank = true;
  // With a round shank the thickness is a fixed 0.5 millimetres, converted to the unit asked for.
  // Without one, the line above gets the stored 4 back although it asks for inches.
  EXPECT_DOUBLE_EQ(p.getAdjustedInsertThickness(NCUnit::UNIT_INCHES), 0.5 / 25.4);
  // The origin mode moves on by one after each check, so the four values belong to four successive
  // modes and their order matters.
  for (const double expected : {8.0, 10.0, 9.2, 10.0}) {
    EXPECT_DOUBLE_EQ(tool.getGroovingRoundShankCenterHorizontalCoord(p), expected);
    ++p.turningOriginMode;
  }
}

TEST(TurningParameters, AnOriginIsValidWhenItIsFinite) {
  // General and boring tools are placed by the centre of their tip, the others by the point where the insert is held.
  for (const G::Type type :
       {TOOL_TURNING_GENERAL, TOOL_TURNING_BORING, TOOL_TURNING_GROOVING, TOOL_TURNING_THREADING}) {
    NCTool tool = makeTool(type, makeParameters(INSERT_ISO_C));
    P& p = tool.getTurningParameterization();
    Vector2D& origin = tool.toolOriginAtTipCenter() ? p.tipCenterPoint : p.attachPoint;
    Vector2D& other = tool.toolOriginAtTipCenter() ? p.attachPoint : p.tipCenterPoint;
    origin = {};
    // The point that is not used for this type stays NaN throughout, so the first check fails if
    // the validity test looks at the wrong one. The later two spoil x and then y of the point that
    // counts.
    other = Vector2D(Math::NOT_A_NUMBER, 0);
    EXPECT_TRUE(tool.isValidTurningOrigin()) << type;
    origin = {Math::INFINITE_VALUE, 0};
    EXPECT_FALSE(tool.isValidTurningOrigin()) << type;
    origin = {0, Math::NOT_A_NUMBER};
    EXPECT_FALSE(tool.isValidTurningOrigin()) << type;
  }
}

TEST(TurningInsert, EveryEdgeTouchesTheInscribedCircle) {
  for (const wchar_t letter : std::wstring(L"CDEHMOPSTVW?")) {
    P p = makeParameters(G::insertTypeFromChar(letter));
    p.diameter = 50;
    p.cornerRadius = 0;
    const ToolProfile outline = drawInsert(p);
    for (std::size_t i = 1; i < outline.size(); ++i) {
      // For an outline that runs counter-clockwise around the origin, the cross product of a point
      // on an edge with the edge's unit direction is the distance of the edge from the origin. For
      // an edge going up the line x = 25 it is 25 * 1 - y * 0 = 25, half the diameter of 50.
      const Vector2D edge = (outline[i].end - outline[i - 1].end).getNormalized();
      EXPECT_NEAR(Vector2D::cross(outline[i].end, edge), 25, 50e-6) << static_cast<char>(letter);
    }
    EXPECT_NEAR(Vector2D::getAngle(p.firstEdgePoint - p.tipPoint, p.secondEdgePoint - p.tipPoint),
                Math::toRadians(G::insertTypeAngle(p)), 1e-6);
  }
}

TEST(TurningInsert, RoundedOutlinesAreClosedAndSmooth) {
  for (const wchar_t letter : std::wstring(L"ABCDEHKLMOPSTVW?")) {
    SCOPED_TRACE(static_cast<char>(letter));
    P p = makeParameters(G::insertTypeFromChar(letter));
    const ToolProfile outline = drawInsert(p);
    EXPECT_EQ(outline.front().end, outline.back().end);
    EXPECT_GT(getArea(outline), 0);
    // Arcs are taken to run counter-clockwise, so the tangent is the left normal of the radius to
    // the point. A line's tangent is its direction from the previous end, so index 0, a bare
    // starting point, must not be passed.
    const auto tangent = [&](std::size_t i, const Vector2D& at) {
      return (outline[i].arc ? (at - outline[i].center).getLeftNormal() : outline[i].end - outline[i - 1].end)
          .getNormalized();
    };
    for (std::size_t i = 1; i < outline.size(); ++i) {
      // The two entities that meet at a point must have the same tangent there, or the outline has
      // a kink. After the last entity the index returns to 1 and skips the starting point: with 9
      // entries, 8 % 8 + 1 = 1.
      EXPECT_THAT(tangent(i, outline[i].end), IsNear(tangent(i % (outline.size() - 1) + 1, outline[i].end)));
    }
    // The centre of the corner circle lies on the bisector, and its radius is the side opposite
    // half the tip angle. For a tip of 90 degrees the distance is 0.8 / sin 45 = 1.131.
    EXPECT_NEAR(distance(p.tipCenterPoint, p.tipPoint), 0.8 / std::sin(Math::toRadians(G::insertTypeAngle(p) / 2)),
                1e-6);
  }
}

TEST(TurningInsert, DrawsGroovingInserts) {
  P p = makeParameters(INSERT_GROOVING_SQUARE);
  p.cornerRadius = 1;
  // The opposite edge leaves the outline and the tip centre on the right as they are, but moves
  // the reference tip to the left corner at (-2, 0).
  p.useOppositeEdge = true;
  EXPECT_THAT(drawInsert(p), IsProfile({lineTo(1.5, -5), lineTo(2, -1), ccwTo({1, 0}, {1, -1}), lineTo(-1, 0),
                                        ccwTo({-2, -1}, {-1, -1}), lineTo(-1.5, -5), lineTo(-1.5, -16),
                                        lineTo(1.5, -16), lineTo(1.5, -5)}));
  EXPECT_EQ(p.tipCenterPoint, Vector2D(1, -1));
  EXPECT_EQ(p.getReferenceTipPoint(), Vector2D(-2, 0));

  p = makeParameters(INSERT_GROOVING_V);
  // At an angle of 90 each edge falls away from the tip at 45 degrees, so 5 across is also 5 down.
  p.angle = 90;
  p.cornerRadius = 0;
  EXPECT_THAT(
      drawInsert(p),
      IsProfile(polyline({{5, -5}, {0, 0}, {-5, -5}, {-1.5, -6.75}, {-1.5, -16}, {1.5, -16}, {1.5, -6.75}, {5, -5}})));

  // A body that is wider than the groove counts as just as wide.
  p = makeParameters(INSERT_GROOVING_RADIUS_1);
  // With the body held to the groove width of 4, the outline is a half disc of radius 2, with area
  // 2 * pi, on a rectangle of 4 by 14.
  p.bodyWidth = 9;
  EXPECT_NEAR(getArea(drawInsert(p)), 2 * PI + 4 * 14, 1e-3);
}

TEST(TurningInsert, DrawsThreadingInserts) {
  P p = makeParameters(INSERT_THREADING_1);
  p.threadPitch = 2;
  p.threadTipType = G::THREAD_TIP_FLAT;
  p.threadTipWidth = 0.25;
  p.insertLength = 10;
  p.bodyWidth = 6;
  // Cuts the outline down to the first seven points, which take in the first tooth. The parameters
  // are captured by reference, so a later call draws with the changed insert type.
  const auto firstTooth = [&] {
    ToolProfile outline = drawInsert(p);
    outline.resize(7);
    return outline;
  };
  // The profile angle is 0, which counts as 60.
  EXPECT_THAT(
      firstTooth(),
      IsProfile(
          polyline(
              {{3, 0}, {3, 3.484456}, {-1.25, 3.484456}, {-2, 4.783494}, {-2.25, 4.783494}, {-3, 3.484456}, {-3, 0}}),
          1e-6));
  // The flat runs from x = -2 to -2.25, and the tip is its middle. A flank goes 0.75 sideways over
  // a height of 1.299, which is 30 degrees, so the two enclose the default 60.
  EXPECT_THAT(p.tipPoint, IsNear(Vector2D(-2.125, 4.783494), 1e-6));
  p.insertType = INSERT_THREADING_2;
  EXPECT_THAT(firstTooth(), IsProfile(polyline({{1.589209, 2.752591},
                                                {0.321582, 3.484456},
                                                {-1.428418, 3.484456},
                                                {-2.178418, 4.783494},
                                                {-2.428418, 4.783494},
                                                {-3.178418, 3.484456},
                                                {-3.178418, 0}}),
                                      1e-6));

  P older = makeParameters(INSERT_THREADING_2);
  const ToolProfile outline = drawInsert(older);
  // The radius is read after drawing, and the largest arc of the outline must have it too.
  EXPECT_NEAR(older.cornerRadius, 0.288675, 1e-6);
  EXPECT_EQ(std::ranges::count_if(outline, &ToolProfileEntity::arc), 3);
  EXPECT_NEAR(outline.getProfileRadiiRange().getMaximum(), older.cornerRadius, 1e-12);
  EXPECT_THAT(outline.getProfileExtent({0, 1}), IsNear(older.tipPoint));
}

TEST(TurningTool, DegenerateValuesGiveFiniteOutlines) {
  const NormalRun normalRun;
  // No insert can be built with these angles, and the outline must then be empty. NaN is among
  // them because it fails every ordered comparison and can slip past a range check written the
  // wrong way round.
  for (const double angle : {0.0, 180.0, -10.0, Math::NOT_A_NUMBER}) {
    for (const wchar_t* mode : {L"IC", L"CE"}) {
      P p = makeParameters(INSERT_CUSTOM);
      p.angle = angle;
      p.sizeSpecificationMode = mode;
      EXPECT_TRUE(drawInsert(p).empty());
    }
  }

  Random random;
  for (int i = 0; i < 5000; ++i) {
    // The random codes may name an insert or holder that does not exist or does not suit the tool
    // type, and x is not a hand. Drawing has to cope with such input without throwing.
    P p = makeParameters(G::InsertType(random.below(32)), G::HolderType(random.below(46)), "LNRx"[random.below(4)]);
    p.useOppositeEdge = random.chance(0.5);
    for (double* value : {&p.angle, &p.diameter, &p.cornerRadius, &p.insertLength, &p.bodyWidth, &p.headLength,
                          &p.grooveWidth, &p.pitch, &p.holderHeadLength, &p.headThickness, &p.holderWidth}) {
      *value = random.chance(0.3) ? 0 : *value;
    }
    const NCTool tool = draw(makeTool(G::Type(TOOL_TURNING_GENERAL + random.below(5)), p));
    // Opposite points that were never set are already left out by getDrawing, so whatever remains
    // must be finite. The assertion ends the test at the first bad tool, which it describes.
    for (const ToolProfileEntity& entity : getDrawing(tool)) {
      ASSERT_TRUE(entity.end.isFinite() && entity.center.isFinite()) << describe(tool);
    }
  }
}

TEST(TurningHolder, DrawsKnownOutlines) {
  struct Case {
    G::Type type;
    P p;
    ToolProfile outline;
  };
  const Case cases[] = {
      {TOOL_TURNING_GROOVING, makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_1),
       polyline({{-1.5, -1.5}, {-1.5, -100}, {18.5, -100}, {18.5, -47}, {1.5, -30}, {1.5, -1.5}, {-1.5, -1.5}})},
      {TOOL_TURNING_GROOVING, makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_2),
       polyline({{1.5, -1.5}, {15, -1.5}, {15, -100}, {35, -100}, {35, 1.5}, {1.5, 1.5}, {1.5, -1.5}})},
      {TOOL_TURNING_GROOVING, makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_3, 'L'),
       polyline({{-1.5, -1.5}, {-5, -1.5}, {-5, -100}, {-25, -100}, {-25, 1.5}, {-1.5, 1.5}, {-1.5, -1.5}})},
      {TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_S, HOLDER_ISO_D, 'N'),
       polyline({{0, 0}, {-10, -10}, {-10, -100}, {10, -100}, {10, -10}, {0, 0}})},
      {TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_R, HOLDER_ROUND_S, 'N'),
       polyline({{0, 0},
                 {-12.5, 0},
                 {-12.5, -30},
                 {-10, -32.5},
                 {-10, -100},
                 {10, -100},
                 {10, -32.5},
                 {12.5, -30},
                 {12.5, 0},
                 {0, 0}})},
      // The sharp tip is at (-0.8, 0.8), and the holder stays 0.25 behind the edges and the corner radius.
      {TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_S, HOLDER_ISO_G),
       polyline({{24.2, 0.55},
                 {-0.0096, 0.55},
                 {-0.55, 0.0096},
                 {-0.55, -29.2},
                 {4.2, -29.2},
                 {4.2, -99.2},
                 {24.2, -99.2},
                 {24.2, 0.55}})},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(draw(makeTool(c.type, c.p)).getTurningHolder(), IsProfile(c.outline, 1e-3)) << c.p.holderType;
  }
}

TEST(TurningHolder, PresentsTheInsertAtTheAngleOfItsStyle) {
  for (const NCTool& given : makeCatalogue()) {
    const NCTool tool = draw(given);
    const P& p = tool.getTurningParameterization();
    SCOPED_TRACE(describe(tool));
    ASSERT_FALSE(tool.getTurningHolder().empty());
    EXPECT_EQ(tool.getTurningHolder().front().end, tool.getTurningHolder().back().end);
    if (!tool.toolOriginAtTipCenter()) {
      continue;
    }
    EXPECT_THAT(p.tipCenterPoint, IsNear(Vector2D()));
    // The angles in the table are compared for right-hand tools. A custom holder has no style to
    // compare with, and a round insert has no edges.
    if (p.hand != 'R' || p.holderType == HOLDER_CUSTOM || p.insertType == INSERT_ISO_R) {
      continue;
    }
    const G::HolderProperties& style = G::getHolderProperties(p.holderType);
    if (style.sideAngleFixed) {
      // The remainder compares the angles modulo a full turn, so 355 and -5 count as equal. Styles
      // that do not fix the side angle are checked by the direction of the second edge instead.
      EXPECT_NEAR(std::remainder(tool.getPolygonalInsertSideAngle(p, false) - style.sideAngle, 360), 0, 1e-9);
    } else {
      EXPECT_NEAR(Math::toDegrees(Vector2D::getAngle({1, 0}, p.secondEdgePoint - p.tipPoint)), style.endAngle, 1e-9);
    }
    EXPECT_NEAR(tool.getTurningHolder().getProfileRegion().getLower().y, p.tipPoint.y - 100, 1e-9);
  }
}

TEST(TurningHolder, LeavesOutARoundShankAndRefusesImpossibleAngles) {
  P p = makeParameters(INSERT_ISO_C, HOLDER_BORING_5);
  p.roundShank = true;
  G tool = makeTool(TOOL_TURNING_BORING, p);
  tool.updateTurningCutterProfile(false, 0, false);
  // Only the head is drawn, so the outline ends 30 below the tip and not at 100 as with a square
  // shank. Where the round shank goes is kept in shankCenterX.
  EXPECT_NEAR(tool.getTurningHolder().getProfileRegion().getLower().y,
              tool.getTurningParameterization().tipPoint.y - 30, 1e-9);
  EXPECT_EQ(tool.getTurningParameterization().shankCenterX, 25);

  // No holder can be drawn with a relief angle of 90. The outline from the update before must be
  // dropped, not left standing.
  tool.getTurningParameterization().reliefAngle = 90;
  tool.updateTurningCutterProfile(false, 0, false);
  EXPECT_TRUE(tool.getTurningHolder().empty());
}

TEST(TurningTool, ALeftHandToolMirrorsTheRightHandOne) {
  for (NCTool left : makeCatalogue()) {
    if (left.getTurningParameterization().hand == 'L') {
      NCTool right = left;
      right.getTurningParameterization().hand = 'R';
      // The right-hand tool has to be drawn first, since mirroring acts on the outlines and points
      // that exist at that moment.
      right = draw(right);
      right.mirrorTurningProfilesX();
      EXPECT_THAT(getDrawing(draw(left)), IsProfile(getDrawing(right))) << describe(left);
    }
  }
}

TEST(TurningTool, DrawingCommutesWithUnitConversion) {
  for (NCTool tool : makeCatalogue()) {
    SCOPED_TRACE(describe(tool));
    NCTool drawnFirst = draw(tool);
    // Drawing a second time must change nothing. That matters because drawing writes into the
    // parameters it starts from.
    EXPECT_THAT(getDrawing(draw(drawnFirst)), IsProfile(getDrawing(drawnFirst)));
    drawnFirst.convertToUnit(NCUnit::UNIT_INCHES);
    tool.convertToUnit(NCUnit::UNIT_INCHES);
    tool = draw(tool);
    EXPECT_THAT(getDrawing(drawnFirst), IsProfile(getDrawing(tool)));
    // Three derived lengths that getDrawing does not contain. They are packed into a vector so
    // that one comparison with a tolerance covers them.
    const auto derived = [](const P& p) { return Vector3D(p.shankCenterX, p.holderProfileX, p.holderProfileY); };
    EXPECT_THAT(derived(drawnFirst.getTurningParameterization()), IsNear(derived(tool.getTurningParameterization())));
  }
}

TEST(TurningTool, OutlinesAndPointsMoveTogether) {
  P p = makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_2);
  p.useOppositeEdge = true;
  p.turningOriginMode = G::ORIGIN_TIP_TANGENT;
  NCTool tool = draw(makeTool(TOOL_TURNING_GROOVING, p));
  EXPECT_THAT(tool.getTurningOrigin(), IsNear(Vector2D(0, -2)));
  EXPECT_THAT(tool.getTurningParameterization().oppositeTipTangentPoint, IsNear(Vector2D(0, 2)));

  ToolProfile expected = getDrawing(tool);
  expected.offsetProfile({3, 4});
  // Mirroring in x and then in y is the same as a half turn, hence the added pi. The offset comes
  // first on both sides, because shifting and turning do not commute.
  expected.rotateProfile(0.7 + PI);
  tool.offset({3, 4});
  tool.rotate(0.7);
  tool.mirrorTurningProfilesX();
  tool.mirrorTurningProfilesY();
  EXPECT_THAT(getDrawing(tool), IsProfile(expected));
}

TEST(TurningTool, IsPlacedAboutItsOrigin) {
  P p = makeParameters(INSERT_ISO_C, HOLDER_ISO_L);
  p.turningOriginMode = G::ORIGIN_TIP_TANGENT;
  NCTool tool = draw(makeTool(TOOL_TURNING_GENERAL, p));
  EXPECT_THAT(tool.getTurningOrigin(), IsNear(Vector2D(-0.8, 0.8)));
  tool.rotate(PI / 2);
  // The tangent point depends on the directions of the axes, so it is worked out anew after the
  // turn. For a quarter turn the result is the same as turning the point, from (-0.8, 0.8) to
  // (-0.8, -0.8).
  tool.updateTipTangent();
  EXPECT_THAT(tool.getTurningOrigin(), IsNear(Vector2D(-0.8, -0.8)));

  Vector3D toCenter;
  tool.GetRotatedTurningOriginAboutInsertCenter(PI, toCenter);
  EXPECT_THAT(toCenter, IsNear(Vector3D(0.8, -0.8, 0)));

  tool.updateTurningCutterProfile(true, 0, true);
  // The tool now hangs from the end of its shank: the topmost corner of the holder is at the
  // origin, and the tip is 100 below it and 25 to the side.
  EXPECT_THAT(tool.getTurningHolder().getProfileExtent({0, 1}, Vector2D()), IsNear(Vector2D()));
  EXPECT_THAT(tool.getTurningParameterization().tipPoint, IsNear(Vector2D(25, -100)));
}

TEST(TurningTool, ComputedOffsetsAgreeWithTheDrawing) {
  // They are given with the shank running up, and drawn with it running down.
  for (const G::InsertType insert : {INSERT_ISO_C, INSERT_ISO_D, INSERT_ISO_T, INSERT_ISO_V, INSERT_ISO_W}) {
    const NCTool tool = draw(makeTool(TOOL_TURNING_GENERAL, makeParameters(insert, HOLDER_ISO_L)));
    const P& p = tool.getTurningParameterization();
    const auto mirrored = [](const Vector2D& v) { return Vector2D(v.x, -v.y); };
    EXPECT_THAT(G::calculateInsertCenterPoint(tool.getType(), p, 0, true, false),
                IsNear(mirrored(p.attachPoint), 1e-5));
    EXPECT_THAT(G::calculateTipTangentPoint(tool.getType(), p, 0, true, false), IsNear(mirrored(p.tipTangentPoint)));
    // With the fourth argument false, the x coordinate changes its sign as well, so both
    // coordinates are the negative of the drawn ones.
    EXPECT_THAT(G::calculateInsertCenterPoint(tool.getType(), p, 0, false, false), IsNear(-p.attachPoint, 1e-5));
  }
}

TEST(TurningToolTipTangent, IsWhereTheTangentsToTheTipMeet) {
  ToolProfile square = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  square.roundProfile(1);
  // Takes (x, y, 0) to (x, 7, y). The 3D calculation must give the flat result placed in the same
  // way, and the shift of 7 reveals a step that assumes a plane through the origin.
  const Transform3D intoXZ(Matrix3x3::getAxisRotation(Vector3D::X, PI / 2), {0, 7, 0});
  const auto place = [&](const Vector2D& v) { return intoXZ.transformPoint(Point3D(v.x, v.y, 0)); };
  const auto calculate3D = [&](const ToolProfile& outline, G::InsertType insert, double radius,
                               const Vector2D& center) {
    ToolProfile3D placed = ToolProfile3D::from2D(outline);
    placed.transformProfile(intoXZ);
    return TurningToolTipTangent::calculate3D(TOOL_TURNING_GENERAL, insert, P::INSERT_HAND_NORMAL, HOLDER_ISO_A, radius,
                                              place(center), placed, {}, intoXZ);
  };
  // For a corner circle of radius 1 about (9, 9), the tangents x = 10 and y = 10 meet at (10, 10),
  // where the sharp corner was before rounding.
  for (unsigned corner = 0; corner < 4; ++corner) {
    P p;
    p.tipCenterPoint = Region({1, 1}, {9, 9}).getCornerCCW(corner);
    const Vector2D expected = Region({0, 0}, {10, 10}).getCornerCCW(corner);
    EXPECT_THAT(TurningToolTipTangent::calculate(TOOL_TURNING_GENERAL, p, square), IsNear(expected));
    EXPECT_THAT(calculate3D(square, INSERT_ISO_S, 1, p.tipCenterPoint), IsNear(place(expected)));
  }
  EXPECT_THAT(calculate3D(square, INSERT_ISO_S, 1, {9, 6}), IsNear(place({10, 9})));
  // The outline is a single arc that starts and ends at (0, -5), a full circle of radius 5. Its
  // tangents x = 5 and y = 5 meet at (5, 5).
  EXPECT_THAT(calculate3D({lineTo(0, -5), ccwTo({0, -5}, {})}, INSERT_ISO_R, 5, {}), IsNear(place({5, 5})));

  // A corner that points along an axis has one tangent.
  const NCTool neutral = draw(makeTool(TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_D, HOLDER_ISO_N, 'N')));
  EXPECT_THAT(neutral.getTurningParameterization().tipTangentPoint, IsNear(Vector2D(0, 0.8)));
}

TEST(NCTool, SideAnglesFollowTheSpindleOrTheOrientation) {
  struct Case {
    G::Type type;
    P p;
    double upright;
    double flipped;
  };
  P internal = makeParameters(INSERT_THREADING_1);
  internal.internalThread = true;
  const Case cases[] = {
      {TOOL_TURNING_GROOVING, makeParameters(INSERT_GROOVING_SQUARE), 60, 120},
      {TOOL_TURNING_GROOVING, makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_2, 'L'), 150, 30},
      {TOOL_TURNING_THREADING, makeParameters(INSERT_THREADING_1), 60, 120},
      {TOOL_TURNING_THREADING, internal, -30, 30},
      {TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_K, HOLDER_ISO_L, 'L'), -25, 35},
      {TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_C, HOLDER_ISO_L), -5, 85},
  };
  const Transform3D halfTurn(Matrix3x3::getAxisRotation(Vector3D::Z, PI));
  for (const Case& c : cases) {
    NCTool tool = draw(makeTool(c.type, c.p));
    // The angles are set in a copy that is passed along, so the drawn tool keeps its own
    // parameters.
    P p = tool.getTurningParameterization();
    p.toolAngle = 30;
    EXPECT_NEAR(tool.getInsertSideAngle(halfTurn, p, false).getDegrees(), c.upright, 1e-9);
    tool.setSpindleDirection(false);
    EXPECT_NEAR(tool.getInsertSideAngle(halfTurn, p, false).getDegrees(), c.flipped, 1e-9);
    // With the last argument true, the orientation angle decides and the spindle direction, still
    // reversed here, is ignored. At 180 degrees the flipped angle applies, and 90 is neither of
    // the two positions and is refused.
    EXPECT_NEAR(tool.getInsertSideAngle(halfTurn, p, true).getDegrees(), c.upright, 1e-9);
    p.orientationAngle = 180;
    EXPECT_NEAR(tool.getInsertSideAngle(halfTurn, p, true).getDegrees(), c.flipped, 1e-9);
    p.orientationAngle = 90;
    EXPECT_THROW(tool.getInsertSideAngle(halfTurn, p, true), NotSupportedException);
  }
}

TEST(NCTool, TheInsertOffsetLeadsToTheTurningOrigin) {
  P p = makeParameters(INSERT_GROOVING_SQUARE, HOLDER_GROOVING_2);
  p.attachPoint = {1, 1};
  NCTool tool = makeTool(TOOL_TURNING_GROOVING, p);
  tool.setTurningOrigin({3, 4});
  // The offset leads from the attach point to the origin: (3, 4) - (1, 1) = (2, 3). The attach
  // point comes from the parameters passed in and the origin from the tool. Reversing the spindle
  // changes the sign of y.
  EXPECT_EQ(tool.calculateInsertOffsetForTransform({}, p, false), Vector3D(2, 3, 0));
  tool.setSpindleDirection(false);
  EXPECT_EQ(tool.calculateInsertOffsetForTransform({}, p, false), Vector3D(2, -3, 0));

  // The spindle stays reversed from the step above, so both threading results are for that
  // direction.
  tool.setType(TOOL_TURNING_THREADING);
  p.insertType = INSERT_THREADING_1;
  EXPECT_EQ(tool.calculateInsertOffsetForTransform({}, p, false), Vector3D(-4.5, 4, 2));
  EXPECT_EQ(tool.calculateInsertOffsetForTransform(Transform3D(Vector3D(-30, 0, -100)), p, true), Vector3D(4.5, -4, 0));
}

}  // namespace
}  // namespace Tarn::Testing
