/*
 * Decides whether two tools match within a tolerance. ToolGeometry::isSame joins its tests with
 * &&, so the first difference ends the comparison. Settings such as types and counts must be
 * equal, while dimensions may differ by the tolerance. Turning data, shaft and holder sections and
 * the solid are handed to their own comparisons. For turning data, the exact type is checked
 * first, and then each class level compares its own fields.
 */
#include <tarn/nc/tool/Tool3DGeometryBase.h>
#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/ToolValues.h>

#include <algorithm>
#include <typeinfo>

namespace Tarn {
namespace {

// The same pointer, two nulls included, matches without a look at the solids. A null against a
// solid does not match. Two distinct solids go through operator==, which is given no tolerance.
bool isSameSolid(const Tool3DGeometryBase* a, const Tool3DGeometryBase* b) { return a == b || (a && b && *a == *b); }

bool isSameAngle(const Angle& a, const Angle& b, double tolerance) {
  // The tolerance is read as radians here: 0.01 lets the angles differ by about 0.57 degrees.
  return std::abs((a - b).getRadians()) <= tolerance;
}

}  // namespace

bool ToolGeometry::ToolParameterization::isSame(const ToolParameterization& other, double tolerance) const {
  // The type test has to come first, because isSameImpl casts `other` with static_cast and relies
  // on it being the same class.
  return typeid(*this) == typeid(other) && isSameImpl(other, tolerance);
}

bool ToolGeometry::TurningToolParameterization::isSameImpl(const ToolParameterization& other, double tolerance) const {
  using P = TurningToolParameterization;
  const FieldComparison<P> fields{*this, static_cast<const P&>(other), tolerance};
  // A custom insert needs more: its angle must be equal, not just within the tolerance as below,
  // and its size mode and non-cutting edge length count too. Testing only this side's insertType
  // is enough, since the types must be equal below.
  if (insertType == INSERT_CUSTOM &&
      !(fields.equal(&P::angle, &P::sizeSpecificationMode) && fields.within(&P::nonCuttingEdgeLength))) {
    return false;
  }
  return fields.equal(&P::insertType, &P::toleranceClass, &P::crossSection, &P::threadTipType, &P::internalThread,
                      &P::holderType, &P::holderCode, &P::hand, &P::roundShank, &P::turningOriginMode) &&
         fields.within(&P::diameter, &P::cornerRadius, &P::angle, &P::reliefAngle, &P::thickness, &P::insertLength,
                       &P::headLength, &P::grooveWidth, &P::bodyWidth) &&
         fields.within(&P::threadTipRadius, &P::threadTipWidth, &P::pitch, &P::threadPitch, &P::threadDistance,
                       &P::threadProfileAngle) &&
         fields.within(&P::holderLength, &P::holderHeadLength, &P::holderThickness, &P::headThickness, &P::holderWidth,
                       &P::customHolderSideAngle, &P::holderAngleA, &P::holderAngleB);
}

bool ToolGeometry::TurningParameterization::isSameImpl(const ToolParameterization& other, double tolerance) const {
  using P = TurningParameterization;
  const FieldComparison<P> fields{*this, static_cast<const P&>(other), tolerance};
  // The base class compares the shared fields first; `other` is already known to be of this class.
  return TurningToolParameterization::isSameImpl(other, tolerance) &&
         fields.within(&P::toolAngle, &P::orientationAngle, &P::holderDimensionA, &P::holderDimensionB) &&
         fields.equal(&P::orientationFlag, &P::orientationTransform);
}

bool ToolGeometry::compareSections(const std::vector<ToolSection>& a, const std::vector<ToolSection>& b,
                                   double tolerance) {
  // Sections are compared pairwise in order, so lists of different lengths never match and two
  // empty ones do.
  return std::ranges::equal(a, b, [&](const ToolSection& first, const ToolSection& second) {
    return isWithin(first.getDiameter(), second.getDiameter(), tolerance) &&
           isWithin(first.getOffset(), second.getOffset(), tolerance);
  });
}

bool ToolGeometry::isSame(const ToolGeometry& other, double tolerance) const {
  using G = ToolGeometry;
  const FieldComparison<G> fields{*this, other, tolerance};
  return fields.equal(&G::m_type, &G::m_unit, &G::m_numberOfTeeth, &G::m_threadTipType) &&
         fields.within(&G::m_cutterDiameter, &G::m_maximumCutterDiameter, &G::m_tipDiameter, &G::m_cornerRadius,
                       &G::m_taperAngle, &G::m_tipLength2, &G::m_taperAngle2, &G::m_tipOffset, &G::m_chamferWidth,
                       &G::m_upperRadius, &G::m_profileRadius, &G::m_lowerRadius, &G::m_axialDistance) &&
         isSameAngle(m_chamferAngle, other.m_chamferAngle, tolerance) &&
         fields.within(&G::m_fluteLength, &G::m_shoulderLength, &G::m_shoulderDiameter, &G::m_shaftDiameter,
                       &G::m_bodyLength, &G::m_overallLength, &G::m_holderGaugeLength, &G::m_assemblyGaugeLength) &&
         fields.within(&G::m_threadProfileAngle, &G::m_threadTipRadius, &G::m_threadTipWidth, &G::m_minimumThreadPitch,
                       &G::m_threadPitch) &&
         fields.within(&G::m_jetDistance, &G::m_jetDiameter, &G::m_kerfWidth, &G::m_beadWidth, &G::m_layerThickness,
                       &G::m_standoffDistance) &&
         m_turning.isSame(other.m_turning, tolerance) && compareSections(m_shaft, other.m_shaft, tolerance) &&
         compareSections(m_holder, other.m_holder, tolerance) &&
         isSameSolid(m_geometry.get(), other.m_geometry.get()) &&
         fields.equal(&G::m_toolBlock, &G::m_machineSideConnection, &G::m_adaptiveItemSize, &G::m_orientationType,
                      &G::m_numberOfAttachmentPoints) &&
         (!other.m_nestedGeometry || fields.equal(&G::m_numberOfToolAttachmentPoints));
}

}  // namespace Tarn
