/*
 * Follows the programmed path and grows one box around it, in the frame of the view. `onContext`
 * prepares the factor and mapping that `onMove` applies to ends, centres and normals, so it has to
 * come before the moves it places. The last mapped end is the next start until `forgetPosition`
 * drops it.
 */
#include <tarn/nc/analysis/NCBoundingBox.h>
#include <tarn/nc/analysis/detail/ArcExtremes.h>

namespace Tarn {

bool NCBoundingBox::onOpen() {
  m_boundingBox = {};
  return forgetPosition();
}

bool NCBoundingBox::onContext(const NCContext& context) {
  m_context = context;
  m_factor = NCUnit::getUnitConversionFactor(context.getUnit(), m_unit);
  // Positions are scaled before they are mapped, so the origin needs the same factor.
  m_mapping =
      m_view.getInverseCramer().value_or(Matrix4x4()) * Matrix4x4(context.getPlane(), context.getOrigin() * m_factor);
  return true;
}

bool NCBoundingBox::onTool(const NCTool& tool) {
  m_tool = tool;
  return true;
}

bool NCBoundingBox::forgetPosition() {
  m_position.reset();
  return true;
}

bool NCBoundingBox::onMove(const NCMove& move) {
  const Vector3D end = getMappedPosition(move.end);
  // Stored already mapped, so a new context does not shift it. Without one, a line adds just its
  // end.
  const Vector3D start = m_position.value_or(end);
  if (move.isFourVector() || move.isExtrusion() || move.isCurve()) {
    if (move.hasEnd()) {
      m_position = end;
    }
    return getDefaultAnswer(move);
  }
  std::optional<Helix> arc;
  if (move.isCircular()) {
    NCMove mapped = move;
    mapped.end = end;
    mapped.center = getMappedPosition(move.center);
    // Seen in a mirror, the arc turns the other way about its mirrored normal.
    mapped.normal = getMappedDirection(m_mapping.getRotation().getDeterminant() < 0 ? -move.normal : move.normal);
    arc = mapped.getHelix(start);
  }
  // A box with a bound that is not finite would hold nothing of use.
  if (!start.isFinite() || !end.isFinite() || (arc && !hasFiniteExtremes(*arc))) {
    return false;
  }
  m_position = end;
  if (m_includeRapidMoves || !move.isRapid()) {
    m_boundingBox.expandTo(BoundingBox3D(start, end));
  }
  if (arc) {
    expandToHelixExtremes(m_boundingBox, *arc);
  }
  return true;
}

}  // namespace Tarn
