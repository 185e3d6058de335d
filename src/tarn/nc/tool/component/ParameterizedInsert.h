#pragma once

#include <tarn/nc/tool/component/ParameterizedTurningComponent.h>
#include <tarn/nc/tool/component/ToolingComponent.h>

namespace Tarn {

/// The insert that the parameters of a turning tool describe.
///
/// Its rake face lies in the XY plane with its centre at the origin, turned and mirrored as its shape and hand
/// require, and its body extends towards -Z.
class TARN_API ParameterizedInsert : public Insert, public ParameterizedTurningComponent {
 public:
  using InsertHand = ToolGeometry::TurningToolParameterization::InsertHand;

  /// Its facets follow arcs within `tolerance`.
  ParameterizedInsert(const ToolGeometry& tool, double tolerance);

  void writeSegments(ToolSegmentStream& stream) const override;

  ToolProfile getProfile() const override { return m_profile; }
  ToolProfile3D get3DProfile() const override { return ToolProfile3D::from2D(m_profile); }
  Vector3D getExtrusionDirection() const override { return -Vector3D::Z; }
  double getThickness() const override { return m_thickness; }

  ToolGeometry::InsertType getInsertType() const { return m_insertType; }
  InsertHand getInsertHand() const { return m_insertHand; }
  Frame getLeft() const { return m_frames.at(ToolFrame::LEFT); }
  Frame getRight() const { return m_frames.at(ToolFrame::RIGHT); }

 private:
  void initialiseGeneralFrames(const ToolGeometry::TurningParameterization& p);
  void initialiseReferenceAndCompensationFrames(ToolGeometry::Type type,
                                                const ToolGeometry::TurningParameterization& p);

  double m_tolerance;
  ToolProfile m_profile;
  double m_thickness;
  ToolGeometry::InsertType m_insertType;
  InsertHand m_insertHand;
};

}  // namespace Tarn
