#pragma once

// The compact NC format: the codes and layouts of its records, for the writer and the reader alike. The header and the
// way to read a layout are in BinaryRecords.h.
//
// One event is one record, except for a tool. That is its attribute records, one tool record, and a wide parameter
// for each of its texts. Contexts and tools have grown over the years, and there a higher code holds more fields.

#include <tarn/nc/io/CompactNCIImpl.h>
#include <tarn/nc/io/detail/BinaryRecords.h>
#include <tarn/nc/stream/NCMove.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/utils/math/Frame.h>
#include <tarn/utils/text/Format.h>

#include <algorithm>
#include <array>

namespace Tarn::detail {

/// Those marked "old" are read but no longer written.
enum CompactNCIRecordCode : std::uint32_t {
  RECORD_PARAMETER_STRING = 10,       ///< string name, string
  RECORD_PARAMETER_WIDE_STRING = 11,  ///< string name, wide string
  RECORD_PARAMETER_INTEGER = 12,      ///< string name, i32
  RECORD_PARAMETER_FLOAT = 13,        ///< string name, f32; old
  RECORD_STOCK = 14,                  ///< two vectors
  RECORD_PARAMETER_DOUBLE = 15,       ///< string name, f64
  RECORD_COMMENT = 16,                ///< string
  RECORD_WIDE_COMMENT = 17,           ///< wide string
  RECORD_PARAMETER_POINT = 18,        ///< string name, exact vector
  RECORD_SECTION = 30,                ///< SECTION_PADDING unused bytes
  RECORD_SECTION_END = 31,
  RECORD_TOOL_CHANGE = 32,
  RECORD_DWELL = 102,              ///< f32 time, u32 flags
  RECORD_SPINDLE_SPEED = 103,      ///< f32
  RECORD_COOLANT = 104,            ///< u32 coolant, u32 level
  RECORD_COMMAND = 130,            ///< u32
  RECORD_MACHINE_COMMAND = 131,    ///< u32
  RECORD_PASS_THROUGH = 200,       ///< string
  RECORD_WIDE_PASS_THROUGH = 201,  ///< wide string
  RECORD_GROUP = 300,              ///< string URI
  RECORD_GROUP_END = 301,
  RECORD_MACHINE_AXIS_ORDERING = 400,  ///< u32 count; for each axis string name and, from 2.4 on, string part id
  RECORD_MACHINE_AXIS_VALUES = 401,    ///< u32 count, that many f64
  RECORD_FRAME = 500,                  ///< string tag, string base tag, frame

  // See listMove.
  RECORD_LINEAR = 100,
  RECORD_RAPID = 101,
  RECORD_CCW_ARC = 110,
  RECORD_CW_ARC = 111,
  RECORD_CCW_CIRCLE = 112,
  RECORD_CW_CIRCLE = 113,
  RECORD_CIRCULAR = 114,
  RECORD_LINEAR_5D = 120,
  RECORD_RAPID_5D = 121,
  RECORD_LINEAR_5D_FRAME = 122,
  RECORD_RAPID_5D_FRAME = 123,
  RECORD_LINEAR_EXTRUDE = 140,
  RECORD_CIRCULAR_EXTRUDE = 150,
  RECORD_CCW_ARC_EXTRUDE = 151,
  RECORD_CW_ARC_EXTRUDE = 152,

  // See listContext.
  RECORD_CONTEXT_V20 = 20,  ///< old
  RECORD_CONTEXT_V24 = 24,
  RECORD_CONTEXT_V28 = 28,
  RECORD_CONTEXT_V29 = 29,
  RECORD_CONTEXT_V1031 = 1031,
  RECORD_CONTEXT_V1034 = 1034,
  RECORD_CONTEXT_V1036 = 1036,
  RECORD_CONTEXT_V1037 = 1037,

  // See listTool. Those with a number in their name are old.
  RECORD_TOOL_V21 = 21,
  RECORD_TOOL_V22 = 22,
  RECORD_TOOL_V23 = 23,
  RECORD_TOOL_V25 = 25,
  RECORD_TOOL_V26 = 26,
  RECORD_TOOL_V27 = 27,
  RECORD_TOOL_V1030 = 1030,
  RECORD_TOOL_V1032 = 1032,
  RECORD_TOOL = 1033,
  RECORD_TOOL_EXTENDED = 1035,
  RECORD_TOOL_TURNING = 1038,
  RECORD_TOOL_DEPOSITING = 1039,
  RECORD_TOOL_JET_CUTTER = 1040,

  // See listToolAttribute.
  RECORD_TOOL_GAUGE_LENGTHS = 1041,
  RECORD_TOOL_SECOND_TIP = 1042,
  RECORD_TOOL_TEETH = 1043,
  RECORD_TOOL_PROFILE_RADII = 1044,
  RECORD_TOOL_SHOULDER_DIAMETER = 1045,
  RECORD_TOOL_MAXIMUM_CUTTER_DIAMETER = 1046,
  RECORD_TOOL_CHAMFER = 1047,
};

namespace CompactNCI {

inline constexpr FormatVersion CURRENT_VERSION{2, 4, 0};
inline constexpr std::size_t SECTION_PADDING = 12;

// Encodings.

inline constexpr TextEncoding<char> STRING{0x20000};
inline constexpr TextEncoding<wchar_t> WIDE_STRING{STRING.limit};

/// Three vectors, ROW by row. Reading takes out the skew that rounding to f32 has put in.
inline constexpr struct PlaneEncoding {
  static void write(BufferedOutputStream& output, const Matrix3x3& plane) {
    writeFields(output, VECTOR, plane[0], VECTOR, plane[1], VECTOR, plane[2]);
  }
  static bool holds(const Matrix3x3& plane) {
    return VECTOR.holds(plane[0]) && VECTOR.holds(plane[1]) && VECTOR.holds(plane[2]);
  }
  static Matrix3x3 read(BufferedInputStream& input) {
    Matrix3x3 plane;
    for (std::size_t row = 0; row < 3; ++row) {
      plane[row] = VECTOR.read(input);
    }
    plane.normalize();
    return plane;
  }
} PLANE;

/// Three exact vectors: the origin, the X axis and the Z axis. Reading throws IOException for a frame that is not
/// finite or not proper, and so the writer refuses one whose axes are zero or parallel, as a transform that flattens
/// space leaves them.
inline constexpr struct FrameEncoding {
  static void write(BufferedOutputStream& output, const Frame& frame) {
    writeFields(output, EXACT_VECTOR, frame.origin(), EXACT_VECTOR, frame.xAxis(), EXACT_VECTOR, frame.zAxis());
  }
  static bool holds(const Frame& frame) {
    return EXACT_VECTOR.holds(frame.origin()) && Frame::make(frame.origin(), frame.xAxis(), frame.zAxis()).has_value();
  }
  static Frame read(BufferedInputStream& input) {
    const Point3D origin(requireFinite(EXACT_VECTOR.read(input)));
    const Vector3D xAxis = EXACT_VECTOR.read(input);
    if (const std::optional<Frame> frame = Frame::make(origin, xAxis, EXACT_VECTOR.read(input))) {
      return *frame;
    }
    throw IOException("Invalid frame components.");
  }
} FRAME;

/// An i32 of which the first byte counts.
inline constexpr struct LetterEncoding {
  static void write(BufferedOutputStream& output, char letter) { I32.write(output, static_cast<signed char>(letter)); }
  static char read(BufferedInputStream& input) { return static_cast<char>(I32.read(input)); }
} LETTER;

/// A u32 that is 1 for false.
inline constexpr struct NegatedEncoding {
  static void write(BufferedOutputStream& output, bool value) { U32.write(output, !value); }
  static bool read(BufferedInputStream& input) { return U32.read(input) == 0; }
} NEGATED;

/// An f64 of degrees from 0 to 360.
inline constexpr struct AngleEncoding {
  static double getDegrees(const Angle& angle) {
    const double radians = angle.getRadians();
    return Math::toDegrees(radians < 0 ? radians + Math::TWO_PI : radians);
  }
  static void write(BufferedOutputStream& output, const Angle& angle) { F64.write(output, getDegrees(angle)); }
  static bool holds(const Angle& angle) { return F64.holds(getDegrees(angle)); }
  static Angle read(BufferedInputStream& input) { return Angle::fromDegrees(F64.read(input)); }
} ANGLE;

/// A text as a u32; 0 for one that is no such number.
inline constexpr struct NumeralEncoding {
  static void write(BufferedOutputStream& output, const std::wstring& text) {
    U32.write(output, Format::getUnsignedInt(Messages::getAsString(text)).getOr(0));
  }
  static std::wstring read(BufferedInputStream& input) { return Format::getAsString(U32.read(input)); }
} NUMERAL;

/// An f32 or an f64.
struct RealEncoding {
  bool single;

  void write(BufferedOutputStream& output, double value) const {
    single ? F32.write(output, value) : F64.write(output, value);
  }
  double read(BufferedInputStream& input) const { return single ? F32.read(input) : F64.read(input); }
  bool holds(double value) const { return single ? F32.holds(value) : F64.holds(value); }
};

/// f32 offset and f32 diameter for each section of a shaft or holder. Their number stands earlier in the record.
struct SectionsEncoding {
  std::size_t count;

  static void write(BufferedOutputStream& output, const std::vector<ToolSection>& sections) {
    for (const ToolSection& section : sections) {
      writeFields(output, F32, section.getOffset(), F32, section.getDiameter());
    }
  }
  static bool holds(const std::vector<ToolSection>& sections) {
    return std::ranges::all_of(
        sections, [](const ToolSection& s) { return fitsSingle(s.getOffset()) && fitsSingle(s.getDiameter()); });
  }
  std::vector<ToolSection> read(BufferedInputStream& input) const {
    std::vector<ToolSection> sections;  // Not reserved: the count may be a lie.
    while (sections.size() < count) {
      sections.push_back({F32.read(input), F32.read(input)});
    }
    return sections;
  }
};

// Moves.

/// In the order of NCMove::Kind. Curves have no record.
inline constexpr CompactNCIRecordCode MOVE_CODES[] = {
    RECORD_RAPID,          RECORD_RAPID_5D,        RECORD_RAPID_5D_FRAME,  RECORD_LINEAR,
    RECORD_LINEAR_5D,      RECORD_LINEAR_5D_FRAME, RECORD_LINEAR_EXTRUDE,  RECORD_CW_ARC,
    RECORD_CCW_ARC,        RECORD_CIRCULAR,        RECORD_CW_CIRCLE,       RECORD_CCW_CIRCLE,
    RECORD_CW_ARC_EXTRUDE, RECORD_CCW_ARC_EXTRUDE, RECORD_CIRCULAR_EXTRUDE};
static_assert(std::size(MOVE_CODES) == NCMove::SPLINE);

inline constexpr std::uint32_t FIRST_MOVE_CODE = std::ranges::min(MOVE_CODES);
inline constexpr std::uint32_t LAST_MOVE_CODE = std::ranges::max(MOVE_CODES);

/// The kind of each code from the first move code to the last, and SPLINE for the codes between that are no move.
inline constexpr auto MOVE_KINDS = [] {
  std::array<NCMove::Kind, LAST_MOVE_CODE - FIRST_MOVE_CODE + 1> kinds{};
  kinds.fill(NCMove::SPLINE);
  for (std::size_t kind = 0; kind < std::size(MOVE_CODES); ++kind) {
    kinds[MOVE_CODES[kind] - FIRST_MOVE_CODE] = static_cast<NCMove::Kind>(kind);
  }
  return kinds;
}();

/// Looked up, as every record asks it.
constexpr std::optional<NCMove::Kind> getMoveKind(std::uint32_t code) {
  if (code < FIRST_MOVE_CODE || code > LAST_MOVE_CODE) {
    return std::nullopt;
  }
  const NCMove::Kind kind = MOVE_KINDS[code - FIRST_MOVE_CODE];
  return kind != NCMove::SPLINE ? std::optional(kind) : std::nullopt;
}

/// What a move that is no line has after its end: a centre and a normal, or tool axes.
void listCurve(auto field, auto& move) {
  if (move.isCircular()) {
    field(VECTOR, move.center);
    field(VECTOR, move.normal);
    if (move.kind == NCMove::CIRCULAR || move.kind == NCMove::CIRCULAR_EXTRUDE) {
      field(F32, move.sweep);
    }
  } else if (move.isFiveAxis()) {
    field(VECTOR, move.direction);
    if (move.isFourVector()) {
      field(VECTOR, move.xAxis);
      field(VECTOR, move.contactNormal);
    }
  }
}

/// Where a move goes. The end comes BEFORE the centre, unlike in the events. The rest of a curve is apart, so that the
/// fields of a line, which most moves are, stay where they are used.
void listPath(auto field, auto& move) {
  field(VECTOR, move.end);
  if (move.isCircular() || move.isFiveAxis()) {
    listCurve(field, move);
  }
}

void listMove(auto field, auto& move) {
  listPath(field, move);
  if (!move.isRapid()) {
    field(F32, move.feedrate);
  }
  if (move.isExtrusion()) {
    field(F32, move.extrusion);
  }
  if (move.kind != NCMove::LINEAR_EXTRUDE) {
    field(U32, move.flags);
  }
}

// Contexts.

/// An f32 that is infinite for a context without an axis substitution radius: the one number that is not finite that a
/// file holds on purpose.
inline constexpr struct RadiusEncoding {
  static void write(BufferedOutputStream& output, double radius) { F32.write(output, radius); }
  static float read(BufferedInputStream& input) { return F32.read(input); }
  static bool holds(double radius) { return radius == Math::INFINITE_VALUE || F32.holds(radius); }
} RADIUS;

/// Whether every mode of a context is one that the reader knows. It refuses a context with any other, and so the
/// writer does too.
inline bool hasKnownModes(const NCContext& context) {
  return NCUnit::isUnit(context.getUnit()) && context.getCompensation() <= NCContext::COMPENSATION_CENTER &&
         context.getToolAxis() <= NCContext::TOOL_AXIS_Z && context.getType() <= NCContext::LAST_TYPE &&
         context.getFeedMode() <= NCContext::FEED_PER_REVOLUTION &&
         context.getJetMode() <= NCContext::JET_MODE_VAPORIZE;
}

inline void setRadiusIfPositive(NCContext& context, double radius) {
  if (radius > 0) {
    context.setAxisSubstitutionRadius(radius);
  }
}

void listContext(auto field, auto& context, CompactNCIRecordCode code) {
  using C = NCContext;
  field(U32, context, &C::getUnit, &C::setUnit);
  field(U32, context, &C::getCompensation, &C::setCompensation);
  if (code >= RECORD_CONTEXT_V24) {
    field(U32, context, &C::getToolAxis, &C::setToolAxis);
  }
  field(VECTOR, context, &C::getOrigin, &C::setOrigin);
  field(PLANE, context, &C::getPlane, &C::setPlane);
  if (code >= RECORD_CONTEXT_V24) {
    field(VECTOR, context, &C::getWCSOrigin, &C::setWCSOrigin);
    field(PLANE, context, &C::getWCSPlane, &C::setWCSPlane);
    field(U32, context, &C::getWorkOffset, &C::setWorkOffset);
    field(U32, context, &C::isDisjoint, &C::setDisjoint);
  }
  if (code >= RECORD_CONTEXT_V28) {
    field(U32, context, &C::isAxisSubstitution, &C::setAxisSubstitution);
    // Infinite where there is no radius.
    field(AnyNumber{RADIUS}, context, &C::getAxisSubstitutionRadius, setRadiusIfPositive);
  }
  if (code >= RECORD_CONTEXT_V29) {
    field(U32, context, &C::getType, &C::setType);
    field(U32, context, &C::getSpindle, &C::setSpindle);
    field(U32, context, &C::getTailstock, &C::setTailstock);
    field(U32, context, &C::getFeedMode, &C::setFeedMode);
  }
  if (code >= RECORD_CONTEXT_V1031) {
    field(U32, context, &C::getInternalId, &C::setInternalId);
    field(U32, context, &C::getPatternId, &C::setPatternId);
    field(U32, context, &C::isOptional, &C::setOptional);
  }
  if (code >= RECORD_CONTEXT_V1034) {
    field(U32, context, &C::getForceToolChange, &C::setForceToolChange);
    field(U32, context, &C::getInternalGroupId, &C::setInternalGroupId);
    field(U32, context, &C::getPartCatcher, &C::setPartCatcher);
    field(U32, context, &C::getQuality, &C::setQuality);
    field(U32, context, &C::getJetMode, &C::setJetMode);
    field(F32, context, &C::getTurningToolOrientation, &C::setTurningToolOrientation);
    field(U32, context, &C::getChannel, &C::setChannel);
    field.unused(8);
  }
  if (code >= RECORD_CONTEXT_V1036) {
    field(VECTOR, context, &C::getDynamicWCSOrigin, &C::setDynamicWCSOrigin);
    field(PLANE, context, &C::getDynamicWCSPlane, &C::setDynamicWCSPlane);
    field(U32, context, &C::getDynamicWorkOffset, &C::setDynamicWorkOffset);
  }
  if (code >= RECORD_CONTEXT_V1037) {
    field(VECTOR, context, &C::getFCSOrigin, &C::setFCSOrigin);
    field(PLANE, context, &C::getFCSPlane, &C::setFCSPlane);
  }
}

// Tools.

/// A speed of a tool record, where older writers left a sign or a NaN: the tool takes no speed below 0, and a NaN
/// becomes 0. An infinite speed is damage, and throws IOException.
inline double getSpeedFromFile(double speed) { return std::isnan(speed) ? 0 : std::abs(requireFinite(speed)); }
inline void setSpindleSpeedFromFile(NCTool& tool, double speed) { tool.setSpindleRPM(getSpeedFromFile(speed)); }
inline void setRampingSpindleSpeedFromFile(NCTool& tool, double speed) {
  tool.setRampingSpindleRPM(getSpeedFromFile(speed));
}

inline bool hasSpecialThreadProfile(const NCTool& tool) {
  return !(std::abs(tool.getThreadProfileAngle() - NCTool::DEFAULT_THREAD_PROFILE_ANGLE) <= Math::EPSILON);
}

/// Whether the turning data of a tool holds a spindle mode that the reader knows and a hand of 'L', 'N' or 'R', by
/// which a turning tool is drawn. The reader refuses a turning tool without them, and so the writer does too.
inline bool hasKnownTurningModes(const NCTool& tool) {
  return tool.getSpindleMode() <= NCTool::SPINDLE_CONSTANT_SURFACE_SPEED &&
         NCTool::TurningToolParameterization::getHandFromChar(tool.getTurningParameterization().hand).has_value();
}

void listToolAttribute(auto field, auto& tool, CompactNCIRecordCode code) {
  using T = NCTool;
  switch (code) {
    case RECORD_TOOL_GAUGE_LENGTHS:
      field(F64, tool, &T::getHolderGaugeLength, &T::setHolderGaugeLength);
      field(F64, tool, &T::getAssemblyGaugeLength, &T::setAssemblyGaugeLength);
      break;
    case RECORD_TOOL_SECOND_TIP:
      field(F64, tool, &T::getTaperAngle2, &T::setTaperAngle2);
      field(F64, tool, &T::getTipLength2, &T::setTipLength2);
      break;
    case RECORD_TOOL_TEETH:
      field(U32, tool, &T::getNumberOfTeeth, &T::setNumberOfTeeth);
      field(F64, tool, &T::getThreadProfileAngle, &T::setThreadProfileAngle);
      break;
    case RECORD_TOOL_PROFILE_RADII:
      field(F64, tool, &T::getProfileRadius, &T::setProfileRadius);
      field(F64, tool, &T::getLowerRadius, &T::setLowerRadius);
      field(F64, tool, &T::getAxialDistance, &T::setAxialDistance);
      field(F64, tool, &T::getUpperRadius, &T::setUpperRadius);
      break;
    case RECORD_TOOL_SHOULDER_DIAMETER: field(F64, tool, &T::getShoulderDiameter, &T::setShoulderDiameter); break;
    case RECORD_TOOL_MAXIMUM_CUTTER_DIAMETER:
      field(F64, tool, &T::getMaximumCutterDiameter, &T::setMaximumCutterDiameter);
      break;
    case RECORD_TOOL_CHAMFER:
      field(F64, tool, &T::getChamferWidth, &T::setChamferWidth);
      field(ANGLE, tool, &T::getChamferAngle, &T::setChamferAngle);
      break;
    default: break;
  }
}

void listToolSettings(auto field, auto& tool) {
  using T = NCTool;
  field(U32, tool, &T::getManualToolChange, &T::setManualToolChange);
  field(U32, tool, &T::getBreakControl, &T::setBreakControl);
  field(U32, tool, &T::getSecondaryLengthOffset, &T::setSecondaryLengthOffset);
  field(U32, tool, &T::getSecondaryCompensationOffset, &T::setSecondaryCompensationOffset);
  field(NEGATED, tool, &T::getLiveTool, &T::setLiveTool);
  field(NUMERAL, tool, &T::getToolId, &T::setToolId);
  field.unused(16);
  field(F64, tool, &T::getMaximumSpindleSpeed, &T::setMaximumSpindleSpeed);
  field(F64, tool, &T::getJetDiameter, &T::setJetDiameter);
  field(F64, tool, &T::getJetDistance, &T::setJetDistance);
  field.unused(40);
}

void listDepositingData(auto field, auto& tool) {
  using T = NCTool;
  field(NUMERAL, tool, &T::getToolId, &T::setToolId);
  field(F64, tool, &T::getBeadWidth, &T::setBeadWidth);
  field(F64, tool, &T::getLayerThickness, &T::setLayerThickness);
  field(F64, tool, &T::getStandoffDistance, &T::setStandoffDistance);
}

void listCuttingData(auto field, auto& tool) {
  using T = NCTool;
  field(F64, tool, &T::getKerfWidth, &T::setKerfWidth);
  field(F64, tool, &T::getJetDiameter, &T::setJetDiameter);
  field(F64, tool, &T::getCutHeight, &T::setCutHeight);
  field(F64, tool, &T::getPierceHeight, &T::setPierceHeight);
  field.unused(8);
  field(F64, tool, &T::getPressure, &T::setPressure);
  field(F64, tool, &T::getPierceTime, &T::setPierceTime);
  field(F64, tool, &T::getAbrasiveFlowRate, &T::setAbrasiveFlowRate);
  field(F64, tool, &T::getCutPower, &T::setCutPower);
  field(F64, tool, &T::getPiercePower, &T::setPiercePower);
  field(WIDE_STRING, tool, &T::getAssistGas, &T::setAssistGas);
  field(WIDE_STRING, tool, &T::getMachineQualityControl, &T::setMachineQualityControl);
  field(WIDE_STRING, tool, &T::getToolId, &T::setToolId);
}

/// What every tool record holds.
void listToolGeometry(auto field, auto& tool, CompactNCIRecordCode code) {
  using T = NCTool;
  const RealEncoding real{.single = code < RECORD_TOOL_V23};
  SectionsEncoding shaft{tool.getShaft().size()};
  SectionsEncoding holder{tool.getHolder().size()};

  if (code >= RECORD_TOOL_V22) {
    field(U32, tool, &T::getType, &T::setType);
  }
  field(real, tool, &T::getCutterDiameter, &T::setCutterDiameter);
  if (code >= RECORD_TOOL_V23) {
    field(F64, tool, &T::getTipDiameter, &T::setTipDiameter);
  }
  field(real, tool, &T::getCornerRadius, &T::setCornerRadius);
  field(real, tool, &T::getTaperAngle, &T::setTaperAngle);
  field(real, tool, &T::getFluteLength, &T::setFluteLength);
  field(real, tool, &T::getShoulderLength, &T::setShoulderLength);
  field(real, tool, &T::getBaseShaftDiameter, &T::setShaftDiameter);
  field(real, tool, &T::getBodyLength, &T::setBodyLength);
  field(U32, tool, &T::getNumber, &T::setNumber);
  if (code >= RECORD_TOOL_V1032) {
    field(U32, tool, &T::getTurret, &T::setTurret);
  }
  field(AnyNumber{real}, tool, &T::getSpindleRPM, setSpindleSpeedFromFile);
  if (code >= RECORD_TOOL) {
    field(U32, tool, &T::getSpindleDirection, &T::setSpindleDirection);
  }
  if (code >= RECORD_TOOL_V1032) {
    field(AnyNumber{F64}, tool, &T::getRampingSpindleRPM, setRampingSpindleSpeedFromFile);
    field(F64, tool, &T::getSurfaceSpeed, &T::setSurfaceSpeed);
  }
  field(U32, tool, &T::getDiameterOffset, &T::setDiameterOffset);
  field(U32, tool, &T::getLengthOffset, &T::setLengthOffset);
  if (code >= RECORD_TOOL_V1032) {
    field(U32, tool, &T::getCompensationOffset, &T::setCompensationOffset);
  }
  field(U32, tool, &T::getCoolant, static_cast<void (T::*)(T::Coolant)>(&T::setCoolant));
  field(U32, tool, &T::getNumberOfFlutes, &T::setNumberOfFlutes);
  if (code >= RECORD_TOOL_V27) {
    field(U32, shaft.count);
  }
  field(U32, holder.count);
  field(U32, tool, &T::getCapabilities, &T::setCapabilities);
  field(U32, tool, &T::getUnit, &T::setUnit);
  if (code >= RECORD_TOOL_V25) {
    field(F64, tool, &T::getBoringBarOrientation, &T::setBoringBarOrientation);
  }
  if (code >= RECORD_TOOL_V26) {
    field(F64, tool, &T::getThreadPitch, &T::setThreadPitch);
  }
  field(shaft, tool, &T::getShaft, &T::setShaft);
  field(holder, tool, &T::getHolder, &T::setHolder);
}

void listTurningData(auto field, auto& tool, CompactNCIRecordCode code) {
  field(U32, tool, &NCTool::getSpindleMode, &NCTool::setSpindleMode);
  auto& turning = tool.getTurningParameterization();
  field(U32, turning.insertType);
  field(F64, turning.angle);
  field(F64, turning.diameter);
  field(F64, turning.cornerRadius);
  field(F64, turning.reliefAngle);
  field(LETTER, turning.toleranceClass);
  field(LETTER, turning.crossSection);
  field(F64, turning.thickness);
  field(U32, turning.holderType);
  field(LETTER, turning.holderCode);
  field(LETTER, turning.hand);
  field(F64, turning.insertLength);
  field(F64, turning.headLength);
  field(F64, turning.holderThickness);
  field(F64, turning.headThickness);
  field(F64, turning.holderWidth);
  field(U32, turning.turningOriginMode);
  field(F64, turning.toolAngle);
  field(U32, turning.orientationFlag);
  field.unused(4, 1);
  if (code == RECORD_TOOL_TURNING) {
    field(F64, turning.grooveWidth);
    field(F64, turning.bodyWidth);
    field(F64, turning.pitch);
    field(U32, turning.internalThread);
    field.unused(4);
    field(F64, turning.holderLength);
    field(F64, turning.holderHeadLength);
    field(U32, turning.roundShank);
    field(F64, turning.auxiliaryAngle);
    field(F64, turning.holderDimensionA);
    field(F64, turning.holderDimensionB);
    field(F64, turning.customHolderSideAngle);
    field(F64, turning.holderAngleA);
  }
}

void listTool(auto field, auto& tool, CompactNCIRecordCode code) {
  if (code == RECORD_TOOL_EXTENDED || code == RECORD_TOOL_TURNING) {
    listToolSettings(field, tool);
  } else if (code == RECORD_TOOL_DEPOSITING) {
    listDepositingData(field, tool);
  } else if (code == RECORD_TOOL_JET_CUTTER) {
    listCuttingData(field, tool);
  }
  listToolGeometry(field, tool, code);
  if (code >= RECORD_TOOL ? tool.isTurning() : code >= RECORD_TOOL_V1030) {
    listTurningData(field, tool, code);
  }
}

struct ToolText {
  const char* uri;
  const std::wstring& (NCTool::*get)() const;
  void (NCTool::*set)(const std::wstring&);
  bool omittedWhenEmpty = false;
};

inline constexpr ToolText TOOL_TEXTS[] = {
    {CompactNCIImpl::getToolDescriptionUri(), &NCTool::getDescription, &NCTool::setDescription},
    {CompactNCIImpl::getToolCommentUri(), &NCTool::getComment, &NCTool::setComment},
    {CompactNCIImpl::getToolVendorUri(), &NCTool::getVendor, &NCTool::setVendor},
    {CompactNCIImpl::getToolProductIdUri(), &NCTool::getProductId, &NCTool::setProductId},
    {CompactNCIImpl::getToolHolderDescriptionUri(), &NCTool::getNestedDescription, &NCTool::setNestedDescription},
    {CompactNCIImpl::getToolHolderCommentUri(), &NCTool::getNestedComment, &NCTool::setNestedComment},
    {CompactNCIImpl::getToolHolderVendorUri(), &NCTool::getNestedVendor, &NCTool::setNestedVendor},
    {CompactNCIImpl::getToolHolderProductIdUri(), &NCTool::getNestedProductId, &NCTool::setNestedProductId},
    {CompactNCIImpl::getToolAggregateIdUri(), &NCTool::getAggregateId, &NCTool::setAggregateId, true},
};

}  // namespace CompactNCI
}  // namespace Tarn::detail
