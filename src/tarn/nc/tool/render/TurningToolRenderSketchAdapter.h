#pragma once

#include <tarn/nc/tool/render/RenderSolidTurningTool.h>
#include <tarn/nc/tool/render/ToolRenderStreamAdapter.h>

namespace Tarn {

class NCTool;

/// The round shank of a holder, in the plane in which the holder is drawn. It runs from `centre` towards +Y.
struct ShankProperties {
  Vertex3D centre;
  double diameter = 0;
  double length = 0;
  char hand = 'R';
  std::uint32_t segments = 0;  ///< how many facets round it are advised: 32 to 256
};

/// Renders the parts of a turning tool as segments tagged HOLDER and INSERT.
///
/// With `toolGeometryRefactoringFFEnabled` it draws the parts of a component as they lie, for the caller to place.
/// Without it, it draws a whole tool about its turning origin and lays it into the turning plane.
class TARN_API TurningToolRenderSketchAdapter : public RenderSolidTurningTool {
 public:
  /// The stream must not be null, and the tolerance must be positive.
  TurningToolRenderSketchAdapter(std::shared_ptr<ToolRenderStreamAdapter> stream, double renderTolerance,
                                 bool toolGeometryRefactoringFFEnabled, bool use3DOrientation);
  TurningToolRenderSketchAdapter(const TurningToolRenderSketchAdapter&) = default;
  ~TurningToolRenderSketchAdapter() override;

  bool onFacets(const Facet* facets, std::size_t count) override;

  // The parts of a component.

  void renderHolder(const ToolProfile& profile, double extrusion);
  void renderInsert(const ToolProfile& profile, double extrusion);
  /// Under the tag of the part before it.
  void renderShank(const ShankProperties& shank);

  // A whole tool.

  /// From the outlines that the tool holds. With `use3DOrientation` it throws NotSupportedException, having drawn
  /// nothing, unless the tool's orientation angle is 0 or 180.
  void render(const NCTool& tool, bool withHolder);
  void renderHolder(const ToolProfile& profile, const Vector3D& origin, double extrusion);
  void renderInsert(const ToolProfile& profile, const Vector3D& origin, double extrusion);
  /// Maps what is drawn from now on, after it is laid into the turning plane. It replaces the matrix set before.
  void setGlobalTransformation(const Matrix4x4& matrix);

 private:
  Matrix4x4 getBaseTransform() const;
  Vector3D getExtrusionOrigin(const NCTool& tool, double thickness) const;
  void setSegmentType(ToolRenderSegmentType::TurningSegment type);

  std::shared_ptr<ToolRenderStreamAdapter> m_stream;
  const bool m_toolGeometryRefactoringFFEnabled;
  const bool m_use3DOrientation;
  TransformFacet m_transform;
};

}  // namespace Tarn
