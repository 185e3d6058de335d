#include <tarn/nc/io/XMLNCWriter.h>
#include <tarn/nc/table/NCTable.h>
#include <tarn/nc/toolpath/ToolpathToNCStreamBinder.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamFeedOptimization.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamOptimizationFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamRadiusCompensationParams.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamTransformationFilter.h>
#include <tarn/nc/toolpath/filters/ToolpathStreamValidator.h>
#include <tarn/nc/validation/NCValidateStream.h>

#include <sstream>

#include "Kernel.h"

namespace Tarn::Testing {
namespace {

/// Half a circle about the origin in a hundred steps, then two sides of a square.
void writeContour(KernelOutputInterface& out) {
  out.writeHeader();
  out.writeToolpathOpen();
  out.writeLine({20, 0, 5}, NCStream::MOVEMENT_RAPID);
  out.writeLine({20, 0, -1}, NCStream::MOVEMENT_PLUNGE);
  out.writeLine({10, 0, -1}, NCStream::MOVEMENT_LEAD_IN);
  for (int i = 1; i <= 100; ++i) {
    out.writeLine(Vector3D::getFromVector(Vector2D::getPolar(10, Math::PI * i / 100), -1), NCStream::MOVEMENT_CUTTING);
  }
  out.writeLine({-10, -20, -1}, NCStream::MOVEMENT_CUTTING);
  out.writeLine({10, -20, -1}, NCStream::MOVEMENT_CUTTING);
  out.writeLine({10, -25, -1}, NCStream::MOVEMENT_LEAD_OUT);
  out.writeLine({10, -25, 5}, NCStream::MOVEMENT_RAPID);
  out.writeToolpathClose();
  out.writeEnd();
}

TEST(WholeRoad, KernelBytesBecomeAFittedSlowedAndCheckedXMLProgram) {
  NCTable table;
  NCValidateStream programCheck;
  programCheck.setNCStream(&table);
  programCheck.setUseLog(true);
  programCheck.setMaximumSpiralRadiiAllowance(1e-6);

  ToolpathToNCStreamBinder binder(&programCheck);
  binder.setFeedsAndSpeeds({.leadInFeedrate = 500,
                            .leadOutFeedrate = 600,
                            .reducedFeedrate = 250,
                            .cuttingFeedrate = 1000,
                            .plungeFeedrate = 100});
  ToolpathStreamValidator toolpathCheck(&binder);
  ToolpathStreamRadiusCompensationParams compensation(&toolpathCheck);
  ToolpathStreamFeedOptimization slowing(&compensation);
  slowing.setResolution(0.01);
  slowing.setMaximumAngularChange(0.5);
  slowing.setSlowdownDistance(4);
  ToolpathStreamOptimizationFilter fitting(&slowing);
  fitting.setMaximumError(0.01);
  ToolpathStreamTransformationFilter placing(&fitting, Matrix4x4(Vector3D(100, 200, 0)), {}, false, false);
  Host host;
  host.session.setStream(&placing);

  NCTool tool;
  tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
  tool.setCutterDiameter(6);
  tool.setBodyLength(30);
  ASSERT_TRUE(programCheck.onOpen() && programCheck.onContext({}) && programCheck.onTool(tool));
  ASSERT_TRUE(host.read(written(writeContour)) && programCheck.onClose());
  EXPECT_FALSE(toolpathCheck.hasError() || toolpathCheck.hasWarning());
  EXPECT_EQ(programCheck.getLog(), L"");

  MemoryOutputStream xml;
  XMLNCWriter writer(&xml, true);
  ASSERT_TRUE(table.exportTo(&writer, nullptr));
  std::istringstream lines(xml.getBytes());
  std::string moves;
  for (std::string line; std::getline(lines, line);) {
    moves += line.find(" to=") != std::string::npos ? line + '\n' : "";
  }
  EXPECT_EQ(moves, R"(<rapid to='120 200 5'/>
<linear to='120 200 -1' feed='100'/>
<linear to='110 200 -1' feed='500'/>
<arc-ccw to='90 200 -1' center='100 200 -1' feed='1000' start='yes' compensation='left'/>
<linear to='90 184 -1' feed='1000'/>
<linear to='90 180 -1' feed='250'/>
<linear to='110 180 -1' feed='1000' end='yes'/>
<linear to='110 175 -1' feed='600'/>
<rapid to='110 175 5' compensation='off'/>
)");
}

}  // namespace
}  // namespace Tarn::Testing
