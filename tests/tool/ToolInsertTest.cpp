/*
 * Exercises the translation between insert names and tool dimensions in both directions, along
 * with the catalogue tables behind it. Several tests go through parsed, which reads a name into a
 * turning tool and hands the tool back, so that its dimensions or its regenerated name can be
 * compared. Hand-picked names pin down single codes, a walk over the tables covers their
 * combinations, and random text probes the parser's limits.
 */
#include <tarn/nc/tool/turning/ToolInsert.h>

#include <random>
#include <thread>

#include <gmock/gmock.h>

namespace Tarn::Testing {
namespace {

using P = ToolGeometry::TurningParameterization;

// The type and unit go in before parsing because the same digits mean different sizes in
// millimetres and inches. A refused name still returns the tool, with whatever was read before the
// refusal.
NCTool parsed(const std::wstring& name, bool metric, bool expected = true) {
  NCTool tool;
  tool.setType(ToolGeometry::TOOL_TURNING_GENERAL);
  tool.setUnit(metric ? NCUnit::UNIT_MILLIMETERS : NCUnit::UNIT_INCHES);
  EXPECT_EQ(ToolInsert::parseName(tool, name), expected);
  return tool;
}

TEST(ToolInsertThreads, TheFirstUseMayComeFromSeveralAtOnce) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back(
        [] { EXPECT_EQ(ToolInsert::getClosestSize(12.7, 0.001, ToolGeometry::INSERT_ISO_C, true).size, 12.89591782); });
  }
  // Destroying a jthread joins it, so the tables are inspected only after the four lookups have
  // finished.
  threads.clear();
  EXPECT_EQ(ToolInsert::insertSizes.size(), 248u);
  EXPECT_EQ(ToolInsert::crossSections.at(4).label.getText(), L"Type G");
}

TEST(ToolInsert, ReadsNamesFromMakersCatalogues) {
  struct Case {
    const wchar_t* name;
    bool metric;
    std::vector<double> reliefCircleThicknessRadius;
    /// What `getName` gives back, if it differs from the name.
    const wchar_t* catalogueName = nullptr;
  };
  // Inch digits count eighths, sixteenths and sixty-fourths: 432 is 4/8 = 0.5, 3/16 = 0.1875 and
  // 2/64 = 0.03125. Metric size codes are read together with the shape: 12 on a C insert is a
  // circle of 12.7, yet 16 on a V insert is only 9.525.
  const Case cases[] = {
      {L"CNMG120408", true, {0, 12.7, 4.7625, 0.8}},
      {L"CNMG432", false, {0, 0.5, 0.1875, 0.03125}},
      {L"CCMT09T304", true, {7, 9.525, 3.96875, 0.4}},
      {L"CCMT32.51", false, {7, 0.375, 0.15625, 0.015625}},
      {L"VBMT160404", true, {5, 9.525, 4.7625, 0.4}},
      {L"TCMT21.5.5", false, {7, 0.25, 0.09375, 0.008}},
      {L"RCMT1003M0", true, {7, 10, 3.175, 0}},
      {L"WNMG080412-PM", true, {0, 12.7, 4.7625, 1.2}, L"WNMG080412"},
      // Inch codes that begin with one another, before a chip breaker: thickness 2.5 and 1.5, radius 1.
      {L"CCMT32.51-MF", false, {7, 0.375, 0.15625, 0.015625}, L"CCMT32.51"},
      {L"DCMT21.51-UF", false, {7, 0.25, 0.09375, 0.015625}, L"DCMT21.51"},
      {L"TCMT32.51MF", false, {7, 0.375, 0.15625, 0.015625}, L"TCMT32.51"},
      {L"TCMT21.5.5-PF", false, {7, 0.25, 0.09375, 0.008}, L"TCMT21.5.5"},
  };
  for (const Case& c : cases) {
    const NCTool tool = parsed(c.name, c.metric);
    const auto insert = tool.getTurningParameterization();
    EXPECT_THAT((std::vector{insert.reliefAngle, insert.diameter, insert.thickness, insert.cornerRadius}),
                testing::Pointwise(testing::DoubleNear(1e-9), c.reliefCircleThicknessRadius))
        << c.name;
    // The name given back is the catalogue name without its chip breaker.
    EXPECT_EQ(ToolInsert::getName(tool), c.catalogueName ? c.catalogueName : c.name);
  }
}

TEST(ToolInsert, ANameWhoseCodesCannotBeReadIsRefused) {
  const struct {
    const wchar_t* name;
    bool metric;
    bool read;
  } cases[] = {
      {L"CNMG", true, true},
      {L"CNMG120408", true, true},
      {L"CNMG120408-MF", true, true},
      {L"CNMG432", false, true},
      {L"CNMG432-MF", false, true},
      {L"CNMG99ZZ77", true, false},
      {L"CNMG99ZZ77", false, false},
      {L"CNMG1204", true, false},
      {L"CNMG12ZZ08", true, false},
      {L"CNMG-120408", true, false},
      {L"CNMG4", false, false},
      {L"CNMG 120408", true, false},
      // Codes that run on into a digit or a point, whichever way they are split.
      {L"CCMT32.512", false, false},
      {L"CCMT32.51.", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + (c.metric ? " mm" : " in"));
    parsed(c.name, c.metric, c.read);
  }
  // Nothing is read from codes that mean nothing, and the letters before them are read all the same.
  const P unread = parsed(L"CNMG99ZZ77", true, false).getTurningParameterization();
  EXPECT_EQ(unread.insertType, ToolGeometry::INSERT_ISO_C);
  EXPECT_EQ(std::tuple(unread.diameter, unread.thickness, unread.cornerRadius),
            std::tuple(P().diameter, P().thickness, P().cornerRadius));
}

TEST(ToolInsert, ParsingUndoesNamingForTheWholeCatalogue) {
  ToolInsert::init();
  int names = 0;
  for (const auto& size : ToolInsert::insertSizes) {
    // The entry coded ? cannot be parsed back, so it gets no shapes. Inch sizes are tried with C
    // and R alone, while metric sizes bring their own list of shapes.
    const std::wstring_view shapes = size.code == L"?" ? L"" : size.metric ? size.shapes : L"CR";
    for (const wchar_t shape : shapes) {
      for (const auto& thickness : ToolInsert::thicknesses) {
        for (const auto& radius : ToolInsert::cornerRadiuses) {
          const std::wstring_view thicknessCode = size.metric ? thickness.metricCode : thickness.inchCode;
          // An empty code means the entry has no name in this unit. Round inserts pair only with
          // the zero radius, other shapes only with a nonzero one.
          if (thicknessCode.empty() || (shape == 'R') != (radius.inches == 0)) {
            continue;
          }
          ++names;
          const std::wstring name = (shape + std::wstring(L"PMG"))
                                        .append(size.code)
                                        .append(thicknessCode)
                                        .append(size.metric ? radius.metricCode : radius.inchCode);
          ASSERT_EQ(ToolInsert::getName(parsed(name, size.metric)), name);
        }
      }
    }
  }
  // Guards against the filters above skipping so much that the loops pass without testing
  // anything.
  EXPECT_GT(names, 30000);
}

TEST(ToolInsert, ValuesOutsideTheCatalogueHaveNoCode) {
  // The text is refused for want of further codes, but D and P are kept, and the name shows
  // question marks for what has no code.
  NCTool tool = parsed(L"DP", true, false);
  EXPECT_EQ(ToolInsert::getName(tool), L"DPM????");
  tool.getTurningParameterization().reliefAngle = 1;
  EXPECT_EQ(ToolInsert::getName(tool)[1], L'?');
  EXPECT_EQ(ToolInsert::getReliefAngleChar(1), L"O");
  EXPECT_EQ(ToolInsert::getName(parsed(L"#NMG", true)), L"Custom");
  tool.setType(ToolGeometry::TOOL_TURNING_GROOVING);
  EXPECT_EQ(ToolInsert::getName(tool), L"");

  // 0.28125 lies 0.03125 from both 4/16 and 5/16, and the thicker one is the answer. A tolerance
  // of zero leaves 0.25, which is 4/16, without a match.
  EXPECT_EQ(ToolInsert::getClosestThickness(0.28125, 0.2, false).inchCode, L"5");
  EXPECT_EQ(ToolInsert::getClosestThickness(0.25, 0, false).inches, ToolInsert::CUSTOM_SIZE);
  EXPECT_EQ(ToolInsert::getClosestCornerRadius(0, 0.1, ToolGeometry::INSERT_ISO_C, true).metricCode, L"?");
}

TEST(ToolInsert, AnyTextParsesToFiniteValuesOrIsRefused) {
  // The fixed seed makes a failing name reproducible.
  std::mt19937 random(41);
  const std::wstring letters = L"ABCDEHKLMNOPRSTVWGX0123456789.-?# ";
  for (int i = 0; i < 20000; ++i) {
    std::wstring name;
    for (std::size_t n = random() % 14; n > 0; --n) {
      name += letters[random() % letters.size()];
    }
    NCTool tool;
    tool.setType(ToolGeometry::TOOL_TURNING_GENERAL);
    tool.setUnit(i % 2 ? NCUnit::UNIT_MILLIMETERS : NCUnit::UNIT_INCHES);
    if (ToolInsert::parseName(tool, name)) {
      const auto& p = tool.getTurningParameterization();
      for (const double value : {p.diameter, p.thickness, p.cornerRadius, p.reliefAngle}) {
        ASSERT_TRUE(std::isfinite(value) && value >= 0) << testing::PrintToString(name) << ' ' << value;
      }
    }
    // Naming must also cope with a tool whose text was refused, so the call stands outside the
    // condition.
    ToolInsert::getName(tool);
  }
}

}  // namespace
}  // namespace Tarn::Testing
