#pragma once

// Whether what a reader delivered could move a machine. It needs only the library's public headers, so that the fuzz
// targets share it with the tests.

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

/// The origins and planes. The axis substitution radius is infinite where there is none.
inline bool isFinite(const NCContext& c) {
  return c.getOrigin().isFinite() && isFinite(c.getPlane()) && c.getWCSOrigin().isFinite() &&
         isFinite(c.getWCSPlane()) && c.getModelOrigin().isFinite() && isFinite(c.getModelPlane()) &&
         c.getDynamicWCSOrigin().isFinite() && isFinite(c.getDynamicWCSPlane()) && c.getFCSOrigin().isFinite() &&
         isFinite(c.getFCSPlane());
}

/// The dimensions of the cutter, its shaft and its holder.
inline bool isFinite(const NCTool& t) {
  const double dimensions[] = {t.getCutterDiameter(), t.getTipDiameter(),          t.getCornerRadius(),
                               t.getTaperAngle(),     t.getFluteLength(),          t.getShoulderLength(),
                               t.getShaftDiameter(),  t.getBodyLength(),           t.getShoulderDiameter(),
                               t.getTaperAngle2(),    t.getTipLength2(),           t.getThreadPitch(),
                               t.getProfileRadius(),  t.getMaximumCutterDiameter()};
  const auto isFiniteSection = [](const ToolSection& s) {
    return std::isfinite(s.getOffset()) && std::isfinite(s.getDiameter());
  };
  return std::ranges::all_of(dimensions, [](double d) { return std::isfinite(d); }) &&
         std::ranges::all_of(t.getShaft(), isFiniteSection) && std::ranges::all_of(t.getHolder(), isFiniteSection);
}

inline bool isFinite(const Frame& f) {
  return f.origin().getAsVector().isFinite() && f.xAxis().isFinite() && f.zAxis().isFinite();
}

/// Takes a program and notes any number that is not finite where a machine needs one, and a section left open.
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

/// The same for a toolpath, which it passes on to the stream that it is given.
class FiniteToolpathCheck : public ToolpathMoveStream<ToolpathStreamFilter> {
 public:
  explicit FiniteToolpathCheck(ToolpathStream& next) { setStream(&next); }

  bool allows(bool accepted) const { return !accepted || m_finite; }

  bool onMove(const ToolpathMove& move) override { return note(isFinite(move)) && move.sendTo(next()); }
  bool onToolAxis(const Vector3D& axis) override { return note(axis.isFinite()) && next().onToolAxis(axis); }
  bool onContactNormal(const Vector3D& normal) override {
    return note(normal.isFinite()) && next().onContactNormal(normal);
  }

 private:
  bool note(bool finite) {
    m_finite = m_finite && finite;
    return true;
  }

  bool m_finite = true;
};

}  // namespace Tarn::Testing
