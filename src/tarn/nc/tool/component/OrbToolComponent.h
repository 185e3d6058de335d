#pragma once

#include <tarn/nc/tool/Tool3DGeometry.h>
#include <tarn/nc/tool/component/ToolingComponent.h>

namespace Tarn {

/// One of the host's solid models, and what it takes to render it. Copies share the model and the triangulator.
class TARN_API OrbToolComponent {
 public:
  /// Keeps a clone of the model. Throws NullPointerException if that is no Tool3DGeometry.
  OrbToolComponent(const Tool3DGeometry& model, double tolerance, NCUnit::Unit unit, const ToolRenderSegmentType& type);

  NeverNull<const Tool3DGeometry> getGeometry() const { return m_model; }

  /// Keeps a clone. Whoever renders the model has to call this first.
  void setTriangulator(const Tool3DGeometryTriangulationBase& triangulator) { m_triangulator = triangulator.clone(); }

  void writeSegments(ToolSegmentStream& stream) const;
  void writeWorkplaneSegments(ToolSegmentStream& stream) const;

 private:
  NeverNull<const Tool3DGeometry> m_model;
  double m_tolerance;
  NCUnit::Unit m_unit;
  std::shared_ptr<Tool3DGeometryTriangulationBase> m_triangulator;
  ToolRenderSegmentType m_type;
};

/// A holder whose solid and frames come from a model of the host. It needs a triangulator before it is rendered.
class TARN_API OrbHolder : public Holder {
 public:
  OrbHolder(const Tool3DGeometry& model, double tolerance, NCUnit::Unit unit);
  /// The hand makes no difference.
  OrbHolder(const Tool3DGeometry& model, ToolGeometry::Hand, double tolerance, NCUnit::Unit unit)
      : OrbHolder(model, tolerance, unit) {}

  void setTriangulator(const Tool3DGeometryTriangulationBase& triangulator) {
    m_component.setTriangulator(triangulator);
  }

  void writeSegments(ToolSegmentStream& stream) const override { m_component.writeSegments(stream); }
  void writeWorkplaneSegments(ToolSegmentStream& stream) const override { m_component.writeWorkplaneSegments(stream); }
  /// Follows from how the seat of the insert is turned against the reference frame.
  Transform3D calculateTransformFromAssemblyToEngagementOrientation(bool use3DOrientation) const override;

 private:
  OrbToolComponent m_component;
};

/// The same for a tool block.
class TARN_API OrbToolBlock : public ToolBlock {
 public:
  /// `attach` moves the frame at which the model takes a holder.
  OrbToolBlock(const Tool3DGeometry& model, double tolerance, NCUnit::Unit unit, const Transform3D& attach);

  void setTriangulator(const Tool3DGeometryTriangulationBase& triangulator) {
    m_component.setTriangulator(triangulator);
  }

  void writeSegments(ToolSegmentStream& stream) const override { m_component.writeSegments(stream); }
  void writeWorkplaneSegments(ToolSegmentStream& stream) const override { m_component.writeWorkplaneSegments(stream); }

 private:
  OrbToolComponent m_component;
};

}  // namespace Tarn
