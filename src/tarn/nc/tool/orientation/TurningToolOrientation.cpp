/*
 * Carries the holder, the insert and an optional tool block of a turning tool from their own
 * coordinates to the programmed point, through the states component, assembly, engagement,
 * uncompensated and compensation. The convert functions take the parts one state further by
 * wrapping them with a transform, and the calculate functions give such a transform alone. In the
 * assembly the insert is placed first, the holder is fitted to the placed insert and the block to
 * the placed holder, so this order cannot be changed. The same `use3DOrientation` has to go
 * through all steps of one tool, since attach frames and turns both depend on it.
 */
#include <tarn/nc/tool/component/OrbToolComponent.h>
#include <tarn/nc/tool/component/ParameterizedHolder.h>
#include <tarn/nc/tool/component/ParameterizedInsert.h>
#include <tarn/nc/tool/detail/Placement.h>
#include <tarn/nc/tool/orientation/TurningToolOrientation.h>
#include <tarn/nc/tool/turning/TurningToolTipTangent.h>
#include <tarn/utils/SafePointer.h>

namespace Tarn {
namespace {

using enum ToolOrientationState;
using Orientation = TurningOrientationParameterization;

/// A part in the state after `FROM`; null for a part that the tool lacks.
template <ToolOrientationState FROM>
auto advance(const std::shared_ptr<OrientedToolingComponent<FROM>>& part, const Transform3D& transform) {
  using Next = TransformedToolingComponent<FROM, static_cast<ToolOrientationState>(static_cast<unsigned>(FROM) + 1)>;
  // The next state is found by adding 1 to the number of `FROM`, so the enumerators have to stay
  // in the order of the steps. The new part refers to the old one instead of replacing it.
  return part ? std::make_shared<Next>(part, transform) : nullptr;
}

// One transform for all parts keeps their positions to each other. The order is holder, insert,
// tool block.
template <typename NextTool, ToolOrientationState FROM>
NextTool advanceAll(const TurningTool<FROM>& tool, const Transform3D& transform) {
  return {advance<FROM>(tool.getHolder(), transform), advance<FROM>(tool.getInsert(), transform),
          advance<FROM>(tool.getToolBlock(), transform)};
}

// The half turn is there even at an orientation angle of 0: with a tool angle of 0 as well, (1, 2,
// 3) goes to (1, -2, -3), and to (-1, -2, -3) if mirrored. The mirror comes last, so it also
// reverses the turn by the tool angle.
Transform3D getTransformOf2DAngles(const Orientation& p) {
  constexpr Transform3D MIRROR(Matrix3x3::getScale(-1, 1, 1));
  const Transform3D turned = compose(turnAbout(-Vector3D::Y, p.m_toolAngle),
                                     turnAbout(Vector3D::X, p.m_orientationAngle + Angle::fromRadians(Math::PI)));
  return p.m_mirrored ? compose(MIRROR, turned) : turned;
}

// Y acts first, then X, then Z. The axes are fixed and do not turn along with the tool, and the
// order matters because such turns do not commute.
Transform3D getTransformOf3DAngles(const Orientation& p) {
  return compose(turnAbout(-Vector3D::Z, p.m_angleZ),
                 compose(turnAbout(Vector3D::X, p.m_angleX), turnAbout(Vector3D::Y, p.m_angleY)));
}

ToolGeometry::HolderType getHolderType(const Holder& holder) {
  if (const auto* parameterized = dynamic_cast<const ParameterizedHolder*>(&holder)) {
    return parameterized->getHolderType();
  }
  // A holder that is neither parameterized nor an OrbHolder counts as no holder.
  return dynamic_cast<const OrbHolder*>(&holder) ? ToolGeometry::HOLDER_CUSTOM : ToolGeometry::HOLDER_NONE;
}

double getCornerRadius(const ToolProfile& profile) {
  constexpr double SHARP_CORNER_RADIUS = 0.1;
  // The first arc in the order of the profile decides, even if others follow. A profile without
  // arcs, or an empty one, gets the radius of a sharp corner.
  const auto arc = std::ranges::find(profile, true, &ToolProfileEntity::arc);
  return arc == profile.end() ? SHARP_CORNER_RADIUS : arc->getRadius();
}

/// The programmed point of an insert that is placed by `transform`.
Point3D getCompensationPoint(const ParameterizedInsert& insert, const Holder& holder, const Transform3D& transform,
                             ToolGeometry::CompensationMode mode) {
  if (mode == ToolGeometry::ORIGIN_TIP) {
    return transform.transformPoint(insert.getTip().origin());
  }
  const Point3D tipCentre = transform.transformPoint(insert.getTipCenter().origin());
  if (mode == ToolGeometry::ORIGIN_TIP_CENTER) {
    return tipCentre;
  }
  // The tangent point depends on how the insert stands, so the outline is placed before the
  // calculation, in a local copy. The tip centre is also passed as placed, but the insert centre
  // in the insert's own coordinates, with `transform` beside it.
  ToolProfile3D outline = insert.get3DProfile();
  outline.transformProfile(transform);
  return TurningToolTipTangent::calculate3D(
      ToolGeometry::TOOL_TURNING_GENERAL, insert.getInsertType(), insert.getInsertHand(), getHolderType(holder),
      getCornerRadius(insert.getProfile()), tipCentre, outline, insert.getInsertCenter().origin(), transform);
}

}  // namespace

// Lies at the origin with fixed axes; the compensation frame of an insert is brought here when the
// tool is assembled.
Frame TurningToolOrientation::getSetupFrame() { return *Frame::make({}, Vector3D::Z, Vector3D::Y); }

auto TurningToolOrientation::convertFromComponentToAssemblyOrientation(const TurningToolComponents& components,
                                                                       bool use3DOrientation) -> AssembledTool {
  const auto insert = advance<COMPONENT>(components.getInsert().get(),
                                         calculateTransformForInsertFromComponentToAssemblyOrientation(components));
  // Needs the insert as it stands in the assembly, because its reference frame is the target for
  // the holder's attach frame.
  const auto holder = advance<COMPONENT>(components.getHolder().get(),
                                         calculateTransformForHolderFromComponentToAssemblyOrientation(
                                             components, insert->getReferenceFrame().frame(), use3DOrientation));
  if (!components.getToolBlock()) {
    return {holder, insert, nullptr};
  }
  const Transform3D fasten = calculateTransformForToolBlockFromComponentToAssemblyOrientation(
      components, holder->getReferenceFrame().frame(), use3DOrientation);
  return {holder, insert, advance<COMPONENT>(components.getToolBlock(), fasten)};
}

auto TurningToolOrientation::convertFromAssemblyToEngagementOrientation(const AssembledTool& tool,
                                                                        bool use3DOrientation) -> EngagedTool {
  const TurningToolComponents components = tool.getComponents();
  const Transform3D turn =
      components.getHolder()->calculateTransformFromAssemblyToEngagementOrientation(use3DOrientation);
  const auto holder = advance<ASSEMBLY>(tool.getHolder(), turn);
  const auto insert = advance<ASSEMBLY>(tool.getInsert(), turn);
  if (!components.getToolBlock()) {
    return {holder, insert, nullptr};
  }
  const auto assemblyToolBlock = tool.getToolBlock();
  TARN_ASSERT(!assemblyToolBlock->getAttachFrames().empty());
  // The block does not take part in the holder's turn. It is fastened anew instead: its first
  // attach frame is brought onto the reference frame of the holder after that turn, so it needs at
  // least one attach frame.
  const Transform3D fasten =
      activeTransform3D(assemblyToolBlock->getAttachFrames().at(0).frame(), holder->getReferenceFrame().frame());
  return {holder, insert, advance<ASSEMBLY>(assemblyToolBlock, fasten)};
}

auto TurningToolOrientation::convertFromEngagementToUncompensatedOrientation(const EngagedTool& tool,
                                                                             const Orientation& p,
                                                                             bool use3DOrientation)
    -> UncompensatedTool {
  return advanceAll<UncompensatedTool>(tool,
                                       calculateTransformFromEngagementToUncompensatedOrientation(p, use3DOrientation));
}

auto TurningToolOrientation::convertFromUncompensatedToCompensationOrientation(const UncompensatedTool& tool,
                                                                               ToolGeometry::CompensationMode mode)
    -> CompensatedTool {
  const TurningToolComponents components = tool.getComponents();
  const NeverNull<Insert> insert = components.getInsert();
  const SafePointer transformedComponent = dynamic_cast<const TransformedToolingComponentBase*>(&*tool.getInsert());
  TARN_ASSERT(transformedComponent);
  // Only if the base is the component itself does the transform lead all the way from the insert's
  // own coordinates, as the calculation below expects.
  TARN_ASSERT(transformedComponent->getBase() == insert);
  return advanceAll<CompensatedTool>(tool, calculateTransformFromUncompensatedToCompensationOrientation(
                                               components, transformedComponent->getTransform(), mode));
}

auto TurningToolOrientation::convertFromComponentToEngagementOrientation(const TurningToolComponents& components,
                                                                         bool use3DOrientation) -> EngagedTool {
  return convertFromAssemblyToEngagementOrientation(
      convertFromComponentToAssemblyOrientation(components, use3DOrientation), use3DOrientation);
}

auto TurningToolOrientation::convertFromComponentToCompensationOrientation(const TurningToolComponents& components,
                                                                           const Orientation& p,
                                                                           ToolGeometry::CompensationMode mode,
                                                                           bool use3DOrientation) -> CompensatedTool {
  const EngagedTool engaged = convertFromComponentToEngagementOrientation(components, use3DOrientation);
  return convertFromUncompensatedToCompensationOrientation(
      convertFromEngagementToUncompensatedOrientation(engaged, p, use3DOrientation), mode);
}

Transform3D TurningToolOrientation::calculateTransformForInsertFromComponentToAssemblyOrientation(
    const TurningToolComponents& components) {
  return activeTransform3D(components.getInsert()->getCompensationFrame().frame(), getSetupFrame());
}

// `target` is the reference frame of the insert as already placed in the assembly, not the one in
// its own coordinates.
Transform3D TurningToolOrientation::calculateTransformForHolderFromComponentToAssemblyOrientation(
    const TurningToolComponents& components, const Frame& target, bool use3DOrientation) {
  return activeTransform3D(components.getHolder()->getInsertAttachFrame(use3DOrientation).frame(), target);
}

Transform3D TurningToolOrientation::calculateTransformForToolBlockFromComponentToAssemblyOrientation(
    const TurningToolComponents& components, const Frame& target, bool use3DOrientation) {
  const std::shared_ptr<ToolBlock> block = components.getToolBlock();
  // Without a block there is nothing to fasten, and the result is the identity.
  return block ? activeTransform3D(block->getToolBlockAttachFrame(use3DOrientation).frame(), target) : Transform3D();
}

Transform3D TurningToolOrientation::calculateTransformFromEngagementToUncompensatedOrientation(const Orientation& p,
                                                                                               bool use3DOrientation) {
  const Transform3D inPlane = getTransformOf2DAngles(p);
  // The turns in the plane act first, and the 3D turns act on their result.
  return use3DOrientation ? compose(getTransformOf3DAngles(p), inPlane) : inPlane;
}

Transform3D TurningToolOrientation::calculateTransformFromUncompensatedToCompensationOrientation(
    const TurningToolComponents& components, const Transform3D& insertTransform, ToolGeometry::CompensationMode mode) {
  const auto* insert = dynamic_cast<const ParameterizedInsert*>(&*components.getInsert());
  // No move is made for the insert centre, nor for an insert that is not parameterized, whatever
  // the mode.
  if (mode == ToolGeometry::ORIGIN_INSERT_CENTER || !insert) {
    return {};
  }
  // The move leads from the programmed point to the placed origin of the insert, so that point
  // ends where the origin was. With the origin at (10, 0, 5) and the tip at (12, 0, 5), the move
  // is (-2, 0, 0) and the tip lands at (10, 0, 5).
  return moveBy(insertTransform.transformPoint(Point3D()) -
                getCompensationPoint(*insert, *components.getHolder(), insertTransform, mode));
}

// Only the components of `tool` are used, not its engaged placement, so `insertTransform` has to
// hold the whole way from the insert's own coordinates.
Transform3D TurningToolOrientation::transformForCompensationMode(const Transform3D& insertTransform,
                                                                 const EngagedTool& tool,
                                                                 ToolGeometry::CompensationMode mode) {
  return calculateTransformFromUncompensatedToCompensationOrientation(tool.getComponents(), insertTransform, mode);
}

}  // namespace Tarn
