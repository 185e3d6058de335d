/*
 * Moves, turns, mirrors and resizes the stored geometry of a tool in place. The turning operations
 * give the cutter profile, the holder profile, the turning parameters and the turning origin the
 * same change, because these share one coordinate system and would drift apart if one were left
 * out. Scaling also covers the plain lengths, the sections and the custom cutter profile, which
 * the moves leave alone.
 */
#include <tarn/nc/tool/ToolGeometry.h>
#include <tarn/nc/tool/detail/Sections.h>
#include <tarn/nc/tool/detail/ToolValues.h>

namespace Tarn {
namespace {

// A length that is not in this list keeps its old size, so a new length field has to be added by
// hand. Points are scaled separately, coordinate by coordinate.
void scaleParameters(ToolGeometry::TurningParameterization& p, double factor) {
  for (double* length : {&p.diameter,         &p.nonCuttingEdgeLength, &p.cornerRadius,
                         &p.thickness,        &p.insertLength,         &p.bodyWidth,
                         &p.headLength,       &p.grooveWidth,          &p.pitch,
                         &p.threadPitch,      &p.threadDistance,       &p.threadTipRadius,
                         &p.threadTipWidth,   &p.holderLength,         &p.holderHeadLength,
                         &p.holderThickness,  &p.headThickness,        &p.holderWidth,
                         &p.holderDimensionA, &p.holderDimensionB,     &p.shankCenterX,
                         &p.holderProfileX,   &p.holderProfileY}) {
    *length *= factor;
  }
  forEachPoint(p, true, [&](Vector2D& point) { point *= factor; });
}

}  // namespace

void ToolGeometry::offset(const Vector2D& v) {
  TARN_ASSERT(isTurning());
  m_turningCutter.offsetProfile(v);
  m_turningHolder.offsetProfile(v);
  forEachPoint(m_turning, true, [&](Vector2D& point) { point += v; });
  m_turningOrigin += v;
}

void ToolGeometry::rotate(double angle) {
  // A zero angle returns before the assertion, so it is accepted for a tool that is not a turning
  // tool.
  if (angle == 0) {
    return;
  }
  TARN_ASSERT(isTurning());
  m_turningCutter.rotateProfile(angle);
  m_turningHolder.rotateProfile(angle);
  const Vector2D::M2 rotation(angle);
  m_turning.rotate(rotation);
  m_turningOrigin = m_turningOrigin.getRotation(rotation);
}

// Negates x and keeps y, so an origin of (3, 5) becomes (-3, 5).
void ToolGeometry::mirrorTurningProfilesX() {
  m_turningCutter.mirrorXProfile();
  m_turningHolder.mirrorXProfile();
  m_turning.mirrorX();
  m_turningOrigin.x = -m_turningOrigin.x;
}

void ToolGeometry::mirrorTurningProfilesY() {
  m_turningCutter.mirrorYProfile();
  m_turningHolder.mirrorYProfile();
  m_turning.mirrorY();
  m_turningOrigin.y = -m_turningOrigin.y;
}

void ToolGeometry::scale(double factor) {
  // NaN fails the first comparison and infinity the second test. Zero is refused too, as it would
  // collapse every length for good.
  TARN_CHECK(factor > 0 && std::isfinite(factor), "Math::isPositiveProper(factor)");
  for (double* length : {&m_cutterDiameter,     &m_maximumCutterDiameter,
                         &m_tipDiameter,        &m_cornerRadius,
                         &m_tipLength2,         &m_fluteLength,
                         &m_shoulderLength,     &m_shaftDiameter,
                         &m_bodyLength,         &m_overallLength,
                         &m_tipOffset,          &m_threadPitch,
                         &m_minimumThreadPitch, &m_threadTipRadius,
                         &m_threadTipWidth,     &m_upperRadius,
                         &m_profileRadius,      &m_lowerRadius,
                         &m_axialDistance,      &m_jetDistance,
                         &m_jetDiameter,        &m_kerfWidth,
                         &m_beadWidth,          &m_layerThickness,
                         &m_standoffDistance,   &m_assemblyGaugeLength,
                         &m_holderGaugeLength,  &m_chamferWidth,
                         &m_shoulderDiameter}) {
    *length *= factor;
  }
  Sections::scale(m_shaft, factor);
  Sections::scale(m_holder, factor);
  for (ToolProfile* profile : {&m_turningCutter, &m_turningHolder, &m_customCutter}) {
    profile->scaleProfile(factor);
  }
  scaleParameters(m_turning, factor);
  m_turningOrigin *= factor;
}

// This relies on a profile that starts at y = 0. With a height of 30, mirroring gives -30 to 0 and
// the offset brings it back to 0 to 30. Mirroring also reverses the direction in which the outline
// runs, so the profile is reversed afterwards.
void ToolGeometry::flipCustomCutterY() {
  const double height = m_customCutter.getProfileRegion().getDimension().y;
  m_customCutter.mirrorYProfile();
  m_customCutter.offsetProfile({0, height});
  m_customCutter.reverseProfile();
  // Zero stays zero instead of becoming the full height. With a height of 30, an offset of 5
  // becomes 25.
  if (!Math::isZero(m_tipOffset)) {
    m_tipOffset = height - m_tipOffset;
  }
}

}  // namespace Tarn
