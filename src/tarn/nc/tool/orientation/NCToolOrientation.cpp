// Setting the components of an NC tool in the machine.

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/component/ParameterizedTurningComponent.h>
#include <tarn/nc/tool/detail/Placement.h>
#include <tarn/nc/tool/orientation/ToolOrientation.h>
#include <tarn/nc/tool/orientation/TurningToolOrientation.h>

namespace Tarn {
namespace {

using Orientation = TurningOrientationParameterization;

/// The components of a tool, and the transforms that set them.
class Setting {
 public:
  // Both transforms are worked out once here and reused by the getters. An assembly goes through
  // the holder's own turn to engagement first and then through the turns of `p`; the holder is
  // dereferenced for that, so the tool needs one.
  Setting(const ToolGeometry& tool, const Orientation& p, bool use3D)
      : m_components(tool.getTurningGeometry(0)),
        m_originAtTipCenter(tool.toolOriginAtTipCenter()),
        m_use3D(use3D),
        m_fromAssembly(
            compose(TurningToolOrientation::calculateTransformFromEngagementToUncompensatedOrientation(p, use3D),
                    m_components.getHolder()->calculateTransformFromAssemblyToEngagementOrientation(use3D))),
        m_insertToAssembly(
            TurningToolOrientation::calculateTransformForInsertFromComponentToAssemblyOrientation(m_components)) {}

  const TurningToolComponents& getComponents() const { return m_components; }

  /// These three end in the state UNCOMPENSATED.
  Transform3D forAssembly() const { return m_fromAssembly; }
  Transform3D forInsert() const { return compose(m_fromAssembly, m_insertToAssembly); }
  // The insert leads and the holder follows: the insert's reference frame, carried into the
  // assembly, is the seat onto which the holder's attach frame is brought. A different insert can
  // therefore shift the holder.
  Transform3D forHolder() const {
    const Frame seat = m_components.getInsert()->getReferenceFrame().frame().transformedBy(m_insertToAssembly);
    return compose(m_fromAssembly,
                   TurningToolOrientation::calculateTransformForHolderFromComponentToAssemblyOrientation(
                       m_components, seat, m_use3D));
  }

  // The displacement is composed last, so it acts on the part as already placed. The holder gets
  // the very same one, which keeps the two together.
  Transform3D forInsertAtToolOrigin() const { return compose(getToolOriginDisplacementTransform(), forInsert()); }
  Transform3D forHolderAtToolOrigin() const { return compose(getToolOriginDisplacementTransform(), forHolder()); }

 private:
  // Both origins are given in the insert's own coordinates, so the chosen one is placed by
  // forInsert() before it is negated. A tip centre placed at (3, 0, 5) gives a move by (-3, 0, -5)
  // and ends at (0, 0, 0).
  Transform3D getToolOriginDisplacementTransform() const {
    const Insert& insert = *m_components.getInsert();
    const Frame origin = m_originAtTipCenter ? insert.getTipCenter() : insert.getInsertCenter();
    return moveBy(-forInsert().transformPoint(origin.origin().getAsVector()));
  }

  // Declared before the two transforms because their initializers read it, and members are
  // initialized in the order of declaration.
  TurningToolComponents m_components;
  bool m_originAtTipCenter;
  bool m_use3D;
  Transform3D m_fromAssembly;
  Transform3D m_insertToAssembly;
};

/// The outline of a placed component as a post-processor sees it; empty for one of the host's solids.
ToolProfile getPlacedOutline(const ToolingComponent& component, const Transform3D& transform) {
  const auto* parameterized = dynamic_cast<const ParameterizedTurningComponent*>(&component);
  if (!parameterized) {
    return {};
  }
  // Negates y only: of the axes Z and Y that the setup frame is made from, the first stays and the
  // second is reversed.
  constexpr Transform3D FROM_BELOW(Matrix3x3::getScale(1, -1, 1));
  ToolProfile3D outline = parameterized->get3DProfile();
  outline.transformProfile(transform);
  return outline.getProfile2D(TurningToolOrientation::getSetupFrame().transformedBy(FROM_BELOW));
}

}  // namespace

// Here and in the next four functions a Setting lives for one call, so nothing is kept between
// calls and a changed tool is read afresh.
Transform3D TurningToolOrientation::calculateTransformFromAssemblyToUncompensatedOrientation(const NCTool& tool,
                                                                                             const Orientation& p,
                                                                                             bool use3DOrientation) {
  return Setting(tool, p, use3DOrientation).forAssembly();
}

Transform3D TurningToolOrientation::transformForInsertFromComponentToUncompensatedOrientation(const NCTool& tool,
                                                                                              const Orientation& p,
                                                                                              bool use3DOrientation) {
  return Setting(tool, p, use3DOrientation).forInsert();
}

Transform3D TurningToolOrientation::transformForHolderFromComponentToUncompensatedOrientation(const NCTool& tool,
                                                                                              const Orientation& p,
                                                                                              bool use3DOrientation) {
  return Setting(tool, p, use3DOrientation).forHolder();
}

Transform3D TurningToolOrientation::transformForInsertFromComponentToToolOriginCompensationOrientation(
    const NCTool& tool, const Orientation& p, bool use3DOrientation) {
  return Setting(tool, p, use3DOrientation).forInsertAtToolOrigin();
}

Transform3D TurningToolOrientation::transformForHolderFromComponentToToolOriginCompensationOrientation(
    const NCTool& tool, const Orientation& p, bool use3DOrientation) {
  return Setting(tool, p, use3DOrientation).forHolderAtToolOrigin();
}

Frame TurningToolOrientation::getCompensatedReferenceFrame(const NCTool& tool, double contextAngle,
                                                           bool use3DOrientation) {
  TARN_EXPECTS(tool.isTurning());
  // The temporary orientation ends with this statement, so `p` holds a copy of it. The context
  // adds `contextAngle` but leaves its own mirroring false, so only the tool's mirroring counts.
  const Orientation p(*tool.getTurningOrientation(), {Angle::fromRadians(contextAngle)});
  const auto mode = static_cast<ToolGeometry::CompensationMode>(tool.getTurningParameterization().turningOriginMode);
  return convertFromComponentToCompensationOrientation(tool.getTurningGeometry(0), p, mode, use3DOrientation)
      .getReferenceFrame()
      .frame();
}

gsl::not_null<std::unique_ptr<Orientation>> NCTool::getTurningOrientation() const {
  return getTurningOrientation(m_spindleDirection);
}

void NCTool::transformForMachining(double angle, bool use3DOrientation, bool mirrorY) {
  TARN_ASSERT(isTurning());
  ToolOrientation::orient2DToolForSetupMachining(*this, use3DOrientation, angle, false, mirrorY);
}

void NCTool::updateTurningProfilesForPostProcessor(bool fromComponents) {
  if (!fromComponents) {
    // The round shank is asked for only if the tool has one, and the angle of 0 leaves the
    // outlines unturned.
    updateTurningCutterProfile(getTurningParameterization().roundShank, 0, false);
    return;
  }
  // Only a square shank is part of a holder's outline.
  ToolGeometry square = *this;
  square.getTurningParameterization().roundShank = false;
  // The orientation is a default one, so the tool's own angles do not enter; the half turn about X
  // that is added to the orientation angle still does.
  const Setting setting(square, Orientation(), false);
  const ToolProfile cutter = getPlacedOutline(*setting.getComponents().getInsert(), setting.forInsertAtToolOrigin());
  const ToolProfile holder = getPlacedOutline(*setting.getComponents().getHolder(), setting.forHolderAtToolOrigin());
  // Stored only once both outlines are drawn. A part that is one of the host's solids hands over
  // an empty outline.
  setTurningCutter(cutter);
  setTurningHolder(holder);
}

}  // namespace Tarn
