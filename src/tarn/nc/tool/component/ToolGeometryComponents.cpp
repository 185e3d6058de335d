// A tool as components in space.

#include <tarn/nc/tool/component/BasicParameterizedHolder.h>
#include <tarn/nc/tool/component/OrbToolComponent.h>
#include <tarn/nc/tool/component/ParameterizedInsert.h>
#include <tarn/nc/tool/component/TurningTool.h>
#include <tarn/nc/tool/orientation/TurningOrientationParameterization.h>

namespace Tarn {
namespace {

// Zero or less asks for the default of 0.01 mm, converted to the tool's unit: about 0.0004 for a
// tool in inches. Not-a-number passes the first comparison and is stopped by the check below it.
double chooseTolerance(double wanted, NCUnit::Unit unit) {
  constexpr double DEFAULT_MILLIMETERS = 0.01;
  const double tolerance =
      wanted <= 0 ? DEFAULT_MILLIMETERS * NCUnit::getUnitConversionFactor(NCUnit::UNIT_MILLIMETERS, unit) : wanted;
  TARN_EXPECTS(tolerance > 0);
  return tolerance;
}

// A loaded model takes precedence over the holder that the parameters describe.
NeverNull<Holder> makeHolder(const ToolGeometry& tool, double tolerance) {
  if (const auto model = tool.getLoaded3DGeometry()) {
    return std::make_shared<OrbHolder>(*model, tool.getTurningParameterization().getHand(), tolerance, tool.getUnit());
  }
  return ParameterizedHolderFactory::make(tool, tolerance);
}

// Gives null without a model, which callers must expect: findReferenceFrame falls back on the
// holder then.
std::shared_ptr<OrbToolBlock> makeToolBlock(const ToolGeometry& tool, const Tool3DGeometry* model, double tolerance) {
  const Transform3D& attach = tool.getTurningParameterization().orientationTransform;
  return model ? std::make_shared<OrbToolBlock>(*model, tolerance, tool.getUnit(), attach) : nullptr;
}

/// In the tool's unit.
Frame findReferenceFrame(const ToolGeometry& tool, bool fromComponents) {
  // A tool that is not for turning has its reference on the Z axis at the gauge length, whatever
  // the flag.
  if (!tool.isTurning()) {
    return *Frame::make({0, 0, tool.calculateAssemblyGaugeLength()}, Vector3D::X, Vector3D::Z);
  }
  if (!fromComponents) {
    // A holder length of 125 gives the origin (0, -125, 0), with the z axis pointing further the
    // same way.
    return *Frame::make({0, -tool.getTurningParameterization().holderLength, 0}, Vector3D::X, -Vector3D::Y);
  }
  // Just a reference frame is read from these components and no triangles are written. The
  // tolerance is in the tool's unit.
  const TurningToolComponents components = tool.getTurningGeometry(0.1);
  const std::shared_ptr<ToolBlock> block = components.getToolBlock();
  return (block ? block->getReferenceFrame() : components.getHolder()->getReferenceFrame()).frame();
}

}  // namespace

// Null both when there is no geometry and when it is of another kind.
std::shared_ptr<const Tool3DGeometry> ToolGeometry::getLoaded3DGeometry() const {
  return std::dynamic_pointer_cast<const Tool3DGeometry>(m_geometry);
}

std::shared_ptr<const Tool3DGeometry> ToolGeometry::getLoadedNested3DGeometry() const {
  return std::dynamic_pointer_cast<const Tool3DGeometry>(m_nestedGeometry);
}

TurningToolComponents ToolGeometry::getTurningGeometry(double tolerance) const {
  TARN_EXPECTS(isTurning());
  // Settled once, so that holder, insert and tool block share one tolerance.
  tolerance = chooseTolerance(tolerance, m_unit);
  // The raw pointer stays valid through the call, because the temporary shared_ptr it comes from
  // lives until the full expression ends.
  return {makeHolder(*this, tolerance), std::make_shared<ParameterizedInsert>(*this, tolerance),
          makeToolBlock(*this, getLoadedNested3DGeometry().get(), tolerance)};
}

std::shared_ptr<OrbToolBlock> ToolGeometry::getToolBlockGeometry(double tolerance) const {
  TARN_EXPECTS(isToolBlockOnly());
  // When the tool is just a block, the block is the main model; in getTurningGeometry it is the
  // nested one, as the main model there is the holder's.
  return makeToolBlock(*this, getLoaded3DGeometry().get(), chooseTolerance(tolerance, m_unit));
}

gsl::not_null<std::unique_ptr<TurningOrientationParameterization>> ToolGeometry::getTurningOrientation(
    bool spindleDirection) const {
  TARN_EXPECTS(isTurning());
  auto orientation = std::make_unique<TurningOrientationParameterization>();
  orientation->m_hand = m_turning.hand;
  orientation->m_spindleDirection = spindleDirection;
  orientation->m_toolAngle = Angle::fromDegrees(m_turning.toolAngle);
  orientation->m_orientationAngle = Angle::fromDegrees(m_turning.orientationAngle);
  return orientation;
}

Frame ToolGeometry::referenceFrame(bool fromComponents) const {
  const Frame own = findReferenceFrame(*this, fromComponents);
  // Scales the origin and leaves the axes, which are directions: (0, -5, 0) in inches becomes (0,
  // -127, 0).
  const double toMillimeters = NCUnit::getUnitConversionFactor(m_unit, NCUnit::UNIT_MILLIMETERS);
  const std::optional<Frame> frame =
      Frame::make(Point3D(own.origin().getAsVector() * toMillimeters), own.xAxis(), own.zAxis());
  TARN_ASSERT(frame.has_value());
  return frame.value_or(Frame());
}

}  // namespace Tarn
