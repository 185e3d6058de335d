/*
 * Turns the parameters of a turning tool into a holder that can be rendered or read as a profile.
 * The factory picks a kind by tool type, and the shared constructor then draws a copy of the tool,
 * takes the outline and parameters from it, works out the seating angle and calls back into the
 * kind to place a round shank. Rendering and the 3D profile work from these stored results and
 * stand the flat outline up, so later changes to the tool have no effect on the holder.
 */
#include <tarn/nc/tool/component/BasicParameterizedHolder.h>
#include <tarn/nc/tool/detail/Chords.h>
#include <tarn/nc/tool/detail/Placement.h>
#include <tarn/nc/tool/detail/SketchRendering.h>

namespace Tarn {
namespace {

using enum ToolGeometry::InsertType;
using Parameters = ToolGeometry::TurningParameterization;

/// Stands an outline up from the XY plane into the XZ plane.
Transform3D getDrawingToHolder() { return turnAbout(Vector3D::X, 90); }

/// The angles, in degrees, at which a holder presents its insert.
class Seating {
 public:
  // Keeps a reference to the parameters, which therefore have to outlive this object. The corner
  // angle is computed once, as most of the angles below are derived from it.
  explicit Seating(const Parameters& p) : m_p(p), m_corner(ToolGeometry::adjustedInsertTypeAngle(p)) {}

  Angle getAttachFrameRotationAngle() const {
    // The frames of these inserts already say how they lie.
    if (isOneOf(m_p.insertType, INSERT_GROOVING_RADIUS_2, INSERT_GROOVING_ANGLED) ||
        (m_p.insertType >= INSERT_THREADING_1 && m_p.insertType <= INSERT_THREADING_8)) {
      return {};
    }
    const ToolGeometry::Hand hand = m_p.getHand();
    const Angle angle = Angle::fromDegrees(hand == ToolGeometry::HAND_LEFT    ? getLeftHandAngle()
                                           : hand == ToolGeometry::HAND_RIGHT ? getRightHandAngle()
                                                                              : getNeutralAngle());
    // When the insert cuts with its obtuse corner, the frame is turned further by the corner
    // angle.
    return m_p.useDiamondInsertObtuseAngle() ? angle + m_corner : angle;
  }

 private:
  bool isSquareToGroove() const { return isOneOf(m_p.insertType, INSERT_GROOVING_RADIUS_1, INSERT_GROOVING_SQUARE); }

  /// The end angle that goes with a side angle, and the other way round.
  double getOtherAngle(double degrees) const { return m_corner.getDegrees() - degrees - 90; }

  // A custom holder stores its side angle with the opposite sign. Other styles fix either the side
  // or the end angle, and the missing one is derived: with a corner of 80 and an end angle of 5,
  // the side angle is 80 - 5 - 90 = -15.
  double getSideAngle() const {
    if (m_p.holderType == ToolGeometry::HOLDER_CUSTOM) {
      return -m_p.customHolderSideAngle;
    }
    const ToolGeometry::HolderProperties& style = ToolGeometry::getHolderProperties(m_p.holderType);
    return style.sideAngleFixed ? style.sideAngle : getOtherAngle(style.endAngle);
  }

  // Derived from the side angle even if the style gives an end angle, so the two always agree with
  // the corner. A corner of 80 and a side angle of -15 give back 5. The sign changes only for a
  // mirrored insert in a custom holder.
  double getEndAngle() const {
    const bool negated =
        m_p.holderType == ToolGeometry::HOLDER_CUSTOM && m_p.getInsertHand() == Parameters::INSERT_HAND_MIRRORED;
    return getOtherAngle(getSideAngle()) * (negated ? -1 : 1);
  }

  // A side angle of -15 gives 105, or 15 for the inserts that sit square to the groove.
  double getRightHandAngle() const { return (isSquareToGroove() ? 0 : 90) - getSideAngle(); }

  double getLeftHandAngle() const {
    // For these shapes the angle is 180 degrees less the corner angle away from the plain mirror
    // of the right hand. With a corner of 80 and a side angle of -15, the right hand gives 105 and
    // the left hand -5 instead of -105.
    if (isRhombus(m_p) || isOneOf(m_p.insertType, INSERT_ISO_S, INSERT_ISO_T, INSERT_ISO_W)) {
      return -getEndAngle();
    }
    return getSideAngle() - (isSquareToGroove() ? 0 : 90);
  }

  double getNeutralAngle() const {
    const double firstEdge = (m_p.firstEdgePoint - m_p.tipPoint).getModulus();
    const double secondEdge = (m_p.secondEdgePoint - m_p.tipPoint).getModulus();
    if (isParallelogram(m_p)) {
      // With the first edge along x, this is the diagonal from the tip, which is to run along the shank.
      const double corner = Math::toRadians(ToolGeometry::insertTypeAngle(m_p));
      // With two edges of 10 and a corner of 60 degrees, the sum is (15, 8.66), which points at 30
      // degrees, so the result is 60.
      return 90 - getDirectionDegrees(Vector2D(firstEdge, 0) + Vector2D::getPolar(secondEdge, corner));
    }
    if (m_p.insertType == INSERT_ISO_L) {
      // The parallelogram rule for a corner of 90 degrees: swapping the two edge lengths does the
      // same as subtracting the direction from 90.
      return getDirectionDegrees({secondEdge, firstEdge});
    }
    if (m_p.insertType == INSERT_ISO_R) {
      return 90;
    }
    if (m_p.insertType == INSERT_ISO_T && m_p.holderType == ToolGeometry::HOLDER_ISO_C) {
      return getEndAngle();
    }
    // Halving the corner makes the insert lie symmetrically: a corner of 80 gives 90 - 40 = 50.
    return isSquareToGroove() ? 0 : 90 - getHalf(m_corner).getDegrees();
  }

  const Parameters& m_p;
  const Angle m_corner;
};

std::uint32_t getShankSegmentCount(double diameter) {
  constexpr double TOLERANCE = 0.01;
  constexpr unsigned FEWEST = 32;
  constexpr unsigned MOST = 256;
  // For a diameter below half the tolerance the argument of acos would drop under -1 and give NaN,
  // so tiny diameters take a fixed step, which ends at the lower limit.
  const double stepAngle = diameter > TOLERANCE ? 2 * std::acos(1 - TOLERANCE / diameter) : Math::HALF_PI;
  // A shank so wide that the step rounds to nothing gets the most segments.
  return std::clamp(Chords::limitCount(Math::TWO_PI / stepAngle), FEWEST, MOST);
}

}  // namespace

BasicParameterizedHolder::BasicParameterizedHolder(const ToolGeometry& tool_, double tolerance,
                                                   const std::function<ShankProperties(const ToolGeometry&)>& getShank)
    : m_tolerance(tolerance) {
  TARN_EXPECTS(tool_.isTurning());
  TARN_EXPECTS(tool_.getHolderType() != ToolGeometry::HolderType::HOLDER_NONE);
  TARN_EXPECTS(tolerance > 0);
  // Drawing changes the tool, so it is done on a copy. The parameters and the outline are read
  // only after the update, so that they belong to the same drawing.
  ToolGeometry drawn = tool_;
  drawn.updateTurningCutterProfile(false, 0, true);
  m_unit = drawn.getUnit();
  m_parameters = drawn.getTurningParameterization();
  m_attachFrameRotationAngle = Seating(m_parameters).getAttachFrameRotationAngle();
  m_outline = drawn.getTurningHolder();
  // Left and right hands are both mirrored. Only the stored outline changes: the copy passed to
  // getShank below still has its holder unmirrored.
  if (m_parameters.hand != 'N') {
    m_outline.mirrorXProfile();
  }
  if (m_parameters.roundShank) {
    m_shank = getShank(drawn);
  }
  initialiseFrames(drawn);
}

void BasicParameterizedHolder::writeSegments(ToolSegmentStream& stream) const {
  const StreamReference lent(stream);
  // The outline and the shank both pass through this stream, so both are drawn flat and stood up
  // together.
  ToolSegmentTransformStream upright(lent.get(), Matrix4x4(getDrawingToHolder()));
  renderSketch(upright, m_tolerance, [&](TurningToolRenderSketchAdapter& sketch) {
    sketch.renderHolder(m_outline, -m_parameters.getAdjustedHeadThickness(m_unit));
    if (m_shank) {
      sketch.renderShank(*m_shank);
    }
  });
}

ToolProfile3D BasicParameterizedHolder::get3DProfile() const {
  ToolProfile3D profile = ToolProfile3D::from2D(m_outline);
  profile.transformProfile(getDrawingToHolder());
  return profile;
}

// The x is measured from the tip, but the y is not. With a shank centre at 12, a tip at (2, 0) and
// a head length of 30, the result is (10, 30, 0).
Vertex3D BasicParameterizedHolder::calculateShankCentre(const Parameters& parameters) {
  TARN_EXPECTS(parameters.roundShank);
  const double front = parameters.hand == 'N' ? parameters.tipCenterPoint.y : parameters.tipPoint.y;
  return Vertex3D::fromVector(
      {parameters.shankCenterX - parameters.tipPoint.x, front + parameters.holderHeadLength, 0});
}

// The head thickness serves as the shank's diameter, and its length is what the head leaves over:
// 150 - 30 = 120.
ShankProperties BasicParameterizedHolder::calculateShankProperties(const Parameters& parameters,
                                                                   const Vertex3D& centre) {
  TARN_EXPECTS(parameters.roundShank);
  return {centre, parameters.headThickness, parameters.holderLength - parameters.holderHeadLength, parameters.hand,
          getShankSegmentCount(parameters.headThickness)};
}

ShankProperties BasicParameterizedHolder::calculateShankProperties(const ToolGeometry& tool) {
  const Parameters& p = tool.getTurningParameterization();
  return calculateShankProperties(p, calculateShankCentre(p));
}

// The lambda is needed because calculateShankProperties is overloaded in the base, so its bare
// name could not be converted to a std::function.
BoringParameterizedHolder::BoringParameterizedHolder(const ToolGeometry& tool, double tolerance)
    : BasicParameterizedHolder(tool, tolerance,
                               [](const ToolGeometry& drawn) { return calculateShankProperties(drawn); }) {
  TARN_EXPECTS(tool.getType() == ToolGeometry::Type::TOOL_TURNING_BORING);
}

GeneralParameterizedHolder::GeneralParameterizedHolder(const ToolGeometry& tool, double tolerance)
    : BasicParameterizedHolder(tool, tolerance,
                               [](const ToolGeometry& drawn) { return calculateShankProperties(drawn); }) {
  // A custom turning tool, which a file may hold, is held as a general one.
  TARN_EXPECTS(tool.getType() == ToolGeometry::Type::TOOL_TURNING_GENERAL ||
               tool.getType() == ToolGeometry::Type::TOOL_TURNING_CUSTOM);
}

// The bare name is enough here, since this class's own function hides the overloads of the base.
GroovingParameterizedHolder::GroovingParameterizedHolder(const ToolGeometry& tool, double tolerance)
    : BasicParameterizedHolder(tool, tolerance, calculateShankProperties) {
  TARN_EXPECTS(tool.getType() == ToolGeometry::Type::TOOL_TURNING_GROOVING);
}

// Unlike the common placement, the centre stays at y = 0 and the head length only shortens the
// shank.
ShankProperties GroovingParameterizedHolder::calculateShankProperties(const ToolGeometry& tool) {
  const Parameters& p = tool.getTurningParameterization();
  const double x = tool.getGroovingRoundShankCenterHorizontalCoord(p) - p.tipPoint.x;
  return BasicParameterizedHolder::calculateShankProperties(p, Vertex3D::fromVector({x, 0, 0}));
}

ThreadingParameterizedHolder::ThreadingParameterizedHolder(const ToolGeometry& tool, double tolerance)
    : BasicParameterizedHolder(tool, tolerance, calculateShankProperties) {
  TARN_EXPECTS(tool.getType() == ToolGeometry::Type::TOOL_TURNING_THREADING);
}

ShankProperties ThreadingParameterizedHolder::calculateShankProperties(const ToolGeometry& tool) {
  const Parameters& p = tool.getTurningParameterization();
  if (p.holderType != ToolGeometry::HOLDER_THREADING_3) {
    return BasicParameterizedHolder::calculateShankProperties(tool);
  }
  // The axis lies one diameter behind the front of the head.
  const Region head = tool.getTurningHolder().getProfileRegion();
  const double left = head.getLower().x;
  const double right = head.getUpper().x;
  // The side that reaches further from zero decides, and a tie goes to the left. With a thickness
  // of 20, a head from -30 to 5 gives -20 + 30 = 10, and one from -5 to 30 gives 20 - 30 = -10.
  const double x = std::abs(left) >= std::abs(right) ? -p.headThickness - left : p.headThickness - right;
  const double y = tool.getTurningCutter().getProfileExtent({0, -1}).y;
  return BasicParameterizedHolder::calculateShankProperties(p, Vertex3D::fromVector({x, y, 0}));
}

NeverNull<ParameterizedHolder> ParameterizedHolderFactory::make(const ToolGeometry& tool, double tolerance) {
  TARN_EXPECTS(tool.isTurning());
  // Has to come before the switch, because the constructors of the other kinds refuse a tool
  // without a holder.
  if (tool.getHolderType() == ToolGeometry::HOLDER_NONE) {
    return std::make_shared<NullParameterizedHolder>(tool.getType(), tool.getTurningParameterization());
  }
  switch (tool.getType()) {
    case ToolGeometry::TOOL_TURNING_THREADING: return std::make_shared<ThreadingParameterizedHolder>(tool, tolerance);
    case ToolGeometry::TOOL_TURNING_GROOVING: return std::make_shared<GroovingParameterizedHolder>(tool, tolerance);
    case ToolGeometry::TOOL_TURNING_BORING: return std::make_shared<BoringParameterizedHolder>(tool, tolerance);
    default: return std::make_shared<GeneralParameterizedHolder>(tool, tolerance);
  }
}

}  // namespace Tarn
