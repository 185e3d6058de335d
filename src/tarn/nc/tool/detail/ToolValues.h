#pragma once

#include <tarn/nc/tool/ToolGeometry.h>

/// Small rules that the sources of the tool values share.
namespace Tarn {

template <typename T, typename... Candidates>
constexpr bool isOneOf(T value, Candidates... candidates) {
  return ((value == candidates) || ...);
}

/// 0 for a negative value or NaN.
constexpr double notNegative(double value) { return value >= 0 ? value : 0; }

inline bool isWithin(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

inline double sinDegrees(double degrees) { return std::sin(Math::toRadians(degrees)); }
inline double cosDegrees(double degrees) { return std::cos(Math::toRadians(degrees)); }
inline double tanDegrees(double degrees) { return std::tan(Math::toRadians(degrees)); }

/// The direction of a vector in degrees.
inline double getDirectionDegrees(const Vector2D& v) { return Math::toDegrees(std::atan2(v.y, v.x)); }

/// Compares two objects member by member: `fields.equal(&T::a, &T::b) && fields.within(&T::c)`.
template <typename T>
struct FieldComparison {
  const T& a;
  const T& b;
  double tolerance;

  bool equal(auto... members) const { return ((a.*members == b.*members) && ...); }
  bool within(auto... members) const { return (isWithin(a.*members, b.*members, tolerance) && ...); }
};

/// Whether a tool is of a type that names no shape of a cutter (unspecified, rotary or slot broach, grinder, tool
/// block) but has a diameter. Such a tool is at least as wide as its diameter, so its outline is the cylinder of that
/// diameter up to its flute length, as that of a form mill without a profile is.
inline bool isDrawnAsCylinder(const ToolGeometry& tool) {
  return isOneOf(tool.getType(), ToolGeometry::TOOL_UNSPECIFIED, ToolGeometry::TOOL_ROTARY_BROACH,
                 ToolGeometry::TOOL_SLOT_BROACH, ToolGeometry::TOOL_GRINDER, ToolGeometry::TOOL_BLOCK_ONLY) &&
         tool.getCutterDiameter() >= Math::EPSILON;
}

/// Whether a grooving holder carries its insert across the shank.
constexpr bool holdsInsertAcross(ToolGeometry::HolderType holder) {
  return isOneOf(holder, ToolGeometry::HOLDER_GROOVING_2, ToolGeometry::HOLDER_GROOVING_3);
}

/// Whether a grooving insert points along the shank, as it does without a holder.
constexpr bool holdsInsertAlong(ToolGeometry::HolderType holder) {
  return isOneOf(holder, ToolGeometry::HOLDER_NONE, ToolGeometry::HOLDER_GROOVING_1);
}

constexpr bool isTwoTipThreadingInsert(ToolGeometry::InsertType insert) {
  using enum ToolGeometry::InsertType;
  return isOneOf(insert, INSERT_THREADING_1, INSERT_THREADING_3, INSERT_THREADING_5, INSERT_THREADING_7);
}

inline bool isUpright(const ToolGeometry::TurningParameterization& p) {
  return isWithin(p.orientationAngle, 0, Math::EPSILON);
}

inline bool isTurnedOver(const ToolGeometry::TurningParameterization& p) {
  return isWithin(p.orientationAngle, 180, Math::EPSILON);
}

/// Calls `change` for each reference point. `referenceDirection` is no point and is left out.
void forEachPoint(ToolGeometry::TurningToolParameterization& p, bool withOppositePoints, const auto& change) {
  for (Vector2D* point : {&p.attachPoint, &p.tipPoint, &p.tipCenterPoint, &p.tipTangentPoint, &p.firstEdgePoint,
                          &p.secondEdgePoint, &p.headLeftPoint, &p.headRightPoint}) {
    change(*point);
  }
  if (withOppositePoints) {
    for (Vector2D* point : {&p.oppositeTipCenterPoint, &p.oppositeTipPoint, &p.oppositeTipTangentPoint}) {
      change(*point);
    }
  }
}

}  // namespace Tarn
