/*
 * Draws the holder, insert and shank of a turning tool through RenderSolidTurningTool, whose
 * facets pass through onFacets here and end in the shared segment stream. The flag given on
 * construction picks one of two modes for good, and each drawing method demands its own mode.
 * Without the flag, onFacets maps the facets by m_transform before the base class gets them. The
 * tag belongs to the stream and not to the facets, so a change of part has to go through
 * setSegmentType.
 */
#include <tarn/nc/tool/NCTool.h>
#include <tarn/nc/tool/detail/Placement.h>
#include <tarn/nc/tool/render/TurningToolRenderSketchAdapter.h>

namespace Tarn {

// The base is initialised before the members, so it takes the raw pointer while `stream` still
// holds it. m_transform has to stay declared after the two flags, because getBaseTransform reads
// them.
TurningToolRenderSketchAdapter::TurningToolRenderSketchAdapter(std::shared_ptr<ToolRenderStreamAdapter> stream,
                                                               double renderTolerance,
                                                               bool toolGeometryRefactoringFFEnabled,
                                                               bool use3DOrientation)
    : RenderSolidTurningTool(stream.get(), renderTolerance, 1),
      m_stream(std::move(stream)),
      m_toolGeometryRefactoringFFEnabled(toolGeometryRefactoringFFEnabled),
      m_use3DOrientation(use3DOrientation),
      m_transform(getBaseTransform()) {
  TARN_ASSERT(m_stream != nullptr);
  TARN_ASSERT(renderTolerance > 0);
}

// The stream may die with m_stream, which is before the base is destroyed.
TurningToolRenderSketchAdapter::~TurningToolRenderSketchAdapter() { finish(); }

bool TurningToolRenderSketchAdapter::onFacets(const Facet* facets, std::size_t count) {
  // The mapped copy is a temporary that lives until the base call returns.
  return m_toolGeometryRefactoringFFEnabled
             ? RenderSolidTurningTool::onFacets(facets, count)
             : RenderSolidTurningTool::onFacets(m_transform({facets, count}).data(), count);
}

void TurningToolRenderSketchAdapter::renderHolder(const ToolProfile& profile, double extrusion) {
  TARN_EXPECTS(m_toolGeometryRefactoringFFEnabled);
  setSegmentType(ToolRenderSegmentType::HOLDER);
  renderProfile(profile, extrusion, getTolerance());
}

void TurningToolRenderSketchAdapter::renderInsert(const ToolProfile& profile, double extrusion) {
  TARN_EXPECTS(m_toolGeometryRefactoringFFEnabled);
  setSegmentType(ToolRenderSegmentType::INSERT);
  renderProfile(profile, extrusion, getTolerance());
}

void TurningToolRenderSketchAdapter::renderShank(const ShankProperties& shank) {
  TARN_EXPECTS(m_toolGeometryRefactoringFFEnabled);
  // The base class takes a radius and a negated length: a shank of diameter 20 and length 50 is
  // passed as 10 and -50.
  RenderSolidTurningTool::renderShank(shank.centre, static_cast<float>(shank.diameter / 2), -shank.length, shank.hand,
                                      1, shank.segments);
}

void TurningToolRenderSketchAdapter::render(const NCTool& tool, bool withHolder) {
  TARN_ASSERT(tool.isTurning());
  const ToolGeometry::TurningParameterization& p = tool.getTurningParameterization();
  if (withHolder) {
    // Holder and insert each get an origin from their own thickness, as the two may differ.
    renderHolder(tool.getTurningHolder(), getExtrusionOrigin(tool, p.holderThickness), p.holderThickness);
  }
  renderInsert(tool.getTurningCutter(), getExtrusionOrigin(tool, p.thickness), p.thickness);
}

void TurningToolRenderSketchAdapter::renderHolder(const ToolProfile& profile, const Vector3D& origin,
                                                  double extrusion) {
  TARN_EXPECTS(!m_toolGeometryRefactoringFFEnabled);
  setSegmentType(ToolRenderSegmentType::HOLDER);
  renderProfile(origin, extrusion, getScale(), profile, getTolerance(), 0);
}

void TurningToolRenderSketchAdapter::renderInsert(const ToolProfile& profile, const Vector3D& origin,
                                                  double extrusion) {
  TARN_EXPECTS(!m_toolGeometryRefactoringFFEnabled);
  setSegmentType(ToolRenderSegmentType::INSERT);
  renderProfile(origin, extrusion, getScale(), profile, getTolerance(), 0);
}

void TurningToolRenderSketchAdapter::setGlobalTransformation(const Matrix4x4& matrix) {
  TARN_ASSERT(!m_toolGeometryRefactoringFFEnabled);
  // Built from the base transform and not from the current one, so repeated calls do not add up.
  // Facets that onFacets has already mapped keep the former matrix.
  m_transform = TransformFacet(matrix * getBaseTransform());
}

Matrix4x4 TurningToolRenderSketchAdapter::getBaseTransform() const {
  // In this mode onFacets does not apply m_transform.
  if (m_toolGeometryRefactoringFFEnabled) {
    return {};
  }
  // Without 3D orientation y and z change places, so (1, 2, 3) becomes (1, 3, 2). Both sets of
  // axes are left-handed, so either mapping mirrors the drawing as well as turning it.
  return Matrix4x4(m_use3DOrientation ? Matrix3x3(Vector3D::Z, -Vector3D::X, Vector3D::Y)
                                      : Matrix3x3(Vector3D::X, Vector3D::Z, Vector3D::Y));
}

Vector3D TurningToolRenderSketchAdapter::getExtrusionOrigin(const NCTool& tool, double thickness) const {
  TARN_EXPECTS(thickness >= 0);
  const bool upsideDown =
      isSetUpsideDown(tool.getTurningParameterization(), tool.getSpindleDirection(), m_use3DOrientation);
  // Subtracting the turning origin puts that point of the profile at zero. Upside down, a part of
  // thickness 4 gets its origin at z = -4 instead of 0, before m_transform is applied.
  return Vector3D::getFromVector(-tool.getTurningOrigin(), upsideDown ? -thickness : 0);
}

void TurningToolRenderSketchAdapter::setSegmentType(ToolRenderSegmentType::TurningSegment type) {
  // The stream tags a batch when it arrives, so facets of the previous part that are still held
  // back must leave before the tag changes.
  flush();
  SafePointer(m_stream.get())->setSegment(type);
}

}  // namespace Tarn
