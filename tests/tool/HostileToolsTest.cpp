// Tools with the values that a file or a host may hand over: zero, negative, not a number, huge or tiny sizes, odd
// pitches, angles and tip values, and types that no reader knows. Each is outlined, measured and rendered with
// contract checks on; none may fire, and what comes out is finite.

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/component/TurningTool.h>
#include <tarn/utils/diagnostics/Exception.h>

#include "Segments.h"
#include "Sketches.h"
#include "TurningTools.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

/// Follows a walk and notes the first step that is not finite or not positive.
struct SoundnessSketch : IToolSketch {
  double z = 0;
  double radius = 0;
  // Holds the first fault and no later one, since step and arc write it while it is still empty.
  std::string fault;
  std::size_t steps = 0;

  double getZ() const override { return z; }
  double getRadius() const override { return radius; }
  void setSegment(ToolGeometry::ToolSegment) override {}
  bool horizontalTo(double r) override { return step(r, 0, r); }
  bool verticalTo(double dz) override { return step(radius, dz, dz); }
  // A NaN radius comes out of std::min as NaN and fails the test in step; a NaN dz is lost in it,
  // but then z + dz isn't finite.
  bool linearTo(double r, double dz) override { return step(r, dz, std::min(r, dz)); }
  bool circularTo(double r, double sweep, double start) override { return arc(r, sweep, start, 1); }
  bool circularCWTo(double r, double sweep, double start) override { return arc(r, sweep, start, -1); }

 private:
  // Bounds a walk whose steps hardly advance. From the millionth step on, step returns false to
  // tell the walk to stop, and this isn't noted as a fault.
  static constexpr std::size_t STEP_BUDGET = 1'000'000;

  // least is the value that may not be negative: the radius for a horizontal step, the rise for a
  // vertical one, the smaller of the two for a line and the arc's own radius for an arc. So an
  // outline made of straight steps must never go back down.
  bool step(double toRadius, double dz, double least) {
    // Written as a negated >= because NaN fails each comparison; least < 0 would let it pass.
    if (fault.empty() && !(least >= 0 && std::isfinite(toRadius) && std::isfinite(z + dz))) {
      fault =
          "step to " + std::to_string(toRadius) + " rising " + std::to_string(dz) + " at step " + std::to_string(steps);
    }
    radius = toRadius;
    z += dz;
    return ++steps < STEP_BUDGET;
  }

  bool arc(double r, double sweep, double start, double sense) {
    if (fault.empty() && !(sweep >= 0 && sweep <= Math::PI && std::isfinite(start))) {
      fault = "arc sweep " + std::to_string(sweep) + " from " + std::to_string(start);
    }
    // The spoke runs from the centre to the current point, so taking it off gives the centre, and
    // adding it back turned gives the end. At radius 0 and z 0, with r 5, start -pi/2, a sweep of
    // pi/2 and a sense of 1, the spoke is (0, -5), the centre (0, 5) and the end (5, 5). A sense
    // of -1 turns clockwise.
    const Vector2D spoke = Vector2D::getPolar(r, start);
    const Vector2D end = Vector2D(radius, z) - spoke + spoke.getRotation(sense * sweep);
    return step(end.x, end.y - z, r);
  }
};

using Setter = void (ToolGeometry::*)(double);

const Setter SIZES[] = {
    &G::setCutterDiameter,     &G::setMaximumCutterDiameter,
    &G::setTipDiameter,        &G::setCornerRadius,
    &G::setTaperAngle,         &G::setTipLength2,
    &G::setTaperAngle2,        &G::setFluteLength,
    &G::setShoulderLength,     &G::setShoulderDiameter,
    &G::setBodyLength,         &G::setChamferWidth,
    &G::setThreadProfileAngle, &G::setThreadPitch,
    &G::setThreadTipRadius,    &G::setThreadTipWidth,
    &G::setUpperRadius,        &G::setProfileRadius,
    &G::setLowerRadius,        &G::setAxialDistance,
    &G::setBeadWidth,          &G::setLayerThickness,
    &G::setStandoffDistance,   &G::setShaftDiameter,
    &G::setJetDiameter,        &G::setJetDistance,
};

// 1e300 squared overflows to infinity and 1e-300 squared underflows to 0. Taken as degrees,
// 89.99999 has a tangent of about 5.7 million. NaN passes guards written as value < 0, since it
// fails each comparison.
const double HOSTILE[] = {0, -1, -1e300, 1e300, 1e-300, 1e-9, 3, 30, 89.99999, 180, 360, 1e6, Math::NOT_A_NUMBER};

std::vector<ToolGeometry> makeHostileTools() {
  std::vector<ToolGeometry> tools;
  std::vector<ToolGeometry> bases = makeAllSketchTools();
  for (const G::Type unknown :
       {TOOL_STATION_ONLY, G::Type(TOOL_STATION_ONLY + 1), G::Type(1000), G::Type(UINT32_MAX)}) {
    bases.push_back(makeSketchTool(unknown));
  }
  for (const ToolGeometry& base : bases) {
    for (const Setter set : SIZES) {
      for (const double value : HOSTILE) {
        // A fresh copy for each value, so one tool differs from its base in one size. With 26
        // setters and 13 values, plus 4 tooth counts and 2 tip types, a base yields 344 tools.
        tools.push_back(base);
        (tools.back().*set)(value);
      }
    }
    for (const std::uint32_t teeth : {0U, 1U, 100000000U, UINT32_MAX}) {
      tools.push_back(base);
      tools.back().setNumberOfTeeth(teeth);
    }
    for (const auto tip : {G::ThreadTipType(3), G::ThreadTipType(UINT32_MAX)}) {
      tools.push_back(base);
      tools.back().setThreadTipType(tip);
    }
  }
  return tools;
}

std::string describeSizes(const ToolGeometry& tool) {
  std::ostringstream out;
  // 17 significant digits are enough to read a double back exactly, so the sizes in a failure
  // message can be copied into a test as they were.
  out.precision(17);
  out << "type " << tool.getType() << " D " << tool.getCutterDiameter() << " Dmax " << tool.getMaximumCutterDiameter()
      << " tip " << tool.getTipDiameter() << " r " << tool.getCornerRadius() << " taper " << tool.getTaperAngle()
      << " taper2 " << tool.getTaperAngle2() << " L2 " << tool.getTipLength2() << " flute " << tool.getFluteLength()
      << " shoulder " << tool.getShoulderLength() << " ds " << tool.getShoulderDiameter() << " body "
      << tool.getBodyLength() << " upper " << tool.getUpperRadius() << " profile " << tool.getProfileRadius()
      << " lower " << tool.getLowerRadius() << " axial " << tool.getAxialDistance() << " pitch "
      << tool.getThreadPitch() << " angle " << tool.getThreadProfileAngle() << " tip type " << tool.getThreadTipType()
      << " teeth " << tool.getNumberOfTeeth();
  return out.str();
}

/// A turning tool may be refused with one of the library's own exceptions, but with no other.
void attempt(const std::function<void()>& action) {
  // Anything that is neither kind goes past both handlers to the test framework. The library's
  // Exception has to be caught first: if it derives from std::exception, the second handler would
  // take it and fail the test.
  try {
    action();
  } catch (const Exception&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

/// Every report is noted, with its place, against the tool that raised it.
std::vector<std::string>* heard = nullptr;

void note(const char* text, const char* file, int line) {
  heard->push_back(std::string(file) + ':' + std::to_string(line) + ' ' + text);
}

// Swaps in note() for the length of a test and puts the earlier handler back. Use one at a time:
// when a second one ends, heard is null while note() is still installed for the first.
class ContractsHeard {
 public:
  ContractsHeard() : m_before(_debug::setTestHandler(note)) { heard = &m_reports; }
  ~ContractsHeard() {
    // The handler goes back before heard is cleared, so a report can't reach note() with a null
    // list.
    _debug::setTestHandler(m_before);
    heard = nullptr;
  }
  // Hands the list over and leaves it empty, so the next tool answers for its own reports alone.
  std::vector<std::string> take() { return std::exchange(m_reports, {}); }

 private:
  std::vector<std::string> m_reports;
  _debug::ReportHandler m_before;
};

TEST(HostileTools, OutlineAndMeasureWithoutAContractCheckAndStayFinite) {
  ContractsHeard contracts;
  for (const ToolGeometry& original : makeHostileTools()) {
    for (const bool normalized : {false, true}) {
      ToolGeometry tool = original;
      if (normalized) {
        tool.normalize();
      }
      const std::string trace = describeSizes(tool) + (normalized ? " normalised" : "");
      for (const G::ToolSegment last : {G::TOOL_FLUTE, G::TOOL_SHOULDER, G::TOOL_HOLDER}) {
        for (const unsigned flags : {0U, unsigned(ToolSketching::SKETCH_NO_CLOSE)}) {
          SoundnessSketch sketch;
          ToolSketching::sketchTool(sketch, tool, flags, last);
          ASSERT_EQ(sketch.fault, "") << trace << " up to " << last;
        }
      }
      // Infinity is let through for these radii, NaN isn't; the maximum radii below have to be
      // finite.
      const double zs[] = {0, 1, 25, 1e9};
      for (const double z : zs) {
        ASSERT_FALSE(std::isnan(tool.getZRadius(z))) << trace << " at " << z;
        ASSERT_FALSE(std::isnan(tool.getShadowZRadius(z))) << trace << " at " << z;
      }
      ASSERT_FALSE(std::isnan(tool.getShoulderRadius()) || std::isnan(tool.getShadowShoulderRadius())) << trace;
      for (const G::ToolSegment segment : {G::TOOL_FLUTE, G::TOOL_SHOULDER, G::TOOL_SHAFT, G::TOOL_HOLDER}) {
        // Measured on the outline, which is finite.
        ASSERT_TRUE(std::isfinite(tool.getMaximumRadius(segment))) << trace << " up to " << segment;
      }
      const BoundingBox3D box = tool.getBoundingBox(G::TOOL_HOLDER);
      ASSERT_FALSE(box.getLower().isNaN() || box.getUpper().isNaN()) << trace;
      ASSERT_THAT(contracts.take(), ::testing::IsEmpty()) << trace;
    }
  }
}

// The place of a field in this list is the number that the NaN test prints, so field 6 is
// bodyWidth.
const std::vector<double P::*> TURNING_SIZES = {&P::angle,
                                                &P::diameter,
                                                &P::cornerRadius,
                                                &P::reliefAngle,
                                                &P::thickness,
                                                &P::insertLength,
                                                &P::bodyWidth,
                                                &P::headLength,
                                                &P::grooveWidth,
                                                &P::pitch,
                                                &P::threadPitch,
                                                &P::threadProfileAngle,
                                                &P::threadTipRadius,
                                                &P::holderLength,
                                                &P::holderHeadLength,
                                                &P::headThickness,
                                                &P::holderWidth,
                                                &P::toolAngle,
                                                &P::customHolderSideAngle,
                                                &P::nonCuttingEdgeLength,
                                                &P::orientationAngle};

/// Catalogue turning tools, a dozen for each field and hostile value, each changed in that value alone, and inserts
/// and holders of types that no reader knows.
std::vector<NCTool> makeHostileTurningTools() {
  const std::vector<NCTool> catalogue = makeCatalogue();
  std::vector<NCTool> tools;
  for (const auto field : TURNING_SIZES) {
    for (const double value : HOSTILE) {
      for (int i = 0; i < 12; ++i) {
        // The index is taken before push_back adds the copy, and steps of 7 spread the tools over
        // the catalogue: with 100 entries it goes 0, 7 and so on to 98, then 5. A catalogue whose
        // size is a multiple of 7 would yield just a seventh of its tools.
        tools.push_back(catalogue[tools.size() * 7 % catalogue.size()]);
        tools.back().getTurningParameterization().*field = value;
      }
    }
  }
  for (const std::uint32_t insert : {INSERT_THREADING_8 + 1, 1000U}) {
    tools.push_back(makeTool(TOOL_TURNING_GENERAL, makeParameters(G::InsertType(insert), HOLDER_ISO_A)));
  }
  for (const std::uint32_t holder : {HOLDER_CUSTOM + 1, 1000U}) {
    tools.push_back(makeTool(TOOL_TURNING_GENERAL, makeParameters(INSERT_ISO_C, G::HolderType(holder))));
  }
  tools.push_back(makeTool(TOOL_TURNING_GENERAL, makeParameters(INSERT_CUSTOM, HOLDER_CUSTOM)));
  tools.back().getTurningParameterization().sizeSpecificationMode = L"XY";
  return tools;
}

TEST(HostileTools, TurningProfilesAndSolidsWithoutAContractCheckAndFinite) {
  ContractsHeard contracts;
  for (const NCTool& tool : makeHostileTurningTools()) {
    const P& p = tool.getTurningParameterization();
    std::ostringstream trace;
    trace << describe(tool) << " type " << tool.getType() << " d " << p.diameter << " r " << p.cornerRadius << " t "
          << p.thickness << " angle " << p.angle << " relief " << p.reliefAngle << " length " << p.insertLength
          << " body " << p.bodyWidth << " head " << p.headLength << " groove " << p.grooveWidth << " pitch " << p.pitch
          << " thread " << p.threadPitch << ' ' << p.threadProfileAngle << ' ' << p.threadTipRadius << " holder "
          << p.holderLength << ' ' << p.holderHeadLength << ' ' << p.headThickness << ' ' << p.holderWidth
          << " tool angle " << p.toolAngle << " side " << p.customHolderSideAngle << " edge " << p.nonCuttingEdgeLength
          << " orientation " << p.orientationAngle;
    SCOPED_TRACE(trace.str());
    for (const bool fromComponents : {false, true}) {
      NCTool drawn = tool;
      // A refusal ends the update but not the test: the checks below then run on what drawn holds.
      attempt([&] { drawn.updateTurningProfilesForPostProcessor(fromComponents); });
      for (const ToolProfile& profile : {drawn.getTurningCutter(), drawn.getTurningHolder()}) {
        // A profile that isn't finite is excused; a finite one has to have a finite shadow.
        EXPECT_TRUE(!isFinite(profile) || isFinite(profile.getShadowProfile())) << fromComponents;
        const ToolProfile::Clearance clearance = profile.getProfileCornerAndClearance(ToolProfile::APPROACH_ANY);
        EXPECT_FALSE(std::isnan(clearance.radius));
      }
      EXPECT_FALSE(drawn.getDimension(G::TOOL_HOLDER).isNaN() && drawn.isValidTurningOrigin());
      // Finite profiles are asked for just where the turning origin is valid, while a normalised
      // tool, further down, owes a finite cutter in each case.
      if (drawn.isValidTurningOrigin()) {
        EXPECT_TRUE(isFinite(drawn.getTurningCutter())) << fromComponents;
        EXPECT_TRUE(isFinite(drawn.getTurningHolder())) << fromComponents;
      }
    }
    NCTool normalized = tool;
    normalized.normalize();
    EXPECT_TRUE(isFinite(normalized.getTurningCutter()));
    attempt([&] {
      const TurningToolComponents components = tool.getTurningGeometry(0);
      EXPECT_TRUE(hasFiniteVertices(getFacets(*components.getInsert())));
      EXPECT_TRUE(hasFiniteVertices(getFacets(*components.getHolder())));
    });
    ASSERT_THAT(contracts.take(), ::testing::IsEmpty());
  }
}

TEST(HostileTools, EveryCatalogueToolWithASizeThatIsNotANumberGetsComponents) {
  ContractsHeard contracts;
  for (const NCTool& base : makeCatalogue()) {
    for (std::size_t field = 0; field < TURNING_SIZES.size(); ++field) {
      NCTool tool = base;
      tool.getTurningParameterization().*TURNING_SIZES[field] = Math::NOT_A_NUMBER;
      // Stricter than attempt(): even the library's own exceptions count as failures here.
      // Contract reports are dropped after each base tool, not checked.
      EXPECT_NO_THROW(tool.getTurningGeometry(0)) << describe(tool) << " field " << field;
    }
    contracts.take();
  }
}

TEST(HostileTools, SpindleSpeedsCoolantsAndMaterialsWithoutAContractCheck) {
  ContractsHeard contracts;
  for (const double value : HOSTILE) {
    NCTool tool;
    tool.setSpindleRPM(-value);
    tool.setRampingSpindleRPM(-value);
    // NaN isn't equal to itself, so it needs a test of its own.
    EXPECT_TRUE(std::isnan(value) ? std::isnan(tool.getSpindleRPM()) : tool.getSpindleRPM() == -value);
    tool.normalize();
    // normalize() keeps positive speeds and turns the rest into 0: a value of -1 gives 1, 3 gives
    // -3 and then 0, and NaN isn't above 0, so it gives 0 too.
    const double speed = -value > 0 ? -value : 0;
    EXPECT_EQ(tool.getSpindleRPM(), speed) << value;
    EXPECT_EQ(tool.getRampingSpindleRPM(), speed) << value;
  }
  for (const std::uint32_t unknown : {NCTool::COOLANT_FLOOD_TOOL + 1, UINT32_MAX}) {
    EXPECT_EQ(NCTool::getCoolantAsString(NCTool::Coolant(unknown)), L"");
    EXPECT_EQ(NCTool::getMaterialAsString(NCTool::Material(unknown)), L"");
  }
  EXPECT_THAT(contracts.take(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace Tarn::Testing
