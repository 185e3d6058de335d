// Random plausible tools of every type, measured against dense samplings of their own outlines.

#include <tarn/nc/tool/NCTool.h>

#include "Sketches.h"
#include "support/Reports.h"

namespace Tarn::Testing {
namespace {

using enum ToolGeometry::Type;
using enum ToolGeometry::ToolSegment;
using T = ToolGeometry;

// Used as it is for lengths up to 1 and, in most checks, multiplied by the measured length above
// that.
constexpr double SAMPLING_ERROR = 1e-4;

/// A tool of `type` with every dimension drawn at random in a range that a tool library could hold, in millimetres or
/// inches, and then normalised as a tool read from a file would be.
NCTool makeRandomTool(Random& random, T::Type type, NCUnit::Unit unit) {
  // The ranges are written in millimetres. For an inch tool 1 to 40 becomes about 0.039 to 1.57.
  const double u = unit == NCUnit::UNIT_INCHES ? 1 / 25.4 : 1;
  const double d = u * random.real(1, 40);
  // Lengths follow the cutter diameter, which keeps the proportions plausible and carries the unit
  // along. With d = 10 a range of 0.2 to 4 gives 2 to 40.
  const auto some = [&](double low, double high) { return d * random.real(low, high); };
  NCTool tool;
  tool.setUnit(unit);
  tool.setType(type);
  tool.setCutterDiameter(d);
  tool.setMaximumCutterDiameter(some(1, 2));
  tool.setTipDiameter(random.chance(0.2) ? 0 : some(0, 1));
  // Zero and the full ball d / 2 are given chances of their own, since a continuous draw would
  // hardly ever hit them. The ball comes up in 10% of the remaining 80%, or 8% of the tools.
  tool.setCornerRadius(random.chance(0.2) ? 0 : random.chance(0.1) ? d / 2 : some(0, 0.5));
  tool.setFluteLength(some(0.2, 4));
  // Each length builds on the one before, so flute ≤ shoulder ≤ body holds. One time in five they
  // are equal, which leaves a section of no length.
  tool.setShoulderLength(tool.getFluteLength() + (random.chance(0.2) ? 0 : some(0, 3)));
  tool.setShoulderDiameter(some(0.3, 1.2));
  tool.setShaftDiameter(some(0.3, 1.5));
  tool.setBodyLength(tool.getShoulderLength() + (random.chance(0.2) ? 0 : some(0, 5)));
  tool.setTipLength2(some(0, 1));
  tool.setUpperRadius(some(0, 0.5));
  tool.setLowerRadius(some(0, 0.5));
  tool.setProfileRadius(some(0.5, 20));
  tool.setAxialDistance(some(0, 2));
  tool.setChamferWidth(some(0, 0.3));
  tool.setChamferAngle(Angle::fromDegrees(random.real(5, 85)));
  tool.setThreadPitch(some(0.02, 0.3));
  tool.setThreadProfileAngle(random.chance(0.1) ? 0 : random.real(20, 90));
  tool.setThreadTipType(T::ThreadTipType(random.below(3)));
  // Taken from the pitch and not from the diameter, so the tip stays small against the thread it
  // belongs to.
  tool.setThreadTipRadius(tool.getThreadPitch() * random.real(0, 0.2));
  tool.setThreadTipWidth(tool.getThreadPitch() * random.real(0, 0.2));
  tool.setJetDiameter(some(0.01, 0.2));
  tool.setJetDistance(some(0.1, 1));
  tool.setBeadWidth(some(0.1, 1));
  tool.setLayerThickness(some(0.01, 0.2));
  tool.setStandoffDistance(some(0.5, 3));
  tool.setNumberOfTeeth(1 + random.below(8));
  // Has to come after the general dimensions, because some cases read them and replace the cutter
  // or the maximum diameter.
  switch (type) {
    case TOOL_DRILL: tool.setTaperAngle(random.real(60, 180)); break;
    case TOOL_CENTER_DRILL:
      // 180 * below(2) is either 0 or 180, the two ends of the range. The case then falls through,
      // as a centre drill needs the first taper angle too.
      tool.setTaperAngle2(random.chance(0.2) ? 180 * random.below(2) : random.real(30, 150));
      [[fallthrough]];
    case TOOL_SPOT_DRILL: tool.setTaperAngle(random.chance(0.2) ? 180 * random.below(2) : random.real(30, 150)); break;
    case TOOL_CHAMFER_MILL:
    case TOOL_COUNTER_SINK: tool.setTaperAngle(random.real(10, 170)); break;
    case TOOL_TAP_RIGHT_HAND:
    case TOOL_TAP_LEFT_HAND: tool.setTaperAngle(random.real(0, 90)); break;
    case TOOL_DOVETAIL_MILL: tool.setTaperAngle(random.real(0, 45)); break;
    case TOOL_CIRCLE_SEGMENT_TAPER: {
      // The diameter that the three arcs reach when the flank begins at an angle between the taper and its double.
      const double taper = Math::toRadians(random.real(2, 20));
      const double beta = taper * random.real(1.05, 1.95);
      const double offset = tool.getProfileRadius() - tool.getUpperRadius();
      // With a profile radius of 100, upper 2, lower 3, taper 10° and beta 15°, offset is 98, a is
      // 33.52 and b is -4.91. The diameter is then the tip diameter plus 2 · (2 + 8.68 - 4.74),
      // about 11.87.
      const double a = offset * std::sin(2 * taper);
      const double b = tool.getLowerRadius() - tool.getProfileRadius() + offset * std::cos(2 * taper);
      tool.setTaperAngle(Math::toDegrees(taper));
      tool.setCutterDiameter(tool.getTipDiameter() +
                             2 * (tool.getUpperRadius() + a * std::sin(beta) + b * std::cos(beta)));
      break;
    }
    case TOOL_FACE_MILL:
      // The lead reaches the largest diameter within the flute.
      tool.setTaperAngle(random.real(10, 80));
      // The radius grows by at most 0.75 · flute · tan(taper), a height of at most three quarters
      // of the flute.
      tool.setMaximumCutterDiameter(d + random.real(0, 1.5) * tool.getFluteLength() *
                                            std::tan(Math::toRadians(tool.getTaperAngle())));
      // Reads the maximum diameter set just above, so the order matters. The rounding stays within
      // half of the radial growth.
      tool.setUpperRadius(random.real(0, 0.5) * (tool.getMaximumCutterDiameter() - d) / 2);
      break;
    default: tool.setTaperAngle(random.chance(0.3) ? 0 : random.real(0, 30)); break;
  }
  if (random.chance(0.5)) {
    std::vector<ToolSection> shaft;
    for (unsigned i = random.below(4) + 1; i > 0; --i) {
      // An offset of exactly 0 is forced half the time, but for the first section only. A later
      // section draws its offset from the range.
      shaft.emplace_back(shaft.empty() && random.chance(0.5) ? 0 : some(0, 2), some(0.3, 1.5));
    }
    tool.setShaft(shaft);
  }
  if (random.chance(0.7)) {
    std::vector<ToolSection> holder;
    for (unsigned i = random.below(4) + 1; i > 0; --i) {
      holder.emplace_back(holder.empty() && random.chance(0.5) ? 0 : some(0, 3), some(1, 4));
    }
    tool.setHolder(holder);
  }
  if (type == TOOL_FORM_MILL) {
    using E = ToolProfileEntity;
    // The form is expressed through the radius and the flute length, from the axis at height 0 up
    // to the flute length, so it fits whatever was drawn above.
    const double r = d / 2;
    const double h = tool.getFluteLength();
    tool.setCustomCutter({E::makeLine({0, 0}), E::makeLine({r / 2, 0}), E::makeArc({r, h / 3}, {r / 2, h / 3}, true),
                          E::makeArc({r, 2 * h / 3}, {r, h / 2}, false), E::makeLine({r / 2, h})});
  }
  // Last, so that it sees the final combination, including what the switch replaced.
  tool.normalize();
  return tool;
}

std::string describe(const T& tool) {
  std::ostringstream out;
  // Seventeen significant digits are enough to get the same double back from the printed text, so
  // a failing tool can be rebuilt exactly.
  out.precision(17);
  out << T::getToolTypeAsString(tool.getType()) << " D " << tool.getCutterDiameter() << " Dmax "
      << tool.getMaximumCutterDiameter() << " tip " << tool.getTipDiameter() << " r " << tool.getCornerRadius()
      << " taper " << tool.getTaperAngle() << " taper2 " << tool.getTaperAngle2() << " L2 " << tool.getTipLength2()
      << " flute " << tool.getFluteLength() << " shoulder " << tool.getShoulderLength() << " ds "
      << tool.getShoulderDiameter() << " body " << tool.getBodyLength() << " upper " << tool.getUpperRadius()
      << " profile " << tool.getProfileRadius() << " lower " << tool.getLowerRadius() << " axial "
      << tool.getAxialDistance() << " pitch " << tool.getThreadPitch() << " angle " << tool.getThreadProfileAngle()
      << " tipType " << tool.getThreadTipType();
  return out.str();
}

std::vector<NCTool> makeRandomTools() {
  // The generator starts afresh in each call, so the tests here that call this see the same tools
  // in the same order.
  Random random(7);
  std::vector<NCTool> tools;
  for (int round = 0; round < 12; ++round) {
    // Covers each type value below TOOL_STATION_ONLY once a round, in millimetres in even rounds
    // and in inches in odd ones.
    for (std::uint32_t type = 0; type < TOOL_STATION_ONLY; ++type) {
      tools.push_back(
          makeRandomTool(random, T::Type(type), round % 2 ? NCUnit::UNIT_INCHES : NCUnit::UNIT_MILLIMETERS));
    }
  }
  return tools;
}

TEST(RandomTools, RadiiAndBoxesEqualThoseOfTheSampledOutline) {
  Random random(3);
  for (const NCTool& tool : makeRandomTools()) {
    const SketchRecorder outline = recordSketch(tool, TOOL_HOLDER);
    SCOPED_TRACE(describe(tool) + "\n" + outline.text);
    ASSERT_EQ(outline.getRadius(), 0) << "the outline is closed on the axis";
    const double top = outline.getZ();
    for (int i = 0; i < 100; ++i) {
      // Reaches 10% beyond the top, so heights above the tool are tested too, and starts just
      // above 0 to keep off the tip itself.
      const double z = random.real(1e-3, 1.1) * top;
      const auto [at, shadow] = sliceSamples(outline, z);
      const double scale = std::max(1.0, shadow);
      ASSERT_NEAR(tool.getZRadius(z), at, SAMPLING_ERROR * scale) << z;
      ASSERT_NEAR(tool.getShadowZRadius(z), shadow, SAMPLING_ERROR * scale) << z;
      ASSERT_GE(tool.getShadowZRadius(z), tool.getZRadius(z)) << z;
    }
    // At the shoulder length, of the outline up to the shoulder without its closing step. A level step there gives
    // its end radius.
    const SketchRecorder shoulder = recordSketch(tool, TOOL_SHOULDER, ToolSketching::SKETCH_NO_CLOSE);
    const double length = tool.getShoulderLength();
    // The radius of the last point stands if the outline does not rise above the shoulder length.
    double shoulderRadius = shoulder.getRadius();
    double shoulderShadow = 0;
    for (std::size_t i = 0; i < shoulder.samples.size(); ++i) {
      const Vector2D& to = shoulder.samples[i].point;
      // Looks for the first sample clearly above the shoulder. Samples within 1e-9 of it still
      // count as being at the shoulder. The outline must start at or below that height, as the
      // step back to i - 1 needs a predecessor.
      if (to.y > length + 1e-9) {
        const Vector2D& from = shoulder.samples[i - 1].point;
        // Interpolates along the crossing step: from (4, 8) to (6, 12) with length 10 gives 4 + 2
        // · 2 / 4 = 5. If the previous sample already lies at the shoulder its radius is used,
        // which after a level step is the end of that step.
        shoulderRadius =
            from.y >= length - 1e-9 ? from.x : from.x + (to.x - from.x) * (length - from.y) / (to.y - from.y);
        break;
      }
      shoulderShadow = std::max(shoulderShadow, to.x);
    }
    // The interpolated radius is not a sample, so on a widening step it can exceed all those seen
    // so far.
    shoulderShadow = std::max(shoulderShadow, shoulderRadius);
    EXPECT_NEAR(tool.getShoulderRadius(), shoulderRadius, SAMPLING_ERROR) << shoulder.text;
    EXPECT_NEAR(tool.getShadowShoulderRadius(), shoulderShadow, SAMPLING_ERROR) << shoulder.text;
    for (const T::ToolSegment last : {TOOL_PROBE_TIP, TOOL_FLUTE, TOOL_SHOULDER, TOOL_SHAFT, TOOL_HOLDER}) {
      double r = 0;
      double z = 0;
      for (const auto& [point, segment] : outline.samples) {
        // Relies on the enumerators being ordered along the tool, so that `last` takes in the
        // segments before it.
        if (segment <= last) {
          r = std::max(r, point.x);
          z = std::max(z, point.y);
        }
      }
      const double error = SAMPLING_ERROR * std::max(1.0, std::max(r, z));
      // The tool is a body of revolution about Z, so its largest radius is the limit in both X and
      // Y.
      EXPECT_THAT(tool.getBoundingBox(last).getUpper(), IsNear(Vector3D(r, r, z), error)) << last;
      EXPECT_NEAR(tool.getMaximumRadius(last), r, error) << last;
      if (!tool.isTurning()) {
        EXPECT_THAT(tool.getDimension(last), IsNear(Vector3D(2 * r, 2 * r, z), error)) << last;
      }
    }
  }
}

TEST(RandomTools, UnitConversionRoundTripsAndScalesTheOutline) {
  for (const NCTool& tool : makeRandomTools()) {
    SCOPED_TRACE(describe(tool));
    const bool inch = tool.getUnit() == NCUnit::UNIT_INCHES;
    NCTool converted = tool;
    converted.convertToUnit(inch ? NCUnit::UNIT_MILLIMETERS : NCUnit::UNIT_INCHES);
    const double factor = inch ? 25.4 : 1 / 25.4;
    const SketchRecorder original = recordSketch(tool, TOOL_HOLDER);
    const SketchRecorder scaled = recordSketch(converted, TOOL_HOLDER);
    // Conversion must not add or drop steps, as the samples are compared by index below.
    ASSERT_EQ(original.samples.size(), scaled.samples.size()) << original.text << "\n" << scaled.text;
    for (std::size_t i = 0; i < original.samples.size(); i += 7) {
      ASSERT_THAT(scaled.samples[i].point, IsNear(original.samples[i].point * factor, 1e-9 * std::max(1.0, factor)));
    }
    converted.convertToUnit(tool.getUnit());
    // The cast starts the lookup of isSame in ToolGeometry. The tolerance is needed because
    // multiplying by 25.4 and by its inverse does not restore each double exactly.
    EXPECT_TRUE(static_cast<const T&>(converted).isSame(tool, 1e-9));
  }
}

TEST(RandomTools, NormalisingClearsWhatIsNotANumber) {
  for (std::uint32_t type = 0; type < TOOL_STATION_ONLY; ++type) {
    SCOPED_TRACE(T::getToolTypeAsString(T::Type(type)));
    T tool;
    tool.setType(T::Type(type));
    for (const auto set : {&T::setCutterDiameter, &T::setTipDiameter, &T::setCornerRadius, &T::setTaperAngle,
                           &T::setTipLength2, &T::setTaperAngle2, &T::setFluteLength, &T::setShoulderLength,
                           &T::setBodyLength, &T::setShaftDiameter, &T::setThreadPitch, &T::setThreadProfileAngle}) {
      (tool.*set)(Math::NOT_A_NUMBER);
    }
    // One section has a bad offset and the other a bad diameter, so clearing is tested on each
    // field alone.
    tool.setShaft({{Math::NOT_A_NUMBER, 4}, {2, Math::NOT_A_NUMBER}});
    tool.normalize();
    for (const double value :
         {tool.getCutterDiameter(), tool.getTipDiameter(), tool.getCornerRadius(), tool.getTaperAngle(),
          tool.getTipLength2(), tool.getTaperAngle2(), tool.getFluteLength(), tool.getShoulderLength(),
          tool.getBodyLength(), tool.getBaseShaftDiameter(), tool.getThreadPitch(), tool.getThreadProfileAngle()}) {
      // Finite is not enough: a dimension replaced by something negative would fail too.
      EXPECT_TRUE(std::isfinite(value) && value >= 0) << value;
    }
    for (const ToolSection& section : tool.getShaft()) {
      EXPECT_TRUE(std::isfinite(section.getOffset()) && std::isfinite(section.getDiameter()));
    }
    // Whatever the type, the radius at height 0 must be exactly 0, not merely finite.
    EXPECT_EQ(tool.getZRadius(0), 0);
  }
}

TEST(RandomTools, ValuesNoToolHasGiveNoNaNAndNoEndlessWork) {
  const NormalRun normalRun;
  using Setter = void (T::*)(double);
  // A failure names a setter by its position here, counted from 0, so 3=-1 is a corner radius of
  // -1. Inserting an entry shifts the numbers and what the seed selects.
  const Setter setters[] = {&T::setCutterDiameter,  &T::setMaximumCutterDiameter,
                            &T::setTipDiameter,     &T::setCornerRadius,
                            &T::setTaperAngle,      &T::setTipLength2,
                            &T::setTaperAngle2,     &T::setFluteLength,
                            &T::setShoulderLength,  &T::setShoulderDiameter,
                            &T::setShaftDiameter,   &T::setBodyLength,
                            &T::setUpperRadius,     &T::setProfileRadius,
                            &T::setLowerRadius,     &T::setAxialDistance,
                            &T::setThreadPitch,     &T::setThreadProfileAngle,
                            &T::setThreadTipRadius, &T::setThreadTipWidth,
                            &T::setChamferWidth,    &T::setJetDiameter,
                            &T::setBeadWidth,       &T::setLayerThickness};
  // The huge values overflow to infinity when squared and the tiny one underflows to zero, and
  // both can turn into NaN in a later difference or quotient.
  const double values[] = {0, -1, -1e300, 1e300, 1e-300, Math::NOT_A_NUMBER};
  Random random(5);
  std::vector<NCTool> tools;
  // The four passes add identical tools. They differ through the changes drawn below, so each tool
  // is tried with four sets of values.
  for (int pass = 0; pass < 4; ++pass) {
    std::ranges::copy(makeRandomTools(), std::back_inserter(tools));
  }
  for (NCTool tool : tools) {
    std::string changes;
    // One to three changes. The same setter can come up twice, in which case the later value
    // counts and the trace shows both.
    for (unsigned i = 1 + random.below(3); i > 0; --i) {
      const unsigned setter = random.below(std::size(setters));
      const double value = values[random.below(std::size(values))];
      (tool.*setters[setter])(value);
      changes += ' ' + std::to_string(setter) + '=' + (std::ostringstream() << value).str();
    }
    // Half of the tools keep their raw values, so the queries have to cope without normalising
    // having cleaned up first.
    if (random.chance(0.5)) {
      tool.normalize();
      changes += " normalised";
    }
    SCOPED_TRACE(describe(tool) + changes);
    const SketchRecorder outline = recordSketch(tool, TOOL_HOLDER);
    ASSERT_TRUE(outline.getPoint().isFinite()) << outline.text;
    for (const double z : {0.0, 1e-3, 0.5, 5.0, 50.0, 1e9}) {
      // Infinity would pass here. With a dimension of 1e300 a result may be enormous, but it must
      // still be a number.
      ASSERT_FALSE(std::isnan(tool.getZRadius(z))) << z;
      ASSERT_FALSE(std::isnan(tool.getShadowZRadius(z))) << z;
    }
    ASSERT_FALSE(std::isnan(tool.getShoulderRadius()));
    ASSERT_FALSE(std::isnan(tool.getShadowShoulderRadius()));
    for (const T::ToolSegment last : {TOOL_FLUTE, TOOL_SHOULDER, TOOL_SHAFT, TOOL_HOLDER}) {
      const BoundingBox3D box = tool.getBoundingBox(last);
      ASSERT_FALSE(box.getUpper().isNaN() || box.getLower().isNaN()) << last;
      if (!tool.isTurning()) {
        ASSERT_FALSE(tool.getDimension(last).isNaN()) << last;
      }
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
