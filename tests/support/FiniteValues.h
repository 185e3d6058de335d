#pragma once

// Whether what a reader delivered could move a machine. It needs only the library's public headers, so that the fuzz
// targets share it with the tests.

#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/stream/NCMoveStream.h>
#include <tarn/nc/stream/NCStreamDefaultImpl.h>
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/toolpath/ToolpathMoveStream.h>
#include <tarn/nc/toolpath/ToolpathStreamFilter.h>
#include <tarn/nc/values/NCContext.h>
#include <tarn/nc/values/TaggedFrame.h>

#include <algorithm>
#include <cmath>

namespace Tarn::Testing {

inline bool isFinite(const Matrix3x3& m) { return m[0].isFinite() && m[1].isFinite() && m[2].isFinite(); }

inline bool isFinite(const AxisValues& values) {
  for (int i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i].value())) {
      return false;
    }
  }
  return true;
}

/// Every field, for those that the move's event does not have are zero.
inline bool isFinite(const NCMove& m) {
  return m.end.isFinite() && m.center.isFinite() && m.normal.isFinite() && m.direction.isFinite() &&
         m.xAxis.isFinite() && m.contactNormal.isFinite() && m.first.isFinite() && m.second.isFinite() &&
         std::isfinite(m.sweep) && std::isfinite(m.feedrate) && std::isfinite(m.extrusion) &&
         std::ranges::all_of(m.points, &Vector3D::isFinite) &&
         std::ranges::all_of(m.knots, [](double k) { return std::isfinite(k); });
}

inline bool isFinite(const ToolpathMove& m) {
  return m.end.isFinite() && m.center.isFinite() && m.normal.isFinite() && m.direction.isFinite() &&
         m.xAxis.isFinite() && m.contactNormal.isFinite() && std::isfinite(m.feedrate.value_or(0)) &&
         std::isfinite(m.extrusion);
}

/// The origins, the planes and the turning tool orientation. The axis substitution radius is infinite where there is
/// none.
inline bool isFinite(const NCContext& c) {
  return std::isfinite(c.getTurningToolOrientation()) && c.getOrigin().isFinite() && isFinite(c.getPlane()) &&
         c.getWCSOrigin().isFinite() && isFinite(c.getWCSPlane()) && c.getModelOrigin().isFinite() &&
         isFinite(c.getModelPlane()) && c.getDynamicWCSOrigin().isFinite() && isFinite(c.getDynamicWCSPlane()) &&
         c.getFCSOrigin().isFinite() && isFinite(c.getFCSPlane());
}

/// Every number that a file can give a tool: the dimensions of the cutter, its shaft and its holder, its speeds, the
/// data of a jet or a depositing tool, and the parameters of a turning tool.
inline bool isFinite(const NCTool& t) {
  const ToolGeometry::TurningParameterization& p = t.getTurningParameterization();
  const double values[] = {t.getCutterDiameter(),
                           t.getTipDiameter(),
                           t.getCornerRadius(),
                           t.getTaperAngle(),
                           t.getFluteLength(),
                           t.getShoulderLength(),
                           t.getShaftDiameter(),
                           t.getBaseShaftDiameter(),
                           t.getBodyLength(),
                           t.getShoulderDiameter(),
                           t.getTaperAngle2(),
                           t.getTipLength2(),
                           t.getThreadPitch(),
                           t.getThreadProfileAngle(),
                           t.getProfileRadius(),
                           t.getLowerRadius(),
                           t.getAxialDistance(),
                           t.getUpperRadius(),
                           t.getMaximumCutterDiameter(),
                           t.getChamferWidth(),
                           t.getChamferAngle().getRadians(),
                           t.getHolderGaugeLength(),
                           t.getAssemblyGaugeLength(),
                           t.getBoringBarOrientation(),
                           t.getSpindleRPM(),
                           t.getRampingSpindleRPM(),
                           t.getSurfaceSpeed(),
                           t.getMaximumSpindleSpeed(),
                           t.getJetDiameter(),
                           t.getJetDistance(),
                           t.getBeadWidth(),
                           t.getLayerThickness(),
                           t.getStandoffDistance(),
                           t.getKerfWidth(),
                           t.getCutHeight(),
                           t.getPierceHeight(),
                           t.getPressure(),
                           t.getPierceTime(),
                           t.getAbrasiveFlowRate(),
                           t.getCutPower(),
                           t.getPiercePower(),
                           p.angle,
                           p.diameter,
                           p.cornerRadius,
                           p.reliefAngle,
                           p.thickness,
                           p.insertLength,
                           p.headLength,
                           p.holderThickness,
                           p.headThickness,
                           p.holderWidth,
                           p.toolAngle,
                           p.grooveWidth,
                           p.bodyWidth,
                           p.pitch,
                           p.holderLength,
                           p.holderHeadLength,
                           p.auxiliaryAngle,
                           p.holderDimensionA,
                           p.holderDimensionB,
                           p.customHolderSideAngle,
                           p.holderAngleA};
  const auto isFiniteSection = [](const ToolSection& s) {
    return std::isfinite(s.getOffset()) && std::isfinite(s.getDiameter());
  };
  return std::ranges::all_of(values, [](double d) { return std::isfinite(d); }) &&
         std::ranges::all_of(t.getShaft(), isFiniteSection) && std::ranges::all_of(t.getHolder(), isFiniteSection);
}

inline bool isFinite(const Frame& f) {
  return f.origin().getAsVector().isFinite() && f.xAxis().isFinite() && f.zAxis().isFinite();
}

/// Takes a program and notes any number that is not finite, in any event, and a section left open. Only the axis
/// substitution radius of a context may be infinite, for none.
class FiniteProgramCheck : public NCMoveStream<NCStreamDefaultImpl> {
 public:
  /// Every event answers true.
  FiniteProgramCheck() { setResult(true); }

  /// Whether an import that gave `accepted` may have given it: true only with every value finite and no section open.
  bool allows(bool accepted) const { return !accepted || (m_finite && !m_inSection); }

  bool onMove(const NCMove& move) override { return note(isFinite(move)); }
  bool onContext(const NCContext& context) override { return note(isFinite(context)); }
  bool onTool(const NCTool& tool) override { return note(isFinite(tool)); }
  bool onFrame(const TaggedFrame& frame) override { return note(isFinite(frame.frame())); }
  bool onStock(const Vector3D& corner, const Vector3D& oppositeCorner) override {
    return note(corner.isFinite() && oppositeCorner.isFinite());
  }
  bool onDwell(double time, unsigned) override { return note(std::isfinite(time)); }
  bool onSpindleSpeed(double speed) override { return note(std::isfinite(speed)); }
  bool onParameter(const char*, double value) override { return note(std::isfinite(value)); }
  bool onParameter(const char*, const Point3D& value) override { return note(value.getAsVector().isFinite()); }
  using NCMoveStream::onParameter;
  bool onMachineAxisValues(const AxisValues& values) override { return note(isFinite(values)); }
  bool onSection() override {
    m_inSection = true;
    return true;
  }
  bool onSectionEnd() override {
    m_inSection = false;
    return true;
  }

 private:
  bool note(bool finite) {
    m_finite = m_finite && finite;
    return true;
  }

  bool m_finite = true;
  bool m_inSection = false;
};

/// The same for a toolpath, in every event, which it passes on to the stream that it is given.
class FiniteToolpathCheck : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  explicit FiniteToolpathCheck(ToolpathStream& next) { setStream(&next); }

  bool allows(bool accepted) const { return !accepted || m_finite; }

  bool onMove(const ToolpathMove& move) override { return note(isFinite(move)) && move.sendTo(next()); }
  bool onToolAxis(const Vector3D& axis) override { return note(axis.isFinite()) && next().onToolAxis(axis); }
  bool onContactNormal(const Vector3D& normal) override {
    return note(normal.isFinite()) && next().onContactNormal(normal);
  }
  bool onDwell(double time) override { return note(std::isfinite(time)) && next().onDwell(time); }
  bool onSpindleSpeed(double speed) override { return note(std::isfinite(speed)) && next().onSpindleSpeed(speed); }
  bool onParameter(const char* name, double value) override {
    return note(std::isfinite(value)) && next().onParameter(name, value);
  }
  bool onParameter(const char* name, const Point3D& value) override {
    return note(value.getAsVector().isFinite()) && next().onParameter(name, value);
  }
  using ToolpathMoveStream::onParameter;
  bool onMachineAxisValues(const AxisValues& values) override {
    return note(isFinite(values)) && next().onMachineAxisValues(values);
  }

 private:
  bool note(bool finite) {
    m_finite = m_finite && finite;
    return true;
  }

  bool m_finite = true;
};

}  // namespace Tarn::Testing
