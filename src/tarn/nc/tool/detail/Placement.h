#pragma once

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/detail/ToolValues.h>
#include <tarn/utils/diagnostics/Exception.h>

/// Small rules that the sources which place a turning tool in space share.
namespace Tarn {

inline Transform3D turnAbout(const Vector3D& axis, const Angle& angle) {
  return Transform3D::getRotation({}, axis, angle);
}

inline Transform3D turnAbout(const Vector3D& axis, double degrees) {
  return turnAbout(axis, Angle::fromDegrees(degrees));
}

inline Transform3D moveBy(const Vector3D& translation) { return Transform3D(translation); }

/// Half of an angle that is read as a direction in [0, 360).
inline Angle getHalf(const Angle& angle) { return Angle::fromRadians(Math::wrapAngle(angle.getRadians()) / 2); }

/// Whether the tool is set upside down. With `use3D`, one that is neither that nor upright is not supported.
inline bool isSetUpsideDown(const NCTool& tool, const ToolGeometry::TurningParameterization& p, bool use3D) {
  if (use3D && !isUpright(p) && !isTurnedOver(p)) {
    throw NotSupportedException();
  }
  return use3D ? isTurnedOver(p) : !tool.getSpindleDirection();
}

inline bool isSetUpsideDown(const NCTool& tool, bool use3D) {
  return isSetUpsideDown(tool, tool.getTurningParameterization(), use3D);
}

constexpr bool isGroovingOrThreading(ToolGeometry::Type type) {
  return isOneOf(type, ToolGeometry::TOOL_TURNING_GROOVING, ToolGeometry::TOOL_TURNING_THREADING);
}

/// Whether a grooving or threading holder carries its insert across the shank.
constexpr bool isCrossHolder(ToolGeometry::HolderType holder) {
  return holdsInsertAcross(holder) || holder == ToolGeometry::HOLDER_THREADING_3;
}

/// By how many degrees a grooving or threading insert is turned from the shank.
constexpr double getCrossAngle(const ToolGeometry::TurningParameterization& p) {
  return !isCrossHolder(p.holderType) ? 0 : p.hand == 'L' ? -90 : 90;
}

constexpr bool isIsoRhombus(ToolGeometry::InsertType insert) {
  using enum ToolGeometry::InsertType;
  return isOneOf(insert, INSERT_ISO_C, INSERT_ISO_D, INSERT_ISO_E, INSERT_ISO_M, INSERT_ISO_V);
}

constexpr bool isIsoParallelogram(ToolGeometry::InsertType insert) {
  using enum ToolGeometry::InsertType;
  return isOneOf(insert, INSERT_ISO_A, INSERT_ISO_B, INSERT_ISO_K);
}

inline bool isCustomInsertSizedBy(const ToolGeometry::TurningParameterization& p, std::wstring_view mode) {
  return p.insertType == ToolGeometry::INSERT_CUSTOM && p.sizeSpecificationMode == mode;
}

inline bool isRhombus(const ToolGeometry::TurningParameterization& p) {
  return isIsoRhombus(p.insertType) || isCustomInsertSizedBy(p, L"IC");
}

inline bool isParallelogram(const ToolGeometry::TurningParameterization& p) {
  return isIsoParallelogram(p.insertType) || isCustomInsertSizedBy(p, L"CE");
}

}  // namespace Tarn
