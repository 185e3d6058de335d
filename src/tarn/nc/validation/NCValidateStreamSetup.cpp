// The context and the tool of a section.

#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/validation/NCValidateStream.h>

namespace Tarn {
namespace {

// True if the vectors are not perpendicular. The tolerance applies to the plain dot product, for
// unit vectors the cosine of the angle: 0.01 degrees off a right angle gives about 1.7e-4, which
// is skew. Longer vectors make the test stricter. NaN compares as false, so the caller must test
// for finite vectors first.
bool areSkew(const Vector3D& a, const Vector3D& b) {
  constexpr double PLANE_TOLERANCE = 1e-6;
  return std::abs(Vector3D::dot(a, b)) > PLANE_TOLERANCE;
}

}  // namespace

bool NCValidateStream::onContext(const NCContext& context) {
  // Must come before the mark is set, since `onOpen` clears it. The mark is then set even if the
  // context is refused, so that `onSection` does not also report it as missing.
  const bool opened = ensureOpen();
  m_contextSet = true;
  const bool accepted = opened && errorIf(m_sectionOpen, L"Context change within section.") &&
                        validateFinite(context.getOrigin(), L"Invalid context work origin '%1'.") &&
                        validatePlane(context.getPlane(), L"Invalid context work plane.") &&
                        validateFinite(context.getWCSOrigin(), L"Invalid context WCS origin '%1'.") &&
                        validatePlane(context.getWCSPlane(), L"Invalid context WCS plane.") &&
                        errorIf(context.isAxisSubstitution() && context.getAxisSubstitutionRadius() <= 0,
                                L"Invalid context axis substitution.");
  if (!accepted) {
    return false;
  }
  // Reached only by an accepted context: a refused one leaves the earlier mode in force for
  // `validateOrientation`.
  m_multiAxisMode = context.getMultiAxisMode();
  return countEvent() && next().onContext(context);
}

bool NCValidateStream::validatePlane(const Matrix3x3& plane, const wchar_t* message) {
  const Vector3D right = plane.getRight();
  const Vector3D up = plane.getUp();
  const Vector3D forward = plane.getForward();
  // The test for finite axes precedes `areSkew`, which would let NaN pass. Beyond that, only the
  // right angles between the axes are tested.
  return errorIf(!right.isFinite() || !up.isFinite() || !forward.isFinite(), message) &&
         errorIf(areSkew(right, up), message) && errorIf(areSkew(right, forward), message) &&
         errorIf(areSkew(up, forward), message);
}

bool NCValidateStream::onTool(const NCTool& tool) {
  const bool opened = ensureOpen();
  // Set after the opening and whatever becomes of the tool, as in `onContext`. It holds until
  // `onSectionEnd` uses it up.
  m_toolSet = true;
  return opened && errorIf(m_sectionOpen, L"Tool change within section.") && validateTool(tool) && countEvent() &&
         next().onTool(tool);
}

bool NCValidateStream::validateTool(const NCTool& tool) {
  // A tool without a type gets this one warning and no check of its dimensions, as the type
  // decides which dimensions matter.
  if (tool.getType() == ToolGeometry::TOOL_UNSPECIFIED) {
    return onWarningImpl(tool.getCutterDiameter() == 0 ? L"Tool is undefined."
                                                       : L"Tool is undefined but has diameter defined.");
  }
  if (tool.isTurning()) {
    return warningIf(tool.getTurningRegion(ToolGeometry::TOOL_FLUTE).isZero(), L"Turning tool region is null.");
  }
  if (tool.isJet()) {
    return validateJet(tool);
  }
  if (tool.isDepositing()) {
    return validatePositive(tool.getBeadWidth(), L"Bead width is invalid '%1'.") &&
           validatePositive(tool.getLayerThickness(), L"Layer thickness is invalid '%1'.") &&
           validatePositive(tool.getStandoffDistance(), L"Standoff distance is invalid '%1'.");
  }
  // Both helpers report NaN too, because they negate the comparison. Diameter 10, corner radius 0,
  // taper angle 0 and body length 30 pass, while diameter 0 gives a warning.
  return validatePositive(tool.getCutterDiameter(), L"Tool diameter is invalid '%1'.") &&
         validateNotNegative(tool.getCornerRadius(), L"Tool corner radius is invalid '%1'.") &&
         validateNotNegative(tool.getTaperAngle(), L"Tool taper angle is invalid '%1'.") &&
         validatePositive(tool.getBodyLength(), L"Tool body length is invalid '%1'.");
}

bool NCValidateStream::validateJet(const NCTool& tool) {
  const bool accepted = validatePositive(tool.getJetDiameter(), L"Jet diameter is invalid '%1'.") &&
                        validateNotNegative(tool.getJetDistance(), L"Jet distance is invalid '%1'.") &&
                        validatePositive(tool.getKerfWidth(), L"Kerf width is invalid '%1'.") &&
                        validatePositive(tool.getCutHeight(), L"Cut height is invalid '%1'.") &&
                        validatePositive(tool.getPressure(), L"Pressure is invalid '%1'.") &&
                        validatePositive(tool.getPierceTime(), L"Pierce time is invalid '%1'.");
  // A waterjet is asked for its abrasive flow rate in place of pierce height, pierce power and cut
  // power. `accepted` stays true while warnings are let through, so these checks still run after
  // earlier findings.
  if (tool.getType() == ToolGeometry::TOOL_WATERJET) {
    return accepted && validatePositive(tool.getAbrasiveFlowRate(), L"Abrasive flow rate is invalid '%1'.");
  }
  return accepted && validatePositive(tool.getPierceHeight(), L"Pierce height is invalid '%1'.") &&
         validatePositive(tool.getPiercePower(), L"Pierce power is invalid '%1'.") &&
         validatePositive(tool.getCutPower(), L"Cut power is invalid '%1'.");
}

}  // namespace Tarn
