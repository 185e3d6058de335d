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
#include "support/NCRecorder.h"
#include "support/PathDistance.h"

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

/// The toolpath road from a kernel's bytes to a checked NC program: placed, fitted with arcs, slowed at corners, given
/// compensation parameters, checked, bound to NC and checked again, for a flat end mill of diameter 6.
struct Road {
  Road(NCStream& program, const FeedsAndSpeeds& feeds, double slowdownDistance, const Matrix4x4& placement)
      : placing(&fitting, placement, {}, false, false) {
    programCheck.setNCStream(&program);
    programCheck.setUseLog(true);
    binder.setFeedsAndSpeeds(feeds);
    slowing.setResolution(0.01);
    slowing.setMaximumAngularChange(0.5);
    slowing.setSlowdownDistance(slowdownDistance);
    fitting.setMaximumError(0.01);
    host.session.setStream(&placing);
  }

  /// Whether the program opened, took the bytes and closed.
  bool carry(const std::string& bytes) {
    NCTool tool;
    tool.setType(ToolGeometry::TOOL_FLAT_END_MILL);
    tool.setCutterDiameter(6);
    tool.setBodyLength(30);
    return programCheck.onOpen() && programCheck.onContext({}) && programCheck.onTool(tool) && host.read(bytes) &&
           programCheck.onClose();
  }

  NCValidateStream programCheck;
  ToolpathToNCStreamBinder binder{&programCheck};
  ToolpathStreamValidator toolpathCheck{&binder};
  ToolpathStreamRadiusCompensationParams compensation{&toolpathCheck};
  ToolpathStreamFeedOptimization slowing{&compensation};
  ToolpathStreamOptimizationFilter fitting{&slowing};
  ToolpathStreamTransformationFilter placing;
  Host host;
};

TEST(WholeRoad, KernelBytesBecomeAFittedSlowedAndCheckedXMLProgram) {
  NCTable table;
  Road road(table,
            {.leadInFeedrate = 500,
             .leadOutFeedrate = 600,
             .reducedFeedrate = 250,
             .cuttingFeedrate = 1000,
             .plungeFeedrate = 100},
            4, Matrix4x4(Vector3D(100, 200, 0)));
  road.programCheck.setMaximumSpiralRadiiAllowance(1e-6);
  ASSERT_TRUE(road.carry(written(writeContour)));
  EXPECT_FALSE(road.toolpathCheck.hasError() || road.toolpathCheck.hasWarning());
  EXPECT_EQ(road.programCheck.getLog(), L"");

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

/// Contours of short and long lines and of arcs either way round, with breaks, groups and feeds of the kernel's own.
void writeRandomJob(Random& random, KernelOutputInterface& out) {
  out.writeHeader();
  out.writeToolpathOpen();
  Vector3D position(random.real(-20, 20), random.real(-20, 20), 5);
  out.writeLine(position, NCStream::MOVEMENT_RAPID);
  const bool fiveAxis = random.chance(0.3);
  bool inGroup = false;
  for (int i = 0; i < 300; ++i) {
    const auto movement = NCStream::Movement(std::array{1, 2, 2, 2, 3, 4, 10, 14}[random.below(8)]);
    if (random.chance(0.05)) {
      out.writeParameter(random.chance(0.5) ? L"customFeedrate" : L"adaptiveFeedrate", L"321");
    }
    if (random.chance(0.02)) {
      out.writeToolpathBreak();
    }
    if (!inGroup && random.chance(0.02)) {
      out.writeGroupBegin(L"marker");
      inGroup = true;
    }
    if (random.chance(0.3)) {
      const Vector3D center = position + Vector3D(random.real(-3, 3), random.real(-3, 3), 0);
      position = center + Matrix3x3::getAxisRotation(Vector3D::Z, random.real(-6, 6)) * (position - center);
      out.writeArc(center, position, random.chance(0.5) ? Vector3D::Z : -Vector3D::Z, movement);
    } else {
      position += random.position(random.chance(0.5) ? 0.05 : 3);
      if (fiveAxis) {
        out.writeLine(position, (Vector3D::Z + random.position(0.3)).getNormalized(), movement);
      } else {
        out.writeLine(position, movement);
      }
    }
    if (inGroup && random.chance(0.2)) {
      out.writeGroupEnd();
      inGroup = false;
    }
  }
  if (inGroup) {
    out.writeGroupEnd();
  }
  out.writeToolpathClose();
  out.writeEnd();
}

/// The track of a run of moves that starts with a rapid.
template <typename Move>
SampledPath getTrack(const std::vector<Move>& moves, const Matrix4x4& placement = {}) {
  SampledPath track(0.001);
  track.jumpTo(placement * moves.at(0).end);
  for (const Move& move : moves) {
    Move placed = move;
    placed.end = placement * move.end;
    placed.center = placement * move.center;
    placed.normal = placement.rotate(move.normal);
    if (move.isCircular()) {
      track.follow(placed.getHelix(track.getPosition()));
    } else {
      track.lineTo(placed.end);
    }
  }
  return track;
}

TEST(WholeRoad, RandomKernelJobsArriveWholeAndWithoutAFinding) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    const std::string bytes = written([&](KernelOutputInterface& out) { writeRandomJob(random, out); });

    NCRecorder program;
    const Matrix4x4 placement(random.rotation(), Vector3D(100, 200, 0));
    Road road(program, {.leadInFeedrate = 500, .reducedFeedrate = 250, .cuttingFeedrate = 1000}, random.real(0, 6),
              placement);
    ASSERT_TRUE(road.carry(bytes));
    EXPECT_FALSE(road.toolpathCheck.hasError() || road.toolpathCheck.hasWarning());
    EXPECT_EQ(road.programCheck.getLog(), L"");

    Host plain;
    ASSERT_TRUE(plain.read(bytes));
    EXPECT_LT(
        SampledPath::getDistanceBothWays(getTrack(plain.session.log.moves(), placement), getTrack(program.moves())),
        0.03);
  }
}

}  // namespace
}  // namespace Tarn::Testing
