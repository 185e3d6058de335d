#pragma once

// Binary cutter-location data, for the writer and the reader alike. It borrows its codes from the compact NC format:
//
//     10, 11, 12, 13    as there: a parameter that is a string, a wide string, an i32 or an f32
//     14, 15            a parameter that is a vector or a matrix; these two mean something else there
//     18                a parameter that is a point: string name, vector
//     30, 31            the start and the end of a section, without payload
//     moves             those of `hasRecord`, holding only the path: no feed and no flags
//
// Context and tool are parameters in the namespace that the format's URI names. As in XML, the string parameter
// "xmlns:p" binds the prefix p to a namespace, and "p:name" is then a name in it.

#include <tarn/nc/io/CutterLocationDataImpl.h>
#include <tarn/nc/io/detail/CompactNCIFormat.h>

namespace Tarn::detail::CutterLocationData {

inline constexpr std::uint32_t RECORD_PARAMETER_VECTOR = 14;
inline constexpr std::uint32_t RECORD_PARAMETER_MATRIX = 15;

inline constexpr FormatVersion CURRENT_VERSION{1, 0, 0};

inline constexpr TextEncoding<char> STRING{0x10000};
inline constexpr TextEncoding<wchar_t> WIDE_STRING{STRING.limit};

/// Three vectors, COLUMN by column.
inline constexpr struct MatrixEncoding {
  static void write(BufferedOutputStream& output, const Matrix3x3& m) {
    writeFields(output, VECTOR, m.getRight(), VECTOR, m.getUp(), VECTOR, m.getForward());
  }
  static bool holds(const Matrix3x3& m) {
    return VECTOR.holds(m.getRight()) && VECTOR.holds(m.getUp()) && VECTOR.holds(m.getForward());
  }
  static Matrix3x3 read(BufferedInputStream& input) {
    return {VECTOR.read(input), VECTOR.read(input), VECTOR.read(input)};
  }
} MATRIX;

using CompactNCI::getMoveKind;
using CompactNCI::listPath;
using CompactNCI::MOVE_CODES;

constexpr bool hasRecord(NCMove::Kind kind) {
  return kind == NCMove::LINEAR || kind == NCMove::LINEAR_5D || (kind >= NCMove::CW_ARC && kind <= NCMove::CCW_CIRCLE);
}

inline constexpr Message DECLARATION_PREFIX = "xmlns";

// The names in the format's namespace, and their values.

inline constexpr Message NUMBER_ORDER = "byte-order";
inline constexpr const char* LOW_BYTE_FIRST = "le";

inline constexpr Message UNIT = "unit";
inline constexpr Message TOOL_UNIT = "tool-unit";
inline constexpr const char* MILLIMETERS = "millimeters";
inline constexpr const char* INCHES = "inches";

inline constexpr Message COMPENSATION = "compensation";
inline constexpr const char* TIP = "tip";
inline constexpr const char* CENTER = "center";

inline constexpr Message ORIGIN = "origin";
inline constexpr Message PLANE = "plane";

struct ToolDimension {
  Message name;
  double (ToolGeometry::*get)() const;
  void (ToolGeometry::*set)(double);
};

inline constexpr ToolDimension TOOL_DIMENSIONS[] = {
    {"cutter-diameter", &ToolGeometry::getCutterDiameter, &ToolGeometry::setCutterDiameter},
    {"corner-radius", &ToolGeometry::getCornerRadius, &ToolGeometry::setCornerRadius},
    {"taper-angle", &ToolGeometry::getTaperAngle, &ToolGeometry::setTaperAngle},
    {"flute-length", &ToolGeometry::getFluteLength, &ToolGeometry::setFluteLength},
};

}  // namespace Tarn::detail::CutterLocationData
