/*
 * Wraps a cloned solid model so that it can act as a holder or a tool block. The model supplies
 * both the render segments and the transforms that place the frames. Frames are set up on
 * construction, whereas writing segments requires a triangulator to have been set first.
 */
#include <tarn/nc/tool/component/OrbToolComponent.h>
#include <tarn/nc/tool/detail/NeverNull.h>
#include <tarn/nc/tool/detail/Placement.h>

namespace Tarn {

OrbToolComponent::OrbToolComponent(const Tool3DGeometry& model, double tolerance, NCUnit::Unit unit,
                                   const ToolRenderSegmentType& type)
    : m_model(requireNotNull(std::dynamic_pointer_cast<const Tool3DGeometry>(model.clone()))),
      m_tolerance(tolerance),
      m_unit(unit),
      m_type(type) {}

void OrbToolComponent::writeSegments(ToolSegmentStream& stream) const {
  TARN_EXPECTS(m_triangulator);
  m_model->writeSegments(stream, m_tolerance, m_triangulator.get(), m_unit, m_type);
}

void OrbToolComponent::writeWorkplaneSegments(ToolSegmentStream& stream) const {
  TARN_EXPECTS(m_triangulator);
  m_model->writeWorkplaneSegments(stream, m_tolerance, m_triangulator.get(), m_unit);
}

OrbHolder::OrbHolder(const Tool3DGeometry& model, double tolerance, NCUnit::Unit unit)
    : m_component(model, tolerance, unit, ToolRenderSegmentType::HOLDER) {
  // The frames are taken from the stored clone, so they match the solid that is rendered even if
  // the caller's model changes later.
  const Tool3DGeometry& clone = *m_component.getGeometry();
  m_frames = {{ToolFrame::HOLDER_REFERENCE, Frame().transformedBy(clone.getHolderReferenceTransform(unit))},
              {ToolFrame::HOLDER_ATTACH_FOR_INSERT, Frame().transformedBy(clone.getAttachTransform(unit))}};
}

Transform3D OrbHolder::calculateTransformFromAssemblyToEngagementOrientation(bool use3DOrientation) const {
  // Only the linear part of this transform is used below, so the distance between the two frames
  // has no influence, just their relative rotation.
  const Transform3D toSeat =
      activeTransform3D(getReferenceFrame().frame(), getInsertAttachFrame(use3DOrientation).frame());
  const Frame engaged = Frame().transformedBy(compose(turnAbout(Vector3D::Y, 90), Transform3D(toSeat.getLinear())));
  return activeTransform3D(*Frame::make({}, Vector3D::Z, Vector3D::Y), engaged);
}

OrbToolBlock::OrbToolBlock(const Tool3DGeometry& model, double tolerance, NCUnit::Unit unit, const Transform3D& attach)
    : m_component(model, tolerance, unit, ToolRenderSegmentType::TOOL_BLOCK) {
  const Tool3DGeometry& clone = *m_component.getGeometry();
  // The reference frame ignores attach, which moves only the frame for the holder. An identity
  // leaves that frame where the model puts it.
  m_frames = {{ToolFrame::TOOL_BLOCK_REFERENCE, Frame().transformedBy(clone.getToolBlockReferenceTransform(unit))},
              {ToolFrame::TOOL_BLOCK_ATTACH_FOR_HOLDER,
               Frame().transformedBy(clone.getAttachTransform(unit)).transformedBy(attach)}};
}

}  // namespace Tarn
